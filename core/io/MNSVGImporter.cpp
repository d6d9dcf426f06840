#include "core/io/MNSVGImporter.h"

#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <limits>

MNSVGImporter::MNSVGImporter(platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto)
    : m_data(std::move(data)), m_objectsContainer(std::move(objectsContainerToImportInto))
{
}

std::unique_ptr<MNSVGImporter> MNSVGImporter::initWithDataAndObjectsContainerToImportInto(
    platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto)
{
    return std::make_unique<MNSVGImporter>(std::move(data), std::move(objectsContainerToImportInto));
}

std::optional<platform::Error> MNSVGImporter::import()
{
    return platform::Error{kErrorDomain, 1, "SVG files cannot be opened yet.",
                           "This version of Mondrel does not import SVG images yet."};
}

void MNSVGImporter::teardown()
{
    m_data.clear();
    m_objectsContainer.reset();
}

// --- Numbers and style -----------------------------------------------------------------------------

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the leading number of `text`: sign, digits, fraction, exponent with digits.
std::size_t leadingNumberLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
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

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}
} // namespace

float MNSVGImporter::canvasFloatValueFromString(std::string_view input)
{
    std::string text(trim(input));
    if (text.size() > 1 && text[0] == '.')
        text.insert(0, "0");
    else if (text.size() > 2 && text[0] == '-' && text[1] == '.')
        text.replace(0, 1, "-0");
    std::string_view number(text);
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    const std::size_t length = leadingNumberLength(number);
    if (length == 0)
        return 0.0f;
    // strtod in the C locale: the application's locale must not change what a "." means.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string digits(number.substr(0, length));
    const double value = strtod_l(digits.c_str(), nullptr, cLocale);
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        failCurrentElement("A number is too large: " + std::string(number.substr(0, std::min<std::size_t>(length, 40))) +
                           (length > 40 ? "..." : ""));
        return 0.0f;
    }
    return static_cast<float>(value);
}

std::map<std::string, std::string> MNSVGImporter::cssStringToKeyValues(std::string_view style)
{
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    while (start <= style.size()) {
        std::size_t end = style.find(';', start);
        if (end == std::string_view::npos)
            end = style.size();
        const std::string_view declaration = style.substr(start, end - start);
        const std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = trim(declaration.substr(0, colon));
            const std::string_view value = trim(declaration.substr(colon + 1));
            if (!name.empty())
                pairs[std::string(name)] = std::string(value);
        }
        start = end + 1;
    }
    return pairs;
}

std::vector<float> MNSVGImporter::parseNumberComponentsString(std::string_view text)
{
    std::string spaced;
    spaced.reserve(text.size() * 2);
    for (char c : text) {
        if (c == '-')
            spaced += " -";
        else if (c == ',' || std::isspace(static_cast<unsigned char>(c)))
            spaced += ' ';
        else
            spaced += c;
    }
    std::vector<float> numbers;
    std::size_t i = 0;
    while (i < spaced.size() && numbers.size() < kMaximumPathNumbers) {
        while (i < spaced.size() && spaced[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < spaced.size() && spaced[j] != ' ')
            ++j;
        if (j > i)
            numbers.push_back(canvasFloatValueFromString(std::string_view(spaced).substr(i, j - i)));
        i = j;
    }
    return numbers;
}

// --- One element -----------------------------------------------------------------------------------

void MNSVGImporter::failCurrentElement(std::string reason)
{
    if (!m_currentElementFailure)
        m_currentElementFailure = std::move(reason);
}

platform::Result<std::shared_ptr<MNPathObject>> MNSVGImporter::importPathObjectFromSVGElement(const platform::XMLElement& element,
                                                                                              double finalScale)
{
    m_report.clear();
    m_currentElementFailure.reset();
    const std::string name = element.localName();
    if (name != "path" && name != "polyline" && name != "polygon")
        return platform::Error{kErrorDomain, 2, "Only path, polyline and polygon elements become paths.", ""};
    auto path = MNPathObject::create(nullptr);
    path->importPropertiesFromSVGElementWithSVGImporter(element, *this);
    if (!m_currentElementFailure) {
        bool drawable = false;
        for (const auto& e : path->pathElements())
            drawable = drawable || !MNPathObjectPathElement::isRunStartType(e->type());
        if (!drawable)
            failCurrentElement("The " + name + " has nothing to draw.");
    }
    if (m_currentElementFailure) {
        m_report.push_back(*m_currentElementFailure);
        path->teardown();
        return platform::Error{kErrorDomain, 3, *m_currentElementFailure, ""};
    }
    path->accomodateFinalSVGScaleWithSVGImporter(finalScale, *this);
    return path;
}

platform::Result<std::shared_ptr<MNTextObject>> MNSVGImporter::importTextObjectFromSVGElement(const platform::XMLElement& element,
                                                                                              double finalScale)
{
    m_report.clear();
    m_currentElementFailure.reset();
    if (element.localName() != "text")
        return platform::Error{kErrorDomain, 2, "Only text elements become texts.", ""};
    auto text = MNTextObject::create(nullptr);
    text->importPropertiesFromSVGElementWithSVGImporter(element, *this);
    const std::u16string& content = text->textContainer()->text();
    const bool onlyBlanks = std::all_of(content.begin(), content.end(), [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0;
    });
    // Editors indent their tspan elements: the whitespace between them is no text either.
    if (!m_currentElementFailure && onlyBlanks)
        failCurrentElement("The text element has no text of its own (text inside tspan elements is not read).");
    if (m_currentElementFailure) {
        m_report.push_back(*m_currentElementFailure);
        text->teardown();
        return platform::Error{kErrorDomain, 3, *m_currentElementFailure, ""};
    }
    text->accomodateFinalSVGScaleWithSVGImporter(finalScale, *this);
    return text;
}
