/*
 * Paints an object's border ring with a repeated pattern tile and lets the pattern editor move and
 * stretch that tile on the canvas. The pattern is held twice: m_pattern serves the setters, the
 * editor and the archive, while m_values carries it together with the stretches and phases for
 * painting. Code that replaces m_pattern must therefore also edit m_values, or the ring goes on
 * drawing the old tile. Stretches and phases are brought into range when set, when decoded and
 * again when painted. The editor's methods convert between canvas lengths and these stored
 * numbers.
 */
#include "core/filters/fills/MNPatternBorderFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using Support = MNGradientEffectSupport;

const platform::ClassInfo& MNPatternBorderFilter::classInfo()
{
    // Only the pattern and its four numbers are listed here; the parent is MNBaseBorderFilter's
    // own class info.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPatternBorderFilter>("MNPatternBorderFilter", MNBaseBorderFilter::classInfo())
            .supportsSecureCoding()
            .property("pattern", &MNPatternBorderFilter::pattern, &MNPatternBorderFilter::setPattern)
            .property("xStretch", &MNPatternBorderFilter::xStretch, &MNPatternBorderFilter::setXStretch)
            .property("yStretch", &MNPatternBorderFilter::yStretch, &MNPatternBorderFilter::setYStretch)
            .property("xPhase", &MNPatternBorderFilter::xPhase, &MNPatternBorderFilter::setXPhase)
            .property("yPhase", &MNPatternBorderFilter::yPhase, &MNPatternBorderFilter::setYPhase)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPatternBorderFilter)

double MNPatternBorderFilter::stretchInRange(double stretch)
{
    // The tile never shrinks to nothing.
    if (!std::isfinite(stretch) || !(stretch > 0))
        return 1;
    // Positive values outside the limits go to the nearest one, whereas zero, negative and
    // non-finite values have already become 1, the tile's natural size.
    return std::clamp(stretch, kSmallestStretch, kLargestStretch);
}

double MNPatternBorderFilter::phaseInRange(double phase)
{
    // The finite test comes first because std::clamp would hand a NaN straight back.
    return std::isfinite(phase) ? std::clamp(phase, 0.0, kLargestPhase) : 0.0;
}

void MNPatternBorderFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseBorderFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // A copy or a decoded filter starts without a pattern here; copy() and initWithCoder() fill it
    // in afterwards.
    if (!forCopyOrDecoder)
        m_pattern = MNPattern::anyPattern();
    m_values.edit([&](Values& v) {
        v = Values{};
        v.pattern = m_pattern;
    });
}

// --- Parameters ------------------------------------------------------------------------------------

void MNPatternBorderFilter::setPattern(const std::shared_ptr<MNPattern>& pattern)
{
    // The comparison is by pointer, so passing the same pattern object again records no undo step
    // and redraws nothing.
    if (pattern == m_pattern)
        return;
    // The closure holds the old pattern alive and goes back through setPattern, which records the
    // opposite step in turn.
    if (auto manager = undoManager())
        manager->registerUndo(*this, [old = m_pattern](MNPatternBorderFilter& f) { f.setPattern(old); });
    m_pattern = pattern;
    m_values.edit([&](Values& v) { v.pattern = pattern; });
    markUsersDirty();
}

// Shared path of the four number setters. The value must already be in range, since nothing here
// limits it; the setter is passed along so that an undo runs through the same public method.
void MNPatternBorderFilter::setNumber(const char* key, double Values::*field, double value,
                                      void (MNPatternBorderFilter::*setter)(double))
{
    const double old = values().get()->*field;
    // An unchanged value stops here, before an undo step is made. A NaN would stop here too, as
    // both comparisons are false for it.
    if (!(value < old || value > old))
        return;
    // Old and new values are reported as floats, while m_values keeps the full double.
    changeParameter<MNPatternBorderFilter>(
        key, platform::Value(float(old)), platform::Value(float(value)),
        [old, setter](MNPatternBorderFilter& f) { (f.*setter)(old); },
        [&] { m_values.edit([&](Values& v) { v.*field = value; }); });
}

void MNPatternBorderFilter::setXStretch(double stretch)
{
    setNumber("xStretch", &Values::xStretch, stretchInRange(stretch), &MNPatternBorderFilter::setXStretch);
}

void MNPatternBorderFilter::setYStretch(double stretch)
{
    setNumber("yStretch", &Values::yStretch, stretchInRange(stretch), &MNPatternBorderFilter::setYStretch);
}

void MNPatternBorderFilter::setXPhase(double phase)
{
    setNumber("xPhase", &Values::xPhase, phaseInRange(phase), &MNPatternBorderFilter::setXPhase);
}

void MNPatternBorderFilter::setYPhase(double phase)
{
    setNumber("yPhase", &Values::yPhase, phaseInRange(phase), &MNPatternBorderFilter::setYPhase);
}

