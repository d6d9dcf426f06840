/*
 * Writes paths as text in two forms and reads one of them back. In the record form each element is
 * a line with a five-character tag, coordinates parted by semicolons and a closing CR; the reader
 * checks the bytes as UTF-8, cuts them into lines and replays each line into a mutable path. The
 * SVG form is only written. Both writers are callbacks run by Path::apply, appending to the string
 * in the context handed over as info. Numbers are written with six decimals and read as float, so
 * a round trip can lose precision.
 */
#include "core/helpers/HVPathsHelper.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace {

// "%f" of the C locale whatever the process locale: fixed, six decimals, full stop, "nan" and
// "inf" for values that are not finite.
void appendNumber(std::string& out, double value)
{
    // The longest finite double has 309 digits before the point; with sign, point and six decimals
    // that makes 317 characters, which fits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    if (result.ec == std::errc())
        out.append(buffer, result.ptr);
    else
        out.append("0.000000");
}

// The separator goes between all numbers but not after the last: two points with ';' give
// "1.000000;2.000000;3.000000;4.000000". The element must hold at least count points.
void appendPoints(std::string& out, const PathElement& element, int count, char separator)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.push_back(separator);
        appendNumber(out, element.points[i].x);
        out.push_back(separator);
        appendNumber(out, element.points[i].y);
    }
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUTF8(const std::uint8_t* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        // min is the smallest code point that needs this many bytes. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        std::uint32_t min = 0, cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end of the data before its bytes are read; i < n holds
        // here, so the subtraction can't wrap.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The four-byte mask also lets F5 to F7 through; they decode to 0x140000 or more and are
        // stopped here.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The platform's string-to-float reading: leading blanks skipped, the longest numeric prefix
// taken, anything unreadable 0.
float readFloat(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'
                               || text[i] == '\v' || text[i] == '\f'))
        ++i;
    // from_chars takes a minus sign but no plus, so the plus is stepped over first.
    if (i < text.size() && text[i] == '+')
        ++i;
    float value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    // from_chars leaves value unchanged when out of range, so the result is rebuilt from sign and
    // exponent: "-1e99" gives minus infinity, "1e-99" gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the float range the nearest representable extreme is what the reader keeps.
        const bool negative = i < text.size() && text[i] == '-';
        std::string_view digits = text.substr(i + (negative ? 1 : 0));
        // A tiny magnitude underflows to zero, a huge one to infinity.
        bool tiny = false;
        if (auto e = digits.find_first_of("eE"); e != std::string_view::npos)
            tiny = e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0f : std::numeric_limits<float>::infinity();
        return negative ? -value : value;
    }
    if (result.ec != std::errc())
        return 0;
    return value;
}

// Lines shorter than a tag and lines with an unknown tag add nothing to the path, so blank lines
// do no harm.
void replayLine(std::string_view line, platform::MutablePath& path)
{
    if (line.size() < 5)
        return;
    const std::string_view tag = line.substr(0, 5);
    // Values missing from the line stay 0: "LINE:3" draws to (3,0).
    float values[6] = {0, 0, 0, 0, 0, 0};
    if (line.size() > 5) {
        std::string_view rest = line.substr(5);
        int index = 0;
        while (index < 6) {
            const std::size_t semicolon = rest.find(';');
            // An empty field reads as 0 and still takes its place, so "10;;5" fills 10, 0, 5.
            // Fields after the sixth are ignored.
            values[index++] = readFloat(rest.substr(0, semicolon));
            if (semicolon == std::string_view::npos)
                break;
            rest = rest.substr(semicolon + 1);
        }
    }
    // i is the index of the x value, hence 0, 2 and 4 for successive points.
    auto pt = [&](int i) { return Point(values[i], values[i + 1]); };
    // A line or curve with no current point is read as a move to its end point; the builder
    // does exactly that.
    if (tag == "CLOS:")
        path.close();
    else if (tag == "MOVE:")
        path.moveTo(pt(0));
    else if (tag == "LINE:")
        path.lineTo(pt(0));
    else if (tag == "CURV:")
        path.cubicTo(pt(0), pt(2), pt(4));
    else if (tag == "QUCU:")
        path.quadTo(pt(0), pt(2));
}

} // namespace

