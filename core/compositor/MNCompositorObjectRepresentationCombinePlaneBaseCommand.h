#pragma once

// One command of a combine plane: drawn in order when the plane draws, reset in reverse order
// after all commands ran. A command belongs to one combine plane, which it does not keep alive.
// The base command draws nothing and has no outline.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>

class MNBaseDrawingContext;
class MNCompositorObjectRepresentationCombinePlane;
class MNPathDescriptor;

class MNCompositorObjectRepresentationCombinePlaneBaseCommand : public platform::Object
{
public:
    using CommandPointer = std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneBaseCommand>;

    MNCompositorObjectRepresentationCombinePlaneBaseCommand() = default;
    MNCompositorObjectRepresentationCombinePlaneBaseCommand(const MNCompositorObjectRepresentationCombinePlaneBaseCommand&) = delete;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::shared_ptr<MNCompositorObjectRepresentationCombinePlane> combinePlane() const { return m_combinePlane.lock(); }
    void setCombinePlane(const std::shared_ptr<MNCompositorObjectRepresentationCombinePlane>& plane)
    {
        m_combinePlane = plane;
    }

    virtual void drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale);
    // Closes what the draw opened (clips), after every command of the plane has drawn.
    virtual void resetCommandAfterDrawingAllOtherCommandsInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale);
    virtual void optimizeForOptimizationMode(std::int32_t mode) {}
    // In canvas coordinates; null for none.
    virtual std::shared_ptr<MNPathDescriptor>
    approximateOutlineOfCommandGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool geometricallyCorrect, bool bailIfTooManyPoints, double flatness, bool onlyUseFullyOpaquePlanes,
        bool onlyConsiderPlanesToBeUsedForOutline);
    // A new command of the same class with the subclass's fields; the combine plane is not
    // copied.
    std::shared_ptr<platform::Object> copy() const override;
    // As copy, with presentation copies of whatever the command holds.
    virtual CommandPointer copyToBeUsedForDelegates() const;

protected:
    virtual CommandPointer newCommandOfSameClass() const;

private:
    std::weak_ptr<MNCompositorObjectRepresentationCombinePlane> m_combinePlane;
};
