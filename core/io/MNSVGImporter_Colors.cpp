// Colour texts of SVG: "#rgb" and its longer forms, "rgb(...)", the named colours of CSS and
// the CSS 2 system colours, read once per distinct text through the shared colour cache.

#include "core/io/MNSVGColorCache.h"
#include "core/io/MNSVGImporter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace {

// The named colours of CSS (the SVG keywords and "rebeccapurple").
const std::unordered_map<std::string_view, std::string_view>& namedColors()
{
    // Built on the first call and kept until the program ends. Keys and values are views of string
    // literals, so they never dangle. Keys must be written in lower case, because
    // platformColorFromSVGColorName lowers the name before it looks it up, and values must start
    // with '#', because they are read back as colour texts.
    static const std::unordered_map<std::string_view, std::string_view> table = {
        {"aliceblue", "#f0f8ff"},      {"antiquewhite", "#faebd7"},   {"aqua", "#00ffff"},
        {"aquamarine", "#7fffd4"},     {"azure", "#f0ffff"},          {"beige", "#f5f5dc"},
        {"bisque", "#ffe4c4"},         {"black", "#000000"},          {"blanchedalmond", "#ffebcd"},
        {"blue", "#0000ff"},           {"blueviolet", "#8a2be2"},     {"brown", "#a52a2a"},
        {"burlywood", "#deb887"},      {"cadetblue", "#5f9ea0"},      {"chartreuse", "#7fff00"},
        {"chocolate", "#d2691e"},      {"coral", "#ff7f50"},          {"cornflowerblue", "#6495ed"},
        {"cornsilk", "#fff8dc"},       {"crimson", "#dc143c"},        {"cyan", "#00ffff"},
        {"darkblue", "#00008b"},       {"darkcyan", "#008b8b"},       {"darkgoldenrod", "#b8860b"},
        {"darkgray", "#a9a9a9"},       {"darkgreen", "#006400"},      {"darkgrey", "#a9a9a9"},
        {"darkkhaki", "#bdb76b"},      {"darkmagenta", "#8b008b"},    {"darkolivegreen", "#556b2f"},
        {"darkorange", "#ff8c00"},     {"darkorchid", "#9932cc"},     {"darkred", "#8b0000"},
        {"darksalmon", "#e9967a"},     {"darkseagreen", "#8fbc8f"},   {"darkslateblue", "#483d8b"},
        {"darkslategray", "#2f4f4f"},  {"darkslategrey", "#2f4f4f"},  {"darkturquoise", "#00ced1"},
        {"darkviolet", "#9400d3"},     {"deeppink", "#ff1493"},       {"deepskyblue", "#00bfff"},
        {"dimgray", "#696969"},        {"dimgrey", "#696969"},        {"dodgerblue", "#1e90ff"},
        {"firebrick", "#b22222"},      {"floralwhite", "#fffaf0"},    {"forestgreen", "#228b22"},
        {"fuchsia", "#ff00ff"},        {"gainsboro", "#dcdcdc"},      {"ghostwhite", "#f8f8ff"},
        {"gold", "#ffd700"},           {"goldenrod", "#daa520"},      {"gray", "#808080"},
        {"grey", "#808080"},           {"green", "#008000"},          {"greenyellow", "#adff2f"},
        {"honeydew", "#f0fff0"},       {"hotpink", "#ff69b4"},        {"indianred", "#cd5c5c"},
        {"indigo", "#4b0082"},         {"ivory", "#fffff0"},          {"khaki", "#f0e68c"},
        {"lavender", "#e6e6fa"},       {"lavenderblush", "#fff0f5"},  {"lawngreen", "#7cfc00"},
        {"lemonchiffon", "#fffacd"},   {"lightblue", "#add8e6"},      {"lightcoral", "#f08080"},
        {"lightcyan", "#e0ffff"},      {"lightgoldenrodyellow", "#fafad2"}, {"lightgray", "#d3d3d3"},
        {"lightgreen", "#90ee90"},     {"lightgrey", "#d3d3d3"},      {"lightpink", "#ffb6c1"},
        {"lightsalmon", "#ffa07a"},    {"lightseagreen", "#20b2aa"},  {"lightskyblue", "#87cefa"},
        {"lightslategray", "#778899"}, {"lightslategrey", "#778899"}, {"lightsteelblue", "#b0c4de"},
        {"lightyellow", "#ffffe0"},    {"lime", "#00ff00"},           {"limegreen", "#32cd32"},
        {"linen", "#faf0e6"},          {"magenta", "#ff00ff"},        {"maroon", "#800000"},
        {"mediumaquamarine", "#66cdaa"}, {"mediumblue", "#0000cd"},   {"mediumorchid", "#ba55d3"},
        {"mediumpurple", "#9370db"},   {"mediumseagreen", "#3cb371"}, {"mediumslateblue", "#7b68ee"},
        {"mediumspringgreen", "#00fa9a"}, {"mediumturquoise", "#48d1cc"}, {"mediumvioletred", "#c71585"},
        {"midnightblue", "#191970"},   {"mintcream", "#f5fffa"},      {"mistyrose", "#ffe4e1"},
        {"moccasin", "#ffe4b5"},       {"navajowhite", "#ffdead"},    {"navy", "#000080"},
        {"oldlace", "#fdf5e6"},        {"olive", "#808000"},          {"olivedrab", "#6b8e23"},
        {"orange", "#ffa500"},         {"orangered", "#ff4500"},      {"orchid", "#da70d6"},
        {"palegoldenrod", "#eee8aa"},  {"palegreen", "#98fb98"},      {"paleturquoise", "#afeeee"},
        {"palevioletred", "#db7093"},  {"papayawhip", "#ffefd5"},     {"peachpuff", "#ffdab9"},
        {"peru", "#cd853f"},           {"pink", "#ffc0cb"},           {"plum", "#dda0dd"},
        {"powderblue", "#b0e0e6"},     {"purple", "#800080"},         {"rebeccapurple", "#663399"},
        {"red", "#ff0000"},            {"rosybrown", "#bc8f8f"},      {"royalblue", "#4169e1"},
        {"saddlebrown", "#8b4513"},    {"salmon", "#fa8072"},         {"sandybrown", "#f4a460"},
        {"seagreen", "#2e8b57"},       {"seashell", "#fff5ee"},       {"sienna", "#a0522d"},
        {"silver", "#c0c0c0"},         {"skyblue", "#87ceeb"},        {"slateblue", "#6a5acd"},
        {"slategray", "#708090"},      {"slategrey", "#708090"},      {"snow", "#fffafa"},
        {"springgreen", "#00ff7f"},    {"steelblue", "#4682b4"},      {"tan", "#d2b48c"},
        {"teal", "#008080"},           {"thistle", "#d8bfd8"},        {"tomato", "#ff6347"},
        {"turquoise", "#40e0d0"},      {"violet", "#ee82ee"},         {"wheat", "#f5deb3"},
        {"white", "#ffffff"},          {"whitesmoke", "#f5f5f5"},     {"yellow", "#ffff00"},
        {"yellowgreen", "#9acd32"},
    };
    return table;
}

