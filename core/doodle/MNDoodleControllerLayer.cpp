/*
 * Turns edits of one doodle layer into an undoable state, a rebuilt region with coloured holes,
 * and a picture. Setting the path or colour, or adding, replacing or removing fill markers, first
 * records the old value with the controller's undo manager, then stores the new one and, unless
 * told not to, reports it to the controller. A rebuild then thins the path in place and pairs fill
 * markers with the holes they lie in, so marker links are valid only until the runs are next
 * rebuilt. Drawing, thumbnails and archiving read the same path and colour. The controller is held
 * weakly, so each use fetches it afresh and copes with null.
 */
#include "core/doodle/MNDoodleControllerLayer.h"

#include "core/doodle/MNDoodleController.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNAppearanceHelper.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cstdio>

namespace Keys = MNPropertyDescriptionKeys;

namespace {

// Without the bundle the key itself is returned, so callers always have some text to show.
std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Null when there is no controller or it has no undo manager; callers then make the change without
// recording it.
std::shared_ptr<platform::UndoManager> undoManagerOf(const std::shared_ptr<MNDoodleController>& controller)
{
    return controller ? controller->undoManager() : nullptr;
}

} // namespace

const platform::ClassInfo& MNDoodleControllerLayer::classInfo()
{
    using L = MNDoodleControllerLayer;
    // Built once, on the first call. The property names must match the strings given to
    // willChangeValueForKey and didChangeValueForKey. "localizedDisplayName" has no setter because
    // it is derived from the index.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<L>("MNDoodleControllerLayer", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("platformStrokePathColorOrDefaultFallbackColor", &L::platformStrokePathColorOrDefaultFallbackColor,
                      &L::setPlatformStrokePathColorOrDefaultFallbackColor)
            .property("enabled", &L::enabled, &L::setEnabled)
            .property("localizedDisplayName", &L::localizedDisplayName)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDoodleControllerLayer)

std::shared_ptr<MNDoodleControllerLayer>
MNDoodleControllerLayer::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    auto layer = std::make_shared<MNDoodleControllerLayer>();
    layer->m_doodleController = controller;
    return layer;
}

void MNDoodleControllerLayer::teardown()
{
    // With the controller dropped first, a reportChange that arrives during the rest of the
    // teardown reaches nobody.
    m_doodleController.reset();
    if (m_strokesPath)
        m_strokesPath->teardown();
    for (const auto& marker : m_fillMarkers)
        marker->teardown();
    m_fillMarkers.clear();
    m_usedObjectsToCreateLayer.clear();
    platform::Object::teardown();
}

// With a controller present, the layer must already be owned by a shared_ptr, since
// shared_from_this throws otherwise. It therefore must not be called from a constructor.
void MNDoodleControllerLayer::reportChange()
{
    if (auto controller = doodleController())
        controller->layerHasBeenChanged(std::static_pointer_cast<MNDoodleControllerLayer>(shared_from_this()));
}

// The index is observed only through the display name built from it. No undo is registered and
// reportChange is not called, so renumbering does not mark the layer dirty.
void MNDoodleControllerLayer::setIndexInLayerArray(std::int64_t index)
{
    if (index == m_indexInLayersArray)
        return;
    willChangeValueForKey("localizedDisplayName");
    m_indexInLayersArray = index;
    didChangeValueForKey("localizedDisplayName");
}

std::string MNDoodleControllerLayer::localizedDisplayName() const
{
    const std::string format = localized("_MNDoodleControllerLayer_DisplayName");
    // People count from 1, so index 0 shows as 1. A layer without an index shows 0, which also
    // avoids overflowing when 1 is added to kNotFound, the largest int64.
    const std::int64_t number = m_indexInLayersArray == kNotFound ? 0 : m_indexInLayersArray + 1;
    // The format has one integer placeholder ("%ld"); anything else is shown with the number after it.
    const auto at = format.find("%ld");
    // This also covers the missing bundle: for index 0 the name becomes
    // "_MNDoodleControllerLayer_DisplayName 1".
    if (at == std::string::npos)
        return format + " " + std::to_string(number);
    // Skips the three characters of the placeholder: "Layer %ld" with number 2 gives "Layer 2".
    return format.substr(0, at) + std::to_string(number) + format.substr(at + 3);
}

