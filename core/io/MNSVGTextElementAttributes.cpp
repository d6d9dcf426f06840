/*
 * Reads a text element into plain values and later turns its per-character lists into letter
 * offsets and rotations. Reading goes through the importer, which parses lengths and is told when
 * the text is too long. The font size is read before the position because "em" lengths depend on
 * it. Placements are computed separately, once the number of letters is known, and use only the
 * stored lists.
 */
#include "core/io/MNSVGTextElementAttributes.h"

#include "core/helpers/HVTextDrawingHelper.h"
#include "core/io/MNSVGElementProperties.h"
#include "core/io/MNSVGImporter.h"
#include "platform/xml/XMLElement.h"

#include <string>

namespace {

std::vector<float> numberList(const platform::XMLElement& element, const char* name, MNSVGImporter& importer)
{
    const std::optional<std::string> value = element.attributeForName(name);
    if (!value)
        return {};
    // Entries are plain numbers here: a unit after one is ignored, not converted.
    std::vector<float> numbers = importer.parseNumberComponentsString(*value);
    if (numbers.size() > MNSVGTextElementAttributes::kMaximumNumberListEntries)
        numbers.resize(MNSVGTextElementAttributes::kMaximumNumberListEntries);
    return numbers;
}

} // namespace

std::optional<std::int32_t> MNSVGTextElementAttributes::textAlignmentForAnchor(std::string_view anchor)
{
    if (anchor == "start")
        return 0;
    if (anchor == "middle")
        return 2;
    if (anchor == "end")
        return 1;
    return std::nullopt;
}

MNSVGTextElementAttributes MNSVGTextElementAttributes::readFromElementWithSVGImporter(const platform::XMLElement& element,
                                                                                     MNSVGImporter& importer)
{
    MNSVGTextElementAttributes read;
    const MNSVGElementProperties property(element);
    // A missing anchor counts as "start"; an unknown one leaves the alignment unset, and the text
    // object then keeps the one it has.
    read.textAlignment = textAlignmentForAnchor(property("text-anchor").value_or("start"));

    // A UTF-8 byte never makes more than one UTF-16 unit, so the byte cap is a safe first cut.
    bool truncated = false;
    // One UTF-16 unit takes at most three bytes of UTF-8, so this limit holds any text of
    // permitted length, and a truncated one is certainly too long.
    const std::string utf8 = element.directChildTextContent(4 * kMaximumTextLength, &truncated);
    std::u16string text = HVTextDrawingHelper::utf16StringFromUTF8String(utf8);
    if (truncated || text.size() > kMaximumTextLength)
        importer.failCurrentElement("The text has more than " + std::to_string(kMaximumTextLength) + " characters.");
    else
        read.text = std::move(text);

    using Direction = MNSVGImporter::LengthDirection;
    if (const auto size = property.nonEmpty("font-size"))
        read.fontSize = importer.lengthFromString(*size, Direction::Diagonal);
    if (auto family = property.nonEmpty("font-family"))
        read.fontFamily = std::move(*family);
    // A zero or negative font size cannot serve as the "em", so the importer's default stands in;
    // `read.fontSize` itself is left as read.
    const double em = read.fontSize > 0 ? read.fontSize : MNSVGImporter::kDefaultFontSize;
    if (const auto x = element.attributeForName("x"))
        read.x = importer.lengthFromString(*x, Direction::Horizontal, em);
    if (const auto y = element.attributeForName("y"))
        read.y = importer.lengthFromString(*y, Direction::Vertical, em);
    read.xs = numberList(element, "x", importer);
    read.ys = numberList(element, "y", importer);
    read.dxs = numberList(element, "dx", importer);
    read.dys = numberList(element, "dy", importer);
    read.rotations = numberList(element, "rotate", importer);
    return read;
}

std::vector<MNSVGTextLetterPlacement> MNSVGTextElementAttributes::placementsForLetterCount(std::size_t letterCount) const
{
    // The element's x and y already place the whole text, so list entries count relative to the
    // first: x="10 25 45" gives offsets 0, 15 and 35.
    const float x0 = xs.empty() ? 0.0f : xs.front();
    const float y0 = ys.empty() ? 0.0f : ys.front();
    std::vector<MNSVGTextLetterPlacement> placements(letterCount);
    for (std::size_t i = 0; i < letterCount; ++i) {
        // Each letter uses its own entries only; they are not added up along the text.
        double x = i < xs.size() ? xs[i] - x0 : 0.0;
        // Subtracted the other way round than x, because letters have y growing upwards; dy is
        // subtracted for the same reason.
        double y = i < ys.size() ? y0 - ys[i] : 0.0;
        if (i < dxs.size())
            x += dxs[i];
        if (i < dys.size())
            y -= dys[i];
        placements[i].offset = platform::Point(x, y);
        // With no list the rotation stays unset and the letter keeps its own. rotate="10 20" on
        // three letters gives -10, -20, -20.
        if (!rotations.empty())
            placements[i].rotation = -(i < rotations.size() ? rotations[i] : rotations.back());
    }
    return placements;
}
