#pragma once

// The backdrop behind every canvas. For now one neutral grey, so the canvases' sheets stand out;
// the appearance colours, the checkerboard and its offset come with the background work, which
// replaces this drawing in place.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

class MNDocumentCanvasViewBackgroundLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    const platform::Point& checkerboardOffset() const { return m_checkerboardOffset; }
    void setCheckerboardOffset(platform::Point offset) { m_checkerboardOffset = offset; }
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    platform::Point m_checkerboardOffset;
};
