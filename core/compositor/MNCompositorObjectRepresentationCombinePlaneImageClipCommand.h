#pragma once

// Clips the commands after it to an image over the whole combine plane (the image's alpha
// decides coverage) until every command has drawn. Skipped in wireframe rendering.

#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneBaseCommand.h"

class MNImageDescriptor;

class MNCompositorObjectRepresentationCombinePlaneImageClipCommand
    : public MNCompositorObjectRepresentationCombinePlaneBaseCommand
{
public:
    MNCompositorObjectRepresentationCombinePlaneImageClipCommand() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Keeps the descriptor (owned from then on).
    static std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneImageClipCommand>
    initWithClipImageDescriptor(std::shared_ptr<MNImageDescriptor> descriptor);
    void teardown() override;

    const std::shared_ptr<MNImageDescriptor>& clipImageDescriptor() const { return m_clipImageDescriptor; }
    // Tears the old descriptor down unless it is the same object.
    void setClipImageDescriptor(const std::shared_ptr<MNImageDescriptor>& descriptor);

    void drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale) override;
    void resetCommandAfterDrawingAllOtherCommandsInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale) override;
    // For the canvas (mode 1), moves the image to the device on the compositor's command buffer.
    void optimizeForOptimizationMode(std::int32_t mode) override;

protected:
    CommandPointer newCommandOfSameClass() const override;

private:
    std::shared_ptr<MNImageDescriptor> m_clipImageDescriptor;
};