void MNDoodleControllerLayer::setStrokesPath(const MNDoodleControllerPathPointer& path)
{
    const auto controller = doodleController();
    if (auto undo = undoManagerOf(controller)) {
        // The old path is copied because rebuild changes path objects in place; keeping only the
        // pointer would let a later rebuild alter what undo restores. Undo runs this same setter,
        // which in turn records the redo.
        auto old = m_strokesPath ? std::static_pointer_cast<MNDoodleControllerPath>(m_strokesPath->copy())
                                 : MNDoodleControllerPath::create();
        undo->registerUndo(*this, [old](MNDoodleControllerLayer& l) { l.setStrokesPath(old); });
    }
    // The path is shared with the caller, not copied. Null becomes an empty path.
    m_strokesPath = path ? path : MNDoodleControllerPath::create();
    reportChange();
}

void MNDoodleControllerLayer::setPlatformStrokePathColor(const std::optional<platform::Color>& color)
{
    // Compares the layer's own colour, not the one shown. Choosing a colour equal to the fallback
    // on a layer without its own colour still stores it, and the layer then stops following the
    // fallback.
    if (color == m_platformStrokePathColor)
        return;
    willChangeValueForKey("platformStrokePathColorOrDefaultFallbackColor");
    willChangeValueForKey("platformStrokePathColor");
    // The old value is kept as an optional, so undoing the first colour choice returns the layer
    // to having no colour of its own.
    if (auto undo = undoManagerOf(doodleController()))
        undo->registerUndo(*this, [old = m_platformStrokePathColor](MNDoodleControllerLayer& l) {
            l.setPlatformStrokePathColor(old);
        });
    m_platformStrokePathColor = color;
    didChangeValueForKey("platformStrokePathColor");
    didChangeValueForKey("platformStrokePathColorOrDefaultFallbackColor");
    reportChange();
}

platform::Color MNDoodleControllerLayer::platformStrokePathColorOrDefaultFallbackColor() const
{
    if (m_platformStrokePathColor)
        return *m_platformStrokePathColor;
    // Asked for on each call and never stored, so a layer without its own colour follows the
    // helper's current line colour.
    return MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor();
}

void MNDoodleControllerLayer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    willChangeValueForKey("enabled");
    m_enabled = enabled;
    didChangeValueForKey("enabled");
    reportChange();
}

void MNDoodleControllerLayer::rebuild()
{
    // Cleared before the work, so a change reported while rebuilding can mark the layer dirty
    // again.
    m_isDirtyAndNeedsRebuild = false;
    if (!m_strokesPath)
        return;
    m_strokesPath->decreaseResolutionOfInitialRunsWithAMinimumPointDistance(kRebuildMinimumPointDistance);
    m_strokesPath->pathPointsHaveBeenChanged();
    // Must come last: markers are matched against the runs that the two calls above have just
    // produced.
    rebuildFillMarkersAndAttachToStrokePathRuns();
}

// --- Fill markers ------------------------------------------------------------------------------

void MNDoodleControllerLayer::setFillMarkersAndCallLayerHasBeenChanged(const FillMarkerList& markers, bool report)
{
    // The saved list shares its markers with the current one, so undo restores which markers exist
    // and their order, not the state inside them.
    if (auto undo = undoManagerOf(doodleController()))
        undo->registerUndo(*this, [old = m_fillMarkers, report](MNDoodleControllerLayer& l) {
            l.setFillMarkersAndCallLayerHasBeenChanged(old, report);
        });
    m_fillMarkers = markers;
    // Other methods dereference the markers without a check, so the list must hold no null.
    std::erase(m_fillMarkers, nullptr);
    if (report)
        reportChange();
}

