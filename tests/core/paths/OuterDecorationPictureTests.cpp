// A sheet a person looks at: a rounded rectangle with a round hole under each of the eight
// decorations at scale 2 over a checkerboard, every decoration on contours and holes: green grass
// and brown branches behind the object, orange spikes and purple splatter round it, inner spikes,
// cracks and a perforation cut through to the checkerboard, separated outlines from fuchsia to
// yellow. The test also counts the pixels each decoration adds or cuts away.

#include "core/filters/paths/MNBranchesPathGeneratorFilter.h"
#include "core/filters/paths/MNCirclesPathDecorationPathGeneratorFilter.h"
#include "core/filters/paths/MNCracksPathGeneratorFilter.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
#include "core/filters/paths/MNInnerSpikesPathGeneratorFilter.h"
#include "core/filters/paths/MNSeparateOutlinesPathGeneratorFilter.h"
#include "core/filters/paths/MNSpikesPathGeneratorFilter.h"
#include "core/filters/paths/MNSplatterPathGeneratorFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNImageDescriptor.h"

#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::Rect;

namespace {

// Renders a shape with a hole under each decoration, counts pixels against the bare shape and lays
// the pictures out as a sheet for a person to judge. The list of members drives it: a member's
// colour or its cutting flag decides which count is checked. Each picture comes from a canvas
// built for it alone, and the bare canvas is built by the same function, so differences in the
// counts come from the decoration. The counts are taken before the checkerboard is laid under,
// because afterwards no pixel would be transparent.
struct Member
{
    const char* name;
    std::function<std::shared_ptr<MNBaseFilter>()> make;
    // The colour beside-decorations are given (none for the cut-out ones and the outlines).
    std::optional<std::array<double, 4>> color;
    bool cuts;
};

// The order is the order on the sheet, four to a row. Grass must stay first, since the second test
// takes it with front().
std::vector<Member> members()
{
    return {
        {"grass", [] { return MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>(); },
         std::array<double, 4>{0.2, 0.65, 0.15, 1}, false},
        {"spikes", [] { return MNBaseFilter::createNewFilter<MNSpikesPathGeneratorFilter>(); },
         std::array<double, 4>{0.95, 0.55, 0.1, 1}, false},
        {"inner spikes", [] { return MNBaseFilter::createNewFilter<MNInnerSpikesPathGeneratorFilter>(); }, std::nullopt,
         true},
        {"branches", [] { return MNBaseFilter::createNewFilter<MNBranchesPathGeneratorFilter>(); },
         std::array<double, 4>{0.5, 0.3, 0.1, 1}, false},
        {"splatter", [] { return MNBaseFilter::createNewFilter<MNSplatterPathGeneratorFilter>(); },
         std::array<double, 4>{0.55, 0.2, 0.7, 1}, false},
        {"cracks", [] { return MNBaseFilter::createNewFilter<MNCracksPathGeneratorFilter>(); }, std::nullopt, true},
        {"perforation", [] { return MNBaseFilter::createNewFilter<MNCirclesPathDecorationPathGeneratorFilter>(); },
         std::nullopt, true},
        {"separated outlines", [] { return MNBaseFilter::createNewFilter<MNSeparateOutlinesPathGeneratorFilter>(); },
         std::nullopt, false},
    };
}

constexpr double kCell = 200;
// Centred in the cell with 40 free at the sides and 50 above and below, to give the decorations
// room. The smaller side of 100 halves the sized defaults, so a branch is 37.5 long before
// randomness.
const Rect kShape(40, 50, 120, 100);

platform::Path roundedRectWithHole(const Rect& frame)
{
    platform::MutablePath path(platform::Path::fromRoundedRect(frame, 20, 20));
    // A circle 44 across round the middle of the frame; for kShape its box starts at (78, 78).
    const Rect hole(frame.origin.x + frame.size.width / 2 - 22, frame.origin.y + frame.size.height / 2 - 22, 44, 44);
    // Reversed so that it winds against the frame, which keeps the hole open when the fill goes by
    // winding number.
    path.addPath(HVPathsHelper::reversePath(platform::Path::fromEllipseInRect(hole)));
    return path.path();
}

// The canvas of one cell: the shape alone, or under the member.
std::shared_ptr<MNObjectsContainer> cellCanvas(const Member* member)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize({kCell, kCell});
    auto shape = MNPathObject::create(canvas);
    shape->setPathMode(MNPathObject::kPathModeFill);
    shape->convertFromPath(roundedRectWithHole(kShape));
    canvas->addObject(shape);
    if (member) {
        auto filter = member->make();
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, shape);
        if (auto decorations = std::dynamic_pointer_cast<MNBaseOuterPathDecorationPathGeneratorFilter>(filter)) {
            // Mode 2 runs along the contours and the holes alike. It is set after adding, which
            // may have assigned another mode.
            decorations->setPathTraverseMode(2);
            // Both are checked because the cut-out members have no colour in the list and a
            // decoration may have no colour handle.
            if (member->color && decorations->colorHandle()) {
                const auto& c = *member->color;
                decorations->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(c[0], c[1], c[2], c[3]);
            }
        }
    }
    return canvas;
}

