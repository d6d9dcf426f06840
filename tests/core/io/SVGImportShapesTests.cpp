// Shapes of an SVG drawing as read, before placement: their geometry, and the filters their
// fills and strokes (their own, their groups' and the root's) become.

#include "SVGImportTestSupport.h"

#include "core/helpers/MNLineDashDescriptor.h"
#include "core/paint/MNGradient.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/Base64.h"
#include "platform/imageio/ImageEncoder.h"

using namespace svgimporttest;

namespace {
// Red, green, blue and alpha from 0 to 1, in the order rgba() is compared with. The tests compare
// whole arrays with ==, which works here because 0 and 1 are exact as doubles.
const std::array<double, 4> kRed{1, 0, 0, 1};
const std::array<double, 4> kBlue{0, 0, 1, 1};

// Gives a complete data address of a real PNG, so a test can embed a picture without a fixture
// file. Each byte of the pixels is 0xff, so the picture is opaque white in whatever order the
// channels are read.
std::string pngDataAddress(int width, int height)
{
    // Four bytes a pixel: the 4 x 2 picture used below takes 32 bytes. The cast comes first so
    // that the product is worked out as size_t and not as int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0xff);
    const auto image = platform::Image::createBGRAFromBytes(pixels.data(), width, height);
    auto png = platform::ImageEncoder::pngData(image);
    return "data:image/png;base64," + platform::base64EncodedString(*png);
}
} // namespace

// Reads each element on its own, before any fitting, so the expected numbers are in the drawing's
// own units with y still running down.
TEST(SVGImportShapes, RectanglesTakeTheirSizePlaceAndOneCornerRadius)
{
    // What one element must become. The scale of a rectangle object holds its width and height;
    // the radius is the one value expected at all four corners.
    struct Case {
        const char* element;
        platform::Point position;
        platform::Size scale;
        double radius;
    };
    // A width of 0 drops the height of 40 as well and gives 1 x 1. 30mm is 30 * 96 / 25.4, about
    // 113.39 pixels, rounded to float because the sizes are compared exactly. Of rx 5 and ry 10
    // the single radius becomes 10. An x of 1e12 is not taken over and counts as 0.
    const std::vector<Case> cases = {
        {"<rect x='10' y='20' width='30' height='40'/>", {10, 20}, {30, 40}, 0},
        {"<rect width='0' height='40'/>", {0, 0}, {1, 1}, 0},
        {"<rect width='30mm' height='40px' rx='5'/>", {0, 0}, {float(30 * 96 / 25.4), 40}, 5},
        {"<rect width='30' height='40' rx='5' ry='10'/>", {0, 0}, {30, 40}, 10},
        {"<rect width='30' height='40' x='1e12'/>", {0, 0}, {30, 40}, 0},
    };
    for (const Case& c : cases) {
        auto rect = readOneAs<MNRectObject>(c.element);
        ASSERT_TRUE(rect) << c.element;
        EXPECT_EQ(rect->position(), c.position) << c.element;
        EXPECT_EQ(rect->scale(), c.scale) << c.element;
        // The object keeps a radius for each corner while SVG gives one for the whole rectangle,
        // so each corner has to be checked: one left at 0 would go unnoticed otherwise.
        for (double radius : {rect->edgeRadius_leftTop(), rect->edgeRadius_leftBottom(), rect->edgeRadius_rightTop(),
                              rect->edgeRadius_rightBottom()})
            EXPECT_DOUBLE_EQ(radius, c.radius) << c.element;
    }
}

TEST(SVGImportShapes, CirclesEllipsesAndLines)
{
    // Position is the corner of the surrounding box: centre 50, 60 with radius 10 starts at 40, 50
    // and is 20 wide. Without a radius 100 is taken, so the circle starts at 50 - 100 = -50. An
    // ellipse with only rx falls back to 100 both ways, and its given 10 is not used.
    const std::vector<std::tuple<const char*, platform::Point, platform::Size>> ellipses = {
        {"<circle cx='50' cy='60' r='10'/>", {40, 50}, {20, 20}},
        {"<ellipse cx='50' cy='60' rx='10' ry='5'/>", {40, 55}, {20, 10}},
        {"<circle cx='50' cy='60'/>", {-50, -40}, {200, 200}},
        {"<ellipse cx='0' cy='0' rx='10'/>", {-100, -100}, {200, 200}},
    };
    for (const auto& [element, position, scale] : ellipses) {
        auto ellipse = readOneAs<MNEllipseObject>(element);
        ASSERT_TRUE(ellipse);
        EXPECT_EQ(ellipse->position(), position) << element;
        EXPECT_EQ(ellipse->scale(), scale) << element;
    }
    // A line keeps its two end points as written instead of a position and a size.
    auto line = readOneAs<MNLineObject>("<line x1='1' y1='2' x2='30' y2='40' stroke-width='3' stroke-linecap='round'/>");
    EXPECT_EQ(line->fromPoint(), platform::Point(1, 2));
    EXPECT_EQ(line->toPoint(), platform::Point(30, 40));
    EXPECT_FLOAT_EQ(line->width(), 3);
    // Line caps are stored as numbers: 1 stands for round here and 2 for square further down.
    EXPECT_EQ(line->lineCap(), 1);
    // The style's width wins over the attribute.
    auto styled = readOneAs<MNLineObject>("<line x2='30' stroke-width='2' style='stroke-width: 8; stroke-linecap: square'/>");
    EXPECT_FLOAT_EQ(styled->width(), 8);
    EXPECT_EQ(styled->lineCap(), 2);
}

