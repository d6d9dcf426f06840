#include "core/filters/fills/MNGradientBorderFilter.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/MNGradientStep.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

const platform::ClassInfo& MNGradientBorderFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGradientBorderFilter>("MNGradientBorderFilter", MNBaseBorderFilter::classInfo())
            .supportsSecureCoding()
            .property("gradient", &MNGradientBorderFilter::gradient, &MNGradientBorderFilter::setGradient)
            .property("gradientRelativeStartPoint", &MNGradientBorderFilter::gradientRelativeStartPoint,
                      &MNGradientBorderFilter::setGradientRelativeStartPoint)
            .property("gradientRelativeEndPoint", &MNGradientBorderFilter::gradientRelativeEndPoint,
                      &MNGradientBorderFilter::setGradientRelativeEndPoint)
            .property("direction", &MNGradientBorderFilter::direction, &MNGradientBorderFilter::setDirection)
            .property("isInSingleObjectToolMode", &MNGradientBorderFilter::isInSingleObjectToolMode,
                      &MNGradientBorderFilter::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientBorderFilter)

namespace {

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

bool samePoint(platform::Point a, platform::Point b)
{
    // A comparison with a value that is not a number counts as equal: nothing is stored.
    if (a.x != a.x || a.y != a.y || b.x != b.x || b.y != b.y)
        return true;
    return a.x == b.x && a.y == b.y;
}

platform::Point finitePoint(platform::Point p)
{
    return platform::Point(std::isfinite(p.x) ? p.x : 0, std::isfinite(p.y) ? p.y : 0);
}

// Whether two gradients draw the same: equal steps (position and colour) in the same order.
bool drawTheSame(const MNGradient* a, const MNGradient* b)
{
    if (!a || !b)
        return a == b;
    const auto& first = a->gradientSteps();
    const auto& second = b->gradientSteps();
    if (first.size() != second.size())
        return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i]->position() != second[i]->position())
            return false;
        const auto& c = first[i]->colorHandle() ? first[i]->colorHandle()->color() : nullptr;
        const auto& d = second[i]->colorHandle() ? second[i]->colorHandle()->color() : nullptr;
        if (!c || !d ? c != d : (c->r() != d->r() || c->g() != d->g() || c->b() != d->b() || c->a() != d->a()))
            return false;
    }
    return true;
}

platform::Point placed(platform::Point relative, const platform::Rect& rect)
{
    return platform::Point(rect.origin.x + relative.x * rect.size.width, rect.origin.y + relative.y * rect.size.height);
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

MNGradientBorderFilter::MNGradientBorderFilter() : m_serialNumber(MNFilterPaintSupport::newSerialNumber()) {}

void MNGradientBorderFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseBorderFilter::initForCopyOrDecoder(forCopyOrDecoder);
    if (forCopyOrDecoder)
        return;
    attachGradient(MNGradient::create());
    m_gradientRelativeStartPoint = platform::Point(0.5, 1.0);
    m_gradientRelativeEndPoint = platform::Point(0.5, 0.0);
    refreshSnapshot();
}

std::shared_ptr<MNGradientDelegate> MNGradientBorderFilter::selfAsGradientDelegate()
{
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNGradientDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

void MNGradientBorderFilter::attachGradient(const std::shared_ptr<MNGradient>& gradient, bool joinPalette)
{
    m_gradient = gradient;
    MNFilterPaintSupport::adoptGradient(*this, gradient, selfAsGradientDelegate(), joinPalette);
}

void MNGradientBorderFilter::detachGradient()
{
    MNFilterPaintSupport::releaseGradient(m_gradient, selfAsGradientDelegate());
}

// --- Parameters ------------------------------------------------------------------------------------

void MNGradientBorderFilter::setGradient(const std::shared_ptr<MNGradient>& gradient)
{
    if (gradient == m_gradient)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_gradient](MNGradientBorderFilter& f) { f.setGradient(old); });
    MNFilterPaintSupport::replacePaintObjectForKeyWithReports(
        *this, "gradient", m_gradient, gradient,
        [this] {
            detachGradient();
            m_gradient.reset();
        },
        [&] { attachGradient(gradient); });
    refreshSnapshot();
    markUsersDirty();
}

