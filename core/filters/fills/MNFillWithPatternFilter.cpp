/*
 * Tiles a pattern over the joined area of an object's visible planes and delivers the result
 * through one bitmap plane. Edits change plain fields, and refreshValues() then copies all of them
 * under a mutex into the set that the render reads. Stretch and phase are stored without the
 * object's effects scaling; the paint multiplies it in, and the editor methods multiply or divide
 * by it to convert between stored values and canvas positions. A change to the placement in the
 * paint therefore needs the same change in those methods, or the handles part from the tiles.
 */
#include "core/filters/fills/MNFillWithPatternFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/fills/MNFillBitmapScale.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNFillWithPatternFilter::classInfo()
{
    // The names of the four numbers are also the keys of the sliders, of the change reports and of
    // the archive. Renaming one here alone would cut its slider off from its setter.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFillWithPatternFilter>("MNFillWithPatternFilter", MNBaseFillFilter::classInfo())
            .supportsSecureCoding()
            .property("pattern", &MNFillWithPatternFilter::pattern, &MNFillWithPatternFilter::setPattern)
            .property("xStretch", &MNFillWithPatternFilter::xStretch, &MNFillWithPatternFilter::setXStretch)
            .property("yStretch", &MNFillWithPatternFilter::yStretch, &MNFillWithPatternFilter::setYStretch)
            .property("xPhase", &MNFillWithPatternFilter::xPhase, &MNFillWithPatternFilter::setXPhase)
            .property("yPhase", &MNFillWithPatternFilter::yPhase, &MNFillWithPatternFilter::setYPhase)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithPatternFilter)

