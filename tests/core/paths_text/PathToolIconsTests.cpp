// Draws the icons of the point tools when asked:
//   MONDREL_WRITE_PATH_TOOL_ICONS=resources/core core_paths_text_tests --gtest_filter='*WritePathToolIcons*'
// and checks that every tool finds its icon among the resources.

#include "PathToolsTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

using namespace pathtest;

namespace {

using platform::GraphicsContext;
using platform::MutablePath;

// Draws the point tools' icons from a few small shapes and checks that each offered tool has an
// icon. A table pairs every file name with a drawing function that works in a square of 16 by 16
// units. The first test walks the table and writes each icon at two sizes, but skips itself unless
// an environment variable names the folder. The second test never draws; it asks the path's tools
// for their icons.
void plus(GraphicsContext& c, Point at)
{
    MutablePath p;
    p.moveTo(Point(at.x - 2.5, at.y));
    p.lineTo(Point(at.x + 2.5, at.y));
    p.moveTo(Point(at.x, at.y - 2.5));
    p.lineTo(Point(at.x, at.y + 2.5));
    c.strokePath(p.path());
}
void dot(GraphicsContext& c, Point at, double r = 1.6)
{
    c.fillEllipseInRect(platform::Rect(at.x - r, at.y - r, 2 * r, 2 * r));
}
// The stroke is centred on the circle, so half the line width lies outside r: with r = 6 and a
// width of 1.2 the ring reaches 6.6 from its centre.
void ring(GraphicsContext& c, Point at, double r)
{
    MutablePath p;
    p.addEllipseInRect(platform::Rect(at.x - r, at.y - r, 2 * r, 2 * r));
    c.strokePath(p.path());
}
void line(GraphicsContext& c, Point a, Point b)
{
    MutablePath p;
    p.moveTo(a);
    p.lineTo(b);
    c.strokePath(p.path());
}

// The drawing function sets no colours, line width or scale, so the caller must prepare the
// context first. The name is also the start of the file name.
struct Icon
{
    const char* name;
    std::function<void(GraphicsContext&)> draw;
};

const std::vector<Icon>& icons()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Icon> list = {
        {"SmartEditTool",
         [](GraphicsContext& c) {
             MutablePath p;
             p.moveTo(Point(2, 3));
             p.cubicTo(Point(4, 12), Point(9, 12), Point(11, 6));
             c.strokePath(p.path());
             dot(c, Point(2, 3));
             dot(c, Point(11, 6));
             // The arms end at 12.5 + 2.5 = 15 and the round caps add 0.6, which still fits within
             // the 16 units.
             plus(c, Point(12.5, 12.5));
         }},
        {"AppendTool",
         [](GraphicsContext& c) {
             line(c, Point(2, 5), Point(9, 9));
             dot(c, Point(2, 5));
             dot(c, Point(9, 9));
             plus(c, Point(13, 11));
         }},
        {"PrependTool",
         [](GraphicsContext& c) {
             line(c, Point(7, 9), Point(14, 5));
             dot(c, Point(7, 9));
             dot(c, Point(14, 5));
             plus(c, Point(3, 11));
         }},
        {"InsertTool",
         [](GraphicsContext& c) {
             line(c, Point(1.5, 5), Point(14.5, 5));
             dot(c, Point(1.5, 5), 1.3);
             dot(c, Point(14.5, 5), 1.3);
             dot(c, Point(8, 5));
             plus(c, Point(8, 11.5));
         }},
        {"MoveTool",
         [](GraphicsContext& c) {
             MutablePath p;
             p.moveTo(Point(4, 14));
             p.lineTo(Point(4, 2.5));
             p.lineTo(Point(7, 5.5));
             p.lineTo(Point(9, 1.5));
             p.lineTo(Point(10.5, 2.3));
             p.lineTo(Point(8.5, 6.3));
             p.lineTo(Point(12.5, 6.3));
             p.close();
             // Filled instead of stroked, so this shape must be a closed outline.
             c.fillPath(p.path());
         }},
        {"NewSubPathTool",
         [](GraphicsContext& c) {
             line(c, Point(2, 12), Point(7, 14));
             dot(c, Point(2, 12), 1.3);
             dot(c, Point(7, 14), 1.3);
             dot(c, Point(9, 5));
             plus(c, Point(13, 9));
         }},
        {"SelectTool",
         [](GraphicsContext& c) {
             ring(c, Point(8, 8), 6);
             dot(c, Point(6, 9));
             dot(c, Point(10, 7));
         }},
        {"DeselectTool",
         [](GraphicsContext& c) {
             ring(c, Point(8, 8), 6);
             // The hollow rings sit where SelectTool has its solid dots, so the two icons differ
             // in fill alone.
             ring(c, Point(6, 9), 1.3);
             ring(c, Point(10, 7), 1.3);
         }},
        {"RemoveTool",
         [](GraphicsContext& c) {
             ring(c, Point(8, 8), 6);
             line(c, Point(5.5, 5.5), Point(10.5, 10.5));
             line(c, Point(5.5, 10.5), Point(10.5, 5.5));
         }},
        {"FreehandTool",
         [](GraphicsContext& c) {
             MutablePath p;
             p.moveTo(Point(1.5, 6));
             p.cubicTo(Point(4, 14), Point(6, 14), Point(8, 8));
             // The controls on both sides of (8, 8) lie on one line through it, (6, 14) and (10,
             // 2), so the two curves join without a corner.
             p.cubicTo(Point(10, 2), Point(12, 2), Point(14.5, 10));
             c.strokePath(p.path());
         }},
    };
    return list;
}

TEST(PathToolIcons, WritePathToolIconsWhenAsked)
{
    // Null when the variable is unset, so an ordinary test run writes no files.
    const char* folder = std::getenv("MONDREL_WRITE_PATH_TOOL_ICONS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_PATH_TOOL_ICONS to a folder to draw the tool icons";
    for (const Icon& icon : icons()) {
        for (int scale : {1, 2}) {
            auto context = GraphicsContext::createBitmap(platform::Size(16 * scale, 16 * scale));
            ASSERT_TRUE(context);
            // The bitmap grows to 32 by 32 pixels at scale 2, and this scaling lets the same
            // 16-unit drawing fill it.
            context->scaleCTM(scale, scale);
            context->setStrokeColor(platform::Color::rgb(0, 0, 0, 1));
            context->setFillColor(platform::Color::rgb(0, 0, 0, 1));
            context->setLineWidth(1.2);
            context->setLineCap(platform::LineCap::Round);
            context->setLineJoin(platform::LineJoin::Round);
            icon.draw(*context);
            const std::string file =
                std::string(folder) + "/" + icon.name + (scale == 2 ? "@2x" : "") + ".png";
            ASSERT_TRUE(platform::ImageEncoder::writePNGFile(file, context->makeImageCopy()));
        }
    }
}

class PathToolIconResources : public PathToolsFixture
{
};

TEST_F(PathToolIconResources, EveryToolHasItsIcon)
{
    const auto offered = path->availableTools();
    ASSERT_TRUE(offered);
    for (const auto& tool : *offered) {
        SCOPED_TRACE(tool->identifier());
        // A missing resource shows up as a null icon, and the trace above names the tool
        // concerned.
        EXPECT_FALSE(tool->icon().isNull());
    }
}

} // namespace
