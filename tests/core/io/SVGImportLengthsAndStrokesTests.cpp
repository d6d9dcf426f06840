// Lengths with their units, stroke widths through the transforms around them, the style over
// the presentation attribute and SVG's default paints, as numbers on the objects an import makes.

#include "SVGImportTestSupport.h"

#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

#include <cmath>
#include <limits>

using namespace svgimporttest;

// Each length is parsed by a direct call on one importer, so a failing row points at the unit
// arithmetic. The shapes at the end then check that the same conversion reaches an object's size.
TEST(SVGImportLengths, UnitsConvertAtNinetySixPerInchAndPercentagesCountAgainstTheViewport)
{
    // The view box has unequal sides on purpose: 50% comes out as 100 across, 75 down and about
    // 88.39 on the diagonal, so a mix-up of directions shows up as a wrong number.
    ReadingImporter importer(bytesOf("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 150'/>"),
                             MNObjectsContainer::create());
    // Import runs before any length is asked for, because the percentage rows expect this
    // document's view box as their viewport.
    importer.import();
    using D = MNSVGImporter::LengthDirection;
    struct Case {
        const char* text;
        D direction;
        double expected;
    };
    // Points count 72 to the inch, so 12pt is 12 * 96 / 72 = 16. The em rows take an em as 16
    // units and an ex as half of that. An unknown unit keeps its bare number, text without a
    // number gives 0, and results are held within 1e7 on either side of zero, after the unit is
    // applied. With no direction a percentage stays its plain number.
    const std::vector<Case> cases = {
        {"10", D::Diagonal, 10},
        {" 10px ", D::Diagonal, 10},
        {"12pt", D::Diagonal, 16},
        {"1pc", D::Diagonal, 16},
        {"25.4mm", D::Diagonal, 96},
        {"66.6666mm", D::Vertical, 66.6666 * 96 / 25.4},
        {"2.54cm", D::Diagonal, 96},
        {"1in", D::Diagonal, 96},
        {"1IN", D::Diagonal, 96},
        {"2em", D::Diagonal, 32},
        {"2ex", D::Diagonal, 16},
        {"50%", D::Horizontal, 100},
        {"50%", D::Vertical, 75},
        {"50%", D::Diagonal, 0.5 * std::sqrt((200.0 * 200 + 150.0 * 150) / 2)},
        {"50%", D::None, 50},
        {"3furlongs", D::Diagonal, 3},
        {".5in", D::Diagonal, 48},
        {"-.5in", D::Diagonal, -48},
        {"1e8", D::Diagonal, 1e7},
        {"-1e8in", D::Diagonal, -1e7},
        {"", D::Diagonal, 0},
        {"px", D::Diagonal, 0},
    };
    // The tolerance is relative for large values and absolute for small ones: 0.001 around 0, but
    // 10000 around 1e7.
    for (const Case& c : cases)
        EXPECT_NEAR(importer.lengthFromString(c.text, c.direction), c.expected, 1e-3 * std::max(1.0, std::fabs(c.expected)))
            << c.text;
    importer.teardown();

    // On shapes: a rectangle 20 mm high is 75.6 user units high; a circle's radius of 10% of
    // a 100 x 100 viewport is 10.
    auto rect = readOneAs<MNRectObject>("<rect width='10' height='20mm'/>");
    EXPECT_NEAR(rect->scale().height, 75.59, 0.01);
    auto circle = readSVG("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'><circle r='10%'/></svg>");
    ASSERT_EQ(circle.size(), 1u);
    auto ellipse = std::dynamic_pointer_cast<MNEllipseObject>(circle[0]);
    ASSERT_TRUE(ellipse);
    // The object's width is the diameter. On a square viewport the diagonal measure equals the
    // side, sqrt((100 * 100 + 100 * 100) / 2) = 100, so the radius is 10 and the width 20.
    EXPECT_NEAR(ellipse->scale().width, 20, 1e-4);
}

