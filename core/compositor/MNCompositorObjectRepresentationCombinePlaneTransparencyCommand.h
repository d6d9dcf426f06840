#pragma once

// Begins (type 0) or ends (type 1) a transparency group over the whole combine plane, so that
// the commands between draw into one layer composited at once. Skipped in wireframe rendering.

#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneBaseCommand.h"

class MNCompositorObjectRepresentationCombinePlaneTransparencyCommand
    : public MNCompositorObjectRepresentationCombinePlaneBaseCommand
{
public:
    static constexpr std::int32_t kBeginTransparencyGroup = 0;
    static constexpr std::int32_t kEndTransparencyGroup = 1;

    MNCompositorObjectRepresentationCombinePlaneTransparencyCommand() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneTransparencyCommand>
    initWithCommandType(std::int32_t commandType);
    static std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneTransparencyCommand> beginTransparencyGroupCommand()
    {
        return initWithCommandType(kBeginTransparencyGroup);
    }
    static std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneTransparencyCommand> endTransparencyGroupCommand()
    {
        return initWithCommandType(kEndTransparencyGroup);
    }

    void drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale) override;

    std::int32_t commandType() const { return m_commandType; }
    void setCommandType(std::int32_t type) { m_commandType = type; }

protected:
    CommandPointer newCommandOfSameClass() const override;

private:
    std::int32_t m_commandType = kBeginTransparencyGroup;
};
