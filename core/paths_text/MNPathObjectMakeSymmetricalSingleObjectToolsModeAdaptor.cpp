/*
 * Runs the canvas and inspector side of mirroring one path run across a ray. Canvas handles and
 * inspector rows both end in the property setters, which store the new value and have
 * updateCurrentMirroredPathElements rebuild the source and mirrored element lists. Drawing reads
 * those lists and turns them into cached outlines when first needed. The ray points are kept in
 * canvas space while path elements stay in the path's own coordinates, so the path's mask
 * transform is applied wherever the two meet. The canvas must be handed over on entering the mode
 * before redisplay requests have an effect.
 */
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;
} // namespace

// The property names registered here are the same strings that the inspector rows and the change
// notifications use as keys, so renaming one means changing it in all those places. Writes by key
// go through the setters and therefore rebuild the mirror image as well.
const platform::ClassInfo& MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::classInfo()
{
    using A = MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor;
    // The function-local static makes the registration run once, on the first call; later calls
    // return the same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<A>("MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor",
                                  platform::Object::classInfo())
            .property("selectedRunIndexToMirror", &A::selectedRunIndexToMirror,
                      &A::setSelectedRunIndexToMirror)
            .property("mirrorRayPoint1", &A::mirrorRayPoint1, &A::setMirrorRayPoint1)
            .property("mirrorRayPoint2", &A::mirrorRayPoint2, &A::setMirrorRayPoint2)
            .property("connectWithMirroredPathSegment", &A::connectWithMirroredPathSegment,
                      &A::setConnectWithMirroredPathSegment)
            .registerClass();
    return info;
}

