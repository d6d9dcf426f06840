#pragma once

// Marks the start of an offscreen layer: commands below it do not apply to drawing above it.

#include "core/render/MNBaseMetalDrawingContextBaseClipCommand.h"

class MNBaseMetalDrawingContextClearClipCommand : public MNBaseMetalDrawingContextBaseClipCommand
{
public:
    using MNBaseMetalDrawingContextBaseClipCommand::MNBaseMetalDrawingContextBaseClipCommand;
};