platform::ValueArray MNPatternBorderFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseBorderFilter::propertyEditDictionaries();
    auto self = std::const_pointer_cast<MNPatternBorderFilter>(
        std::static_pointer_cast<const MNPatternBorderFilter>(shared_from_this()));
    // shared_from_this() needs the filter to be owned by a shared_ptr already, so the rows cannot
    // be asked for during construction. The const is cast away because the editor's adaptor
    // changes the filter.
    rows.push_back(Support::toolsModeButtonRow(MNPatternSingleObjectToolsModeAdaptor::initWithObjectForPattern(self),
                                               "_EditPatternButton"));
    // The sliders use the same limits as stretchInRange and phaseInRange, so a value picked on a
    // slider is stored without being clamped.
    rows.push_back(Support::sliderRow("xStretch", float(kSmallestStretch), float(kLargestStretch), "_WidthStretch"));
    rows.push_back(Support::sliderRow("yStretch", float(kSmallestStretch), float(kLargestStretch), "_HeightStretch"));
    rows.push_back(Support::sliderRow("xPhase", 0, float(kLargestPhase), "_XOffset"));
    rows.push_back(Support::sliderRow("yPhase", 0, float(kLargestPhase), "_YOffset"));
    return rows;
}

// --- Painting the ring -----------------------------------------------------------------------------

void MNPatternBorderFilter::
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double,
        MNCompositor&, const std::shared_ptr<MNBaseObject>& object)
{
    platform::GraphicsContext* context = image.contextRefDuringBeginEndCalls();
    // Taken once, so that the pattern, the stretches and the phases all come from the same state
    // even if an edit arrives while the ring is painted.
    const auto current = values();
    if (!context || ringMask.isNull() || !plane || !current->pattern)
        return;
    // The scale of the object's representation: lowered while a slow drag goes on.
    const auto& representation = plane->objectRepresentation();
    const double q = representation ? representation->effectiveContentsScale() : 0;
    const double es = Support::effectsScalingOf(object.get());
    const double xStretch = stretchInRange(current->xStretch);
    const double yStretch = stretchInRange(current->yStretch);
    const platform::Rect whole(0, 0, ringMask.width(), ringMask.height());
    context->saveGState();
    // The pattern is drawn over the whole mask area and this clip cuts it down to the ring. The
    // saved state around it keeps the clip from affecting later drawing in the same context.
    context->clipToMask(whole, ringMask);
    // With q 2, effects scaling 3, stretch 1.5 and phase 10, the tile is drawn at scale 3 and
    // shifted by 60.
    current->pattern->drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
        whole, *context, float(xStretch * q), float(yStretch * q),
        platform::Size(phaseInRange(current->xPhase) * q * es, phaseInRange(current->yPhase) * q * es), {});
    context->restoreGState();
}

// --- Holder of the pattern editor ------------------------------------------------------------------

namespace {

// Without an object the rect is empty and at the origin, so the anchor methods below still have a
// corner to measure from.
platform::Rect maskRectOf(const MNPatternSingleObjectToolsModeAdaptorDelegate::EditedObject& object)
{
    return object ? object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect(0, 0, 0, 0);
}

// A phase the editor asks for outside the slider's range moves by whole tiles into it, which
// draws the same tiling.
double phaseWithinOneTile(double phase, double tile)
{
    // The phase is returned as it came when it already fits, is not finite, or when the tile has
    // no size or is larger than the range. In the last two cases folding could not help, and the
    // setter's phaseInRange limits the value.
    if (!std::isfinite(phase) || (phase >= 0 && phase <= MNPatternBorderFilter::kLargestPhase) || !(tile > 0) ||
        tile > MNPatternBorderFilter::kLargestPhase)
        return phase;
    // fmod keeps the sign of the phase, so a negative remainder needs one more tile. With a tile
    // of 40, a phase of -50 leaves -10 and becomes 30.
    phase = std::fmod(phase, tile);
    return phase < 0 ? phase + tile : phase;
}

} // namespace

std::shared_ptr<MNObjectsContainer> MNPatternBorderFilter::objectsContainerForPatternAdaptor(const Adaptor&) const
{
    return filterObjectsContainer();
}

// The anchor is the mask rect's origin moved by the phase in canvas units: with origin x 100,
// scaling 2 and phase 15 it lies at x 130. The setter below does the reverse.
platform::Point MNPatternBorderFilter::canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(const Adaptor&,
                                                                                                   const EditedObject& object) const
{
    const platform::Rect m = maskRectOf(object);
    const double es = Support::effectsScalingOf(object.get());
    const auto current = values();
    return platform::Point(m.origin.x + current->xPhase * es, m.origin.y + current->yPhase * es);
}