void MNGradientBorderFilter::setGradientRelativeStartPoint(platform::Point point)
{
    const platform::Point old = m_gradientRelativeStartPoint;
    if (samePoint(point, old))
        return;
    platform::ChangeAnnouncement direction(this, "direction");
    changeParameter<MNGradientBorderFilter>(
        "gradientRelativeStartPoint", platform::Value(old), platform::Value(point),
        [old](MNGradientBorderFilter& f) { f.setGradientRelativeStartPoint(old); },
        [&] {
            m_gradientRelativeStartPoint = point;
            refreshSnapshot();
        });
}

void MNGradientBorderFilter::setGradientRelativeEndPoint(platform::Point point)
{
    const platform::Point old = m_gradientRelativeEndPoint;
    if (samePoint(point, old))
        return;
    platform::ChangeAnnouncement direction(this, "direction");
    changeParameter<MNGradientBorderFilter>(
        "gradientRelativeEndPoint", platform::Value(old), platform::Value(point),
        [old](MNGradientBorderFilter& f) { f.setGradientRelativeEndPoint(old); },
        [&] {
            m_gradientRelativeEndPoint = point;
            refreshSnapshot();
        });
}

float MNGradientBorderFilter::direction() const
{
    return float(MNGradientSingleObjectToolsModeAdaptor::directionOfStartPointAndEndPoint(m_gradientRelativeStartPoint,
                                                                                         m_gradientRelativeEndPoint));
}

void MNGradientBorderFilter::setDirection(float direction)
{
    // The direction is a single-precision property: the value it reads back is no change.
    if (direction == this->direction() || direction != direction)
        return;
    platform::Point start = m_gradientRelativeStartPoint;
    platform::Point end = m_gradientRelativeEndPoint;
    MNGradientSingleObjectToolsModeAdaptor::applyNewDirectionToStartPointAndEndPoint(direction, start, end);
    setGradientRelativeStartPoint(start);
    setGradientRelativeEndPoint(end);
}

void MNGradientBorderFilter::gradientDidChange(const std::shared_ptr<MNGradient>&)
{
    refreshSnapshot();
    markUsersDirty();
}

void MNGradientBorderFilter::refreshSnapshot()
{
    auto made = std::make_shared<Snapshot>();
    made->gradient = m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr;
    made->start = m_gradientRelativeStartPoint;
    made->end = m_gradientRelativeEndPoint;
    std::lock_guard lock(m_snapshotLock);
    m_snapshot = std::move(made);
    m_snapshotStale = false;
}

std::shared_ptr<const MNGradientBorderFilter::Snapshot> MNGradientBorderFilter::snapshot() const
{
    {
        std::lock_guard lock(m_snapshotLock);
        if (m_snapshot && !m_snapshotStale)
            return m_snapshot;
    }
    // Only right after decoding, before anything else touched the parameters.
    const_cast<MNGradientBorderFilter*>(this)->refreshSnapshot();
    std::lock_guard lock(m_snapshotLock);
    return m_snapshot;
}

std::shared_ptr<MNFillWithGradientFilterContextInfo>
MNGradientBorderFilter::gradientContextInfoForPlaneRectInObjectRepresentation(const platform::Rect& planeRect,
                                                                          const MNCompositorBaseObjectRepresentation& representation)
{
    auto info = MNBaseFillFilter::gradientContextInfoForPlanesInObjectRepresentation({}, &representation);
    info->setRectOfAllPlanes(planeRect);
    if (representation.object())
        info->setObjectMaskRect(platform::rectInset(info->objectMaskRect(), -1, -1));
    return info;
}

// --- Filter answers --------------------------------------------------------------------------------

void MNGradientBorderFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseBorderFilter::didMoveToObjectsContainer(container);
    if (m_gradient && container && container->colorsContainer()) {
        m_gradient->setColorsContainer(container->colorsContainer());
        refreshSnapshot();
    }
}

