// The small value languages of SVG: numbers and number lists, percentages, inline CSS, url
// references and transform lists.

#include "core/io/MNSVGImporter.h"
#include "core/model/MNLogging.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {
// Compares against the character range directly, so neither the locale nor a negative char can
// affect the result, as they could with std::isdigit.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Space and tab only; line breaks do not count here, whereas trim() strips every kind of white
// space.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Length of the leading number of `text`: sign, digits, fraction, exponent with digits.
std::size_t leadingNumberLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-", "." and
    // "+." give length 0.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // The exponent is taken only when a digit follows it, otherwise the "e" belongs to the unit.
    // "1e3" has length 3, but "2em" stops at length 1 and leaves "em" for lengthFromString().
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Returns a view into the caller's characters, so the result must not outlive them. The casts
// matter: std::isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The leading number of `text` in the C locale: the application's locale must not change
// what a "." means. None when the text does not start with a number.
std::optional<double> leadingNumber(std::string_view number)
{
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    const std::size_t length = leadingNumberLength(number);
    if (length == 0)
        return std::nullopt;
    // Created on the first call and kept for the life of the process, so parsing a number does not
    // allocate a locale each time.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // strtod_l needs a terminated string and would also accept forms such as "0x10". Copying only
    // the measured part keeps it to plain decimals: "0x10" is read as 0. An overflowing exponent
    // comes back as infinity, so callers check for finiteness.
    const std::string digits(number.substr(0, length));
    return strtod_l(digits.c_str(), nullptr, cLocale);
}
} // namespace

// --- Numbers ---------------------------------------------------------------------------------------

float MNSVGImporter::canvasFloatValueFromString(std::string_view input)
{
    std::string text(trim(input));
    if (text.size() > 1 && text[0] == '.')
        text.insert(0, "0");
    else if (text.size() > 2 && text[0] == '-' && text[1] == '.')
        text.replace(0, 1, "-0");
    // Only the start of the text has to be a number: "12abc" gives 12, while "abc" gives 0 without
    // failing the element.
    const std::optional<double> value = leadingNumber(text);
    if (!value)
        return 0.0f;
    // Tested before the cast at the end, because converting a double outside float's range is
    // undefined. This case fails the whole element, unlike the smaller excess below, which quietly
    // becomes 0.
    if (!std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max()) {
        // Quotes at most 40 bytes, so an endless number cannot bloat the message.
        const std::size_t length = std::min<std::size_t>(text.size(), 40);
        failCurrentElement("A number is too large: " + text.substr(0, length) + (text.size() > 40 ? "..." : ""));
        return 0.0f;
    }
    // Far beyond any drawing: read as nothing rather than let it swamp the geometry.
    if (std::fabs(*value) > kMaximumNumberMagnitude)
        return 0.0f;
    return static_cast<float>(*value);
}

