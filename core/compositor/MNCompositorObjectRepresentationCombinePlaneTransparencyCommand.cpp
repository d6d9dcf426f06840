#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"

#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNCompositorObjectRepresentationCombinePlaneTransparencyCommand::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorObjectRepresentationCombinePlaneTransparencyCommand>(
            "MNCompositorObjectRepresentationCombinePlaneTransparencyCommand",
            MNCompositorObjectRepresentationCombinePlaneBaseCommand::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorObjectRepresentationCombinePlaneTransparencyCommand)

std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneTransparencyCommand>
MNCompositorObjectRepresentationCombinePlaneTransparencyCommand::initWithCommandType(std::int32_t commandType)
{
    auto command = std::make_shared<MNCompositorObjectRepresentationCombinePlaneTransparencyCommand>();
    command->m_commandType = commandType;
    return command;
}

MNCompositorObjectRepresentationCombinePlaneBaseCommand::CommandPointer
MNCompositorObjectRepresentationCombinePlaneTransparencyCommand::newCommandOfSameClass() const
{
    return initWithCommandType(m_commandType);
}

void MNCompositorObjectRepresentationCombinePlaneTransparencyCommand::drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
    MNBaseDrawingContext& context, bool, std::int32_t renderingMode, double)
{
    if (renderingMode == MNCompositorObjectRepresentationBasePlane::kRenderingModeWireframe)
        return;
    if (m_commandType == kBeginTransparencyGroup) {
        const auto plane = combinePlane();
        const platform::Rect rect =
            plane ? platform::Rect(0, 0, plane->rect().size.width, plane->rect().size.height) : platform::Rect();
        context.beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, rect);
    } else if (m_commandType == kEndTransparencyGroup) {
        context.endTransparencyLayer();
    }
}
