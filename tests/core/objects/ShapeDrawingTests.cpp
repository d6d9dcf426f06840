// Draws every shape's outline, filled and stroked, through the drawing context and writes the
// picture for a person to look at (mondrel-shapes.png). The pixel checks pin what the
// picture must show: filled cells covered in their middle, stroked ones hollow.

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNFlowerObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNRegularConvexObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The shape is centred in its cell with (120 - 100) / 2 = 10 points around it. The pixel positions
// in the checks below are worked out from these two numbers.
constexpr double kCell = 120;
constexpr double kShape = 100;

// Returns the object through the base class that carries the path mode, stroke and brush settings,
// so the tests can treat all kinds alike. Without a `configure` function the shape keeps its
// defaults, because calling an empty std::function would throw.
template <class T>
std::shared_ptr<MNBaseConfigureablePathBasedRectObject> made(std::function<void(T&)> configure = {})
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    if (configure)
        configure(*object);
    return object;
}

// The order matters: the first entry must stay a rectangle, as the hollow-stroke checks and the
// check for a missing size address it by position. The number of entries sets the canvas width, 8
// * 120 = 960 points.
std::vector<std::shared_ptr<MNBaseConfigureablePathBasedRectObject>> gallery()
{
    return {
        made<MNRectObject>([](MNRectObject& r) { r.setEdgeRadius_leftTop(16); }),
        made<MNRectObject>([](MNRectObject& r) {
            r.setEdgeMode(MNRectObject::EdgeModeInvertedRound);
            r.setEdgeRadius_leftTop(20);
        }),
        made<MNRectObject>([](MNRectObject& r) {
            r.setEdgeMode(MNRectObject::EdgeModeInvertedStraight);
            r.setEdgeRadius_leftTop(20);
        }),
        made<MNEllipseObject>(),
        made<MNTriangleObject>([](MNTriangleObject& t) { t.setTopRounding(15); }),
        made<MNStarObject>([](MNStarObject& s) { s.setNumberOfSides(5); }),
        made<MNRegularConvexObject>([](MNRegularConvexObject& p) { p.setStartRotation(90); }),
        made<MNFlowerObject>(),
    };
}

// Alpha is the fourth byte of a pixel. `yUp` counts from the bottom and the image's rows from the
// top, hence the subtraction.
std::uint8_t alphaAt(const platform::Image& image, double x, double yUp)
{
    const int column = static_cast<int>(x);
    const int row = image.height() - 1 - static_cast<int>(yUp);
    return image.data()[static_cast<std::size_t>(row) * image.bytesPerRow() + static_cast<std::size_t>(column) * 4 + 3];
}

} // namespace

