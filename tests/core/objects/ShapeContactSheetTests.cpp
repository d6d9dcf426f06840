// The contact sheet of the shape picker: every parametric shape, the line and the arrow, at
// their defaults and with one parameter changed, filled and stroked where the kind allows,
// each labelled with its display name. Written for a person to look at
// (mondrel-shape-contact-sheet.png); the pixel checks pin that every cell shows ink.

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNArcObject.h"
#include "core/objects/MNArrowObject.h"
#include "core/objects/MNAtomObject.h"
#include "core/objects/MNCloudObject.h"
#include "core/objects/MNCogwheelObject.h"
#include "core/objects/MNCrownObject.h"
#include "core/objects/MNDotCircleObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNFlowerObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNLoopedRectObject.h"
#include "core/objects/MNRadioactiveObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNRegularConvexObject.h"
#include "core/objects/MNShineObject.h"
#include "core/objects/MNSnowFlakeObject.h"
#include "core/objects/MNSpiderWebObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/objects/MNWaveObject.h"
#include "core/objects/MNWhirlObject.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// The shape is centred in its cell, so (90 - 70) / 2 leaves 10 points on each side for the stroke
// and the frame.
constexpr double kCell = 90;  // one drawing
constexpr double kShape = 70; // the shape inside it
constexpr double kLabel = 18; // the label above a block
constexpr int kBlocksPerRow = 6;
// Two cells side by side and a gap of 10 points: 2 * 90 + 10 = 190.
constexpr double kBlockWidth = 2 * kCell + 10;
// Two rows of cells, the label and 6 points of space: 2 * 90 + 18 + 6 = 204.
constexpr double kBlockHeight = 2 * kCell + kLabel + 6;

// Construction takes two steps, make_shared and then the init call. The object gets no container
// and no identifier, so it stands alone and belongs to no document.
template <class T> std::shared_ptr<T> fresh()
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    return object;
}

// One entry of the sheet: how to make the object at its defaults and with one change.
struct Entry
{
    // Called once for the name and again for each cell, so a change made for one cell can't leak
    // into the next.
    std::function<std::shared_ptr<MNBaseObject>()> make;
    // Expects an object that came from the same entry's `make`, because the cast behind it is
    // unchecked.
    std::function<void(MNBaseObject&)> change;
};

// Hides the concrete type T behind MNBaseObject so that different shapes fit in one vector. Both
// functions are built from the same T, which is what makes the static_cast down to T valid.
template <class T> Entry shape(std::function<void(T&)> change)
{
    return {[] { return std::static_pointer_cast<MNBaseObject>(fresh<T>()); },
            [change](MNBaseObject& o) { change(static_cast<T&>(o)); }};
}

// Gives 21 entries: 19 shapes, then the line and the arrow. The expected cell count at the end of
// the test depends on this list and on the modes each kind supports, so an added entry changes
// that number too.
std::vector<Entry> picker()
{
    return {
        shape<MNRectObject>([](MNRectObject& o) { o.setEdgeRadius_leftTop(14); }),
        shape<MNEllipseObject>(
            [](MNEllipseObject& o) { o.setMaskTransform(platform::AffineTransform(1, 0, 0, 0.6, 0, 0)); }),
        shape<MNTriangleObject>([](MNTriangleObject& o) { o.setTopRounding(15); }),
        shape<MNStarObject>([](MNStarObject& o) { o.setNumberOfSides(5); }),
        shape<MNRegularConvexObject>([](MNRegularConvexObject& o) { o.setStartRotation(90); }),
        shape<MNFlowerObject>([](MNFlowerObject& o) { o.setLeafs(6); }),
        shape<MNCogwheelObject>([](MNCogwheelObject& o) { o.setToothInset(1); }),
        shape<MNCrownObject>([](MNCrownObject& o) { o.setNumberOfSpikes(4); }),
        shape<MNSnowFlakeObject>([](MNSnowFlakeObject& o) { o.setNumberOfElements(6); }),
        shape<MNCloudObject>([](MNCloudObject& o) { o.setInitialRandomNumberSeed(12345); }),
        shape<MNWhirlObject>([](MNWhirlObject& o) { o.setSpikePosition(0.785f); }),
        shape<MNShineObject>([](MNShineObject& o) { o.setInnerSpacing(0.5); }),
        shape<MNAtomObject>([](MNAtomObject& o) { o.setNumberOfElements(3); }),
        shape<MNArcObject>([](MNArcObject& o) { o.setInnerSpacing(0.5f); }),
        shape<MNLoopedRectObject>([](MNLoopedRectObject& o) { o.setNumberOfSides(3); }),
        shape<MNWaveObject>([](MNWaveObject& o) { o.setNumberOfWaves(4); }),
        shape<MNSpiderWebObject>([](MNSpiderWebObject& o) { o.setNumberOfSpokes(8); }),
        shape<MNDotCircleObject>([](MNDotCircleObject& o) { o.setNumberOfCircles(12); }),
        shape<MNRadioactiveObject>([](MNRadioactiveObject& o) { o.setShowTwoBranches(false); }),
        shape<MNLineObject>([](MNLineObject& o) {
            o.setLineCap(1);
            o.setLineDashDescriptor(MNLineDashDescriptor::create({12, 8}, 0));
        }),
        shape<MNArrowObject>([](MNArrowObject& o) {
            o.setArrowAtStart(true);
            o.setArrowHeadRounding(0.8f);
        }),
    };
}