namespace {

std::string localized(std::string_view key)
{
    // Without the bundle the key itself is shown, so a row still has a title.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

double stretchFromDocument(float value)
{
    // NaN, infinities and values below the minimum all become the minimum; there is no upper
    // limit. NaN has to be caught here, as changeNumber is not involved in loading.
    return std::isfinite(value) && value >= MNFillWithPatternFilter::kMinimumStretch ? double(value)
                                                                                      : MNFillWithPatternFilter::kMinimumStretch;
}

double phaseFromDocument(float value)
{
    // Only non-finite values are replaced. Negative offsets pass, because dragging the anchor left
    // of or above the mask produces them.
    return std::isfinite(value) ? double(value) : 0.0;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void MNFillWithPatternFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFillFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // At 0.5 a tile 64 wide covers 32 canvas points when the effects scaling is 1. Copies and
    // decoded fills start from it as well and get their own values afterwards.
    m_xStretch = 0.5;
    m_yStretch = 0.5;
    // Only a new fill gets the default pattern; copy() and initWithCoder() supply theirs.
    if (!forCopyOrDecoder)
        m_pattern = MNPattern::defaultPattern();
    refreshValues();
}

// --- Parameters ------------------------------------------------------------------------------------

MNFillWithPatternFilter::Values MNFillWithPatternFilter::values() const
{
    // Returned by value, so the lock is held only for the copying and not while a render paints.
    std::lock_guard lock(m_valuesMutex);
    return m_values;
}

// Has to run after every write to one of the five fields, otherwise renders go on with the old
// set. The set is swapped as a whole under the lock, so a reader finds no half-written one.
void MNFillWithPatternFilter::refreshValues()
{
    std::lock_guard lock(m_valuesMutex);
    m_values = Values{m_pattern, m_xStretch, m_yStretch, m_xPhase, m_yPhase};
}

void MNFillWithPatternFilter::setPattern(const std::shared_ptr<MNPattern>& pattern)
{
    // Compares the pointers, so another pattern object with the same content still counts as a
    // change.
    if (pattern == m_pattern)
        return;
    // Registered before the assignment, because the closure captures the old pattern from the
    // field. Undoing calls this setter again, which registers the way back. Without a manager the
    // change is made with no undo.
    if (auto manager = undoManager())
        manager->registerUndo(*this, [old = m_pattern](MNFillWithPatternFilter& f) { f.setPattern(old); });
    m_pattern = pattern;
    refreshValues();
    // Comes after the refresh, so that a render started by it finds the new pattern.
    markUsersDirty();
}

// The common path of the four number setters: it drops values that change nothing, reports the
// change under the key and hands over the old value for undo.
void MNFillWithPatternFilter::changeNumber(double& field, double value, std::string_view key,
                                           void (MNFillWithPatternFilter::*setter)(double))
{
    // Both comparisons are false for NaN as well as for an equal value, so neither gets into the
    // field or the undo stack.
    if (!(value < field || value > field))
        return;
    const double old = field;
    // The reported values are rounded to float, but the undo closure restores the full double.
    // That closure captures by value since it outlives this call; the one that applies the change
    // captures by reference and may only run before this method returns.
    changeParameter<MNFillWithPatternFilter>(
        key, platform::Value(float(old)), platform::Value(float(value)),
        [old, setter](MNFillWithPatternFilter& f) { (f.*setter)(old); },
        [&] {
            field = value;
            refreshValues();
        });
}

void MNFillWithPatternFilter::setXStretch(double stretch)
{
    // The setter passes itself along, so undo takes the same path and is reported and undoable in
    // turn.
    changeNumber(m_xStretch, stretch, "xStretch", &MNFillWithPatternFilter::setXStretch);
}

void MNFillWithPatternFilter::setYStretch(double stretch)
{
    changeNumber(m_yStretch, stretch, "yStretch", &MNFillWithPatternFilter::setYStretch);
}

void MNFillWithPatternFilter::setXPhase(double phase)
{
    changeNumber(m_xPhase, phase, "xPhase", &MNFillWithPatternFilter::setXPhase);
}

void MNFillWithPatternFilter::setYPhase(double phase)
{
    changeNumber(m_yPhase, phase, "yPhase", &MNFillWithPatternFilter::setYPhase);
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray MNFillWithPatternFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFillFilter::propertyEditDictionaries();
    // The adaptor edits the fill and so needs a non-const pointer. shared_from_this() requires
    // that a shared_ptr already owns the fill; on one that is not so owned it throws.
    auto self = std::const_pointer_cast<MNFillWithPatternFilter>(
        std::static_pointer_cast<const MNFillWithPatternFilter>(shared_from_this()));
    auto adaptor = MNPatternSingleObjectToolsModeAdaptor::initWithObjectForPattern(self);
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor},
        {Keys::kObjectForToolsMode, platform::Value(std::static_pointer_cast<platform::Object>(adaptor))},
        {Keys::kTitle, localized("_EditPatternButton")},
    });
    const auto slider = [&](const char* key, const char* text, float minimum, float maximum) {
        rows.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
            {Keys::kValueTargetKey, key},
            {Keys::kMinValue, platform::Value(minimum)},
            {Keys::kMaxValue, platform::Value(maximum)},
            {Keys::kTextDescription, localized(text)},
        });
    };
    // These limits bind the sliders only. The editor's handles can set values beyond them, such as
    // a negative offset.
    slider("xStretch", "_WidthStretch", 0.01f, 10.0f);
    slider("yStretch", "_HeightStretch", 0.01f, 10.0f);
    slider("xPhase", "_XOffset", 0.0f, 500.0f);
    slider("yPhase", "_YOffset", 0.0f, 500.0f);
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFillWithPatternFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t)
{
    if (!representation)
        return {};
    const auto planes =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, true, true);
    // With nothing visible in this pass there is no area to paint and no plane is made.
    if (planes.empty())
        return {};
    const platform::Rect united = MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(planes);
    // From here on the aligned rect is the bitmap's area. Offsets must be taken from its origin
    // and not from that of the plain union, or the tiles would shift by the rounding.
    const platform::Rect aligned = pixelAlignedRectForRectWithCompositor(united, &compositor);
    // A larger object than the largest context takes is painted at a lower scale.
    const double scale =
        MNFillBitmapScale::contentsScaleFittingLargestContext(aligned, contentsScale, MNBaseDrawingContext::kTypeCoreGraphics);
    // One copy serves the whole paint, so an edit made meanwhile cannot mix old and new numbers in
    // the bitmap.
    const Values current = values();
    const MNBaseObject* object = representation->object().get();
    const double e = object ? double(object->effectsScaling()) : 1.0;
    // The tiling starts at the object's mask origin, where the editor shows the anchor, not at
    // the bitmap's corner (the planes may reach past the mask by their margins).
    platform::Point anchor = aligned.origin;
    // Without an object, or with a mask origin that is not finite, the tiling falls back to the
    // corner of the bitmap.
    if (object) {
        const platform::Rect t = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        if (std::isfinite(t.origin.x) && std::isfinite(t.origin.y))
            anchor = t.origin;
    }
    const auto paint = [&](const BitmapPlanePointer& plane, std::int64_t width, std::int64_t height) {
        // Stays null for an empty size or when no bitmap can be made; the plane is then given no
        // picture.
        std::shared_ptr<MNImageDescriptor> painted;
        if (width > 0 && height > 0)
            painted = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
                width, height, nullptr, std::nullopt, false);
        if (painted) {
            if (platform::GraphicsContext* context = painted->beginAccessingCGContext()) {
                // Values are turned into pixels here. A stretch of 0.5 with an effects scaling of
                // 2 and a contents scale of 2 draws tiles at factor 2. A phase of 10 with the
                // anchor at x 100 and the bitmap at x 90 gives (10 * 2 + 100 - 90) * 2 = 60
                // pixels.
                if (current.pattern)
                    current.pattern->drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
                        platform::Rect(0, 0, aligned.size.width * scale, aligned.size.height * scale), *context,
                        float(current.xStretch * e * scale), float(current.yStretch * e * scale),
                        platform::Size((current.xPhase * e + anchor.x - aligned.origin.x) * scale,
                                       (current.yPhase * e + anchor.y - aligned.origin.y) * scale),
                        {});
                painted->endAccessingCGContext();
            }
        }
        // The picture is handed over before the local hold on it is torn down; the other way round
        // the plane would receive one already torn down.
        plane->setImageDescriptor(painted);
        if (painted)
            painted->teardown();
    };
    return fillPlanesWithOneBitmapPlaneInObjectRepresentation(representation, planes, aligned, scale, dirtyContent,
                                                              dirtyGeometry, paint);
}