TEST(ShapeDrawing, FilledAndStrokedOutlinesOfEveryShape)
{
    auto shapes = gallery();
    const platform::Size canvas(kCell * static_cast<double>(shapes.size()), kCell * 2);
    auto context = platform::GraphicsContext::createBitmap(canvas);
    ASSERT_TRUE(context);
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillRect(platform::Rect(0, 0, canvas.width, canvas.height));

    for (std::size_t i = 0; i < shapes.size(); ++i) {
        for (int row = 0; row < 2; ++row) {
            // The same object is drawn in both rows, so its path mode has to be set again on each
            // pass.
            auto& shape = *shapes[i];
            shape.setPathMode(row == 1 ? 1 : 0); // top row (y up) stroked, bottom row filled
            // The width is set in both modes, but it shows in the stroked row, where the rectangle
            // check below counts on a band 6 points wide.
            shape.setStrokeLineWidth(6);
            shape.setLineJoin(1);
            auto descriptor =
                shape.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size(kShape, kShape), std::nullopt);
            // A null descriptor ends the test here, before it would be dereferenced.
            ASSERT_TRUE(descriptor) << shape.className();
            // Moves the outline from its own origin into its cell. The first shape's stroked
            // version, for example, starts at (10, 130).
            const double x = static_cast<double>(i) * kCell + (kCell - kShape) / 2;
            const double y = static_cast<double>(row) * kCell + (kCell - kShape) / 2;
            descriptor->transformPathWithAffineTransform(platform::transformMakeTranslation(x, y));
            descriptor->setPlatformFallbackColorIfNoFiltersArePreset(
                row == 1 ? platform::Color::rgb(0.8, 0.2, 0.1, 1) : platform::Color::rgb(0.1, 0.3, 0.8, 1));
            descriptor->drawInContext(*context);
        }
    }
    const platform::Image image = context->makeImageCopy();
    ASSERT_TRUE(image);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-shapes.png"), image));

    // The bottom row is filled: the middle of every cell (the flower's is its inner circle) is
    // covered. The top row is stroked: the middles of the rectangle and ellipse are empty.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const double middleX = static_cast<double>(i) * kCell + kCell / 2;
        EXPECT_EQ(alphaAt(image, middleX, kCell / 2), 255) << shapes[i]->className();
    }
    EXPECT_EQ(alphaAt(image, kCell / 2, kCell + kCell / 2), 255); // opaque white background
    // Red of the stroke sits on the frame's edge of the stroked rectangle, not in its middle.
    const platform::Image bgra = image.convertedToBGRA();
    // In BGRA order red is byte 2 of a pixel and blue is byte 0, which is why these readers use
    // the converted copy.
    auto redAt = [&bgra](double x, double yUp) {
        const int row = bgra.height() - 1 - static_cast<int>(yUp);
        return bgra.data()[static_cast<std::size_t>(row) * bgra.bytesPerRow() + static_cast<std::size_t>(x) * 4 + 2];
    };
    auto blueAt = [&bgra](double x, double yUp) {
        const int row = bgra.height() - 1 - static_cast<int>(yUp);
        return bgra.data()[static_cast<std::size_t>(row) * bgra.bytesPerRow() + static_cast<std::size_t>(x) * 4 + 0];
    };
    // The first shape's frame starts at 120 + 10 = 130. Its 6 point stroke lies inside the frame
    // and covers 130 to 136, so y = 133 hits the middle of the band. Halfway across the cell the
    // rounded corners are out of the way.
    EXPECT_GT(redAt(kCell / 2, kCell + 13), 150);      // on the stroke, 3 points inside the bottom edge
    // Both channels are needed to recognise white. A middle filled with the stroke's red would
    // have a red value of about 204 and pass the red check, but its blue would be only about 26.
    EXPECT_GT(blueAt(kCell / 2, kCell + kCell / 2), 200); // hollow: the white background shows
    EXPECT_GT(redAt(kCell / 2, kCell + kCell / 2), 200);
    // The fill's red is 0.1 * 255, about 26, while bare background would read 255.
    EXPECT_LT(redAt(kCell / 2, kCell / 2), 100);        // filled blue below
}

// Takes each outline twice, without and with the brush, and requires the two to differ before the
// brushed one is drawn.
TEST(ShapeDrawing, BrushLaidAlongEveryOutline)
{
    auto shapes = gallery();
    const platform::Size canvas(kCell * static_cast<double>(shapes.size()), kCell);
    auto context = platform::GraphicsContext::createBitmap(canvas);
    ASSERT_TRUE(context);
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillRect(platform::Rect(0, 0, canvas.width, canvas.height));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        auto& shape = *shapes[i];
        shape.setBrush(MNPathStrokesBrush::create());
        shape.setBrushWidth(8);
        // The mask is 84 points instead of 100, which leaves 18 points on each side of the cell
        // for a brush that reaches beyond the outline.
        const platform::Size size(kShape - 16, kShape - 16);
        // The two calls differ in the last argument, which turns the brush on, so any difference
        // between the results comes from the brush.
        auto plain = shape.finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
            size, std::nullopt, false);
        auto brushed = shape.finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
            size, std::nullopt, true);
        ASSERT_TRUE(plain && brushed) << shape.className();
        // The content number stands in for comparing the paths element by element. Equal numbers
        // would mean that the brush left the outline as it was.
        EXPECT_NE(plain->contentMagicNumber(), brushed->contentMagicNumber());
        const double x = static_cast<double>(i) * kCell + (kCell - size.width) / 2;
        brushed->transformPathWithAffineTransform(platform::transformMakeTranslation(x, (kCell - size.height) / 2));
        brushed->setPlatformFallbackColorIfNoFiltersArePreset(platform::Color::rgb(0.1, 0.5, 0.2, 1));
        brushed->drawInContext(*context);
    }
    const platform::Image image = context->makeImageCopy();
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-brushed-shapes.png"), image));
    // Without a size there is no mask at all.
    EXPECT_FALSE(shapes[0]->finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
        platform::Size(0, 10), std::nullopt, true));
}

