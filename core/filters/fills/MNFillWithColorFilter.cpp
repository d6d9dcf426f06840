#include "core/filters/fills/MNFillWithColorFilter.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNFillWithColorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFillWithColorFilter>("MNFillWithColorFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithColorFilter)

std::shared_ptr<MNFillWithColorFilter> MNFillWithColorFilter::initForCopyOrDecoder()
{
    auto filter = std::make_shared<MNFillWithColorFilter>();
    filter->m_colorHandle = MNColorHandle::create(nullptr, nullptr);
    auto color = MNColor::create();
    color->setRAndGAndBAndA(double(0.35f), double(0.45f), 1.0, 1.0);
    filter->m_colorHandle->setColor(color);
    return filter;
}

platform::Color MNFillWithColorFilter::colorAfterModifiers(const MNColorModifierList& modifiers) const
{
    const auto& color = m_colorHandle ? m_colorHandle->color() : nullptr;
    if (!color)
        return platform::Color::clear();
    if (modifiers.empty())
        return color->platformColor();
    auto result = color->alternateColorByApplyingColorModifiers(modifiers);
    return result ? result->platformColor() : color->platformColor();
}

void MNFillWithColorFilter::
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane&, const std::shared_ptr<MNPathDescriptor>& path,
        const std::shared_ptr<platform::Object>&, bool, std::int32_t blendMode, const MNColorModifierList& modifiers,
        MNCompositor*, double alpha)
{
    if (!path || path->isEmpty())
        return;
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, colorAfterModifiers(modifiers), alpha,
                                                                               blendMode);
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFillWithColorFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double, MNCompositor&, bool, bool,
        std::int32_t)
{
    auto self = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol>(
        std::static_pointer_cast<MNBaseFilter>(shared_from_this()));
    for (const auto& plane :
         representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
             MNCompositorObjectRepresentationBasePlane::kTypeFlagObjectMask, true, true))
        if (auto path = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane))
            path->addPathDrawModifierWithPathDrawModifierContextInfo(self, nullptr);
    return {};
}

void MNFillWithColorFilter::setColor(const platform::Color& color)
{
    const auto rgb = color.toGenericRGB();
    if (m_colorHandle && m_colorHandle->color())
        m_colorHandle->color()->setRAndGAndBAndAFromColorHandle(rgb.components[0], rgb.components[1], rgb.components[2],
                                                               rgb.components[3], m_colorHandle);
}

bool MNFillWithColorFilter::willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const
{
    return colorAfterModifiers({}).alpha() >= 1.0;
}

std::shared_ptr<platform::Object> MNFillWithColorFilter::copy() const
{
    auto made = initForCopyOrDecoder();
    if (m_colorHandle && m_colorHandle->color())
        made->m_colorHandle->setColor(std::dynamic_pointer_cast<MNColor>(m_colorHandle->color()->copy()));
    return made;
}

void MNFillWithColorFilter::teardown()
{
    if (m_colorHandle)
        m_colorHandle->teardown();
    m_colorHandle.reset();
    MNBaseFilter::teardown();
}