// Follows one question through many small drawings: which filters and which path mode an element's
// paint turns into. Filled and stroked, stroked only and filled only each take a different way.
TEST(SVGImportShapes, FillsAndStrokesBecomeFillsBordersOrOutlines)
{
    // Filled and stroked: a fill and a border.
    auto both = readOneAs<MNRectObject>("<rect width='10' height='10' fill='blue' stroke='red' stroke-width='4'/>");
    // The count is asserted before the first filter is taken by index, so a missing filter ends
    // the test instead of reading past the end of an empty list.
    ASSERT_EQ(filtersOf<MNFillWithColorFilter>(both).size(), 1u);
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(both)[0]->colorHandle()), kBlue);
    ASSERT_EQ(filtersOf<MNColorBorderFilter>(both).size(), 1u);
    EXPECT_EQ(rgba(filtersOf<MNColorBorderFilter>(both)[0]->colorHandle()), kRed);
    EXPECT_FLOAT_EQ(filtersOf<MNColorBorderFilter>(both)[0]->radius(), 2) << "half the stroke to each side of the outline";
    EXPECT_EQ(filtersOf<MNColorBorderFilter>(both)[0]->type(), MNBaseBorderFilter::kTypeMiddle);
    // Path mode 0 leaves the shape a filled area, with the stroke carried by the border filter
    // alone.
    EXPECT_EQ(both->pathMode(), 0);

    // Stroked only: the outline painted with the stroke's colour.
    auto outline = readOneAs<MNRectObject>(
        "<rect width='10' height='10' style='fill:none; stroke:red; stroke-width:4; stroke-dasharray: 2, 1'/>");
    // Path mode 1 turns the shape into its outline. The width is then the whole stroke of 4, not
    // the half that a border filter takes as its radius.
    EXPECT_EQ(outline->pathMode(), 1);
    EXPECT_FLOAT_EQ(outline->strokeLineWidth(), 4);
    // The stroke's colour arrives as a fill filter, since in this mode the fill paints the
    // outline. A second filter would mean that fill:none had still painted something.
    ASSERT_EQ(filterCount(outline), 1u);
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(outline).at(0)->colorHandle()), kRed);
    ASSERT_TRUE(outline->lineDashDescriptor());
    ASSERT_EQ(outline->lineDashDescriptor()->dashLengthsCount(), 2);
    EXPECT_DOUBLE_EQ(outline->lineDashDescriptor()->dashLengths()[0], 2);

    // A dash pattern without any length is no dash.
    auto zeroDash = readOneAs<MNRectObject>("<rect width='10' height='10' fill='none' stroke='red' stroke-dasharray='0 0'/>");
    // Either form will do: no descriptor at all, or one that holds no lengths.
    EXPECT_FALSE(zeroDash->lineDashDescriptor() && zeroDash->lineDashDescriptor()->dashLengthsCount() > 0);

    // Nothing said anywhere: filled black, as SVG defines.
    auto plain = readOne("<rect width='10' height='10'/>");
    ASSERT_EQ(filterCount(plain), 1u);
    // The parentheses around the array are needed: the macro would otherwise split its arguments
    // at the commas inside the braces.
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(plain).at(0)->colorHandle()), (std::array<double, 4> {0, 0, 0, 1}));
    // A line takes its stroke as its paint.
    auto line = readOne("<line x2='10' stroke='#0000ff'/>");
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(line).at(0)->colorHandle()), kBlue);

    // Opacities: a percentage is a fraction, and nothing leaves 0 ... 1.
    auto faded = readOne("<rect width='10' height='10' opacity='50%' fill='red' fill-opacity='25%'/>");
    // The element's opacity goes to the object and fill-opacity to the alpha of the fill colour.
    // The two stay apart: 50% and 25% give 0.5 and 0.25, not one product of 0.125.
    EXPECT_FLOAT_EQ(faded->opacity(), 0.5f);
    EXPECT_DOUBLE_EQ(rgba(filtersOf<MNFillWithColorFilter>(faded).at(0)->colorHandle())[3], 0.25);
    EXPECT_FLOAT_EQ(readOne("<rect width='10' height='10' opacity='0.5'/>")->opacity(), 0.5f);
    auto over = readOne("<rect width='10' height='10' opacity='7' fill='red' fill-opacity='-3'/>");
    EXPECT_FLOAT_EQ(over->opacity(), 1.0f);
    // -3 is held at 0 and 7 at 1. The fill filter is still made at alpha 0; at(0) would throw if
    // it had been left out.
    EXPECT_DOUBLE_EQ(rgba(filtersOf<MNFillWithColorFilter>(over).at(0)->colorHandle())[3], 0.0);

    // Hidden by the style or by the presentation attribute; the style wins over the attribute.
    EXPECT_FALSE(readOne("<rect width='1' height='1' style='display:None'/>")->enabled());
    // A hidden shape is still read as an object, only switched off, so it stays in the list where
    // it can be switched on again.
    EXPECT_FALSE(readOne("<rect width='1' height='1' display='none'/>")->enabled());
    EXPECT_TRUE(readOne("<rect width='1' height='1' display='none' style='display:inline'/>")->enabled());
}