MNDoodleControllerLayer::FillMarkerPointer MNDoodleControllerLayer::addNewFillMarker()
{
    // Recorded before the marker is added, so undo restores the list without it.
    if (auto undo = undoManagerOf(doodleController()))
        undo->registerUndo(*this, [old = m_fillMarkers](MNDoodleControllerLayer& l) {
            l.setFillMarkersAndCallLayerHasBeenChanged(old, true);
        });
    auto marker = MNDoodleControllerLayerFillMarker::initWithLayer(
        std::static_pointer_cast<MNDoodleControllerLayer>(shared_from_this()));
    // The marker joins the end of the list with no hole assigned here. Unless its location lies in
    // a hole left free for it by the next rebuild, that rebuild removes it, except while undo or
    // redo is running.
    m_fillMarkers.push_back(marker);
    reportChange();
    return marker;
}

// Does nothing, and records no undo, for a null marker or one that is not in the list. The rebuild
// passes false for report so that dropping markers does not make the layer dirty again.
void MNDoodleControllerLayer::removeFillMarkerAndCallLayerHasBeenChanged(const FillMarkerPointer& marker, bool report)
{
    const auto found = std::find(m_fillMarkers.begin(), m_fillMarkers.end(), marker);
    if (!marker || found == m_fillMarkers.end())
        return;
    if (auto undo = undoManagerOf(doodleController()))
        undo->registerUndo(*this, [old = m_fillMarkers, report](MNDoodleControllerLayer& l) {
            l.setFillMarkersAndCallLayerHasBeenChanged(old, report);
        });
    m_fillMarkers.erase(found);
    if (report)
        reportChange();
}

void MNDoodleControllerLayer::makeFillMarkerFirstObjectInFillMarkersArray(const FillMarkerPointer& marker)
{
    const auto found = std::find(m_fillMarkers.begin(), m_fillMarkers.end(), marker);
    if (!marker || found == m_fillMarkers.end())
        return;
    // Moves the marker to the front and keeps the order of the others: with [a, b, c, d] and c the
    // result is [c, a, b, d]. Front markers are tried first for each hole, so this decides which
    // one wins a hole holding several. No undo is recorded and no change is reported.
    std::rotate(m_fillMarkers.begin(), found, found + 1);
}

void MNDoodleControllerLayer::rebuildFillMarkersAndAttachToStrokePathRuns()
{
    // Stops a nested call, for example one set off by the handle update below, from relinking
    // markers halfway through.
    if (m_isCurrentlyRebuildingFillMarkers)
        return;
    m_isCurrentlyRebuildingFillMarkers = true;
    bool changed = false;
    // Flags run parallel to m_fillMarkers by position, so the list must not change until the
    // unused markers have been collected.
    std::vector<bool> used(m_fillMarkers.size(), false);
    // The runs were just rebuilt: no marker is linked to them, old links are dropped here.
    for (const auto& marker : m_fillMarkers)
        marker->setCurrentlyAssociatedPathRun(nullptr);
    const auto holes = fillableRunsForCurrentStrokedPath();
    // Holes are taken from last to first, the order bestFillableRunAtPoint also uses, and each
    // takes the first free marker inside it. With holes [A, B] and markers [m, n] both lying in
    // both holes, B gets m and A gets n. A third marker there would stay unused.
    for (auto hole = holes.rbegin(); hole != holes.rend(); ++hole) {
        for (std::size_t i = 0; i < m_fillMarkers.size(); ++i) {
            if (used[i] || !(*hole)->containsPointEvenOdd(m_fillMarkers[i]->location()))
                continue;
            m_fillMarkers[i]->setCurrentlyAssociatedPathRun(*hole);
            used[i] = true;
            changed = true;
            break;
        }
    }
    const auto controller = doodleController();
    const auto undo = undoManagerOf(controller);
    // Removing a marker registers undo, which would disturb an undo or redo in progress, so
    // unmatched markers stay in the list until a later rebuild.
    if (!undo || (!undo->isUndoing() && !undo->isRedoing())) {
        FillMarkerList unused;
        for (std::size_t i = 0; i < m_fillMarkers.size(); ++i)
            if (!used[i])
                unused.push_back(m_fillMarkers[i]);
        // Works from a separate list because each removal shifts the positions in m_fillMarkers.
        for (const auto& marker : unused)
            removeFillMarkerAndCallLayerHasBeenChanged(marker, false);
        changed = changed || !unused.empty();
    }
    if (changed && controller)
        if (auto view = controller->canvasView())
            view->updateHandles();
    m_isCurrentlyRebuildingFillMarkers = false;
}