// A move to (1,2) becomes "MOVE:1.000000;2.000000" and a CR. The tags must match those in
// replayLine, and each must stay five characters long, colon included.
void encodePathCallback(void* info, const PathElement& element)
{
    std::string& out = static_cast<PathStringCallbackContext*>(info)->string;
    switch (element.type) {
    case PathElementType::Move:
        out.append("MOVE:");
        appendPoints(out, element, 1, ';');
        break;
    case PathElementType::Line:
        out.append("LINE:");
        appendPoints(out, element, 1, ';');
        break;
    case PathElementType::Quad:
        out.append("QUCU:");
        appendPoints(out, element, 2, ';');
        break;
    case PathElementType::Cubic:
        out.append("CURV:");
        appendPoints(out, element, 3, ';');
        break;
    case PathElementType::Close:
        out.append("CLOS:");
        break;
    }
    out.push_back('\r');
}

// The space goes before each element except the first, so the string has none at either end: "M
// 0.000000 0.000000 L 5.000000 0.000000 Z". Upper-case commands mean absolute coordinates.
void svgPathStringCallback(void* info, const PathElement& element)
{
    std::string& out = static_cast<PathStringCallbackContext*>(info)->string;
    if (!out.empty())
        out.push_back(' ');
    switch (element.type) {
    case PathElementType::Move:
        out.append("M ");
        appendPoints(out, element, 1, ' ');
        break;
    case PathElementType::Line:
        out.append("L ");
        appendPoints(out, element, 1, ' ');
        break;
    case PathElementType::Quad:
        out.append("Q ");
        appendPoints(out, element, 2, ' ');
        break;
    case PathElementType::Cubic:
        out.append("C ");
        appendPoints(out, element, 3, ' ');
        break;
    case PathElementType::Close:
        out.append("Z");
        break;
    }
}

std::vector<std::uint8_t> HVPathsHelper::pathDataFromPathRef(const platform::Path& path)
{
    PathStringCallbackContext context;
    path.apply(&context, encodePathCallback);
    return std::vector<std::uint8_t>(context.string.begin(), context.string.end());
}

// Bytes that are not valid UTF-8 give an empty path, checked before any line is replayed so that
// no partial path comes out.
platform::MutablePath HVPathsHelper::pathRefFromData(const std::vector<std::uint8_t>& data)
{
    platform::MutablePath path;
    if (!isValidUTF8(data.data(), data.size()))
        return path;
    // The view borrows the caller's bytes; nothing is copied while cutting lines.
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::size_t start = 0;
    std::size_t i = 0;
    // Line ends: CR, LF, CR LF, U+2028 and U+2029 (E2 80 A8 / E2 80 A9 in UTF-8).
    while (i < text.size()) {
        const char c = text[i];
        std::size_t terminator = 0;
        // CR LF is taken as one line end, two bytes long.
        if (c == '\r')
            terminator = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        else if (c == '\n')
            terminator = 1;
        else if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < text.size()
                 && static_cast<unsigned char>(text[i + 1]) == 0x80
                 && (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            terminator = 3;
        if (terminator == 0) {
            ++i;
            continue;
        }
        replayLine(text.substr(start, i - start), path);
        i += terminator;
        start = i;
    }
    // A last line without a line end is replayed too.
    if (start < text.size())
        replayLine(text.substr(start), path);
    return path;
}

std::string HVPathsHelper::svgPathStringFromCGPath(const platform::Path& path)
{
    PathStringCallbackContext context;
    path.apply(&context, svgPathStringCallback);
    // The string is a member of context, so without the move it would be copied.
    return std::move(context.string);
}