void MNPatternBorderFilter::setNewPatternAnchorPointForAdaptorForAssociatedBaseObject(platform::Point point, const Adaptor&,
                                                                                     const EditedObject& object)
{
    const platform::Rect m = maskRectOf(object);
    const double es = Support::effectsScalingOf(object.get());
    const platform::Size tile = m_pattern ? m_pattern->patternSize() : platform::Size(0, 0);
    const auto current = values();
    // Both the distance from the mask's origin and the tile's size are divided by the scaling, so
    // they are compared in phase units. With origin x 100, scaling 2, tile width 20 and stretch 3,
    // a point at x 60 gives phase -20 and tile 30, stored as 10 if a tile of 30 fits the range.
    setXPhase(phaseWithinOneTile((point.x - m.origin.x) / es, tile.width * current->xStretch / es));
    setYPhase(phaseWithinOneTile((point.y - m.origin.y) / es, tile.height * current->yStretch / es));
}

double MNPatternBorderFilter::xPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&,
                                                                                   const EditedObject& object) const
{
    // A tile 20 wide at stretch 1.5 and scaling 2 reports 60; without a pattern the length is 0.
    return (m_pattern ? m_pattern->patternSize().width : 0.0) * xStretch() * Support::effectsScalingOf(object.get());
}

// Inverse of the getter above: a length of 90 with scaling 2 and a tile 20 wide gives stretch
// 2.25. A length of zero or less does not mirror the tile, because setXStretch turns it into 1.
void MNPatternBorderFilter::setXPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&,
                                                                                     const EditedObject& object)
{
    const double width = m_pattern ? m_pattern->patternSize().width : 0.0;
    // Without a tile there is nothing to stretch; the scaling is never 0.
    if (width > 0)
        setXStretch(length / (Support::effectsScalingOf(object.get()) * width));
}

double MNPatternBorderFilter::yPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&,
                                                                                   const EditedObject& object) const
{
    return (m_pattern ? m_pattern->patternSize().height : 0.0) * yStretch() * Support::effectsScalingOf(object.get());
}

void MNPatternBorderFilter::setYPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&,
                                                                                     const EditedObject& object)
{
    const double height = m_pattern ? m_pattern->patternSize().height : 0.0;
    // Same guard as for the width: a missing pattern or a tile of no height leaves the stretch
    // untouched instead of dividing by zero.
    if (height > 0)
        setYStretch(length / (Support::effectsScalingOf(object.get()) * height));
}

MNPatternSingleObjectToolsModeAdaptorDelegate::EditedObject
MNPatternBorderFilter::associatedBaseObjectForPatternAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const
{
    return MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(*this, selected);
}

std::optional<bool> MNPatternBorderFilter::isStillValidForPatternAdaptor() const
{
    return MNFilterPaintSupport::isStillInItsStyle(*this);
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNPatternBorderFilter::copy() const
{
    // The cast is unchecked and relies on the base's copy making an object of this same class.
    auto made = std::static_pointer_cast<MNPatternBorderFilter>(MNBaseBorderFilter::copy());
    if (!made)
        return nullptr;
    // The copy shares the pattern object.
    made->m_pattern = m_pattern;
    const auto current = values();
    // The values are written directly, not through the setters, so copying records no undo steps
    // and reports no changes.
    made->m_values.edit([&](Values& v) { v = *current; });
    return made;
}

void MNPatternBorderFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseBorderFilter::encodeWithCoder(coder);
    const auto current = values();
    // The numbers are stored as floats, so a value read back can differ from the double in its
    // last digits.
    coder.encodeFloat(float(current->xStretch), "xStretch");
    coder.encodeFloat(float(current->yStretch), "yStretch");
    coder.encodeFloat(float(current->xPhase), "xPhase");
    coder.encodeFloat(float(current->yPhase), "yPhase");
    if (m_pattern)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_pattern)), "pattern");
}

void MNPatternBorderFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseBorderFilter::initWithCoder(coder);
    Values read;
    // An absent stretch, or one that is not a positive number, reads 1.
    read.xStretch = stretchInRange(coder.containsValueForKey("xStretch") ? coder.decodeFloat("xStretch") : NAN);
    read.yStretch = stretchInRange(coder.containsValueForKey("yStretch") ? coder.decodeFloat("yStretch") : NAN);
    read.xPhase = phaseInRange(coder.decodeFloat("xPhase"));
    read.yPhase = phaseInRange(coder.decodeFloat("yPhase"));
    m_pattern = coder.decodeObjectOfClass<MNPattern>("pattern");
    read.pattern = m_pattern;
    // The complete set is assembled in a local first and replaces the old values in a single edit,
    // pattern included.
    m_values.edit([&](Values& v) { v = read; });
}