MNDoodleControllerPath::RunList MNDoodleControllerLayer::fillableRunsForCurrentStrokedPath() const
{
    MNDoodleControllerPath::RunList holes;
    if (!m_strokesPath)
        return holes;
    for (const auto& run : m_strokesPath->runs())
        if (run->isHole())
            holes.push_back(run);
    return holes;
}

MNDoodleControllerPathRunPointer MNDoodleControllerLayer::bestFillableRunAtPoint(platform::Point point) const
{
    if (!m_strokesPath)
        return nullptr;
    const auto& runs = m_strokesPath->runs();
    // Searches from the end so that, where holes overlap, the later one wins, as in the marker
    // matching.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if ((*run)->isHole() && (*run)->containsPointEvenOdd(point))
            return *run;
    return nullptr;
}

// --- Drawing -----------------------------------------------------------------------------------

void MNDoodleControllerLayer::drawRunsInContextInCanvasAsSelected(MNBaseDrawingContext& context,
                                                                  MNDocumentCanvasViewServices*, bool)
{
    if (!m_enabled || !m_strokesPath)
        return;
    // Hole fills go first so that the layer's own strokes are painted over their edges.
    m_strokesPath->drawFilledHolesInContextInCanvas(context, nullptr);
    m_strokesPath->drawInContextInCanvasWithPlatformColor(context, nullptr, platformStrokePathColorOrDefaultFallbackColor());
}

platform::Image MNDoodleControllerLayer::previewImageRefWithSizeContentsScale(platform::Size size, double scale)
{
    // Written as negated comparisons so that NaN is rejected too.
    if (!(size.width > 0) || !(size.height > 0) || !(scale > 0) || !m_strokesPath)
        return {};
    const platform::Rect bounds = m_strokesPath->boundingBoxOfRuns();
    if (!(bounds.size.width > 1) || !(bounds.size.height > 1))
        return {};
    platform::Size pixels = HVGeometryHelper::proportionallyScaleSizeToFitInSize(bounds.size, size);
    // Rounds to whole pixels but keeps at least 1, so a very thin region still gets a bitmap: a
    // fitted height of 0.1 at scale 2 would otherwise round to 0.
    pixels.width = std::max(1.0, std::round(pixels.width * scale));
    pixels.height = std::max(1.0, std::round(pixels.height * scale));
    auto context = HVContextHelper::beginCGContextWithSizeAndFlipped(pixels, false);
    if (!context)
        return {};
    // The scale uses the rounded size, so the region fills the bitmap exactly. Bounds 200 wide
    // drawn into 100 pixels give 0.5. The translation is set after the scale and so acts on points
    // first: the region's origin moves to 0,0 and is then scaled.
    context->scaleCTM(pixels.width / bounds.size.width, pixels.height / bounds.size.height);
    context->translateCTM(-bounds.origin.x, -bounds.origin.y);
    context->setFillColor(platformStrokePathColorOrDefaultFallbackColor());
    context->fillPath(m_strokesPath->createPathRef());
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

platform::ValueArray MNDoodleControllerLayer::customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas()
{
    // The editor reads and writes through the fallback key: it shows the fallback while the layer
    // has no colour, and an edit gives the layer its own.
    platform::ValueDictionary color{
        {Keys::kPropertyEditorClassName, "ColorValueEditor"},
        {Keys::kValueTarget, platform::Value(std::static_pointer_cast<platform::Object>(shared_from_this()))},
        {Keys::kValueTargetKey, "platformStrokePathColorOrDefaultFallbackColor"},
        {Keys::kTextDescription, localized("_MNDoodleController_StrokeColor")},
    };
    return {platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "GroupValueEditor"},
        {Keys::kTitle, localized("_MNDoodleController_LayerProperties")},
        {Keys::kIdentifier, "LayerGroup"},
        {Keys::kOrder, std::int64_t(900)},
        {Keys::kGroupValueDescriptionProperties, platform::ValueArray{color}},
    }};
}