// The CSS 2 system colours, as fixed colours.
std::optional<platform::Color> systemColor(const std::string& keyword)
{
    // A value from 0 to 1 is the grey level used for all three channels. A negative value is no
    // level but a mark, tested below. The keys are matched with their exact capitals, unlike the
    // named colours.
    static const std::unordered_map<std::string_view, double> greys = {
        {"ActiveBorder", -1},       {"ActiveCaption", -1},
        {"ButtonFace", 2.0 / 3},    {"InactiveBorder", 2.0 / 3}, {"InactiveCaption", 2.0 / 3},
        {"InfoBackground", 2.0 / 3}, {"Menu", 2.0 / 3},         {"ThreeDFace", 2.0 / 3},
        {"ButtonHighlight", 1.0 / 3}, {"GrayText", 1.0 / 3},     {"ThreeDDarkShadow", 1.0 / 3},
        {"ThreeDHighlight", 1.0 / 3}, {"ThreeDLightShadow", 1.0 / 3}, {"ThreeDShadow", 1.0 / 3},
        {"HighlightText", 1},       {"Window", 1},
        {"ButtonShadow", 0},        {"ButtonText", 0},           {"CaptionText", 0},
        {"Highlight", 0},           {"InactiveCaptionText", 0},  {"InfoText", 0},
        {"MenuText", 0},            {"Scrollbar", 0},            {"WindowFrame", 0},
        {"WindowText", 0},
    };
    // An unknown keyword gives no colour, which lets the caller go on to the named colours.
    auto found = greys.find(keyword);
    if (found == greys.end())
        return std::nullopt;
    // The two entries marked -1 become pure green. This test must come before the grey below, or
    // -1 would be passed on as a channel value.
    if (found->second < 0)
        return platform::Color::rgb(0, 1, 0, 1);
    return platform::Color::rgb(found->second, found->second, found->second, 1);
}