// The picture laid over a checkerboard of 16-pixel squares.
platform::Image overCheckerboard(const platform::Image& picture)
{
    auto sheet = platform::GraphicsContext::createBitmap(platform::Size(picture.width(), picture.height()));
    for (int y = 0; y < picture.height(); y += 16)
        for (int x = 0; x < picture.width(); x += 16) {
            // The row and column numbers of the square are added, so neighbours in both directions
            // differ: (0, 0) is light, (16, 0) dark and (16, 16) light again.
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            sheet->setFillColor(light ? platform::Color::rgb(0.93, 0.93, 0.93, 1) : platform::Color::rgb(0.75, 0.75, 0.75, 1));
            sheet->fillRect(Rect(x, y, 16, 16));
        }
    sheet->drawImage(Rect(0, 0, picture.width(), picture.height()), picture);
    return sheet->makeImageCopy();
}

struct Counts
{
    int covered = 0; // pixels with any paint
    int colored = 0; // pixels near the member's colour
};

// Covered means more than half opaque. Coloured asks for nearly full opacity, which leaves out
// soft edges, and at most 11 steps of difference in each channel: for grass, red is 0.2 * 255 =
// 51, so 40 to 62 passes. Without a colour the second count stays 0.
Counts countPixels(const platform::Image& image, const std::optional<std::array<double, 4>>& color)
{
    Counts counts;
    const platform::Image bgra = image.convertedToBGRA();
    for (int y = 0; y < bgra.height(); ++y)
        for (int x = 0; x < bgra.width(); ++x) {
            // Rows are found by bytesPerRow, as they may be longer than width * 4. The bytes are
            // blue, green, red, alpha, so the first colour component is compared with p[2].
            const std::uint8_t* p = bgra.data() + std::size_t(y) * bgra.bytesPerRow() + std::size_t(x) * 4;
            if (p[3] > 128)
                ++counts.covered;
            if (color && p[3] > 250 && std::abs(p[2] - int((*color)[0] * 255)) < 12 &&
                std::abs(p[1] - int((*color)[1] * 255)) < 12 && std::abs(p[0] - int((*color)[2] * 255)) < 12)
                ++counts.colored;
        }
    return counts;
}

} // namespace

TEST(OuterDecorationPicture, EveryDecorationOnARoundedRectangleWithAHoleAtScale2)
{
    const double scale = 2;
    const platform::Image bare = picturetest::renderCanvas(cellCanvas(nullptr), 0, scale);
    ASSERT_FALSE(bare.isNull());
    // The baseline for the limits below. At scale 2 one square unit is 4 pixels, so 400 more
    // pixels mean 100 square units of new paint, and 200 fewer mean 50 cut away.
    const Counts alone = countPixels(bare, std::nullopt);
    std::vector<platform::Image> row;
    std::vector<platform::Image> rows;
    for (const auto& member : members()) {
        SCOPED_TRACE(member.name);
        const platform::Image picture = picturetest::renderCanvas(cellCanvas(&member), 0, scale);
        ASSERT_FALSE(picture.isNull());
        const Counts counts = countPixels(picture, member.color);
        if (member.color) {
            EXPECT_GT(counts.colored, 400) << "the decorations show in their colour";
            EXPECT_GT(counts.covered, alone.covered + 400) << "they stand beside the object";
        } else if (member.cuts) {
            EXPECT_LT(counts.covered, alone.covered - 200) << "they cut through to the checkerboard";
        } else {
            // The outlines take the place of the object's fill, so their count may lie above or
            // below the bare shape's and is only checked for being drawn at all.
            EXPECT_GT(counts.covered, 400);
        }
        row.push_back(overCheckerboard(picture));
        // A row joins the sheet only once it holds four pictures, so the number of members has to
        // stay a multiple of four for all of them to appear.
        if (row.size() == 4) {
            rows.push_back(picturetest::sheetOf(row, picturetest::SheetLayout::SideBySide));
            row.clear();
        }
    }
    picturetest::writeForALook(picturetest::sheetOf(rows, picturetest::SheetLayout::Stacked),
                               mondrel::test::picturePath("outer-decorations.png"));
}

TEST(OuterDecorationPicture, PixelAlignedAndWireframeRenderingDrawTheDecorationsToo)
{
    // A copy, not a reference, because the list returned by members() is gone at the end of the
    // statement.
    const Member grass = members().front();
    for (const std::int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // The bare shape is rendered in the same mode as the decorated one, so the change of mode
        // itself does not count as a difference.
        const platform::Image bare = picturetest::renderCanvas(cellCanvas(nullptr), 0, 2, mode);
        const platform::Image grown = picturetest::renderCanvas(cellCanvas(&grass), 0, 2, mode);
        ASSERT_FALSE(bare.isNull());
        ASSERT_FALSE(grown.isNull());
        ASSERT_EQ(bare.width(), grown.width());
        const int differing = picturetest::differingPixels(bare, grown, 8);
        EXPECT_GT(differing, 200) << "the blades show";
    }
}
