// Drawn results: imported SVG paths with their grown and shrunk outlines, and the line-cap icons.

#include "PathTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/io/MNSVGImporter.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/xml/XMLElement.h"
#include "tests/support/TestOutput.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Each drawing at its own place on a 4 x 2 grid of 150-point cells, scaled 5 times.
TEST(PathDrawing, ImportedPathsWithTheirOffsetsOutlined)
{
    // The outlines sit in a box of about 24 units and mix straight lines, cubics, quadratics with
    // the T shorthand, circular arcs and a tilted elliptical arc, in absolute and relative
    // commands. The loop below runs to 8, so it has to change along with this list.
    const char* drawings[] = {
        "M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z",
        "M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z",
        "M4 4h16v10a6 6 0 0 1-6 6H4z",
        "M2 20L12 3l10 17z",
        "M3 3h18v18H3z",
        "M12 21.35l-1.45-1.32C5.4 15.36 2 12.28 2 8.5 2 5.42 4.42 3 7.5 3c1.74 0 3.41.81 4.5 2.09C13.09 3.81 14.76 3 16.5 3 19.58 3 22 5.42 22 8.5c0 3.78-3.4 6.86-8.55 11.54L12 21.35z",
        "M2 12A10 5 30 0 1 22 12A10 5 30 0 1 2 12z",
        "M4 12Q12 0 20 12T4 12z",
    };
    // A 24 unit drawing grows to 24 * 5 = 120 points, which leaves a margin of 15 on each side of
    // a 150 point cell.
    const double cell = 150, scale = 5;
    auto context = platform::GraphicsContext::createBitmap(platform::Size(4 * cell, 2 * cell));
    ASSERT_TRUE(context);
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillRect(platform::Rect(0, 0, 4 * cell, 2 * cell));
    for (int i = 0; i < 8; ++i) {
        // The importer gets empty data because the path element is built by hand and passed to it
        // directly.
        MNSVGImporter svg(platform::ValueData{}, nullptr);
        auto base = svg.importPathObjectFromSVGElement(platform::XMLElement::elementWithNameAndAttributes("path", {{"d", drawings[i]}}));
        ASSERT_TRUE(base) << drawings[i];
        // The scale comes first and the translation second, so the cell offset is not multiplied
        // by 5. For i = 5 the cell is column 1, row 1 and the offset is 1 * 150 + 15 = 165 both
        // ways; the point (2, 2) lands on (175, 175).
        const platform::AffineTransform place = platform::transformConcat(
            platform::transformMakeScale(scale, scale), platform::transformMakeTranslation((i % 4) * cell + 15, (i / 4) * cell + 15));
        (*base)->setMaskTransform(place);
        // The elements are in the path's own space, so the outline is transformed before it is
        // drawn. The context itself is not scaled, which keeps the stroke 1.5 points wide rather
        // than 7.5.
        auto draw = [&](const std::shared_ptr<MNPathObject>& path, bool fill, const platform::Color& color) {
            const platform::Path outline = MNPathObject::convertPathElementsToPathRef(path->pathElements());
            const platform::Path placed = outline.copyByTransforming(path->maskTransform());
            if (fill) {
                context->setFillColor(color);
                context->fillPath(placed);
            } else {
                MNPathObject::ElementList closed;
                context->setStrokeColor(color);
                context->setLineWidth(1.5);
                context->strokePath(placed);
            }
        };
        draw(*base, true, platform::Color::rgb(0.55, 0.7, 0.95, 1));
        for (const auto& [distance, color] : {std::pair{10.0, platform::Color::rgb(0.85, 0.2, 0.1, 1)},
                                              std::pair{-10.0, platform::Color::rgb(0.1, 0.55, 0.2, 1)}}) {
            // Each distance starts from a fresh copy of the base. Offsetting one path twice would
            // apply -10 to the outline already moved by +10.
            auto grown = platform::copyAs<MNPathObject>(*base);
            grown->setMaskTransform(place);
            grown->offsetAllPathElementsByDeltaReversedDirection(distance, false);
            draw(grown, false, color);
        }
    }
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-svg-paths-offset.png"), context->makeImageCopy()));
}

// Draws the line-cap icons when asked:
//   MONDREL_WRITE_PATH_ICONS=resources/core core_paths_text_tests --gtest_filter='*WriteLineCapIcons*'
TEST(PathRowIcons, WriteLineCapIconsWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_PATH_ICONS");
    // An ordinary test run skips here and writes no icons.
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_PATH_ICONS to a folder to draw the line-cap icons";
    const std::pair<const char*, platform::LineCap> caps[] = {
        {"LineCapNone", platform::LineCap::Butt}, {"LineCapRound", platform::LineCap::Round}, {"LineCapSquare", platform::LineCap::Square}};
    for (const auto& [name, cap] : caps) {
        for (int scale : {1, 2}) {
            auto context = platform::GraphicsContext::createBitmap(platform::Size(16 * scale, 16 * scale));
            ASSERT_TRUE(context);
            // The drawing below stays in 16 point coordinates at both sizes; only the number of
            // pixels changes.
            context->scaleCTM(scale, scale);
            // The end of a thick stroke, with a thin line marking where the path stops.
            platform::MutablePath stroke;
            // The stroke is 8 wide and so covers y = 4 to 12. A butt cap stops at x = 9, while
            // round and square caps reach half a width further, to x = 13. At the left those caps
            // run past the edge of the icon, so only the right end shows the difference.
            stroke.moveTo(platform::Point(1, 8));
            stroke.lineTo(platform::Point(9, 8));
            context->setStrokeColor(platform::Color::rgb(0, 0, 0, 1));
            context->setLineWidth(8);
            context->setLineCap(cap);
            context->strokePath(stroke.path());
            platform::MutablePath marker;
            // Centred on 9.5 with width 1, the marker covers x = 9 to 10 exactly: one pixel column
            // at scale 1 and two at scale 2. It reaches 2 points above and below the thick stroke,
            // where it stays visible although both are black.
            marker.moveTo(platform::Point(9.5, 2));
            marker.lineTo(platform::Point(9.5, 14));
            context->setLineWidth(1);
            // The cap of the thick stroke is still set; a round or square one would lengthen the
            // marker by half a point at each end.
            context->setLineCap(platform::LineCap::Butt);
            context->strokePath(marker.path());
            const std::string file = std::string(folder) + "/" + name + (scale == 2 ? "@2x" : "") + ".png";
            ASSERT_TRUE(platform::ImageEncoder::writePNGFile(file, context->makeImageCopy()));
        }
    }
}

} // namespace