// Paint is looked up from the element outwards: its own attribute, then the groups around it, then
// the root. Each rectangle stops at a different level, and the root's green shows where a group
// was passed over.
TEST(SVGImportShapes, TheNearestElementDecidesFillAndStroke)
{
    auto objects = readSVG(R"svg(<svg fill="#00ff00" stroke="#00ff00">
      <g fill="red" stroke="blue" stroke-width="2">
        <rect id="inherits" width="10" height="10"/>
        <rect id="own" width="10" height="10" fill="blue"/>
        <rect id="unstroked" width="10" height="10" stroke="none"/>
        <g><rect id="deeper" width="10" height="10"/></g>
      </g>
      <rect id="fromRoot" width="10" height="10"/>
    </svg>)svg");
    // The outer group and the rectangle beside it; the root itself adds no object at this stage.
    ASSERT_EQ(objects.size(), 2u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(objects[0]);
    ASSERT_TRUE(group);
    // A group hands its paint down and gets no filter of its own, or the same colour would be
    // applied to the members and to the group.
    EXPECT_EQ(filterCount(group), 0u);
    EXPECT_FALSE(group->isCollapsed());
    const auto& members = group->subObjects();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(members[0]).at(0)->colorHandle()), kRed);
    EXPECT_EQ(rgba(filtersOf<MNColorBorderFilter>(members[0]).at(0)->colorHandle()), kBlue);
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(members[1]).at(0)->colorHandle()), kBlue);
    // stroke="none" is an answer of its own and ends the search, so the group's blue is not taken.
    // The fill, about which the element says nothing, still comes from the group.
    EXPECT_TRUE(filtersOf<MNColorBorderFilter>(members[2]).empty());
    EXPECT_EQ(filtersOf<MNFillWithColorFilter>(members[2]).size(), 1u);
    auto inner = std::dynamic_pointer_cast<MNGroupObject>(members[3]);
    ASSERT_TRUE(inner);
    // The group inside another group arrives collapsed, while the outer one above is open.
    EXPECT_TRUE(inner->isCollapsed());
    // Neither the rectangle nor its own group names a fill, so the search goes two levels up to
    // red.
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(inner->subObjects().at(0)).at(0)->colorHandle()), kRed);
    EXPECT_EQ(rgba(filtersOf<MNFillWithColorFilter>(objects[1]).at(0)->colorHandle()), (std::array<double, 4>{0, 1, 0, 1}));
    // The id of an element becomes the name of its object.
    EXPECT_EQ(objects[1]->userName(), "fromRoot");
}