// The icons of the path-mode and line-join pop-ups are template images of the core resources.
TEST(PathRowIcons, EveryIconTheRowsNameIsShipped)
{
    auto bundle = platform::Bundle::named("core");
    // Stops here without a bundle, since the loop below dereferences it.
    ASSERT_TRUE(bundle);
    // A missing icon doesn't end the loop, so one run names all that are absent.
    for (const char* name : {"PathModeFill", "PathModeStroke", "LineJoinMiter", "LineJoinRound", "LineJoinBevel"})
        EXPECT_TRUE(bundle->imageDataNamed(name)) << name;
}

// Draws those icons when asked:
//   MONDREL_WRITE_PATH_ICONS=resources/core core_objects_tests --gtest_filter='*WriteIcons*'
TEST(PathRowIcons, WriteIconsWhenAsked)
{
    // The test is skipped unless the variable is set, so an ordinary run writes no icon files.
    const char* folder = std::getenv("MONDREL_WRITE_PATH_ICONS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_PATH_ICONS to a folder to draw the path row icons";
    // Draws one icon at both scales and writes each to its own file. The ASSERTs return from this
    // lambda and not from the test, so a failure with one icon doesn't keep the next from being
    // drawn.
    auto icon = [folder](const std::string& name, const std::function<void(platform::GraphicsContext&)>& draw) {
        for (int scale : {1, 2}) {
            auto context = platform::GraphicsContext::createBitmap(platform::Size(16 * scale, 16 * scale));
            ASSERT_TRUE(context);
            // Scaling the context lets `draw` work in a 16 point square at both sizes: at scale 2
            // the same coordinates fill a 32 pixel bitmap.
            context->scaleCTM(scale, scale);
            context->setFillColor(platform::Color::rgb(0, 0, 0, 1));
            context->setStrokeColor(platform::Color::rgb(0, 0, 0, 1));
            draw(*context);
            const std::string file = std::string(folder) + "/" + name + (scale == 2 ? "@2x" : "") + ".png";
            ASSERT_TRUE(platform::ImageEncoder::writePNGFile(file, context->makeImageCopy()));
        }
    };
    // Spans 3 to 13 on both axes, which centres it in the 16 point icon.
    const platform::Rect square(3, 3, 10, 10);
    icon("PathModeFill", [&](platform::GraphicsContext& c) { c.fillPath(platform::Path::fromRoundedRect(square, 2, 2)); });
    icon("PathModeStroke", [&](platform::GraphicsContext& c) {
        // Half the width falls outside the square, so the stroked icon reaches from 2.25 to 13.75
        // and stays clear of the edge.
        c.setLineWidth(1.5);
        c.strokePath(platform::Path::fromRoundedRect(square, 2, 2));
    });
    const std::pair<const char*, platform::LineJoin> joins[] = {{"LineJoinMiter", platform::LineJoin::Miter},
                                                                {"LineJoinRound", platform::LineJoin::Round},
                                                                {"LineJoinBevel", platform::LineJoin::Bevel}};
    for (const auto& [name, join] : joins) {
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        const platform::LineJoin chosen = join;
        icon(name, [chosen](platform::GraphicsContext& c) {
            // An open path with a single corner at (4, 12), so the picture shows the join and
            // nothing else. With a width of 5 the mitred tip reaches (1.5, 14.5), still inside the
            // icon.
            platform::MutablePath corner;
            corner.moveTo(platform::Point(4, 1));
            corner.lineTo(platform::Point(4, 12));
            corner.lineTo(platform::Point(15, 12));
            c.setLineWidth(5);
            // The join belongs to the context's state and has to be set before the path is
            // stroked.
            c.setLineJoin(chosen);
            c.strokePath(corner.path());
        });
    }
}