// Splits the text into a leading number and a unit, then multiplies the number by the unit's size
// in pixels: "10mm" is 10 * 96 / 25.4, about 37.8. Empty text gives 0, and a missing or unknown
// unit counts as pixels. `fontSize` matters only for "em" and "ex", `direction` only for "%".
float MNSVGImporter::lengthFromString(std::string_view input, LengthDirection direction, double fontSize)
{
    const std::string_view text = trim(input);
    if (text.empty())
        return 0.0f;
    std::string number(text);
    if (number.size() > 1 && number[0] == '.')
        number.insert(0, "0");
    else if (number.size() > 2 && number[0] == '-' && number[1] == '.')
        number.replace(0, 1, "-0");
    // Must consume the same characters as leadingNumber(), which drops one "+" before measuring.
    // For "+5px" that is 1 for "5" plus 1 for the sign, so the unit starts at "px". Indexing the
    // first character is allowed because empty text has already returned.
    const std::size_t length = leadingNumberLength(number[0] == '+' ? std::string_view(number).substr(1) : number) +
                               (number[0] == '+' ? 1 : 0);
    const float value = canvasFloatValueFromString(number);
    // Without a number the value is 0 whatever follows, so the text is not taken for a unit and
    // not logged as one.
    if (length == 0)
        return value;
    std::string unit(trim(std::string_view(number).substr(length)));
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The absolute units rest on 96 pixels to the inch: "12pt" is 12 * 96 / 72 = 16.
    double factor = 1.0;
    if (unit.empty() || unit == "px")
        factor = 1.0;
    else if (unit == "pt")
        factor = 96.0 / 72.0;
    else if (unit == "pc")
        factor = 16.0;
    else if (unit == "mm")
        factor = 96.0 / 25.4;
    else if (unit == "cm")
        factor = 96.0 / 2.54;
    else if (unit == "in")
        factor = 96.0;
    else if (unit == "em")
        factor = fontSize;
    else if (unit == "ex")
        factor = fontSize / 2;
    else if (unit == "%") {
        // Percentages refer to the viewport: "50%" of an 800 wide one is 400 horizontally.
        // Diagonal uses the root mean square of both sides, so a 300 by 400 viewport gives about
        // 3.54 per percent.
        const platform::Size viewport = m_viewportSize;
        if (direction == LengthDirection::Horizontal)
            factor = viewport.width / 100.0;
        else if (direction == LengthDirection::Vertical)
            factor = viewport.height / 100.0;
        else if (direction == LengthDirection::Diagonal)
            factor = std::sqrt((viewport.width * viewport.width + viewport.height * viewport.height) / 2.0) / 100.0;
    } else if (std::find(m_loggedUnknownUnits.begin(), m_loggedUnknownUnits.end(), unit) == m_loggedUnknownUnits.end()) {
        // Logs each unknown unit once and remembers at most 16 of them, so a file full of invented
        // units can flood neither the log nor this list. The factor stays 1.
        if (m_loggedUnknownUnits.size() < 16) {
            m_loggedUnknownUnits.push_back(unit);
            MNLogging::logFromObjectTypeMessage("MNSVGImporter", 1, "Unknown SVG unit: " + unit.substr(0, 20));
        }
    }
    const double converted = double(value) * factor;
    // Has to come before the clamp, since std::clamp lets NaN through.
    if (!std::isfinite(converted))
        return 0.0f;
    return static_cast<float>(std::clamp(converted, -kMaximumLength, kMaximumLength));
}

// The uniform scale that changes areas as `t` does: scaling by 2 and 8 has determinant 16 and
// gives 4. The absolute value lets mirrored transforms count like unmirrored ones. A degenerate or
// non-finite transform gives 0, so check before dividing by the result.
double MNSVGImporter::lengthScaleOfTransform(const platform::AffineTransform& t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    if (!std::isfinite(determinant) || determinant == 0)
        return 0.0;
    const double scale = std::sqrt(std::fabs(determinant));
    return std::isfinite(scale) ? scale : 0.0;
}

// Reads "50%" and "0.5" both as 0.5. The result is not limited to 0...1: "150%" gives 1.5.
// Unreadable or huge input gives 0 and, unlike in canvasFloatValueFromString(), does not fail the
// element.
double MNSVGImporter::relativeFloatFromPercentage(std::string_view input)
{
    std::string text(trim(input));
    const bool percentage = !text.empty() && text.back() == '%';
    if (percentage)
        text.erase(std::remove(text.begin(), text.end(), '%'), text.end());
    const std::optional<double> value = leadingNumber(trim(text));
    if (!value || !std::isfinite(*value) || std::fabs(*value) > kMaximumNumberMagnitude)
        return 0.0;
    return percentage ? *value * 0.01 : *value;
}