// Each digit shifts the value so far by one hexadecimal place: "a9" gives 10, then 10 * 16 + 9 =
// 169. Callers pass at most two characters, so the result stays within 0 ... 255; an empty pair
// gives 0.
int hexPair(std::string_view pair)
{
    // Read from its start like strtol: "g1" gives 0, "1g" gives 1.
    int value = 0;
    for (char c : pair) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

// Returns a view into the caller's text without copying it, so that text must outlive the result.
// A text of blanks alone comes back empty, which is why callers test for that before they look at
// a first or last character.
std::string_view trimmed(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Maps the 0 ... 255 scale of the texts to the fractions of platform::Color, always opaque: 255
// becomes 1 and 51 becomes 0.2. Opacity is put on later by those who read it from its own
// attribute.
platform::Color bytesColor(double r, double g, double b)
{
    return platform::Color::rgb(r / 255.0, g / 255.0, b / 255.0, 1.0);
}

// Takes the text after the '#' and chooses by its length how the digits are shared among the
// channels. Every length gives a colour, so a text with a '#' never falls through to the names.
std::optional<platform::Color> hexColor(std::string_view digits)
{
    // A copy of its own, since the short form is rewritten in place.
    std::string text(digits);
    // Doubles each digit, so "f80" becomes "ff8800" and is then read as six digits. Three digits
    // therefore never reach the shorter cases below.
    if (text.size() == 3)
        text = {text[0], text[0], text[1], text[1], text[2], text[2]};
    const std::size_t n = text.size();
    // With no digit or a single one there is no pair to read, and the answer is opaque black.
    if (n < 2)
        return platform::Color::rgb(0, 0, 0, 1);
    std::string_view v(text);
    // A single pair serves all three channels: "80" is 128 for red, green and blue.
    if (n == 2) {
        const int grey = hexPair(v.substr(0, 2));
        return bytesColor(grey, grey, grey);
    }
    // Four or five digits: the first pair is red and the second is both green and blue, so "1234"
    // gives 18, 52, 52. A fifth digit is not read.
    if (n < 6) {
        const int red = hexPair(v.substr(0, 2)), rest = hexPair(v.substr(2, 2));
        return bytesColor(red, rest, rest);
    }
    // At least six digits are certain here, so all three pairs are complete. Digits after the
    // sixth are not read.
    return bytesColor(hexPair(v.substr(0, 2)), hexPair(v.substr(2, 2)), hexPair(v.substr(4, 2)));
}

// Reads one entry of "rgb(...)" on the 0 ... 255 scale, as a percentage or a whole number. An
// empty entry or one without a leading number gives 0.
double rgbComponent(std::string_view part)
{
    part = trimmed(part);
    if (!part.empty() && part.back() == '%') {
        // The string copy is needed because strtod wants a terminated text, which a view into a
        // longer one doesn't have. "50%" gives 127.5, cut to 127 below.
        const double percent = std::strtod(std::string(part.substr(0, part.size() - 1)).c_str(), nullptr);
        // 2.55 is not exact in binary: 100% must still give 255.
        const double value = std::trunc(percent * 2.55 + 1e-9);
        // strtod also accepts words such as "inf" and "nan"; these become 0 here. The limit of a
        // million only keeps values moderate, it does not bring them into 0 ... 255.
        return std::isfinite(value) ? std::clamp(value, -1e6, 1e6) : 0.0;
    }
    // strtol stops at the first character that is no digit, so "12.7" gives 12. A number too long
    // for a long comes back as the largest or smallest long and is then cut to the limit.
    const long value = std::strtol(std::string(part).c_str(), nullptr, 10);
    return static_cast<double>(std::clamp(value, -1000000L, 1000000L));
}

// Looks only at what stands between the first '(' and the last ')', so the exact word before the
// bracket does not matter here. Without a proper pair of brackets the answer is opaque black.
std::optional<platform::Color> rgbColor(const std::string& text)
{
    const std::size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return platform::Color::rgb(0, 0, 0, 1);
    const std::string inside = text.substr(open + 1, close - open - 1);
    std::vector<double> parts;
    std::size_t start = 0;
    // Runs at least once, so parts[0] exists even for "rgb()", where it is 0. It stops at the
    // third entry or at the last comma, whichever comes first.
    while (parts.size() < 3) {
        const std::size_t comma = inside.find(',', start);
        parts.push_back(rgbComponent(std::string_view(inside).substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        // After a comma at the very end, start equals the length of the text. That is still a
        // valid position for substr, and the entry is empty and counts as 0.
        start = comma + 1;
    }
    const double red = parts[0];
    // Missing entries repeat the one before: "rgb(10,20)" gives 10, 20, 20 and "rgb(10)" a grey of
    // 10.
    const double green = parts.size() > 1 ? parts[1] : red;
    const double blue = parts.size() > 2 ? parts[2] : green;
    return bytesColor(red, green, blue);
}

} // namespace

// Finds the name in any capitals and hands its hexadecimal text to
// platformColorFromSVGColorProperty. The two functions call each other, but the table's texts
// start with '#', so the second call ends in hexColor and goes no deeper.
std::optional<platform::Color> MNSVGImporter::platformColorFromSVGColorName(std::string_view name)
{
    std::string lower(name);
    // The cast to unsigned char is required: tolower is undefined for the negative values that
    // bytes above 127 can have as char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto found = namedColors().find(lower);
    if (found == namedColors().end())
        return std::nullopt;
    return platformColorFromSVGColorProperty(std::string(found->second));
}

// Tries the forms in turn and returns nothing when none fits. "Red", for example, misses the
// cache, is neither '#' nor "rgb" nor a system colour, is found by name as "#ff0000" and comes
// back as 1, 0, 0; both texts are then stored.
std::optional<platform::Color> MNSVGImporter::platformColorFromSVGColorProperty(const std::string& text)
{
    // Answered before the cache so that they never fill it.
    if (text == "none" || text == "transparent")
        return platform::Color::clear();
    MNSVGColorCache& cache = MNSVGColorCache::shared();
    // The key is the text exactly as written, so "#FFF" and "#fff" have separate entries.
    if (auto cached = cache.lookup(text))
        return *cached;
    // A view into text, which stays alive for the whole call. The empty test must come before
    // clean[0].
    const std::string_view clean = trimmed(text);
    std::optional<platform::Color> color;
    if (!clean.empty() && clean[0] == '#') {
        color = hexColor(clean.substr(1));
    } else if (text.rfind("rgb", 0) == 0 || text.rfind("RGB", 0) == 0) {
        // The prefix test also lets "rgba(...)" through; rgbColor reads its first three entries.
        color = rgbColor(text);
    } else if (text == "black") {
        color = platform::Color::rgb(0, 0, 0, 1);
    } else if (text == "white") {
        color = platform::Color::rgb(1, 1, 1, 1);
    } else if (auto system = systemColor(text)) {
        color = system;
    } else {
        color = platformColorFromSVGColorName(text);
    }
    // Reached by unreadable texts as well, so store is also handed an empty colour.
    cache.store(text, color);
    return color;
}
