#pragma once

// The backdrop behind every canvas: the colour behind canvases over the view's whole scrollable
// area and, in focus mode or when the view asks for it, a checkerboard anchored to the
// canvases (its offset follows the scrollable area's origin, reduced to one pattern period).

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <memory>
#include <optional>

class MNCheckerboardDrawCache;

class MNDocumentCanvasViewBackgroundLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static constexpr double kCheckerboardSize = 7;

    ~MNDocumentCanvasViewBackgroundLayer() override;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithView(std::shared_ptr<MNAcceleratedContextView> view) override;
    void teardown() override;

    const platform::Point& checkerboardOffset() const { return m_checkerboardOffset; }
    // Stores only; the relayout that sets it redraws.
    void setCheckerboardOffset(platform::Point offset) { m_checkerboardOffset = offset; }
    // The checkerboard's scale and rectangle for the bounds (none when it is not drawn).
    struct CheckerboardPlacement {
        double scale = 1;
        platform::Rect rect;
        bool focusMode = false;
    };
    std::optional<CheckerboardPlacement> checkerboardPlacement() const;
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    platform::Point m_checkerboardOffset;
    std::shared_ptr<MNCheckerboardDrawCache> m_checkerboardDrawCache;
};