// Widens each byte into one UTF-16 code unit. That is right for ASCII text, where a byte is a
// whole character.
std::u16string utf16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The outline of `object` drawn into the cell whose lower-left corner is `corner`; answers
// whether anything was drawn.
bool drawCell(platform::GraphicsContext& context, MNBaseObject& object, Point corner,
              const platform::Color& color)
{
    std::shared_ptr<MNPathDescriptor> outline;
    // The lower-left corner of the centred shape square, 10 points in from the cell's corner on
    // both axes.
    Point at(corner.x + (kCell - kShape) / 2, corner.y + (kCell - kShape) / 2);
    if (auto line = dynamic_cast<MNLineObject*>(&object)) {
        line->setFromPoint(Point(0, 0));
        // The line spans 60 by 50 points of the 70 point square. That leaves 5 points on the left
        // and right and 10 above and below, which are the offsets added to the position further
        // down.
        line->setToPoint(Point(kShape - 10, kShape - 20));
        outline =
            line->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(1, 1), std::nullopt);
        // The mask rectangle's own origin goes into the position as well, so the line lands where
        // its end points put it and not where its mask begins.
        const Point o = line->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).origin;
        at = Point(at.x + 5 + o.x, at.y + 10 + o.y);
    } else if (auto arrow = dynamic_cast<MNArrowObject*>(&object)) {
        // The default head is 100 points long: the arrow is drawn at a quarter of its size.
        arrow->setFromPoint(Point(0, 0));
        arrow->setToPoint(Point(120, 60));
        outline = arrow->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(1, 1),
                                                                                           std::nullopt);
        // The size is measured on the outline and not taken from the end points, because the head
        // makes the arrow wider than the distance between them.
        const Rect box = outline->pathRef()->boundingBox();
        // One factor for both axes keeps the proportions, and the longer side ends up 70 points
        // long. A box of 140 by 80 would give k = 0.5 and a drawing of 70 by 40.
        const double k = kShape / std::max(box.size.width, box.size.height);
        // The box is moved to the origin before scaling. In the other order its offset would be
        // scaled too and the arrow would miss the cell.
        outline->transformPathWithAffineTransform(
            platform::transformMakeTranslation(-box.origin.x, -box.origin.y));
        outline->transformPathWithAffineTransform(platform::transformMakeScale(k, k));
    } else {
        Size size(kShape, kShape);
        // The ellipse's changed parameter is its transform, which the requested mask size doesn't
        // reflect by itself. Its vertical scale is therefore applied to the height here: 0.6 gives
        // 70 * 0.6 = 42 points. The position stays the same, so the flatter ellipse sits at the
        // bottom of the square.
        if (auto ellipse = dynamic_cast<MNEllipseObject*>(&object);
            ellipse && ellipse->maskTransform().d != 1)
            size.height *= ellipse->maskTransform().d;
        outline =
            object.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(size, std::nullopt);
    }
    // The checks run from the descriptor to its path to the path's content, since each one needs
    // the one before it. A false result is reported by the caller together with the shape's name.
    if (!outline || !outline->pathRef() || outline->pathRef()->isEmpty())
        return false;
    // Placement comes last, after the arrow's scaling, because scaling afterwards would also move
    // the shape away from its cell.
    outline->transformPathWithAffineTransform(platform::transformMakeTranslation(at.x, at.y));
    outline->setPlatformFallbackColorIfNoFiltersArePreset(color);
    outline->drawInContext(context);
    return true;
}

// Whether any pixel of the rectangle (y up) differs from the white background.
bool hasInk(const platform::Image& image, const Rect& rect)
{
    // The bounds are cut to whole pixels and the upper ones are exclusive. There is no check
    // against the image size, so the rectangle has to lie inside the image.
    for (int y = static_cast<int>(rect.origin.y); y < static_cast<int>(rect.origin.y + rect.size.height); ++y)
        for (int x = static_cast<int>(rect.origin.x); x < static_cast<int>(rect.origin.x + rect.size.width);
             ++x) {
            // Image rows count from the top while y counts from the bottom. In a sheet 826 pixels
            // high, y = 0 is row 825.
            const int row = image.height() - 1 - y;
            // The row offset uses bytesPerRow, as rows may be padded beyond four bytes per pixel.
            const std::uint8_t* p = image.data() + static_cast<std::size_t>(row) * image.bytesPerRow() +
                                    static_cast<std::size_t>(x) * 4;
            // The limit of 200 lies below the grey of the cell frames (0.85 * 255 is about 217),
            // so a frame alone doesn't count as ink. The three colour bytes are treated alike and
            // the fourth, alpha, is ignored.
            if (p[0] < 200 || p[1] < 200 || p[2] < 200)
                return true;
        }
    return false;
}

} // namespace

