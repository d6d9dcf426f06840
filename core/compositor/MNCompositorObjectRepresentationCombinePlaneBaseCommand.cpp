#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneBaseCommand.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNCompositorObjectRepresentationCombinePlaneBaseCommand::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorObjectRepresentationCombinePlaneBaseCommand>(
            "MNCompositorObjectRepresentationCombinePlaneBaseCommand", platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorObjectRepresentationCombinePlaneBaseCommand)

void MNCompositorObjectRepresentationCombinePlaneBaseCommand::drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
    MNBaseDrawingContext&, bool, std::int32_t, double)
{
}

void MNCompositorObjectRepresentationCombinePlaneBaseCommand::
    resetCommandAfterDrawingAllOtherCommandsInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext&, bool, std::int32_t, double)
{
}

std::shared_ptr<MNPathDescriptor> MNCompositorObjectRepresentationCombinePlaneBaseCommand::
    approximateOutlineOfCommandGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool, bool, double, bool, bool)
{
    return nullptr;
}

MNCompositorObjectRepresentationCombinePlaneBaseCommand::CommandPointer
MNCompositorObjectRepresentationCombinePlaneBaseCommand::newCommandOfSameClass() const
{
    return std::make_shared<MNCompositorObjectRepresentationCombinePlaneBaseCommand>();
}

std::shared_ptr<platform::Object> MNCompositorObjectRepresentationCombinePlaneBaseCommand::copy() const
{
    return newCommandOfSameClass();
}

MNCompositorObjectRepresentationCombinePlaneBaseCommand::CommandPointer
MNCompositorObjectRepresentationCombinePlaneBaseCommand::copyToBeUsedForDelegates() const
{
    return newCommandOfSameClass();
}