// Construction and initialisation are separate because shared_from_this, which the inspector and
// handle methods call, only works once a shared_ptr owns the object.
std::shared_ptr<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>
MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::create(
    const std::shared_ptr<MNPathObject>& pathObject)
{
    auto adaptor = std::make_shared<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>();
    adaptor->initWithPathObject(pathObject);
    return adaptor;
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::initWithPathObject(
    const std::shared_ptr<MNPathObject>& pathObject)
{
    m_pathObject = pathObject;
    // With -1 no run is chosen, so no mirror image is generated until setSelectedRunIndexToMirror
    // receives an index of zero or more.
    m_selectedRunIndexToMirror = -1;
}

std::shared_ptr<MNObjectsContainer>
MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::objectsContainer() const
{
    // Yields null once teardown has released the path, so callers have to cope with a missing
    // container.
    return m_pathObject ? m_pathObject->objectsContainer() : nullptr;
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::willEnterSingleObjectToolModeForCanvas(
    MNDocumentCanvasViewServices& canvas)
{
    // Kept as a weak reference, so being in this mode does not prolong the canvas's life; users of
    // the member lock it first and skip their work if that fails.
    m_canvasView = canvas.sharedServices();
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::willExitSingleObjectToolModeForCanvas(
    MNDocumentCanvasViewServices&)
{
    m_canvasView.reset();
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::teardown()
{
    // The adaptor's own references and caches go first and the base class teardown runs last. With
    // the path gone, the methods that need it take their early exits.
    m_canvasView.reset();
    m_pathObject.reset();
    m_currentPathElements.clear();
    m_currentMirroredPathElements.reset();
    m_cachedCurrentPathElementsPathDescriptor.reset();
    m_cachedCurrentMirroredPathElementsPathDescriptor.reset();
    platform::Object::teardown();
}

// --- Properties -------------------------------------------------------------------------------------

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::setSelectedRunIndexToMirror(std::int64_t index)
{
    if (index == m_selectedRunIndexToMirror)
        return;
    // The index has to be stored before the guess, which reads it to find the run.
    m_selectedRunIndexToMirror = index;
    guessMirrorRayPoints();
    // For a negative index guessMirrorRayPoints returns at once without rebuilding, so this call
    // is what clears the previous run and its image from the overlay.
    updateCurrentMirroredPathElements();
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::setMirrorRayPoint1(Point point)
{
    // The comparison is exact: the smallest movement rebuilds the image, while setting the same
    // point again costs nothing and triggers no redisplay.
    if (point.x == m_mirrorRayPoint1.x && point.y == m_mirrorRayPoint1.y)
        return;
    m_mirrorRayPoint1 = point;
    updateCurrentMirroredPathElements();
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::setMirrorRayPoint2(Point point)
{
    if (point.x == m_mirrorRayPoint2.x && point.y == m_mirrorRayPoint2.y)
        return;
    m_mirrorRayPoint2 = point;
    updateCurrentMirroredPathElements();
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::setConnectWithMirroredPathSegment(bool connect)
{
    if (connect == m_connectWithMirroredPathSegment)
        return;
    m_connectWithMirroredPathSegment = connect;
    // The option does not alter the mirrored geometry, only the connecting lines and the way the
    // image is added. The rebuild still matters after an apply, which leaves the mirrored list
    // empty: toggling the option fills it again.
    updateCurrentMirroredPathElements();
}

// --- Inspector --------------------------------------------------------------------------------------

std::optional<platform::ValueArray> MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&)
{
    const platform::Value self(std::static_pointer_cast<platform::Object>(shared_from_this()));
    auto row = [&self](const char* editorClass, const char* key, const char* textKey) {
        platform::ValueDictionary r = editor(editorClass, key, textKey);
        // Names this adaptor as the row's target, since the edited keys are properties of the
        // adaptor and not of the path.
        r["ValueTarget"] = self;
        return r;
    };
    platform::ValueDictionary start = row(Editors::kPointValueEditor, "mirrorRayPoint1", "_MirrorRayStart");
    start[Keys::kOrder] = 100;
    platform::ValueDictionary end = row(Editors::kPointValueEditor, "mirrorRayPoint2", "_MirrorRayEnd");
    end[Keys::kOrder] = 100;
    platform::ValueArray rayRows{platform::Value(std::move(start)), platform::Value(std::move(end))};
    platform::ValueArray optionRows{platform::Value(
        row(Editors::kBoolValueEditor, "connectWithMirroredPathSegment", "_ConnectToMirroredPathRun"))};
    return platform::ValueArray{
        platform::Value(group("_MirrorRay", "MirrorRayGroup", 200, std::move(rayRows))),
        platform::Value(group("_Options", "PathPropertiesGroup", 200, std::move(optionRows)))};
}

// --- Handles ----------------------------------------------------------------------------------------

MNDocumentCanvasViewHandleProvider::HandleList
MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    // The handles are requested for this adaptor under two fixed identifiers. The move callback
    // compares against the same strings, so both places must change together.
    auto self =
        std::static_pointer_cast<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>(shared_from_this());
    auto first = canvas.handleForIdentifierForObject("MirrorPoint1", self);
    // The ray points are already in canvas space and are passed on without a transform.
    first->setPosition(m_mirrorRayPoint1);
    auto second = canvas.handleForIdentifierForObject("MirrorPoint2", self);
    second->setPosition(m_mirrorRayPoint2);
    return {first, second};
}

// Takes the handle's resulting position and ignores the delta and the modifier flags, so repeated
// calls cannot accumulate rounding errors. A null handle or an unknown identifier changes nothing.
void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, Point, bool, bool, bool)
{
    if (!handle)
        return;
    if (handle->identifier() == "MirrorPoint1")
        setMirrorRayPoint1(handle->position());
    else if (handle->identifier() == "MirrorPoint2")
        setMirrorRayPoint2(handle->position());
}

bool MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::
    showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices&,
                                                                 bool* evenIfCursorIsNotInCanvasView)
{
    // The out parameter is optional; the return value is true with or without it.
    if (evenIfCursorIsNotInCanvasView)
        *evenIfCursorIsNotInCanvasView = true;
    return true;
}

// --- Overlay ----------------------------------------------------------------------------------------

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::requestRedisplay() const
{
    // Does nothing outside the mode or after the canvas is gone, which lets the mirroring code
    // call it unconditionally.
    if (auto canvas = m_canvasView.lock())
        canvas->needsRedisplay();
}

std::shared_ptr<MNPathDescriptor>
MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::outlineOf(const ElementList& elements) const
{
    auto descriptor = MNPathDescriptor::create(MNPathObject::convertPathElementsToPathRef(elements));
    descriptor->setPathMode(1);
    descriptor->setStrokeLineWidth(1);
    // Element positions are relative to the path, so they are mapped to canvas space here. The
    // transform is baked into the descriptor: a cached outline keeps the transform that was
    // current when it was built.
    if (m_pathObject)
        descriptor->transformPathWithAffineTransform(m_pathObject->maskTransform());
    return descriptor;
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::drawOverlayBackgroundInContext(
    MNBaseDrawingContext& context, MNDocumentCanvasViewServices&, const platform::Rect& bounds)
{
    // The fade is drawn only when the user preference asks for it; at 0.6 alpha the canvas content
    // below still shows through.
    if (!MNPreferenceController::userDefaults().boolForKey(
            MondrelCorePreference_FadeOutBackgroundWhenEditingPaths))
        return;
    context.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        bounds, MNAppearanceHelper::sharedAppearanceHelper()->opaqueBackgroundColor(), 0.6, 0);
}

void MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::drawOverlayInContext(
    MNBaseDrawingContext& context, MNDocumentCanvasViewServices&)
{
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    const platform::Color artwork = appearance->lineArtworkColor();
    const platform::Color selection = appearance->defaultSelectionColor();
    const Point a = m_mirrorRayPoint1, b = m_mirrorRayPoint2;
    // Equal points give no direction, and the division by the length below would be a division by
    // zero.
    if (a.x != b.x || a.y != b.y) {
        const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
        const float length = std::sqrt(dx * dx + dy * dy);
        const float ux = dx / length, uy = dy / length;
        // The line is extended by 10000 units beyond both points along the unit vector, so that it
        // reads as an endless axis. For a = (0, 0) and b = (30, 40) the length is 50, the unit
        // vector (0.6, 0.8), and the line runs from (-6000, -8000) to (6030, 8040).
        context
            .strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                Point(a.x - 10000.0 * ux, a.y - 10000.0 * uy), Point(b.x + 10000.0 * ux, b.y + 10000.0 * uy),
                1.5, artwork, 0.6, 0);
    }
    // Outlines are built on the first draw after a rebuild and reused for later draws. An empty
    // list leaves the cache null, and then nothing is drawn for it.
    if (!m_cachedCurrentPathElementsPathDescriptor && !m_currentPathElements.empty())
        m_cachedCurrentPathElementsPathDescriptor = outlineOf(m_currentPathElements);
    if (m_cachedCurrentPathElementsPathDescriptor)
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            m_cachedCurrentPathElementsPathDescriptor, artwork, 1, 0);
    const bool haveMirror = m_currentMirroredPathElements && !m_currentMirroredPathElements->empty();
    if (!m_cachedCurrentMirroredPathElementsPathDescriptor && haveMirror)
        m_cachedCurrentMirroredPathElementsPathDescriptor = outlineOf(*m_currentMirroredPathElements);
    if (m_cachedCurrentMirroredPathElementsPathDescriptor)
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            m_cachedCurrentMirroredPathElementsPathDescriptor, selection, 1, 0);
    // Previews the two joins that applying with the option on would create. Both lists must be
    // non-empty because front() and back() are undefined on an empty list.
    if (m_connectWithMirroredPathSegment && haveMirror && !m_currentPathElements.empty() && m_pathObject) {
        const platform::AffineTransform t = m_pathObject->maskTransform();
        platform::MutablePath lines;
        lines.moveTo(m_currentPathElements.front()->relativePosition(), &t);
        // The mirrored list runs in the opposite direction to the source, so the source's front is
        // paired with the mirror's back, and its back with the mirror's front. Pairing front with
        // front would draw the lines crosswise from one end to the other.
        lines.lineTo(m_currentMirroredPathElements->back()->relativePosition(), &t);
        lines.moveTo(m_currentPathElements.back()->relativePosition(), &t);
        lines.lineTo(m_currentMirroredPathElements->front()->relativePosition(), &t);
        auto descriptor = MNPathDescriptor::create(lines.path());
        descriptor->setPathMode(1);
        descriptor->setStrokeLineWidth(1);
        // The lower alpha of 0.4 sets the joins apart from the mirrored run, which is drawn in the
        // same colour at full alpha.
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(descriptor, selection,
                                                                                    0.4, 0);
    }
}