// --- Holder of the pattern editor ------------------------------------------------------------------

std::shared_ptr<MNObjectsContainer> MNFillWithPatternFilter::objectsContainerForPatternAdaptor(const Adaptor&) const
{
    return filterObjectsContainer();
}

platform::Rect MNFillWithPatternFilter::maskRectOfObject(const EditedObject& object)
{
    // Without an object the rect is zero, so the anchor is then measured from the canvas origin.
    return object ? object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect(0, 0, 0, 0);
}

double MNFillWithPatternFilter::effectsScalingOfObject(const EditedObject& object)
{
    const double e = object ? double(object->effectsScaling()) : 1.0;
    // A scaling that is zero, negative or not finite counts as 1, because the setters below divide
    // by it.
    return std::isfinite(e) && e > 0 ? e : 1.0;
}

platform::Point MNFillWithPatternFilter::canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(const Adaptor&,
                                                                                                     const EditedObject& object) const
{
    const platform::Rect t = maskRectOfObject(object);
    const double e = effectsScalingOfObject(object);
    // The paint's placement in canvas points: a mask origin at x 100, a phase of 10 and a scaling
    // of 2 put the anchor at x 120.
    return platform::Point(t.origin.x + m_xPhase * e, t.origin.y + m_yPhase * e);
}

