/*
 * Writes paths as text records and as SVG path strings, and reads the records back. A record is a
 * four-letter tag, a colon, values parted by semicolons and a terminator, which the writer makes a
 * carriage return. Writing is compared character by character; reading is checked by round trips
 * and by damaged input, where the reader has to fill in, skip or refuse. The small byte and text
 * converters only carry the data between strings and the helper's vectors.
 */
#include "core/helpers/HVPathsHelper.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using platform::MutablePath;
using platform::Path;
using platform::PathElementType;
using platform::Point;

namespace {

// Copies by length, not up to a zero byte, so embedded zeros reach the reader.
std::vector<std::uint8_t> bytes(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

std::string text(const std::vector<std::uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

Path unitSquare()
{
    MutablePath p;
    p.moveTo({0, 0});
    p.lineTo({1, 0});
    p.lineTo({1, 1});
    p.lineTo({0, 1});
    p.close();
    return p.path();
}

// The fractions are exact in binary and short enough for six decimals, so they come through text
// and single precision unchanged and whole paths can be compared with ==. The second subpath
// checks that reading goes on properly after a close.
Path everyKind()
{
    MutablePath p;
    p.moveTo({1.5, -2.25});
    p.lineTo({3, 4});
    p.quadTo({5, 6}, {7, 8});
    p.cubicTo({9, 10}, {11, 12}, {-13.125, 14});
    p.close();
    p.moveTo({100, 100});
    p.lineTo({101, 100});
    return p.path();
}

} // namespace

TEST(PathText, UnitSquareRecordsExactly)
{
    EXPECT_EQ(text(HVPathsHelper::pathDataFromPathRef(unitSquare())),
              "MOVE:0.000000;0.000000\rLINE:1.000000;0.000000\rLINE:1.000000;1.000000\rLINE:0.000000;1.000000\rCLOS:\r");
    EXPECT_TRUE(HVPathsHelper::pathDataFromPathRef(Path()).empty());
    EXPECT_EQ(HVPathsHelper::svgPathStringFromCGPath(unitSquare()),
              "M 0.000000 0.000000 L 1.000000 0.000000 L 1.000000 1.000000 L 0.000000 1.000000 Z");
    EXPECT_EQ(HVPathsHelper::svgPathStringFromCGPath(Path()), "");
}

TEST(PathText, EveryElementKindWritesAndRoundTrips)
{
    const std::string expected = "MOVE:1.500000;-2.250000\rLINE:3.000000;4.000000\rQUCU:5.000000;6.000000;7.000000;8.000000\r"
                                 "CURV:9.000000;10.000000;11.000000;12.000000;-13.125000;14.000000\rCLOS:\r"
                                 "MOVE:100.000000;100.000000\rLINE:101.000000;100.000000\r";
    const auto data = HVPathsHelper::pathDataFromPathRef(everyKind());
    EXPECT_EQ(text(data), expected);
    // Compares whole paths, so a lost close or a misplaced second move would show here too.
    EXPECT_EQ(HVPathsHelper::pathRefFromData(data).path(), everyKind());
    EXPECT_EQ(HVPathsHelper::svgPathStringFromCGPath(everyKind()),
              "M 1.500000 -2.250000 L 3.000000 4.000000 Q 5.000000 6.000000 7.000000 8.000000 "
              "C 9.000000 10.000000 11.000000 12.000000 -13.125000 14.000000 Z M 100.000000 100.000000 "
              "L 101.000000 100.000000");
}

TEST(PathText, WritingIgnoresTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // The second name is tried only if the first returns null, and a failed call leaves the locale
    // as it was.
    MONDREL_REQUIRE_TOOL(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"),
                         "A locale with a decimal comma (de_DE.UTF-8, which scripts/setup makes)");
    const std::string written = text(HVPathsHelper::pathDataFromPathRef(everyKind()));
    const std::string svg = HVPathsHelper::svgPathStringFromCGPath(everyKind());
    // Reading happens under the comma locale as well: a parser that followed it would stop at the
    // point in 1.500000 and give 1.
    const Path read = HVPathsHelper::pathRefFromData(bytes(written)).path();
    // The locale belongs to the whole process, so it is put back before any check.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(written.find(','), std::string::npos);
    EXPECT_EQ(svg.find(','), std::string::npos);
    EXPECT_EQ(read, everyKind());
}

TEST(PathText, ValuesComeBackAsSinglePrecision)
{
    MutablePath p;
    p.moveTo({123456.789012, -0.1});
    const auto data = HVPathsHelper::pathDataFromPathRef(p.path());
    EXPECT_EQ(text(data), "MOVE:123456.789012;-0.100000\r");
    const Path read = HVPathsHelper::pathRefFromData(data).path();
    ASSERT_EQ(read.elementCount(), 1u);
    // Between 65536 and 131072 floats are 1/128 apart, so .789012 becomes 101/128 = .7890625. The
    // text above still holds all six decimals; precision is lost only on reading.
    EXPECT_EQ(read.element(0).points[0].x, 123456.7890625);
    EXPECT_EQ(read.element(0).points[0].y, double(-0.1f));
}

TEST(PathText, TolerantReader)
{
    struct Case {
        const char* name;
        std::string input;
        // One entry per expected element, with its type and the points to compare; an empty list
        // checks the type alone.
        std::vector<std::pair<PathElementType, std::vector<Point>>> expected;
    };
    using T = PathElementType;
    // A missing or unreadable value becomes 0, and a number is taken from the longest prefix that
    // parses: "2.5abc" is 2.5 and "+3e1xyz" is 30. Lines end at CR, LF, both together, or U+2028
    // and U+2029, written here as their UTF-8 bytes. An unknown tag drops its line, but "LINE:x;y"
    // has a known one and so draws to (0, 0). In the surplus case the line comes first, so it
    // turns into a move.
    const Case cases[] = {
        {"tag only", "MOVE:\r", {{T::Move, {{0, 0}}}}},
        {"missing value", "MOVE:1.5\r", {{T::Move, {{1.5, 0}}}}},
        {"line feeds", "MOVE:1;2\nLINE:3;4\nCLOS:\n", {{T::Move, {{1, 2}}}, {T::Line, {{3, 4}}}, {T::Close, {}}}},
        {"CR LF and no final terminator", "MOVE:1;2\r\nLINE:3;4", {{T::Move, {{1, 2}}}, {T::Line, {{3, 4}}}}},
        {"unicode separators", "MOVE:1;2\xE2\x80\xA8LINE:3;4\xE2\x80\xA9LINE:5;6",
         {{T::Move, {{1, 2}}}, {T::Line, {{3, 4}}}, {T::Line, {{5, 6}}}}},
        {"lower-case tag skipped", "move:1;2\rMOVE:3;4\r", {{T::Move, {{3, 4}}}}},
        {"garbage lines skipped", "hello\r\r\rMOV\r;;;;\rMOVE:7;8\rLINE:x;y\r%%%%%%%\r",
         {{T::Move, {{7, 8}}}, {T::Line, {{0, 0}}}}},
        {"blanks and numeric prefixes", "MOVE:  2.5abc; +3e1xyz;99\r", {{T::Move, {{2.5, 30}}}}},
        {"surplus values ignored", "LINE:1;2;3;4;5;6;7;8\r", {{T::Move, {{1, 2}}}}},
        {"short curve", "MOVE:0;0\rCURV:1;2;3\r", {{T::Move, {{0, 0}}}, {T::Cubic, {{1, 2}, {3, 0}, {0, 0}}}}},
        {"quadratic", "MOVE:0;0\rQUCU:1;2;3;4\r", {{T::Move, {{0, 0}}}, {T::Quad, {{1, 2}, {3, 4}}}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path read = HVPathsHelper::pathRefFromData(bytes(c.input)).path();
        // Must stop the test on a mismatch, since the loop below indexes the read path by the
        // expected count.
        ASSERT_EQ(read.elementCount(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(read.element(i).type, c.expected[i].first) << i;
            for (std::size_t k = 0; k < c.expected[i].second.size(); ++k)
                EXPECT_EQ(read.element(i).points[k], c.expected[i].second[k]) << i << " " << k;
        }
    }
}

TEST(PathText, LineOrCurveWithoutCurrentPointStartsASubpath)
{
    // The first line becomes a move to its own end, (3, 4), and is not drawn from the origin.
    const Path line = HVPathsHelper::pathRefFromData(bytes("LINE:3;4\rLINE:5;6\r")).path();
    ASSERT_EQ(line.elementCount(), 2u);
    EXPECT_EQ(line.element(0).type, PathElementType::Move);
    EXPECT_EQ(line.element(0).points[0], Point(3, 4));
    EXPECT_EQ(line.element(1).type, PathElementType::Line);

    // The same rule for a curve: the controls are dropped and only the end (3, 3) remains as a
    // move.
    const Path curve = HVPathsHelper::pathRefFromData(bytes("CURV:1;1;2;2;3;3\rCLOS:\r")).path();
    ASSERT_GE(curve.elementCount(), 1u);
    EXPECT_EQ(curve.element(0).type, PathElementType::Move);
    EXPECT_EQ(curve.element(0).points[0], Point(3, 3));
    // A close with nothing open does nothing.
    EXPECT_TRUE(HVPathsHelper::pathRefFromData(bytes("CLOS:\rCLOS:\r")).path().isEmpty());
}

TEST(PathText, HostileBytesNeverCrash)
{
    // Not UTF-8: an empty path.
    EXPECT_TRUE(HVPathsHelper::pathRefFromData(bytes("MOVE:1;2\r\xFF\xFE\rLINE:3;4\r")).path().isEmpty());
    // The input breaks off inside a three-byte character. One bad sequence empties the whole
    // result, even though the MOVE before it is well formed.
    EXPECT_TRUE(HVPathsHelper::pathRefFromData(bytes("MOVE:1;2\r\xE2\x80")).path().isEmpty());
    // Embedded zero bytes, huge and non-finite numbers.
    std::string weird("MOVE:1;2\r");
    // The length 9 is needed: built from the bare literal, the string would end at the zero byte
    // after the colon.
    weird += std::string("LINE:\0;5\r", 9);
    weird += "LINE:1e999;-1e999\rLINE:nan;inf\rLINE:1e-999;0x10\r";
    const Path read = HVPathsHelper::pathRefFromData(bytes(weird)).path();
    // Every record yields an element, the move and four lines. The zero byte reads as 0, 1e999
    // overflows to infinity, 1e-999 underflows to 0, and 0x10 gives the 0 before the x, not 16.
    ASSERT_EQ(read.elementCount(), 5u);
    EXPECT_EQ(read.element(1).points[0], Point(0, 5));
    EXPECT_TRUE(std::isinf(read.element(2).points[0].x));
    EXPECT_LT(read.element(2).points[0].y, 0);
    EXPECT_TRUE(std::isnan(read.element(3).points[0].x));
    EXPECT_EQ(read.element(4).points[0], Point(0, 0));

    // Long random garbage.
    std::string noise;
    // A fixed seed makes the same noise on every run, so a failure can be repeated.
    unsigned state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        const char alphabet[] = "MOVELINCURQS:;0123456789.-e\r\n ";
        // Uses the upper bits because the low bits of such a generator repeat after short cycles;
        // the - 1 leaves out the literal's closing zero.
        noise.push_back(alphabet[(state >> 16) % (sizeof(alphabet) - 1)]);
    }
    // The result is not looked at; returning at all is the check.
    HVPathsHelper::pathRefFromData(bytes(noise));
}