TEST(SVGImportLengths, StrokeWidthsScaleWithTheTransformsAroundThem)
{
    struct Case {
        const char* body;
        double width; // in the drawing's user units
    };
    // The factor is the square root of the transform's area change: scale(4 1) gives sqrt(4) = 2,
    // and a rotation gives 1. Nested transforms multiply, so the row without a stroke-width starts
    // from SVG's default of 1 and ends at 1 * 2 * 3 = 6.
    const std::vector<Case> cases = {
        {"<rect width='10' height='10' fill='red' stroke='blue' stroke-width='4'/>", 4},
        {"<rect width='10' height='10' fill='red' stroke='blue' stroke-width='20' transform='scale(0.1)'/>", 2},
        {"<g transform='scale(0.1)'><rect width='10' height='10' fill='red' stroke='blue' stroke-width='20'/></g>", 2},
        {"<g transform='scale(2)'><g transform='translate(5 5) scale(3)'><rect width='10' height='10' fill='red' "
         "stroke='blue'/></g></g>",
         6},
        // Uneven: the side of the square of the same area.
        {"<rect width='10' height='10' fill='red' stroke='blue' stroke-width='1' transform='scale(4 1)'/>", 2},
        {"<rect width='10' height='10' fill='red' stroke='blue' stroke-width='5' transform='rotate(30)'/>", 5},
        {"<rect width='10' height='10' fill='red' stroke='blue' stroke-width='5' transform='scale(0)'/>", 0},
        {"<rect width='10' height='10' fill='red' stroke='blue' stroke-width='2pt'/>", 8.0 / 3.0},
        // The style's width wins over the attribute.
        {"<rect width='10' height='10' fill='red' stroke='blue' stroke-width='9' style='stroke-width:3'/>", 3},
    };
    for (const Case& c : cases) {
        auto objects = readSVG(std::string("<svg xmlns='http://www.w3.org/2000/svg'>") + c.body + "</svg>");
        ASSERT_EQ(objects.size(), 1u) << c.body;
        auto object = objects[0];
        // A transform or a g element may wrap the shape in groups, so the loop goes down through
        // first children until it meets something that is not a group.
        while (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
            object = group->subObjects().at(0);
        const auto borders = filtersOf<MNColorBorderFilter>(object);
        // The scale(0) row must have its border too, with radius 0, rather than lose it.
        ASSERT_EQ(borders.size(), 1u) << c.body;
        // The middle ring reaches its radius to each side of the outline: half the stroke.
        EXPECT_EQ(borders[0]->type(), MNBaseBorderFilter::kTypeMiddle) << c.body;
        EXPECT_NEAR(borders[0]->radius(), c.width / 2, 1e-5) << c.body;
        EXPECT_TRUE(std::isfinite(borders[0]->radius())) << c.body;
    }
    // A line's own width and an outline's width scale too.
    auto line = readSVG("<svg xmlns='http://www.w3.org/2000/svg'><g transform='scale(0.5)'><line x2='10' stroke='red' "
                        "stroke-width='8'/></g></svg>");
    ASSERT_EQ(line.size(), 1u);
    auto drawnLine = std::dynamic_pointer_cast<MNLineObject>(std::dynamic_pointer_cast<MNGroupObject>(line[0])->subObjects().at(0));
    ASSERT_TRUE(drawnLine);
    // A line keeps the whole stroke width itself, 8 * 0.5 = 4, where a border filter holds half of
    // it as a radius.
    EXPECT_FLOAT_EQ(drawnLine->width(), 4);
    auto outline = readOneAs<MNRectObject>("<rect width='10' height='10' fill='none' stroke='red' stroke-width='6' "
                                           "transform='matrix(1e300 0 0 1e300 0 0)'/>");
    ASSERT_TRUE(outline);
    // The product 1e300 * 1e300 overflows a double, so an area computed from this matrix is
    // infinite. Only finiteness is asked of the width here, not a particular value.
    EXPECT_TRUE(std::isfinite(outline->strokeLineWidth()));
    // A transform with an infinite entry has no usable scale and must give exactly 0, not infinity
    // or NaN.
    EXPECT_EQ(MNSVGImporter::lengthScaleOfTransform(platform::AffineTransform(std::numeric_limits<double>::infinity(), 0, 0, 1, 0, 0)), 0.0);
}

TEST(SVGImportPaints, WhatNothingSaysIsBlackAndOnlyNoneLeavesAShapeUnfilled)
{
    const std::array<double, 4> black {0, 0, 0, 1}, blue {0, 0, 1, 1};
    struct Case {
        const char* svg;
        // An empty optional means that the shape must carry no colour fill at all, which differs
        // from a transparent one.
        std::optional<std::array<double, 4>> fill; // of the first shape found
    };
    // The fill is inherited through groups and from the svg element itself. A reference to a
    // missing paint server leaves the shape unfilled instead of falling back to black.
    const std::vector<Case> cases = {
        {"<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0 L10 0 L10 10 Z'/></svg>", black},
        {"<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0 L10 0 L10 10 Z' stroke='red'/></svg>", black},
        {"<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5' fill='white' style='fill:blue'/></svg>", blue},
        {"<svg xmlns='http://www.w3.org/2000/svg'><g fill='none'><path d='M0 0 L10 0 L10 10 Z'/></g></svg>", std::nullopt},
        {"<svg xmlns='http://www.w3.org/2000/svg' fill='blue'><g><rect width='5' height='5'/></g></svg>", blue},
        {"<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5' fill='url(#missing)'/></svg>", std::nullopt},
        {"<svg xmlns='http://www.w3.org/2000/svg'><text x='0' y='10'>A</text></svg>", black},
    };
    for (const Case& c : cases) {
        auto objects = readSVG(c.svg);
        ASSERT_EQ(objects.size(), 1u) << c.svg;
        auto object = objects[0];
        while (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
            object = group->subObjects().at(0);
        const auto fills = filtersOf<MNFillWithColorFilter>(object);
        if (!c.fill) {
            EXPECT_TRUE(fills.empty()) << c.svg;
            continue;
        }
        ASSERT_EQ(fills.size(), 1u) << c.svg;
        EXPECT_EQ(rgba(fills[0]->colorHandle()), *c.fill) << c.svg;
    }
    // A line is its stroke: no fill of its own, black or other.
    auto line = readOne("<line x2='10' stroke='red' fill='blue'/>");
    // The stroke colour of a line is stored as its one colour fill, so red is expected here, and
    // the blue from the fill attribute must not appear.
    ASSERT_EQ(filtersOf<MNFillWithColorFilter>(line).size(), 1u);
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(line)[0]->colorHandle()), (std::array<double, 4> {1, 0, 0, 1}));
    EXPECT_TRUE(filtersOf<MNColorBorderFilter>(line).empty());

    // A stop without a colour is black; the style wins over the attribute for stops too.
    auto objects = readSVG("<svg xmlns='http://www.w3.org/2000/svg'><defs><linearGradient id='g'>"
                           "<stop offset='0' stop-color='red' style='stop-color:#00ff00'/><stop offset='1' stop-opacity='0.5'/>"
                           "</linearGradient></defs><rect width='5' height='5' fill='url(#g)'/></svg>");
    ASSERT_EQ(objects.size(), 1u);
    const auto gradients = filtersOf<MNFillWithGradientFilter>(objects[0]);
    ASSERT_EQ(gradients.size(), 1u);
    const auto& steps = gradients[0]->gradient()->gradientSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(rgba(steps[0]->colorHandle()), (std::array<double, 4> {0, 1, 0, 1}));
    // The stop's opacity ends up in the alpha of the default black. Exact comparison works because
    // 0.5 has an exact binary form.
    EXPECT_EQ(rgba(steps[1]->colorHandle()), (std::array<double, 4> {0, 0, 0, 0.5}));
}