void MNFillWithPatternFilter::setNewPatternAnchorPointForAdaptorForAssociatedBaseObject(platform::Point point, const Adaptor&,
                                                                                       const EditedObject& object)
{
    const platform::Rect t = maskRectOfObject(object);
    const double e = effectsScalingOfObject(object);
    // The inverse of the anchor's position: x 120 with the mask at x 100 and a scaling of 2 gives
    // a phase of 10. Each axis goes through its own setter and is a change of its own.
    setXPhase((point.x - t.origin.x) / e);
    setYPhase((point.y - t.origin.y) / e);
}

double MNFillWithPatternFilter::xPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject& object) const
{
    // The width of one tile on the canvas: 64 wide, stretched by 0.5 at a scaling of 2, gives 64.
    // Without a pattern it is 0.
    return (m_pattern ? m_pattern->patternSize().width : 0.0) * m_xStretch * effectsScalingOfObject(object);
}

void MNFillWithPatternFilter::setXPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&,
                                                                                       const EditedObject& object)
{
    // Reverses the length above: dragging that tile to 96 gives a stretch of 96 / (2 * 64) = 0.75.
    const double width = m_pattern ? m_pattern->patternSize().width : 0.0;
    // A pattern without image has no tile to stretch.
    if (width > 0)
        setXStretch(length / (effectsScalingOfObject(object) * width));
}

double MNFillWithPatternFilter::yPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject& object) const
{
    return (m_pattern ? m_pattern->patternSize().height : 0.0) * m_yStretch * effectsScalingOfObject(object);
}

void MNFillWithPatternFilter::setYPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&,
                                                                                       const EditedObject& object)
{
    const double height = m_pattern ? m_pattern->patternSize().height : 0.0;
    // A height of 0 would be a divisor of zero, so the stretch is then left as it is.
    if (height > 0)
        setYStretch(length / (effectsScalingOfObject(object) * height));
}

MNPatternSingleObjectToolsModeAdaptorDelegate::EditedObject
MNFillWithPatternFilter::associatedBaseObjectForPatternAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const
{
    return MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(*this, selected);
}

std::optional<bool> MNFillWithPatternFilter::isStillValidForPatternAdaptor() const
{
    return MNFilterPaintSupport::isStillInItsStyle(*this);
}

// --- Archive and copy ------------------------------------------------------------------------------

void MNFillWithPatternFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFillFilter::encodeWithCoder(coder);
    // The numbers are stored as floats, so a double such as 0.1 comes back slightly different
    // after saving and loading.
    coder.encodeFloat(float(m_xStretch), "xStretch");
    coder.encodeFloat(float(m_yStretch), "yStretch");
    coder.encodeFloat(float(m_xPhase), "xPhase");
    coder.encodeFloat(float(m_yPhase), "yPhase");
    // A fill without a pattern writes no entry for it.
    if (m_pattern)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_pattern)), "pattern");
}

void MNFillWithPatternFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFillFilter::initWithCoder(coder);
    // Loading writes the fields directly, past the setters, so it registers no undo and marks no
    // users dirty.
    m_xStretch = stretchFromDocument(coder.decodeFloat("xStretch"));
    m_yStretch = stretchFromDocument(coder.decodeFloat("yStretch"));
    m_xPhase = phaseFromDocument(coder.decodeFloat("xPhase"));
    m_yPhase = phaseFromDocument(coder.decodeFloat("yPhase"));
    m_pattern = coder.decodeObjectOfClass<MNPattern>("pattern");
    // Must stay last: it copies the fields as they are at this moment, and renders see only that
    // copy.
    refreshValues();
}

std::shared_ptr<platform::Object> MNFillWithPatternFilter::copy() const
{
    auto made = std::static_pointer_cast<MNFillWithPatternFilter>(MNBaseFillFilter::copy());
    if (!made)
        return nullptr;
    // The copy refers to the same pattern object as the original; only the reference is passed on.
    made->setPattern(m_pattern);
    // The setters also refresh the copy's render values, so no separate refresh is needed at the
    // end.
    made->setXStretch(m_xStretch);
    made->setYStretch(m_yStretch);
    made->setXPhase(m_xPhase);
    made->setYPhase(m_yPhase);
    return made;
}
