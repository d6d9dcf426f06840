/*
 * Lets tests watch the accelerated view at work while its own code still runs: a relayout is noted
 * and then handed to the base class. A view and its layers can share one journal, which then shows
 * relayouts and draws in their true order. What reached the screen is checked separately, by
 * reading a pixel of the last presented frame.
 */
#pragma once

// A scrolling accelerated view that records what its frames did, a layer that fills its
// bounds with one colour and records its draws, and a host that counts presented frames.

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/canvas/MNAcceleratedContextViewHost.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include <memory>
#include <string>
#include <vector>

namespace canvastest {

// The journal is borrowed and has to outlive the view; null turns recording off. A test may change
// fxaaAllowed at any time, as the override reads it on each call.
class RecordingView : public MNAcceleratedContextView
{
public:
    std::vector<std::string>* journal = nullptr;
    bool fxaaAllowed = true;

    bool supportsScrolling() const override { return true; }
    bool shouldUseFXAAPostProcess() const override { return fxaaAllowed; }
    void relayout() override
    {
        if (journal)
            journal->push_back("relayout");
        MNAcceleratedContextView::relayout();
    }

    static std::shared_ptr<RecordingView> make(platform::Size size, std::vector<std::string>* journal = nullptr)
    {
        auto view = std::make_shared<RecordingView>();
        // Set before initWithFrame, so relayouts from the very start are recorded too.
        view->journal = journal;
        view->initWithFrame(size);
        view->setIsInWindow(true);
        return view;
    }
};

class FillLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    std::string name;
    platform::Color color = platform::Color::rgb(1, 0, 0, 1);
    std::vector<std::string>* journal = nullptr;
    int drawCount = 0;
    platform::Rect lastVisibleRect;

    // Count, rectangle and journal entry come first and do not need a context, so a draw pass with
    // a null context still records everything.
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visible) override
    {
        ++drawCount;
        lastVisibleRect = visible;
        if (journal)
            journal->push_back("draw " + name);
        // Fills the full bounds and not just the visible part, leaving the clipping to the
        // context.
        if (context)
            context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                platform::Rect({0, 0}, frame().size), color, 1.0, 0);
    }

    static std::shared_ptr<FillLayer> make(const std::shared_ptr<MNAcceleratedContextView>& view, std::string name,
                                           platform::Rect frame, std::vector<std::string>* journal = nullptr)
    {
        auto layer = std::make_shared<FillLayer>();
        layer->initWithView(view);
        layer->name = std::move(name);
        layer->journal = journal;
        layer->setFrame(frame);
        return layer;
    }
};

class CountingHost : public MNAcceleratedContextViewHost
{
public:
    int presented = 0;
    int scrollerChanges = 0;
    void acceleratedContextViewDidPresentDrawable(platform::gpu::Drawable&) override { ++presented; }
    void acceleratedContextViewScrollersDidChange() override { ++scrollerChanges; }
};

// BGRA bytes of the pixel at (x, y) counted from the top left of the last presented frame.
struct Pixel {
    // Plain ints rather than bytes, so that -1, which no real channel can have, is free to mean
    // that no frame was presented.
    int b = 0, g = 0, r = 0, a = 0;
};
inline Pixel presentedPixel(MNAcceleratedContextView& view, std::uint32_t x, std::uint32_t yFromTop)
{
    const auto& drawable = view.innerMTKView()->metalView()->lastPresentedDrawable();
    if (!drawable)
        return {-1, -1, -1, -1};
    // Row 0 is the top one and each pixel takes four bytes. The caller must keep x and y inside
    // the frame.
    const std::uint8_t* p = drawable->texture()->row(yFromTop) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace canvastest
