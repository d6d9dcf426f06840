#pragma once

// Every test of this executable runs at a device pixel ratio of 2 (set before the application
// is made), with the main run loop on the Qt dispatcher.

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace canvasqttest {

class ScrollingView : public MNAcceleratedContextView
{
public:
    bool supportsScrolling() const override { return true; }
    static std::shared_ptr<ScrollingView> make(platform::Size size)
    {
        auto view = std::make_shared<ScrollingView>();
        view->initWithFrame(size);
        return view;
    }
};

class SolidLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    platform::Color color = platform::Color::rgb(1, 0, 0, 1);
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&) override
    {
        if (context)
            context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                platform::Rect({0, 0}, frame().size), color, 1.0, 0);
    }
};

class QtCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplication();
        platform::QtRunLoopDriver::installOnMainRunLoop();
    }
    void TearDown() override
    {
        platform::RunLoop::main().runUntilIdle();
        platform::RunLoop::main().setDriver(nullptr);
    }
};

} // namespace canvasqttest
