/*
 * Writes points, sizes, rectangles and transforms as brace text and reads the same forms back. The
 * writers funnel their numbers through braced and appendNumber, a rectangle being put together
 * from its point and size texts. Each reader moves over the text once from left to right with a
 * Scanner, whose position is the state its calls share, and gives a value only when the whole text
 * has been consumed.
 */
#include "platform/graphics/ArchiveText.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace platform {

namespace {

// to_chars without a precision writes the shortest digits that read back to the same double, so
// 0.1 stays "0.1" and 5.0 becomes "5". The longest such text has 24 characters, so 32 always
// suffice. No terminator is written, hence the append up to result.ptr.
void appendNumber(std::string& out, double v)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

std::string braced(std::initializer_list<double> values)
{
    std::string out = "{";
    bool first = true;
    for (double v : values) {
        if (!first)
            out += ", ";
        first = false;
        appendNumber(out, v);
    }
    out += '}';
    return out;
}

// A strict scanner for the brace forms.
class Scanner
{
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    // Consumes c only on a match, but spaces before it are gone either way.
    bool expect(char c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // from_chars skips no spaces itself and takes no leading plus. An overflowing number such as
    // 1e999 fails, while "inf" is read, so the null rectangle's "{{inf, inf}, {0, 0}}" survives a
    // round trip. The position moves only on success.
    bool number(double& out)
    {
        skipSpaces();
        auto begin = m_text.data() + m_pos, end = m_text.data() + m_text.size();
        auto result = std::from_chars(begin, end, out);
        if (result.ec != std::errc() || result.ptr == begin)
            return false;
        m_pos = static_cast<std::size_t>(result.ptr - m_text.data());
        return true;
    }
    // "{a, b, ...}" with exactly n numbers.
    template <std::size_t N> bool numbers(std::array<double, N>& out)
    {
        if (!expect('{'))
            return false;
        // A comma is demanded before every number but the first, so "{1 2}" fails at the 2 and
        // "{1, 2,}" at the closing brace.
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0 && !expect(','))
                return false;
            if (!number(out[i]))
                return false;
        }
        return expect('}');
    }
    // Trailing spaces pass; "{1, 2}x" does not.
    bool atEnd()
    {
        skipSpaces();
        return m_pos == m_text.size();
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n'))
            ++m_pos;
    }
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

namespace ArchiveText {

std::string fromPoint(Point p)
{
    return braced({p.x, p.y});
}

std::string fromSize(Size s)
{
    return braced({s.width, s.height});
}

std::string fromRect(const Rect& r)
{
    return "{" + fromPoint(r.origin) + ", " + fromSize(r.size) + "}";
}

std::string fromAffineTransform(const AffineTransform& t)
{
    return braced({t.a, t.b, t.c, t.d, t.tx, t.ty});
}

std::optional<Point> toPoint(std::string_view text)
{
    Scanner s(text);
    std::array<double, 2> v{};
    if (!s.numbers(v) || !s.atEnd())
        return std::nullopt;
    return Point(v[0], v[1]);
}

std::optional<Size> toSize(std::string_view text)
{
    // A size has the same grammar as a point, so the point reader does the checking.
    auto p = toPoint(text);
    return p ? std::optional<Size>(Size(p->x, p->y)) : std::nullopt;
}

std::optional<Rect> toRect(std::string_view text)
{
    Scanner s(text);
    std::array<double, 2> origin{}, size{};
    if (!s.expect('{') || !s.numbers(origin) || !s.expect(',') || !s.numbers(size) || !s.expect('}') ||
        !s.atEnd())
        return std::nullopt;
    return Rect(origin[0], origin[1], size[0], size[1]);
}

std::optional<AffineTransform> toAffineTransform(std::string_view text)
{
    Scanner s(text);
    std::array<double, 6> v{};
    if (!s.numbers(v) || !s.atEnd())
        return std::nullopt;
    return AffineTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
}

} // namespace ArchiveText

} // namespace platform