platform::ValueDictionary MNDoodleControllerLayer::pasteboardPropertyList() const
{
    const auto controller = doodleController();
    // The position is looked up in the controller's current list, not taken from
    // m_indexInLayersArray. It stays kNotFound when there is no controller or the layer is not in
    // its list, and the token is 0 without a controller.
    std::int64_t index = kNotFound;
    if (controller) {
        const auto& layers = controller->layers();
        const auto found = std::find_if(layers.begin(), layers.end(), [this](const auto& l) { return l.get() == this; });
        if (found != layers.end())
            index = found - layers.begin();
    }
    return {{kPasteboardControllerTokenKey, controller ? controller->dragToken() : std::int64_t(0)},
            {kPasteboardLayerIndexKey, index}};
}

// --- Copy and archive ------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNDoodleControllerLayer::copy() const
{
    auto layer = initWithDoodleController(doodleController());
    // The path is copied so that thinning one layer's runs does not change the other's. The copy's
    // index stays kNotFound until it is numbered.
    layer->setStrokesPath(m_strokesPath ? std::static_pointer_cast<MNDoodleControllerPath>(m_strokesPath->copy())
                                        : MNDoodleControllerPath::create());
    layer->setPlatformStrokePathColor(m_platformStrokePathColor);
    return layer;
}

void MNDoodleControllerLayer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    // The path and colour are written only when present; the reader keeps its defaults for missing
    // keys.
    if (m_strokesPath)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_strokesPath)), "strokesPath");
    if (m_platformStrokePathColor)
        HVColorHelper::archivePlatformColorForKeyWithCoder(m_platformStrokePathColor, "platformStrokePathColor", coder);
    coder.encodeInt64(m_indexInLayersArray, "indexInLayersArray");
    coder.encodeBool(m_enabled, "enabled");
}

// Fields are assigned directly, not through the setters, so loading records no undo and notifies
// nobody. The controller is not in the archive and has to be set separately.
void MNDoodleControllerLayer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    // The runs and holes are rebuilt by the reader of the whole file (layersFromData), once it
    // has checked the file's size limits.
    if (auto path = coder.decodeObjectOfClass<MNDoodleControllerPath>("strokesPath"))
        m_strokesPath = path;
    // A colour that does not parse keeps the default.
    if (HVColorHelper::archiverContainsColorForKey(coder, "platformStrokePathColor"))
        m_platformStrokePathColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("platformStrokePathColor", coder);
    if (coder.containsValueForKey("indexInLayersArray"))
        m_indexInLayersArray = coder.decodeInt64("indexInLayersArray");
    if (coder.containsValueForKey("enabled"))
        m_enabled = coder.decodeBool("enabled");
    // The dirty flag is not archived; a loaded layer starts dirty because its runs and marker
    // links still have to be built.
    m_isDirtyAndNeedsRebuild = true;
}