TEST(SVGImportShapes, GradientFillsAndBorders)
{
    // The raw string needs its own delimiter: the text contains a closing bracket followed by a
    // quote, as in url(#across)", which would end a plain raw string. The gradients "user" and
    // "flat" have no stops and borrow those of "across" through href.
    auto objects = readSVG(R"svg(<svg>
      <defs>
        <linearGradient id="across" x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>
        </linearGradient>
        <linearGradient id="user" x1="10" y1="0" x2="110" y2="0" gradientUnits="userSpaceOnUse" href="#across"/>
        <linearGradient id="flat" x1="0" y1="5" x2="100" y2="5" gradientUnits="userSpaceOnUse" href="#across"/>
        <radialGradient id="round"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></radialGradient>
        <linearGradient id="empty"/>
      </defs>
      <rect width="100" height="50" fill="url(#across)" stroke="url(#across)" stroke-width="3"/>
      <rect x="10" width="100" height="50" fill="url(#user)"/>
      <ellipse rx="10" ry="10" fill="url(#round)"/>
      <rect width="10" height="10" fill="url(#empty)"/>
      <rect width="10" height="10" fill="url(#missing)"/>
      <line x2="100" stroke="url(#flat)"/>
    </svg>)svg");
    // Only the six shapes count; the gradients in defs make no objects.
    ASSERT_EQ(objects.size(), 6u);
    auto linear = filtersOf<MNFillWithGradientFilter>(objects[0]);
    ASSERT_EQ(linear.size(), 1u);
    EXPECT_EQ(linear[0]->gradient()->orderedGradientSteps().size(), 2u);
    // Relative points count y upwards, so the gradient's y of 0, the top in SVG, becomes 1. Both
    // ends lie on that same edge and the colours run straight across.
    EXPECT_EQ(linear[0]->gradientRelativeStartPoint(), platform::Point(0, 1));
    EXPECT_EQ(linear[0]->gradientRelativeEndPoint(), platform::Point(1, 1));
    auto border = filtersOf<MNGradientBorderFilter>(objects[0]);
    ASSERT_EQ(border.size(), 1u);
    EXPECT_FLOAT_EQ(border[0]->radius(), 1.5) << "half the stroke of 3 to each side";
    EXPECT_EQ(border[0]->type(), MNBaseBorderFilter::kTypeMiddle);
    // In user space the rectangle where the object stood gives the fractions.
    auto user = filtersOf<MNFillWithGradientFilter>(objects[1]);
    ASSERT_EQ(user.size(), 1u);
    // The rectangle starts at x 10 and is 100 wide: (10 - 10) / 100 = 0 and (110 - 10) / 100 = 1.
    // Without taking off the rectangle's place the ends would come out as 0.1 and 1.1.
    EXPECT_NEAR(user[0]->gradientRelativeStartPoint().x, 0, 1e-9);
    EXPECT_NEAR(user[0]->gradientRelativeEndPoint().x, 1, 1e-9);
    auto radial = filtersOf<MNFillWithRadialGradientFilter>(objects[2]);
    ASSERT_EQ(radial.size(), 1u);
    // With nothing given, SVG puts the centre and the radius at 50%. Here that reads as 0, 0 and
    // 1, and an offset of 0 means that the inner and outer circles share their centre.
    EXPECT_EQ(radial[0]->centerRelativePoint(), platform::Point(0, 0));
    EXPECT_EQ(radial[0]->endCenterRelativeOffset(), platform::Point(0, 0));
    EXPECT_DOUBLE_EQ(radial[0]->relativeRadius(), 1.0);
    // A gradient without stops or a missing definition paints nothing.
    EXPECT_EQ(filterCount(objects[3]), 0u);
    // An unusable reference does not fall back to the black that a shape without any fill gets.
    EXPECT_EQ(filterCount(objects[4]), 0u);
    // A reference rectangle without height counts as 1 high: finite points, no crash.
    auto flat = filtersOf<MNFillWithGradientFilter>(objects[5]);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_TRUE(std::isfinite(flat[0]->gradientRelativeStartPoint().y));
    EXPECT_TRUE(std::isfinite(flat[0]->gradientRelativeEndPoint().x));
}