std::vector<float> MNSVGImporter::parseNumberComponentsString(std::string_view text)
{
    std::string spaced;
    // The worst case is all minus signs, each becoming two characters, so the string never grows
    // beyond this.
    spaced.reserve(text.size() * 2);
    for (char c : text) {
        // A minus sign starts a new number without needing a separator: "10-20" becomes "10 -20"
        // and is read as 10 and -20.
        if (c == '-')
            spaced += " -";
        else if (c == ',' || std::isspace(static_cast<unsigned char>(c)))
            spaced += ' ';
        else
            spaced += c;
    }
    std::vector<float> numbers;
    std::size_t i = 0;
    // Numbers beyond the cap are dropped without an error.
    while (i < spaced.size() && numbers.size() < kMaximumPathNumbers) {
        while (i < spaced.size() && spaced[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < spaced.size() && spaced[j] != ' ')
            ++j;
        // A token that is no number still adds a 0, so later entries keep their index: "1 x 3"
        // gives 1, 0, 3.
        if (j > i)
            numbers.push_back(canvasFloatValueFromString(std::string_view(spaced).substr(i, j - i)));
        i = j;
    }
    return numbers;
}

// --- Inline CSS and references ----------------------------------------------------------------------

std::map<std::string, std::string> MNSVGImporter::cssStringToKeyValues(std::string_view style)
{
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    // `start` may equal the size after a trailing ";", which yields one empty declaration that is
    // skipped. The last round sets it to size + 1 and ends the loop.
    while (start <= style.size()) {
        std::size_t end = style.find(';', start);
        if (end == std::string_view::npos)
            end = style.size();
        const std::string_view declaration = style.substr(start, end - start);
        const std::size_t colon = declaration.find(':');
        // Exactly one colon: "a: b: c" is no declaration.
        if (colon != std::string_view::npos && declaration.find(':', colon + 1) == std::string_view::npos) {
            const std::string_view name = trim(declaration.substr(0, colon));
            const std::string_view value = trim(declaration.substr(colon + 1));
            // A name given twice keeps its last value, as in CSS: "fill:red;fill:blue" stores
            // blue.
            if (!name.empty() && !value.empty())
                pairs[std::string(name)] = std::string(value);
        }
        start = end + 1;
    }
    return pairs;
}

// The "#" survives only in the url form: "url(#a)" gives "#a", while a bare "#a" gives "a". Any
// other text gives none.
std::optional<std::string> MNSVGImporter::parseContentFromURLStatement(std::string_view text)
{
    if (text.rfind("url(", 0) == 0) {
        std::string rest(text);
        // Searches from the beginning after each removal, so nested forms collapse too:
        // "url(url(#a))" gives "#a". Each round shortens the string, so the loop ends.
        for (std::size_t at; (at = rest.find("url(")) != std::string::npos;)
            rest.erase(at, 4);
        // Whatever follows the first closing parenthesis is ignored, such as a fallback colour.
        const std::size_t close = rest.find(')');
        if (close == std::string::npos)
            return std::nullopt;
        return rest.substr(0, close);
    }
    if (!text.empty() && text[0] == '#')
        return std::string(text.substr(1));
    return std::nullopt;
}

// --- Transform lists ----------------------------------------------------------------------------------

std::optional<std::vector<MNSVGImporter::TransformEntry>>
MNSVGImporter::transformDictionariesFromTransformString(std::string_view input)
{
    std::string text(input);
    std::replace(text.begin(), text.end(), ',', ' ');
    // Tokens end at white space outside parentheses and after each closing parenthesis, so
    // "rotate(45)scale(2)" is two transforms.
    std::vector<std::string> tokens;
    std::string token;
    bool open = false;
    for (char c : text) {
        if (c == '(') {
            // Parentheses that nest, close unopened or stay open reject the whole list, not just
            // one entry; transformFromSVGTransformString() then returns the identity.
            if (open)
                return std::nullopt;
            open = true;
            token += c;
        } else if (c == ')') {
            if (!open)
                return std::nullopt;
            open = false;
            token += c;
            tokens.push_back(std::move(token));
            // A moved-from string has an unspecified content, so it must be cleared before the
            // next token is collected.
            token.clear();
        } else if (!open && std::isspace(static_cast<unsigned char>(c))) {
            if (!token.empty())
                tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (open)
        return std::nullopt;
    if (!token.empty())
        tokens.push_back(std::move(token));

    std::vector<TransformEntry> entries;
    for (const std::string& full : tokens) {
        TransformEntry entry;
        entry.fullCommandString = full;
        const std::size_t paren = full.find('(');
        // Lower-cased so that "skewX" arrives as the "skewx" that
        // transformFromSVGTransformString() compares with. Without a parenthesis the whole token
        // is the command.
        for (std::size_t i = 0; i < std::min(paren, full.size()); ++i) {
            if (!std::isspace(static_cast<unsigned char>(full[i])))
                entry.commandString += static_cast<char>(std::tolower(static_cast<unsigned char>(full[i])));
        }
        if (paren != std::string::npos) {
            const std::size_t close = full.find(')', paren);
            entry.parametersString = full.substr(paren + 1, close == std::string::npos ? std::string::npos : close - paren - 1);
        }
        std::string parameters = entry.parametersString;
        std::replace(parameters.begin(), parameters.end(), ',', ' ');
        const std::string_view trimmed = trimBlanks(parameters);
        std::size_t i = 0;
        // Runs of spaces produce empty pieces, which are skipped, so "translate(10,  20)" has two
        // numbers and "rotate()" has none.
        while (i <= trimmed.size()) {
            std::size_t j = trimmed.find(' ', i);
            if (j == std::string_view::npos)
                j = trimmed.size();
            const std::string_view piece = trimBlanks(trimmed.substr(i, j - i));
            if (!piece.empty())
                entry.parameterNumbers.push_back(canvasFloatValueFromString(piece));
            i = j + 1;
        }
        entries.push_back(std::move(entry));
    }
    // SVG applies the rightmost transform first. Reversing puts the entries in order of
    // application, which the concatenation in transformFromSVGTransformString() relies on.
    std::reverse(entries.begin(), entries.end());
    return entries;
}

// Concatenates the entries in the order they act on a point. "translate(10,0) scale(2)" arrives as
// scale, then translate, so x = 1 becomes 2 and then 12.
platform::AffineTransform MNSVGImporter::transformFromSVGTransformString(std::string_view text)
{
    platform::AffineTransform combined = platform::AffineTransform::identity();
    if (text.empty())
        return combined;
    const auto entries = transformDictionariesFromTransformString(text);
    if (!entries)
        return combined;
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    for (const TransformEntry& entry : *entries) {
        const auto& n = entry.parameterNumbers;
        const std::string& command = entry.commandString;
        std::optional<platform::AffineTransform> t;
        // An unknown command or a wrong number of parameters leaves `t` empty; that entry is
        // skipped and the others still apply.
        if (command == "rotate" && (n.size() == 1 || n.size() == 3)) {
            const double a = n[0] * kRadiansPerDegree;
            const double c = std::cos(a), s = std::sin(a);
            t = platform::AffineTransform(c, s, -s, c, 0, 0);
            if (n.size() == 3) {
                const double cx = n[1], cy = n[2];
                // Moves the centre to the origin, turns, and moves it back, so the centre stays
                // fixed: "rotate(90,10,0)" takes (10,0) to (0,0) and back to (10,0).
                t = platform::transformConcat(platform::transformConcat(platform::transformMakeTranslation(-cx, -cy), *t),
                                              platform::transformMakeTranslation(cx, cy));
            }
        } else if (command == "translate" && (n.size() == 1 || n.size() == 2)) {
            t = platform::transformMakeTranslation(n[0], n.size() == 2 ? n[1] : 0.0);
        } else if (command == "scale" && (n.size() == 1 || n.size() == 2)) {
            // A missing second factor repeats the first, whereas translate's missing second value
            // is 0.
            t = platform::transformMakeScale(n[0], n.size() == 2 ? n[1] : n[0]);
        } else if (command == "matrix" && n.size() == 6) {
            t = platform::AffineTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
        } else if (command == "skewx" && n.size() == 1) {
            // The tangent sits in c, which adds a share of y to x: "skewX(45)" moves (0,10) to
            // (10,10). skewY puts it in b instead.
            t = platform::AffineTransform(1, 0, std::tan(n[0] * kRadiansPerDegree), 1, 0, 0);
        } else if (command == "skewy" && n.size() == 1) {
            t = platform::AffineTransform(1, std::tan(n[0] * kRadiansPerDegree), 0, 1, 0, 0);
        }
        if (t)
            combined = platform::transformConcat(combined, *t);
    }
    // skewX(90) and the like: no geometry survives a transform that is not finite.
    for (double v : {combined.a, combined.b, combined.c, combined.d, combined.tx, combined.ty})
        if (!std::isfinite(v))
            return platform::AffineTransform::identity();
    return combined;
}