std::vector<std::shared_ptr<MNColorHandle>> MNGradientBorderFilter::collectAllUsedColorHandles() const
{
    return m_gradient ? m_gradient->collectAllUsedColorHandles() : std::vector<std::shared_ptr<MNColorHandle>>{};
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNGradientBorderFilter::animateableSubObjects() const
{
    auto objects = MNBaseBorderFilter::animateableSubObjects();
    if (m_gradient)
        objects.push_back(m_gradient);
    return objects;
}

platform::ValueArray MNGradientBorderFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseBorderFilter::propertyEditDictionaries();
    auto self = std::const_pointer_cast<MNGradientBorderFilter>(
        std::static_pointer_cast<const MNGradientBorderFilter>(shared_from_this()));
    auto adaptor = MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self);
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor},
        {Keys::kObjectForToolsMode, platform::Value(std::static_pointer_cast<platform::Object>(adaptor))},
        {Keys::kTitle, localized("_EditGradientButton")},
    });
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
        {Keys::kValueTargetKey, "direction"},
        {Keys::kMinValue, platform::Value(0.0f)},
        {Keys::kMaxValue, platform::Value(359.9f)},
        {Keys::kTextDescription, localized("_Direction")},
    });
    for (const auto& [key, text] : {std::pair{"gradientRelativeStartPoint", "_StartPoint"},
                                    std::pair{"gradientRelativeEndPoint", "_EndPoint"}})
        rows.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPointValueEditor},
            {Keys::kValueTargetKey, key},
            {Keys::kTextDescription, localized(text)},
        });
    return rows;
}

MNBaseFilter::FilterList MNGradientBorderFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, MNFilterPaintSupport::acceptsColorForGradientSuggestion, [](const std::shared_ptr<MNColor>& color) {
            auto border = createNewFilter<MNGradientBorderFilter>();
            if (border->gradient())
                MNFilterPaintSupport::colorLinearGradientForSuggestion(*border->gradient(), color);
            border->refreshSnapshot();
            return std::static_pointer_cast<MNBaseFilter>(border);
        });
}

void MNGradientBorderFilter::postProcessAfterLoadingFromFile()
{
    MNBaseBorderFilter::postProcessAfterLoadingFromFile();
    refreshSnapshot();
    const auto collection = filterCollection();
    if (!collection)
        return;
    const auto users = collection->usedInObjects();
    if (users.size() != 1 || !users.front())
        return;
    platform::Point start;
    platform::Point end;
    if (MNGradientSingleObjectToolsModeAdaptor::convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
            this, users.front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), start, end)) {
        setGradientRelativeStartPoint(start);
        setGradientRelativeEndPoint(end);
    }
}

// --- Painting the ring -----------------------------------------------------------------------------

void MNGradientBorderFilter::alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(
    const PathPlanePointer& plane, const RepresentationPointer& representation, MNCompositor&,
    const std::shared_ptr<MNBaseObject>&)
{
    if (!plane || !representation)
        return;
    const auto values = snapshot();
    std::shared_ptr<MNFillWithGradientFilter> fill;
    if (!plane->pathDrawModifiers().empty())
        fill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(plane->pathDrawModifiers().front());
    if (!fill) {
        fill = createNewFilter<MNFillWithGradientFilter>();
        fill->setEnabled(true);
    }
    // The fill gets a gradient of its own: fills of planes drawn by other compositors at the
    // same time must not share one.
    if (!drawTheSame(fill->gradient().get(), values->gradient.get()))
        fill->setGradient(values->gradient ? platform::copyAs<MNGradient>(values->gradient) : nullptr);
    fill->setGradientRelativeStartPoint(values->start);
    fill->setGradientRelativeEndPoint(values->end);
    fill->setAlignWithObjectTransform(alignWithObjectTransform());
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(
        fill, gradientContextInfoForPlaneRectInObjectRepresentation(plane->rect(), *representation));
}

