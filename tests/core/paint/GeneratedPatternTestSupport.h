#pragma once

// What the generated-pattern tests share: a host that records change notices and holds an undo
// manager, a render of a pattern into a bitmap, pixel access and an archive round trip.

#include "core/paint/MNBaseGeneratedPattern.h"
#include "core/paint/MNGeneratedPatternDelegate.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "tests/support/PixelComparison.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace patterntest {

using picturetest::samePixels;

class Host : public MNGeneratedPatternDelegate {
public:
    std::shared_ptr<platform::UndoManager> undo = platform::UndoManager::create();
    int changes = 0;
    Host() { undo->setGroupsByEvent(false); }
    std::shared_ptr<platform::UndoManager> undoManagerForGeneratedPattern(const MNBaseGeneratedPattern&) const override
    {
        return undo;
    }
    void generatedPatternDidChange(const MNBaseGeneratedPattern&) override { ++changes; }
};

// The pattern painted over a mask: the whole bitmap (no mask image) or the mask given.
inline platform::Image render(const MNBaseGeneratedPattern& pattern, int width, int height, float zoom,
                              const platform::Image& mask = {})
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(width, height));
    const platform::Rect whole(0, 0, width, height);
    MNGeneratedPatternRenderContext render;
    pattern.alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(*context, mask, zoom, whole, whole, render);
    return context->makeImageCopy();
}

// B, G, R, A of the pixel at (x, y), y counted from the bottom row.
inline std::array<int, 4> pixelAt(const platform::Image& image, int x, int y)
{
    const std::uint8_t* p = image.data() + std::size_t(image.height() - 1 - y) * image.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline platform::ValueData archived(const std::shared_ptr<platform::Object>& object)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
    EXPECT_TRUE(bytes);
    return bytes ? *bytes : platform::ValueData();
}

template <class T> std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& pattern)
{
    auto read = platform::KeyedUnarchiver::unarchivedObject(archived(std::static_pointer_cast<platform::Object>(pattern)),
                                                            {"MNBaseGeneratedPattern"});
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    return read ? read->template objectAs<T>() : nullptr;
}

} // namespace patterntest
