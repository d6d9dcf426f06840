#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/Path.h"

const platform::ClassInfo& MNCompositorObjectRepresentationBitmapPlane::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorObjectRepresentationBitmapPlane>(
            "MNCompositorObjectRepresentationBitmapPlane", MNCompositorObjectRepresentationBasePlane::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorObjectRepresentationBitmapPlane)

MNCompositorObjectRepresentationBasePlane::PlanePointer MNCompositorObjectRepresentationBitmapPlane::newPlaneOfSameClass() const
{
    return std::make_shared<MNCompositorObjectRepresentationBitmapPlane>();
}

void MNCompositorObjectRepresentationBitmapPlane::initWithObjectRepresentationAndIdentifierAndResponsibleCreatorAndGloballyUniqueIdentifier(
    std::shared_ptr<MNCompositorBaseObjectRepresentation> representation, const std::string& identifier,
    const std::shared_ptr<platform::Object>& responsibleCreator, const std::string& globalUniqueIdentifier)
{
    MNCompositorObjectRepresentationBasePlane::initWithObjectRepresentationAndIdentifierAndResponsibleCreatorAndGloballyUniqueIdentifier(
        std::move(representation), identifier, responsibleCreator, globalUniqueIdentifier);
    m_imageTransform = platform::AffineTransform();
}

void MNCompositorObjectRepresentationBitmapPlane::teardown()
{
    if (m_imageDescriptor)
        m_imageDescriptor->teardown();
    m_imageDescriptor.reset();
    if (m_outlinePathDescriptor)
        m_outlinePathDescriptor->teardown();
    m_outlinePathDescriptor.reset();
    MNCompositorObjectRepresentationBasePlane::teardown();
}

void MNCompositorObjectRepresentationBitmapPlane::setImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image)
{
    if (image == m_imageDescriptor)
        return;
    const std::int64_t oldNumber = m_imageDescriptor ? m_imageDescriptor->contentMagicNumber() : 0;
    if (m_imageDescriptor)
        m_imageDescriptor->teardown();
    m_imageDescriptor = image ? platform::copyAs<MNImageDescriptor>(image) : nullptr;
    const std::int64_t newNumber = m_imageDescriptor ? m_imageDescriptor->contentMagicNumber() : 0;
    if (newNumber != oldNumber)
        recordChange(true);
}

void MNCompositorObjectRepresentationBitmapPlane::setOutlinePathDescriptorForApproximateOutlineOfPlane(
    const std::shared_ptr<MNPathDescriptor>& outline)
{
    if (outline == m_outlinePathDescriptor)
        return;
    if (m_outlinePathDescriptor)
        m_outlinePathDescriptor->teardown();
    m_outlinePathDescriptor = outline;
}

void MNCompositorObjectRepresentationBitmapPlane::setImageTransform(const platform::AffineTransform& transform)
{
    if (platform::transformEqualToTransform(transform, m_imageTransform))
        return;
    m_imageTransform = transform;
    recordChange();
}

void MNCompositorObjectRepresentationBitmapPlane::setContentsScale(double scale)
{
    if (!(scale < m_contentsScale) && !(scale > m_contentsScale))
        return;
    m_contentsScale = scale;
    recordChange();
}

std::shared_ptr<MNPathDescriptor> MNCompositorObjectRepresentationBitmapPlane::
    approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool geometricallyCorrect, bool bailIfTooManyPoints, double flatness, bool onlyUseFullyOpaquePlanes,
        bool onlyConsiderPlanesToBeUsedForOutline)
{
    if (onlyUseFullyOpaquePlanes && opacity() != 1)
        return nullptr;
    if (!m_outlinePathDescriptor)
        return MNCompositorObjectRepresentationBasePlane::
            approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
                geometricallyCorrect, bailIfTooManyPoints, flatness, onlyUseFullyOpaquePlanes,
                onlyConsiderPlanesToBeUsedForOutline);
    auto moved = platform::copyAs<MNPathDescriptor>(m_outlinePathDescriptor);
    if (moved)
        moved->transformPathWithAffineTransform(platform::transformMakeTranslation(rect().origin.x, rect().origin.y));
    return moved;
}

void MNCompositorObjectRepresentationBitmapPlane::drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(
    MNBaseDrawingContext& context, bool, std::int32_t renderingMode, double, double alpha)
{
    const platform::AffineTransform saved = context.transform();
    const platform::Rect imageRect =
        m_imageDescriptor && m_contentsScale > 0
            ? platform::Rect(0, 0, m_imageDescriptor->size().width / m_contentsScale,
                             m_imageDescriptor->size().height / m_contentsScale)
            : platform::Rect();

    if (renderingMode != kRenderingModeWireframe) {
        if (!m_imageDescriptor || !(m_contentsScale > 0))
            return;
        context.setTransform(platform::transformConcat(m_imageTransform, saved));
        const bool interpolate =
            renderingMode != kRenderingModePixelAligned || !platform::transformIsIdentity(m_imageTransform);
        context.drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(m_imageDescriptor, imageRect, blendMode(),
                                                                              float(alpha), interpolate);
        context.setTransform(saved);
        return;
    }

    const bool withImage = m_imageDescriptor && m_contentsScale > 0;
    if (withImage)
        context.setTransform(platform::transformConcat(m_imageTransform, saved));
    const platform::Rect frame = withImage ? imageRect : platform::Rect(0, 0, rect().size.width, rect().size.height);
    if (const auto& xray = predominantFillColorForXRay())
        context.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(frame, *xray, 0.1, 0);
    if (withImage)
        context.setTransform(saved);
    // The frame is carried into the plane's space before it is stroked: under the image
    // transform a family that strokes in user space would widen the line by the image's scale.
    const double scale = context.contentsScale();
    context.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(platform::Path::fromRect(frame, withImage ? &m_imageTransform : nullptr)),
        scale != 0 ? 1.0 / scale : 1.0, colorToDrawInWireframeMode(), 1.0, 0);
}

std::shared_ptr<MNImageDescriptor> MNCompositorObjectRepresentationBitmapPlane::createImageDescriptor()
{
    const auto compositor = this->compositor();
    if (compositor && compositor->renderingMode() > kRenderingModePixelAligned)
        return MNCompositorObjectRepresentationBasePlane::createImageDescriptor();
    return m_imageDescriptor ? platform::copyAs<MNImageDescriptor>(m_imageDescriptor) : nullptr;
}

void MNCompositorObjectRepresentationBitmapPlane::optimizeForOptimizationMode(std::int32_t mode)
{
    if (mode != 1 || !m_imageDescriptor)
        return;
    const auto compositor = this->compositor();
    m_imageDescriptor
        ->convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            compositor ? compositor->commandBufferForRebuildRender() : nullptr, nullptr);
}

MNCompositorObjectRepresentationBasePlane::PlanePointer MNCompositorObjectRepresentationBitmapPlane::copyToBeUsedForDelegates()
{
    auto copy = std::static_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(
        MNCompositorObjectRepresentationBasePlane::copyToBeUsedForDelegates());
    copy->setImageDescriptor(m_imageDescriptor);
    copy->setOutlinePathDescriptorForApproximateOutlineOfPlane(
        m_outlinePathDescriptor ? platform::copyAs<MNPathDescriptor>(m_outlinePathDescriptor) : nullptr);
    copy->m_contentsScale = m_contentsScale;
    copy->m_imageTransform = m_imageTransform;
    return copy;
}