void MNGradientBorderFilter::
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor&, const std::shared_ptr<MNBaseObject>& object)
{
    platform::GraphicsContext* context = image.contextRefDuringBeginEndCalls();
    const auto values = snapshot();
    if (!context || ringMask.isNull() || !plane || !values->gradient)
        return;
    const auto& representation = plane->objectRepresentation();
    if (!representation)
        return;
    const auto info = gradientContextInfoForPlaneRectInObjectRepresentation(plane->rect(), *representation);
    platform::Point start;
    platform::Point end;
    if (alignWithObjectTransform()) {
        // Laid out on the local rect as the instances place it.
        const platform::AffineTransform instances = representation->additionalTransformFromSuperInstances();
        const platform::Rect local =
            object ? object->untransformedMaskRectWithAdditionalSuperTransform(
                         instances.isIdentity() ? MNBaseObject::OptionalTransform() : MNBaseObject::OptionalTransform(instances))
                   : platform::Rect(0, 0, 0, 0);
        start = platform::pointApplyTransform(placed(values->start, local), info->objectMaskTransform());
        end = platform::pointApplyTransform(placed(values->end, local), info->objectMaskTransform());
    } else {
        start = placed(values->start, info->objectMaskRect());
        end = placed(values->end, info->objectMaskRect());
    }
    const platform::Point origin = plane->rect().origin;
    const auto pixels = [&](platform::Point p) {
        return platform::Point((p.x - origin.x) * contentsScale, (p.y - origin.y) * contentsScale);
    };
    const platform::Rect whole(0, 0, ringMask.width(), ringMask.height());
    context->saveGState();
    context->clipToMask(whole, ringMask);
    values->gradient->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        whole, pixels(start), pixels(end), *context, false, platform::BlendMode::Normal, {});
    context->restoreGState();
}

// --- Owner of the gradient editor ------------------------------------------------------------------

std::optional<platform::Rect>
MNGradientBorderFilter::gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const
{
    return MNFilterPaintSupport::relativeGeometryRectForObject(*this, object);
}

std::optional<platform::AffineTransform>
MNGradientBorderFilter::gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const
{
    return MNFilterPaintSupport::relativeGeometryTransformForObject(*this, object);
}

std::shared_ptr<MNBaseObject>
MNGradientBorderFilter::associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const
{
    return MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(*this, selected);
}

std::optional<bool> MNGradientBorderFilter::isStillValidForGradientAdaptor() const
{
    return MNFilterPaintSupport::isStillInItsStyle(*this);
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

void MNGradientBorderFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseBorderFilter::encodeWithCoder(coder);
    coder.encodePoint(m_gradientRelativeStartPoint, "gradientRelativeStartPoint");
    coder.encodePoint(m_gradientRelativeEndPoint, "gradientRelativeEndPoint");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_gradient)), "gradient");
}

void MNGradientBorderFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseBorderFilter::initWithCoder(coder);
    // An older document's angle (when it is a number) waits for the object to give it points.
    const float angle = coder.containsValueForKey("direction") ? coder.decodeFloat("direction") : NAN;
    if (std::isfinite(angle)) {
        MNGradientSingleObjectToolsModeAdaptor::prepareForPostponedDecodeWithDirectionAndObjectForGradient(angle, this);
    } else {
        m_gradientRelativeStartPoint = finitePoint(coder.decodePoint("gradientRelativeStartPoint"));
        m_gradientRelativeEndPoint = finitePoint(coder.decodePoint("gradientRelativeEndPoint"));
    }
    // The archive holds the gradient's palette already; the style may still be being read.
    attachGradient(coder.decodeObjectOfClass<MNGradient>("gradient"), false);
    std::lock_guard lock(m_snapshotLock);
    m_snapshotStale = true;
}

std::shared_ptr<platform::Object> MNGradientBorderFilter::copy() const
{
    auto made = std::static_pointer_cast<MNGradientBorderFilter>(MNBaseBorderFilter::copy());
    if (!made)
        return nullptr;
    made->attachGradient(m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr);
    made->setGradientRelativeStartPoint(m_gradientRelativeStartPoint);
    made->setGradientRelativeEndPoint(m_gradientRelativeEndPoint);
    made->refreshSnapshot();
    return made;
}

void MNGradientBorderFilter::teardown()
{
    detachGradient();
    m_gradient.reset();
    {
        std::lock_guard lock(m_snapshotLock);
        m_snapshot.reset();
        m_snapshotStale = false;
    }
    MNBaseBorderFilter::teardown();
}