// An image object is made for each image element, but a picture is put into it only when the
// address holds embedded data of an accepted type that decodes. The other references leave the
// object empty.
TEST(SVGImportShapes, ImagesOnlyFromEmbeddedPicturesWithinTheBudget)
{
    const std::string png = pngDataAddress(4, 2);
    auto image = readOneAs<MNImageObject>("<image x='1' y='2' width='40' height='20' xlink:href='" + png + "'/>");
    ASSERT_TRUE(image);
    // The height is negative and the position sits on the far edge, 2 + 20 = 22. The image still
    // covers y 2 to 22, but is turned over against the drawing's downward y.
    EXPECT_EQ(image->position(), platform::Point(1, 22));
    EXPECT_EQ(image->scale(), platform::Size(40, -20));
    ASSERT_FALSE(image->imageRef().isNull());
    // The picture keeps its own 4 pixels of width; the 40 of the element only sets how large it is
    // shown.
    EXPECT_EQ(image->imageRef().width(), 4);

    std::string jpegAddress;
    {
        // A plain 16 x 16 picture, encoded as a real JPEG so that the cases below fail for their
        // address or type and not for bad data.
        std::vector<std::uint8_t> pixels(16 * 16 * 4, 0x80);
        auto jpeg = platform::ImageEncoder::jpegData(platform::Image::createBGRAFromBytes(pixels.data(), 16, 16));
        jpegAddress = platform::base64EncodedString(*jpeg);
    }
    // Each address with whether a picture must show. In the line break case, 33 is the 22
    // characters of "data:image/png;base64," and the 11 written out again before the break, so the
    // rest is the good picture from above and only the break can spoil it.
    const std::vector<std::pair<std::string, bool>> references = {
        {"data:image/jpg;base64," + jpegAddress, true},
        {"data:image/jpeg;base64," + jpegAddress, true},
        {"data:image/png;base64," + jpegAddress, false}, // typed wrongly
        {"data:image/gif;base64,R0lGODlhAQABAAAAACw=", false},
        {"data:image/png;base64,iVBORw0KGgo\n" + png.substr(33), false}, // a line break
        {"data:image/png;base64,!!!!", false},
        {"picture.png", false},
        {"file:///etc/passwd", false},
        {"http://example.invalid/a.png", false},
    };
    for (const auto& [reference, shows] : references) {
        auto object = readOneAs<MNImageObject>("<image width='10' height='10' href='" + reference + "'/>");
        // The object must exist even where no picture is expected. Messages show the first 40
        // characters, as the embedded data would flood them.
        ASSERT_TRUE(object) << reference.substr(0, 40);
        EXPECT_EQ(!object->imageRef().isNull(), shows) << reference.substr(0, 40);
    }
}

// Runs a whole import, since the final scale exists only once the drawing is fitted to a canvas.
// Lengths that belong to a shape's form are multiplied by it; the dash lengths must come out as
// they were written.
TEST(SVGImportShapes, WidthsAndRadiiGrowWithTheFinalScaleButDashesDoNot)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(40, 40));
    MNSVGImporter importer(bytesOf(R"svg(<svg>
        <rect width="20" height="20" rx="5" fill="blue" stroke="red" stroke-width="3"/>
        <line x1="5" y1="5" x2="15" y2="15" stroke="red" stroke-dasharray="2 1"/>
        <path d="M2 10 L18 10" fill="none" stroke="red" stroke-width="2" stroke-dasharray="4"/>
      </svg>)svg"),
                           canvas);
    // No error means success. The scale is read from the importer further down, after its
    // teardown, so the figure has to outlive that call.
    ASSERT_FALSE(importer.import());
    importer.teardown();
    ASSERT_EQ(canvas->objects().size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas->objects()[0]);
    ASSERT_TRUE(group);
    EXPECT_NEAR(importer.lastFinalScale(), 1.5, 1e-9); // 0.75 * 40 / 20
    const auto& members = group->subObjects();
    ASSERT_EQ(members.size(), 3u);
    auto rect = std::dynamic_pointer_cast<MNRectObject>(members[0]);
    // The radius of 5 times 1.5.
    EXPECT_NEAR(rect->edgeRadius_leftTop(), 7.5, 1e-6);
    // Half the stroke of 3, to each side of the outline, times the final scale.
    EXPECT_NEAR(filtersOf<MNColorBorderFilter>(rect).at(0)->radius(), 2.25, 1e-6);
    auto line = std::dynamic_pointer_cast<MNLineObject>(members[1]);
    // The line names no stroke-width, so it starts from SVG's default of 1 and ends at 1.5.
    EXPECT_NEAR(line->width(), 1.5, 1e-6);
    ASSERT_TRUE(line->lineDashDescriptor());
    // Still 2, not 3: the pattern is left alone although the line around it grew.
    EXPECT_DOUBLE_EQ(line->lineDashDescriptor()->dashLengths()[0], 2);
    auto path = std::dynamic_pointer_cast<MNPathObject>(members[2]);
    // The stroked path takes the scale on its full width: 2 * 1.5 = 3, while its dash below stays
    // 4.
    EXPECT_NEAR(path->strokeLineWidth(), 3, 1e-6);
    EXPECT_DOUBLE_EQ(path->lineDashDescriptor()->dashLengths()[0], 4);
}