TEST(ShapeContactSheet, EveryShapeOfThePickerLineAndArrowLabelled)
{
    const std::vector<Entry> entries = picker();
    // Rounds up so that a partly filled last row is still counted: (21 + 6 - 1) / 6 = 4.
    const int rows = (static_cast<int>(entries.size()) + kBlocksPerRow - 1) / kBlocksPerRow;
    const Size sheet(kBlockWidth * kBlocksPerRow + 10, kBlockHeight * rows + 10);
    auto context = platform::GraphicsContext::createBitmap(sheet);
    ASSERT_TRUE(context);
    // The bitmap is painted white first, because the ink check looks for pixels darker than white.
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillRect(Rect(0, 0, sheet.width, sheet.height));
    const platform::Font font = platform::Font::withNameOrDefault("LiberationSans", 12);
    const platform::Color filled = platform::Color::rgb(0.15, 0.35, 0.8, 1);
    const platform::Color stroked = platform::Color::rgb(0.8, 0.2, 0.1, 1);

    struct Drawn
    {
        std::string name;
        Rect cell;
    };
    std::vector<Drawn> drawn;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int column = static_cast<int>(i) % kBlocksPerRow;
        const int row = static_cast<int>(i) / kBlocksPerRow;
        // Blocks run left to right from the top; y grows upwards.
        const Point block(10 + column * kBlockWidth, sheet.height - (row + 1) * kBlockHeight);
        // This object supplies the name and is not drawn.
        auto probe = entries[i].make();
        const std::string name = probe->displayName();
        ASSERT_FALSE(name.empty());
        // The label lies above both rows of cells: it starts at 182 and ends at 200 of the block's
        // 204 points.
        platform::TextDrawing::drawString(
            *context, utf16(name), Rect(block.x, block.y + 2 * kCell + 2, kBlockWidth - 10, kLabel), font);
        // Columns: filled, stroked. Rows: the defaults at the top, one parameter changed below.
        for (int changed = 0; changed < 2; ++changed) {
            for (int mode = 0; mode < 2; ++mode) {
                // A new object for each cell, since the path mode, the line join and the end
                // points are all set on it below.
                auto object = entries[i].make();
                if (changed)
                    entries[i].change(*object);
                // Objects without this base class give null here and are told apart by class name
                // instead.
                auto shapeObject = std::dynamic_pointer_cast<MNBaseConfigureablePathBasedRectObject>(object);
                const bool isLine = object->isKindOfClass("MNLineObject");
                const bool isArrow = object->isKindOfClass("MNArrowObject");
                if (shapeObject) {
                    // A mode the shape doesn't support leaves its place blank: no frame is drawn
                    // and nothing is recorded, so the ink check and the count pass over it.
                    if (mode == 0 && !shapeObject->supportsFillPathMode())
                        continue;
                    if (mode == 1 && !shapeObject->supportsStrokedPathMode())
                        continue;
                    shapeObject->setPathMode(mode);
                    shapeObject->setLineJoin(1);
                } else if ((isLine && mode == 0) || (isArrow && mode == 1)) {
                    continue; // a line is only stroked, an arrow only filled
                }
                // The defaults (changed = 0) go one cell higher than the changed version, because
                // y grows upwards.
                const Point corner(block.x + mode * kCell, block.y + (1 - changed) * kCell);
                context->setStrokeColor(platform::Color::rgb(0.85, 0.85, 0.85, 1));
                context->setLineWidth(1);
                // The half-point offset centres the one-point frame on pixel centres, so it covers
                // a single row or column of pixels. The size of kCell - 1 keeps it within its own
                // cell.
                context->strokeRect(Rect(corner.x + 0.5, corner.y + 0.5, kCell - 1, kCell - 1));
                // A failed expectation doesn't stop the loop, so the other cells are still drawn
                // and the picture is still written.
                EXPECT_TRUE(drawCell(*context, *object, corner, mode ? stroked : filled))
                    << name << (changed ? " changed" : " default") << (mode ? " stroked" : " filled");
                // The recorded area is 3 points smaller on each side, which keeps the frame out of
                // the ink check. The cell is recorded even if drawing failed.
                drawn.push_back({name, Rect(corner.x + 3, corner.y + 3, kCell - 6, kCell - 6)});
            }
        }
    }
    const platform::Image image = context->makeImageCopy();
    ASSERT_TRUE(image);
    // The picture is written before the ink checks, so it can be looked at when one of them fails.
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-shape-contact-sheet.png"), image));
    const platform::Image bgra = image.convertedToBGRA();
    for (const Drawn& d : drawn)
        EXPECT_TRUE(hasInk(bgra, d.cell)) << d.name;
    // 16 shapes have four cells, 3 support one mode and have two, and the line and the arrow have
    // two each: 64 + 6 + 4 = 74.
    EXPECT_EQ(drawn.size(), 4u * 16u + 2u * 3u + 2u * 2u);
}
