/*
 * Recolours an object's picture by drawing a linear gradient over it in the Color blend mode. The
 * end points are stored relative to the object's mask rect and turned into context pixels when
 * painting. Painting reads a snapshot, not the members, so code that writes the members directly
 * has to refresh the snapshot or mark it stale, as creation and decoding do. Filters saved with
 * only a direction have it converted to end points on loading.
 */
#include "core/filters/fills/MNColorReplaceGradientFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"

using Support = MNGradientEffectSupport;

const platform::ClassInfo& MNColorReplaceGradientFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorReplaceGradientFilter>("MNColorReplaceGradientFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("gradient", &MNColorReplaceGradientFilter::gradient, &MNColorReplaceGradientFilter::setGradient)
            .property("gradientRelativeStartPoint", &MNColorReplaceGradientFilter::gradientRelativeStartPoint,
                      &MNColorReplaceGradientFilter::setGradientRelativeStartPoint)
            .property("gradientRelativeEndPoint", &MNColorReplaceGradientFilter::gradientRelativeEndPoint,
                      &MNColorReplaceGradientFilter::setGradientRelativeEndPoint)
            .property("direction", &MNColorReplaceGradientFilter::direction, &MNColorReplaceGradientFilter::setDirection)
            .property("isInSingleObjectToolMode", &MNColorReplaceGradientFilter::isInSingleObjectToolMode,
                      &MNColorReplaceGradientFilter::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorReplaceGradientFilter)

MNColorReplaceGradientFilter::MNColorReplaceGradientFilter() : m_serialNumber(MNFilterPaintSupport::newSerialNumber()) {}

void MNColorReplaceGradientFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseLinearGradientFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Copies and decoded filters receive their gradient and points from elsewhere.
    if (forCopyOrDecoder)
        return;
    attachGradient(MNGradient::createWithStartAndEnd(1, 1, 0, 1, 1, 0, 0, 1));
    // The points are assigned without their setters, so painting would not see them until
    // refreshSnapshot has run.
    m_gradientRelativeStartPoint = platform::Point(0.5, 1.0);
    m_gradientRelativeEndPoint = platform::Point(0.5, 0.0);
    refreshSnapshot();
}

platform::ValueArray MNColorReplaceGradientFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseLinearGradientFilter::propertyEditDictionaries();
    // The tools adaptor takes a mutable filter while this method is const, hence the const cast.
    // shared_from_this throws if no shared pointer owns the filter, so rows can only be asked of
    // an owned one.
    auto self = std::const_pointer_cast<MNColorReplaceGradientFilter>(
        std::static_pointer_cast<const MNColorReplaceGradientFilter>(shared_from_this()));
    rows.push_back(Support::toolsModeButtonRow(MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self),
                                               "_EditGradientButton"));
    rows.push_back(Support::sliderRow("direction", 0, 359.9f, "_Direction"));
    rows.push_back(Support::pointRow("gradientRelativeStartPoint", "_StartPoint"));
    rows.push_back(Support::pointRow("gradientRelativeEndPoint", "_EndPoint"));
    return rows;
}

void MNColorReplaceGradientFilter::postProcessAfterLoadingFromFile()
{
    MNBaseLinearGradientFilter::postProcessAfterLoadingFromFile();
    refreshSnapshot();
    platform::Point start;
    platform::Point end;
    // The two points are used only if the helper reports a conversion. They go through the setters
    // here, not straight into the members as in initForCopyOrDecoder.
    if (Support::pointsFromOlderDirection(*this, this, start, end)) {
        setGradientRelativeStartPoint(start);
        setGradientRelativeEndPoint(end);
    }
}

std::optional<platform::Rect>
MNColorReplaceGradientFilter::gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const
{
    // Without an object the answer is a zero rect and not an empty optional;
    // paintGradientInContextOfObjectRepresentation dereferences the result unchecked and relies on
    // this.
    return object ? object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect(0, 0, 0, 0);
}

void MNColorReplaceGradientFilter::paintGradientInContextOfObjectRepresentation(
    platform::GraphicsContext& context, const MNCompositorBaseObjectRepresentation& representation, const platform::Rect&,
    const platform::Rect& pictureRect, double scale) const
{
    // The snapshot is held for the whole draw, so gradient and end points belong together even if
    // a setter runs meanwhile.
    const auto values = snapshot();
    if (!values->gradient)
        return;
    // The gradient lies on the object's mask rect, where the editor shows its ends.
    const platform::Rect g = *gradientAdaptorRectForObjectForAssociatedBaseObject(representation.object());
    // Moves a point from object coordinates into the picture's pixels. A placed point of (130, 70)
    // with the picture's origin at (100, 50) and scale 2 lands on (60, 40).
    const auto pixels = [&](platform::Point relative) {
        const platform::Point p = Support::placed(relative, g);
        return platform::Point((p.x - pictureRect.origin.x) * scale, (p.y - pictureRect.origin.y) * scale);
    };
    // The fill covers the whole context, while the two points only decide where the colours run.
    // Color blending takes hue and saturation from the gradient and keeps the luminosity of what
    // is already drawn, so the picture's shading stays visible.
    values->gradient->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        platform::Rect(0, 0, context.width(), context.height()), pixels(values->start), pixels(values->end), context, false,
        platform::BlendMode::Color, {});
}

void MNColorReplaceGradientFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseLinearGradientFilter::initWithCoder(coder);
    // Reads the relative points, or derives them from the direction that older archives hold.
    Support::decodeRelativePointsOrOlderDirection(coder, this, m_gradientRelativeStartPoint, m_gradientRelativeEndPoint);
    attachGradient(coder.decodeObjectOfClass<MNGradient>("gradient"), false);
    // The members were written directly above, so this has to come last; otherwise painting could
    // go on using values from before decoding.
    markSnapshotStale();
}
