// SVG path data, polylines, polygons and arcs into path elements; bad data refused whole.

#include "PathTestSupport.h"

#include "core/io/MNSVGImporter.h"
#include "platform/xml/XMLElement.h"

#include <cmath>
#include <numbers>
#include <string>

using namespace pathtest;

namespace {

// Makes an importer with no document behind it; the tests hand it single elements directly. The
// loops over cases make a new one each time, so that one case's report cannot mix with another's.
MNSVGImporter importer()
{
    return MNSVGImporter(platform::ValueData{}, nullptr);
}

// Imports without the drawable check, for records that leave only part of a path.
std::shared_ptr<MNPathObject> generate(const std::string& d, MNSVGImporter& svg)
{
    auto path = MNPathObject::create(nullptr);
    path->importPropertiesFromSVGElementWithSVGImporter(platform::XMLElement::elementWithNameAndAttributes("path", {{"d", d}}), svg);
    return path;
}

// Checked access, so a path that came out too short raises an exception instead of reading past
// its end.
Point anchor(const MNPathObject& path, std::size_t i)
{
    return path.pathElements().at(i)->relativePosition();
}

TEST(SVGPathData, TheDocumentedCases)
{
    auto svg = importer();
    auto p = generate("M10,10L20,20", svg);
    EXPECT_EQ(types(*p), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(anchor(*p, 1), Point(20, 20));
    // A minus sign starts a new number, so no separator is needed before it.
    EXPECT_EQ(anchor(*generate("M10-10", svg), 0), Point(10, -10));

    // Further pairs after a move are lines. With the lower-case command they are relative to the
    // point before: (0, 0), then (10, 0), then (10 + 0, 0 + 10) = (10, 10).
    p = generate("M 0 0 10 0 10 10", svg);
    EXPECT_EQ(types(*p), (std::vector<std::int32_t>{0, 1, 1}));
    p = generate("m 0 0 10 0 0 10", svg);
    EXPECT_EQ(anchor(*p, 2), Point(10, 10));

    // L 1 2 3: the first line is drawn, the lone "3" is reported and skipped.
    p = generate("M0 0 L 1 2 3", svg);
    EXPECT_EQ(p->pathElements().size(), 2u);
    ASSERT_EQ(svg.importReport().size(), 1u);
    EXPECT_EQ(svg.importReport()[0], "SVG Path Error, Invalid Path Command L 3");

    EXPECT_FLOAT_EQ(static_cast<float>(anchor(*generate("M1.5e-3 0", svg), 0).x), 1.5e-3f);
    // An upper-case exponent starts an unknown command whose numbers are skipped.
    p = generate("M 1 1 L 1E-3 5", svg);
    // The L is left with the single number 1, too few for a point, and the numbers after the E are
    // dropped with it, so just the move remains.
    EXPECT_EQ(p->pathElements().size(), 1u);

    // A second decimal point also starts a new number, giving 0.5 and .5.
    p = generate("M0.5.5", svg);
    EXPECT_EQ(anchor(*p, 0), Point(0.5, 0.5));

    // S mirrors the previous second control point (10, 10) about the current point (10, 0), giving
    // (10, -10). After a line, as in the next string, there is nothing to mirror and the current
    // point itself is used.
    p = generate("M0 0 C 0 10 10 10 10 0 S 20 -10 20 0", svg);
    EXPECT_EQ(p->pathElements()[2]->controlPoint1(), Point(10, -10));
    p = generate("M0 0 L10 0 S 20 10 20 0", svg);
    EXPECT_EQ(p->pathElements()[2]->controlPoint1(), Point(10, 0));

    // Closing adds no element but turns the start into type 10 and moves the current point back to
    // it. The relative move therefore counts from (0, 0) and lands on (5, 5), not on (15, 15).
    p = generate("M0 0 L10 0 L10 10 Z m 5 5 l 1 0", svg);
    EXPECT_EQ(types(*p), (std::vector<std::int32_t>{10, 1, 1, 0, 1}));
    EXPECT_EQ(anchor(*p, 3), Point(5, 5));
    // Drawing on after a close without a move also begins at the old start (0, 0), and the new
    // point joins the same run instead of opening another.
    p = generate("M0 0 L10 0 Z l 0 10", svg);
    EXPECT_EQ(types(*p), (std::vector<std::int32_t>{10, 1, 1}));
    EXPECT_EQ(anchor(*p, 2), Point(0, 10));

    // A line break separates numbers like a blank.
    EXPECT_EQ(anchor(*generate("M10\n20", svg), 0), Point(10, 20));
}

TEST(SVGPathData, PolygonsPolylinesStylesAndTheFinalScale)
{
    auto svg = importer();
    auto polygon = svg.importPathObjectFromSVGElement(
        platform::XMLElement::elementWithNameAndAttributes("polygon", {{"points", "0,0 10,0 10,10"}}));
    ASSERT_TRUE(polygon);
    EXPECT_EQ(types(**polygon), (std::vector<std::int32_t>{10, 1, 1}));
    EXPECT_EQ((*polygon)->pathMode(), 0);
    // The lone 7 at the end has no partner and is dropped, leaving three points. The polyline
    // stays open and gets path mode 1, where the polygon has 0. The last argument is the scale;
    // the element names no stroke width of its own.
    auto polyline = svg.importPathObjectFromSVGElement(platform::XMLElement::elementWithNameAndAttributes(
        "polyline", {{"points", "0,0 10,0 10,10 7"}, {"style", "stroke-linejoin: bevel; stroke-linecap:round"}}), 2.0);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(types(**polyline), (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_EQ((*polyline)->pathMode(), 1);
    EXPECT_EQ((*polyline)->lineJoin(), 2);
    EXPECT_EQ((*polyline)->lineCap(), 1);
    EXPECT_EQ((*polyline)->strokeLineWidth(), 10.0f);
    // The style wins over the presentation attribute, as in SVG.
    auto styleWins = svg.importPathObjectFromSVGElement(platform::XMLElement::elementWithNameAndAttributes(
        "path", {{"d", "M0 0 L5 5"}, {"style", "stroke-linejoin:bevel"}, {"stroke-linejoin", "miter"}, {"id", "leaf"},
                 {"opacity", "50%"}}));
    ASSERT_TRUE(styleWins);
    EXPECT_EQ((*styleWins)->lineJoin(), 2);
    EXPECT_EQ((*styleWins)->userName(), "leaf");
    EXPECT_FLOAT_EQ((*styleWins)->opacity(), 0.5f);
}

// The count includes the start point but no close commands. The end is the anchor of the last
// element, which for a closed path is the last point drawn and not the start it returns to.
struct RealWorldCase {
    const char* name;
    const char* d;
    std::size_t elements;
    Point end;
};

TEST(SVGPathData, RealWorldStrings)
{
    // Arcs count with all their pieces: the circle is one start and two half circles of ten
    // pieces, 21 in all, and the rounded corner is a start, a line, five pieces and a line, 8 in
    // all.
    const RealWorldCase cases[] = {
        {"icon check", "M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z", 6, Point(19.59, 5.59)},
        {"icon plus", "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z", 13, Point(19, 13)},
        {"icon close minified",
         "M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z", 12,
         Point(13.41, 12)},
        {"icon home", "M10 20v-6h4v6h5v-8h3L12 3 2 12h3v8z", 11, Point(5, 20)},
        {"icon menu", "M3 18h18v-2H3v2zm0-5h18v-2H3v2zm0-5h18V6H3v2z", 15, Point(3, 8)},
        {"circle from arcs", "M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z", 21, Point(12, 2)},
        {"rounded corner arc", "M0 0H10A5 5 0 0 1 15 5V20", 8, Point(15, 20)},
        {"quadratics and smooth quadratics", "M0 0Q5 10 10 0T20 0T30 0", 4, Point(30, 0)},
        {"smooth cubics", "M0 0C0 5 5 5 5 0S10-5 10 0 15 5 15 0", 4, Point(15, 0)},
        {"exponents, an upper-case one ending the line", "M1e1 2e1L3.5e+1 4E1", 2, Point(35, 4)},
        {"commas everywhere", "M 1,2 , L,3,4", 2, Point(3, 4)},
        {"no separators", "M.5.5l.5.5-1-1", 3, Point(0, 0)},
        {"relative after close", "M0 0h10v10H0zm20 0h5v5z", 7, Point(25, 5)},
        {"rotated ellipse arc", "M0 0A20 10 45 0 1 20 20", 6, Point(20, 20)},
        {"tabs and line breaks", "M0\t0\nL10\r\n10", 2, Point(10, 10)},
    };
    for (const RealWorldCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto svg = importer();
        auto path = generate(c.d, svg);
        EXPECT_EQ(path->pathElements().size(), c.elements);
        // A wrong count does not stop the test, so an empty path has to be skipped here before
        // back() is called on it.
        if (path->pathElements().empty())
            continue;
        // The tolerance leaves room for rounding in sums of relative steps and in arc ends.
        expectNear(path->pathElements().back()->relativePosition(), c.end, 2e-4);
    }
}

// The data is a std::string because some cases are built at run time. Only the beginning of the
// message is compared, so a message may go on with details.
struct MalformedCase {
    const char* name;
    std::string d;
    const char* errorStartsWith;
};

TEST(SVGPathData, MalformedDataIsAnErrorAndGivesNoPath)
{
    // The first four parse but leave no segment to draw, the next two hold numbers that do not
    // fit, and the last two exceed a limit. 1e999 is too large even for a double, while 1e39 fits
    // a double but not a float, whose largest value is about 3.4e38.
    const MalformedCase cases[] = {
        {"letters only", "lorum ipsum dolor", "The path has nothing to draw."},
        {"empty", "", "The path has nothing to draw."},
        {"lone close", "Z", "The path has nothing to draw."},
        {"lone move", "M 5 5", "The path has nothing to draw."},
        {"number beyond a float", "M0 0 L 1e999 0", "A number is too large: 1e999"},
        {"beyond a float but finite", "M0 0 L 1e39 0", "A number is too large: 1e39"},
        {"a megabyte of digits", "M0 0 L" + std::string(1 << 20, '7') + " 0", "The path data is too long"},
        {"too many commands", std::string(MNSVGImporter::kMaximumPathRecords + 1, 'Z'), "The path data has too many commands"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto svg = importer();
        auto result = svg.importPathObjectFromSVGElement(platform::XMLElement::elementWithNameAndAttributes("path", {{"d", c.d}}));
        ASSERT_FALSE(result);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the expected text.
        EXPECT_EQ(result.error().localizedDescription.rfind(c.errorStartsWith, 0), 0u) << result.error().localizedDescription;
        // The reason for a refusal is also the last entry of the report, so it reaches the user of
        // either one.
        EXPECT_EQ(svg.importReport().back(), result.error().localizedDescription);
    }
    // Half-circle arcs of ten pieces each, past the element cap: the whole path is refused,
    // not cut short.
    std::string many = "M0 0";
    // Each arc has a chord of 2 with radius 1, hence a half circle of ten pieces. With a cap of
    // 200000 the loop adds 20001 arcs, or 200010 pieces, just past the limit.
    for (std::size_t i = 0; i <= MNSVGImporter::kMaximumPathElements / 10; ++i)
        many += "a1 1 0 0 1 0 2";
    auto tooMany = importer();
    auto refused = tooMany.importPathObjectFromSVGElement(platform::XMLElement::elementWithNameAndAttributes("path", {{"d", many}}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().localizedDescription, "The path has too many points (at most 200000).");

    auto svg = importer();
    // An element of another kind is refused as well and does not turn into an empty path.
    EXPECT_FALSE(svg.importPathObjectFromSVGElement(platform::XMLElement::elementWithNameAndAttributes("rect", {})));
    // Unknown records are listed in the report even when the path is kept.
    auto kept = svg.importPathObjectFromSVGElement(
        platform::XMLElement::elementWithNameAndAttributes("path", {{"d", "M0 0 X 4 L 5 5"}}));
    ASSERT_TRUE(kept);
    ASSERT_EQ(svg.importReport().size(), 1u);
    EXPECT_EQ(svg.importReport()[0], "SVG Path Error, Invalid Path Command X 4");
}

TEST(SVGNumbers, CanvasFloatValues)
{
    auto svg = importer();
    // Reading stops at the first character that does not belong to the number, so units are
    // ignored, and text without a number gives 0. These values are exact in a float, which allows
    // the plain comparison.
    const std::pair<const char*, float> cases[] = {{".5", 0.5f}, {"-.5", -0.5f}, {"12px", 12.0f}, {"abc", 0.0f},
                                                   {"", 0.0f},   {"1e3", 1000.0f}, {"+4", 4.0f},  {"3.", 3.0f}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(svg.canvasFloatValueFromString(text), value) << text;
    EXPECT_EQ(svg.parseNumberComponentsString("1,2-3 4"), (std::vector<float>{1, 2, -3, 4}));
    // Blanks around names and values are trimmed. The empty declaration between the two semicolons
    // and the word without a colon are dropped, so two entries remain.
    const auto css = MNSVGImporter::cssStringToKeyValues(" fill : red ;stroke:none;;bad");
    EXPECT_EQ(css.at("fill"), "red");
    EXPECT_EQ(css.at("stroke"), "none");
    EXPECT_EQ(css.size(), 2u);
}

// --- Arcs ---------------------------------------------------------------------------------------------

std::size_t arcElements(const std::string& d)
{
    auto svg = importer();
    auto path = generate(d, svg);
    // Takes off the start point, leaving only what the arc added. The data must begin with a valid
    // move, because the unsigned subtraction would wrap on an empty path.
    return path->pathElements().size() - 1;
}

TEST(SVGArcs, PiecesPerStartedQuarterTurn)
{
    EXPECT_EQ(arcElements("M10 0 A10 10 0 0 1 0 10"), 5u);   // quarter circle
    EXPECT_EQ(arcElements("M10 0 A10 10 0 0 1 -10 0"), 10u); // half
    // Half a degree past a quarter turn starts a second quarter, so ten pieces are expected and
    // not five. The margin is far larger than the six decimals that std::to_string keeps.
    const double a = 90.5 * std::numbers::pi / 180;
    EXPECT_EQ(arcElements("M10 0 A10 10 0 0 1 " + std::to_string(10 * std::cos(a)) + " " + std::to_string(10 * std::sin(a))),
              10u);
    EXPECT_EQ(arcElements("M10 0 A0 10 0 0 1 0 10"), 1u); // rx 0: a line
    EXPECT_EQ(arcElements("M10 0 A10 10 0 0 1 10 0"), 0u); // ends where it starts
    // Equal end points win over the zero radius: nothing is added, not even a line of no length.
    EXPECT_EQ(arcElements("M10 0 A0 10 0 0 1 10 0"), 0u);
}

TEST(SVGArcs, SweepFlagValuesAndRelativeEnds)
{
    // Element 0 is the move, so element 1 ends the first piece of the arc. For a half circle both
    // directions reach the same end, and only an early point shows which way the arc went.
    auto endOfFirstPiece = [](const std::string& d) {
        auto svg = importer();
        auto path = generate(d, svg);
        return path->pathElements().at(1)->relativePosition();
    };
    // Sweep set (-1 counts) goes through positive angles from (10, 0): y grows first.
    EXPECT_GT(endOfFirstPiece("M10 0 A10 10 0 0 -1 -10 0").y, 0);
    EXPECT_GT(endOfFirstPiece("M10 0 A10 10 0 0 1 -10 0").y, 0);
    // A flag of 2 does not count as set, although it is not zero, so the arc goes the other way
    // and y falls first.
    EXPECT_LT(endOfFirstPiece("M10 0 A10 10 0 0 2 -10 0").y, 0);
    auto svg = importer();
    auto relative = generate("M10 0 a10 10 0 0 1 -10 10", svg);
    expectNear(relative->pathElements().back()->relativePosition(), Point(0, 10), 1e-5);
}

TEST(SVGArcs, RadiiTooSmallAreScaledToReachTheEnd)
{
    // A chord of 40 needs a radius of at least 20, so both radii of 5 are enlarged four times.
    // That makes the arc exactly a half circle around (20, 0).
    auto curves = MNPathObject::arcToBezierspxpycxcyrxryxAxisRotationlargeArcFlagsweepFlag(0, 0, 40, 0, 5, 5, 0, false, true);
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->size(), 10u); // a half circle of radius 20
    expectNear(curves->back().p, Point(40, 0), 1e-9);
    // Each of the ten pieces covers 18 degrees, so the fifth ends at 90 degrees, at the extreme
    // point (20, -20). That is why looking at the piece ends alone finds the full depth.
    double lowest = 0;
    for (const auto& c : *curves)
        lowest = std::min(lowest, c.p.y);
    EXPECT_NEAR(lowest, -20, 1e-9);
}

TEST(SVGArcs, PieceControlPointsUseTanOfAQuarterOfTheSweep)
{
    // An 18 degree piece, a tenth of a half circle. It starts at (1, 0), where the tangent is
    // vertical, so the first control point keeps x = 1 and rises by tan(4.5 degrees), about 0.079.
    const double d = std::numbers::pi / 10;
    const auto piece = MNPathObject::approxUnitArcAng1ang2(0, d);
    const double k = std::tan(d / 4);
    EXPECT_DOUBLE_EQ(piece.c1.x, 1);
    EXPECT_DOUBLE_EQ(piece.c1.y, k);
    EXPECT_DOUBLE_EQ(piece.p.x, std::cos(d));
    // Deliberately shorter than the 4/3 tan(d/4) of a best-fit circle arc.
    EXPECT_LT(piece.c1.y, 4.0 / 3.0 * k);
}

} // namespace
