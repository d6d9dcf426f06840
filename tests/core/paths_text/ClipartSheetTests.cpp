// Draws a sheet of character and path cliparts, filled (top row) and stroked (bottom row), to
// mondrel-clipart/clipart-sheet.png for a person to look at, and checks a few pixels.

#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNCharClipartObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "platform/foundation/FileSystem.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/core/objects/ObjectsTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using platform::Color;
using platform::Rect;
using platform::Size;

// With the inset taken off both sides, a cell leaves a 140 - 2 * 10 = 120 point square for its
// clipart. The sample points at the end of the test are worked out from these two numbers.
constexpr double kCell = 140;
constexpr double kInset = 10;

// The ten corners lie 36 degrees apart, alternating between radius 100 and 40, and start straight
// up: i = 0 gives (0, 100), i = 1 about (-23.5, 32.4). The star is centred on the origin, so part
// of it has negative coordinates and it lands in its cell only because the clipart fits the
// outline to the requested size.
platform::Path starOutline()
{
    platform::MutablePath star;
    for (int i = 0; i < 10; ++i) {
        const double angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double radius = i % 2 ? 40 : 100;
        const platform::Point p(radius * std::cos(angle), radius * std::sin(angle));
        i == 0 ? star.moveTo(p) : star.lineTo(p);
    }
    star.close();
    return star.path();
}

platform::Path ringOutline()
{
    // A wide ring: the inner contour runs the other way and makes a hole.
    platform::MutablePath ring;
    // The outer contour leaves bands 60 wide at the sides and 40 high above and below the hole.
    // Fitted to 120 points the scale is 0.4, so a side band becomes 24 wide.
    ring.addRect(Rect(0, 0, 300, 150));
    ring.moveTo({60, 40});
    ring.lineTo({60, 110});
    ring.lineTo({240, 110});
    ring.lineTo({240, 40});
    ring.close();
    return ring.path();
}

class ClipartSheet : public objectstest::Canvas {};

TEST_F(ClipartSheet, FilledAndStrokedCliparts)
{
    // The order matters: the ring goes in last, at index 3, and the pixel checks look for it in
    // that column.
    std::vector<std::shared_ptr<MNBaseClipartObject>> cliparts;
    for (char16_t c : {u'\u2708', u'\u2702'}) {
        auto glyph = make<MNCharClipartObject>();
        glyph->setClipartChar(c);
        cliparts.push_back(glyph);
    }
    for (const platform::Path& outline : {starOutline(), ringOutline()}) {
        auto path = make<MNPathClipartObject>();
        path->setPathRef(outline);
        cliparts.push_back(path);
    }

    // Four cliparts and two rows make 560 by 280. The pixel lookup below takes one point as one
    // pixel.
    auto context = platform::GraphicsContext::createBitmap(Size(kCell * cliparts.size(), 2 * kCell));
    ASSERT_TRUE(context);
    context->setFillColor(Color::white());
    context->fillRect(Rect(0, 0, kCell * cliparts.size(), 2 * kCell));
    const Color colours[] = {Color::rgb(0.1, 0.3, 0.8), Color::rgb(0.8, 0.2, 0.1)};
    for (int row = 0; row < 2; ++row) {
        for (std::size_t i = 0; i < cliparts.size(); ++i) {
            auto& clipart = cliparts[i];
            if (auto glyph = std::dynamic_pointer_cast<MNCharClipartObject>(clipart)) {
                // The row number doubles as the path mode: 0 fills and 1 strokes.
                glyph->setPathMode(row);
                glyph->setStrokeLineWidth(4);
            } else if (auto path = std::dynamic_pointer_cast<MNPathClipartObject>(clipart)) {
                path->setPathMode(row);
                path->setStrokeLineWidth(4);
                path->setLineJoin(1);
            }
            const Size size(kCell - 2 * kInset, kCell - 2 * kInset);
            auto descriptor = clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(size, std::nullopt);
            ASSERT_TRUE(descriptor) << i;
            // The rim check depends on this colour. In row 0 it is blue 0.8, about 204 of 255,
            // with red 0.1, about 26.
            descriptor->setPlatformFallbackColorIfNoFiltersArePreset(colours[row]);
            // Without the save and restore, the translations of successive cells would add up.
            context->saveGState();
            // Filled on top, stroked below (y up).
            context->translateCTM(i * kCell + kInset, (1 - row) * kCell + kInset);
            // The grey frame shows the box the clipart was fitted into. It is drawn first so that
            // the clipart stays on top.
            context->setStrokeColor(Color::gray(0.8));
            context->strokeRect(Rect(0, 0, size.width, size.height));
            descriptor->drawInContext(*context);
            context->restoreGState();
        }
    }
    const platform::Image sheet = context->makeImageCopy();
    // The picture is written before the pixels are checked, so it can be looked at even when those
    // checks fail.
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-clipart/clipart-sheet.png"), sheet).ok());

    // The filled ring's hole stays white; its rim is coloured.
    const double ringLeft = 3 * kCell + kInset;
    // With y up, the top row starts one whole cell above the bottom edge.
    const double ringBottom = kCell + kInset;
    const double w = kCell - 2 * kInset;
    // The ring keeps its 2:1 proportions: it spans (0, 30) to (120, 90) of the cell's box.
    const platform::Point hole(ringLeft + w / 2, ringBottom + w / 2);
    // Six points in is past the grey frame and well inside the 24 point side band.
    const platform::Point rim(ringLeft + 6, ringBottom + w / 2);
    auto pixel = [&](platform::Point p) {
        const int x = static_cast<int>(p.x);
        // Image rows count from the top while points count from the bottom. The hole at y = 150 +
        // 60 = 210 is therefore read from row 280 - 1 - 210 = 69.
        const int y = static_cast<int>(2 * kCell - 1 - p.y);
        const std::uint8_t* row = sheet.data() + y * sheet.bytesPerRow();
        return row + 4 * x; // B G R A
    };
    EXPECT_EQ(pixel(hole)[0], 255);
    EXPECT_EQ(pixel(hole)[2], 255);
    // Low red together with high blue tells the fill from both the white ground and the grey
    // frame.
    EXPECT_LT(pixel(rim)[2], 100);
    EXPECT_GT(pixel(rim)[0], 150);
}

} // namespace
