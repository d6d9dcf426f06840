#pragma once

// Shared pieces of the paint tests: a palette with an undo manager that groups only when told,
// a recording handle owner and palette delegate, and pixel access for bitmap contexts.

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNColorsContainerDelegate.h"

#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace painttest {

class RecordingOwner : public MNColorHandleDelegate {
public:
    int calls = 0;
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&) override { ++calls; }
};

class RecordingPaletteDelegate : public MNColorsContainerDelegate {
public:
    std::vector<std::vector<std::shared_ptr<MNColor>>> calls;
    void colorsContainerDidChangeColors(const std::shared_ptr<MNColorsContainer>&,
                                        const std::vector<std::shared_ptr<MNColor>>& colors) override
    {
        calls.push_back(colors);
    }
};

// A palette with an undo manager; every handle made here is torn down at the end.
class PaletteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        undo = platform::UndoManager::create();
        undo->setGroupsByEvent(false);
        palette = MNColorsContainer::create();
        palette->setUndoManager(undo);
    }
    void TearDown() override
    {
        for (const auto& handle : handles)
            handle->teardown();
        undo->removeAllActions();
        palette->teardown();
    }

    // A handle of the palette showing the colour (shared with an equal palette colour).
    std::shared_ptr<MNColorHandle> handle(double r, double g, double b, double a = 1.0)
    {
        auto h = MNColorHandle::createWithColor(palette, owner, platform::Color::rgb(r, g, b, a));
        handles.push_back(h);
        return h;
    }
    // A palette colour with a handle pointing at it directly (no sharing by value).
    std::shared_ptr<MNColorHandle> handleOn(const std::shared_ptr<MNColor>& color)
    {
        auto h = MNColorHandle::create(palette, owner);
        h->setColor(color);
        handles.push_back(h);
        return h;
    }
    // Runs `edit` as one undo step.
    template <class F>
    void step(F&& edit)
    {
        undo->beginUndoGrouping();
        edit();
        undo->endUndoGrouping();
    }

    std::shared_ptr<platform::UndoManager> undo;
    std::shared_ptr<MNColorsContainer> palette;
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::vector<std::shared_ptr<MNColorHandle>> handles;
};

// Straight (un-premultiplied) r, g, b, a in 0 ... 255 of the pixel at (x, y), y counted from the
// bottom as drawing coordinates are.
inline std::array<int, 4> pixelAt(platform::GraphicsContext& context, int x, int y)
{
    const std::uint8_t* data = context.data();
    const int row = context.height() - 1 - y;
    const std::uint8_t* p = data + static_cast<std::size_t>(row) * context.bytesPerRow() + static_cast<std::size_t>(x) * 4;
    const int a = p[3];
    auto straight = [a](int c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
    return {straight(p[2]), straight(p[1]), straight(p[0]), a};
}

MATCHER_P4(PixelNear, r, g, b, a, "")
{
    const int tolerance = 3;
    return std::abs(arg[0] - r) <= tolerance && std::abs(arg[1] - g) <= tolerance && std::abs(arg[2] - b) <= tolerance &&
           std::abs(arg[3] - a) <= tolerance;
}

} // namespace painttest
