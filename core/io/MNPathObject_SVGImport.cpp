// SVG "path", "polyline" and "polygon" elements into path elements.

#include "core/io/MNSVGElementProperties.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNLogging.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

using Element = MNPathObjectPathElement;

namespace {
// The parameter is unsigned because isalpha is undefined for negative values, which a plain char
// can hold.
bool isLetter(unsigned char c)
{
    // Bytes of non-ASCII characters count as letters: they start a record no command matches.
    return std::isalpha(c) || c >= 0x80;
}

std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Replaces each occurrence in place. The pattern must not be empty, since an empty one matches at
// every position.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Moving past the inserted text matters when it contains the pattern: with "-" becoming "
        // -", the same dash would otherwise be found again without end.
        at += to.size();
    }
}

std::string describe(const MNPathObject::SVGCommandRecord& record)
{
    std::string text = record.command;
    for (const std::string& number : record.components)
        text += " " + number;
    // Keeps a faulty record from flooding the log and the import report: 77 characters and three
    // dots make 80 at most.
    if (text.size() > 80)
        text = text.substr(0, 77) + "...";
    return text;
}

platform::Point plus(platform::Point a, platform::Point b)
{
    return platform::Point(a.x + b.x, a.y + b.y);
}
} // namespace

// Zero stands both for the closing command, which takes no numbers, and for unknown letters. The
// tokenizer leaves both unsplit, and the generator tells them apart with its own list of letters.
std::int64_t MNPathObject::expectedNumberOfComponentsForCommand(const std::string& command)
{
    const std::string letter = lowercase(command);
    if (letter == "m" || letter == "l" || letter == "t")
        return 2;
    if (letter == "h" || letter == "v")
        return 1;
    if (letter == "c")
        return 6;
    if (letter == "s" || letter == "q")
        return 4;
    if (letter == "a")
        return 7;
    return 0;
}

// Works in three passes: cut the data at its letters, split each stretch into numbers, then divide
// long lists into one record per command. "M10-5 20 30" becomes M 10 -5 and L 20 30. Numbers stay
// text here, and wrong counts are left for the generator to report. After a false result, records
// may hold a partial list and must not be used.
bool MNPathObject::tokenizeSVGPathData(const std::string& data, std::vector<SVGCommandRecord>& records,
                                       std::string* failure)
{
    auto fail = [failure](std::string reason) {
        if (failure)
            *failure = std::move(reason);
        return false;
    };
    records.clear();
    if (data.size() > MNSVGImporter::kMaximumPathDataCharacters)
        return fail(fmt::format("The path data is too long ({} characters, at most {}).", data.size(),
                                MNSVGImporter::kMaximumPathDataCharacters));
    struct Raw {
        std::string command;
        std::string componentsString;
    };
    std::vector<Raw> raw;
    for (char ch : data) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // A lower-case e belongs to a number's exponent, as in 1e5, so it does not start a record.
        if (isLetter(c) && c != 'e') {
            if (raw.size() >= MNSVGImporter::kMaximumPathRecords)
                return fail(fmt::format("The path data has too many commands (at most {}).",
                                        MNSVGImporter::kMaximumPathRecords));
            raw.push_back(Raw{std::string(1, ch), {}});
        } else if (std::iscntrl(c)) {
            // Tabs and line breaks separate numbers like blanks do.
            if (!raw.empty())
                raw.back().componentsString += ' ';
        } else if (!raw.empty()) {
            // Text before the first letter has no command to belong to and is dropped.
            raw.back().componentsString += ch;
        }
    }
    std::size_t numberCount = 0;
    std::vector<SVGCommandRecord> parsed;
    parsed.reserve(raw.size());
    for (Raw& record : raw) {
        std::string text = std::move(record.componentsString);
        replaceAll(text, ",", " ");
        // The order of these replacements matters. The blank before each minus splits "10-5" into
        // 10 and -5, but also turns "1e-5" into "1e -5", which the next line joins again.
        replaceAll(text, "-", " -");
        replaceAll(text, "e -", "e-");
        SVGCommandRecord out{record.command, {}};
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            std::size_t j = i;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
                ++j;
            // A second decimal point starts the next number: "0.5.25" is 0.5 and .25.
            std::size_t pieceStart = i;
            bool seenPoint = false;
            for (std::size_t k = i; k < j; ++k) {
                if (text[k] != '.')
                    continue;
                if (seenPoint) {
                    out.components.push_back(text.substr(pieceStart, k - pieceStart));
                    pieceStart = k;
                }
                seenPoint = true;
            }
            // This is false only when trailing blanks left an empty word; otherwise it stores the
            // rest of the word after the last cut.
            if (j > pieceStart)
                out.components.push_back(text.substr(pieceStart, j - pieceStart));
            i = j;
        }
        // The count runs over all records, so the limit holds for the whole path data and not for
        // one command.
        numberCount += out.components.size();
        if (numberCount > MNSVGImporter::kMaximumPathNumbers)
            return fail(fmt::format("The path data has too many numbers (at most {}).", MNSVGImporter::kMaximumPathNumbers));
        parsed.push_back(std::move(out));
    }
    for (SVGCommandRecord& record : parsed) {
        const std::int64_t n = expectedNumberOfComponentsForCommand(record.command);
        const std::size_t k = record.components.size();
        // Records with too few numbers pass through unchanged and are rejected later. Letters that
        // expect no numbers must also leave here, because the loop below would step by zero and
        // never end.
        if (n <= 0 || k <= static_cast<std::size_t>(n)) {
            records.push_back(std::move(record));
            continue;
        }
        for (std::size_t at = 0; at < k; at += static_cast<std::size_t>(n)) {
            SVGCommandRecord group;
            group.command = record.command;
            // Further pairs after a move are lines, in the same absolute or relative form; other
            // letters simply repeat.
            if (at > 0 && record.command == "M")
                group.command = "L";
            else if (at > 0 && record.command == "m")
                group.command = "l";
            // The last group may be short: "L 1 2 3" gives L 1 2 and L 3, and the generator then
            // reports the second and skips it.
            const std::size_t end = std::min(k, at + static_cast<std::size_t>(n));
            group.components.assign(record.components.begin() + static_cast<std::ptrdiff_t>(at),
                                    record.components.begin() + static_cast<std::ptrdiff_t>(end));
            records.push_back(std::move(group));
            // One letter can expand into many records, so the limit on letters in the first pass
            // does not cover this list.
            if (records.size() > MNSVGImporter::kMaximumPathRecords)
                return fail(fmt::format("The path data has too many commands (at most {}).",
                                        MNSVGImporter::kMaximumPathRecords));
        }
    }
    return true;
}

void MNPathObject::parseAndGeneratePathFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                     MNSVGImporter& importer)
{
    // A missing attribute is read as empty data, which yields no records, no elements and no
    // failure.
    const std::string data = element.attributeForName("d").value_or("");
    std::vector<SVGCommandRecord> records;
    std::string failure;
    if (!tokenizeSVGPathData(data, records, &failure)) {
        importer.failCurrentElement(failure);
        return;
    }
    generatePathElementsFromCommandAndComponentDictionariesWithSVGImporter(records, importer);
}

// Walks the records in order with two pieces of state: current is the element that relative
// coordinates and reflected control points refer to, and subpathStart is the one a closing command
// changes. An invalid record is reported and skipped, while a failure of the element ends the
// walk. Elements added before that stay in the path.
void MNPathObject::generatePathElementsFromCommandAndComponentDictionariesWithSVGImporter(
    const std::vector<SVGCommandRecord>& records, MNSVGImporter& importer)
{
    static const std::string kKnown = "MmLlHhVvCcSsQqTtAaZz";
    auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());
    ElementPointer current;
    ElementPointer subpathStart;
    auto anchor = [](const ElementPointer& e) { return e ? e->relativePosition() : platform::Point(); };
    for (const SVGCommandRecord& record : records) {
        if (importer.currentElementFailure())
            return;
        if (m_pathElements.size() >= MNSVGImporter::kMaximumPathElements) {
            importer.failCurrentElement(
                fmt::format("The path has too many points (at most {}).", MNSVGImporter::kMaximumPathElements));
            return;
        }
        // The letter has to be checked as well as the count: an unknown letter without numbers has
        // 0 components and 0 expected, so the count alone would let it through.
        const bool known = record.command.size() == 1 && kKnown.find(record.command[0]) != std::string::npos;
        if (!known || static_cast<std::int64_t>(record.components.size()) != expectedNumberOfComponentsForCommand(record.command)) {
            const std::string message = fmt::format("SVG Path Error, Invalid Path Command {}", describe(record));
            MNLogging::logFromObjectTypeMessage("MNPathObject", 1, message);
            importer.addToImportReport(message);
            // current is left alone, so a relative command that follows is measured from the last
            // element placed.
            continue;
        }
        const char letter = record.command[0];
        const bool relative = std::islower(static_cast<unsigned char>(letter));
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        std::vector<double> v;
        // Arc records are converted by the arc method, which reads its flags by other rules than
        // coordinates, so v stays empty for them.
        if (lower != 'a')
            for (const std::string& text : record.components)
                v.push_back(importer.canvasFloatValueFromString(text));
        const platform::Point base = relative ? anchor(current) : platform::Point();
        // Takes the pair at i and i + 1. The count check above guarantees that both exist for the
        // indices used in the switch.
        auto point = [&](std::size_t i) { return plus(base, platform::Point(v[i], v[i + 1])); };
        auto append = [&](std::int32_t type, platform::Point at, std::optional<platform::Point> c1,
                          std::optional<platform::Point> c2) {
            // Filled in before it belongs to the path: nothing is placed automatically.
            auto made = Element::create(nullptr);
            made->setType(type);
            made->setRelativePosition(at);
            if (c1)
                made->setControlPoint1(*c1);
            if (c2)
                made->setControlPoint2(*c2);
            made->setPathObject(self);
            addPathElement(made);
            return made;
        };
        // Mirrors a control point of the current element through its end point, for the smooth
        // commands: an end of (10,10) with a control point of (8,6) gives (12,14). The caller
        // chooses the type and the control point. If the current element has another type, the
        // result is the current point itself.
        auto reflected = [&](std::int32_t ofType, platform::Point (Element::*point)() const) {
            if (current && current->type() == ofType) {
                const platform::Point a = current->relativePosition(), p = ((*current).*point)();
                return platform::Point(2 * a.x - p.x, 2 * a.y - p.y);
            }
            return anchor(current);
        };
        switch (lower) {
        case 'm':
            // Both pointers move together, so a later closing command acts on this subpath and not
            // on an earlier one.
            current = subpathStart = append(Element::TypeStart, point(0), std::nullopt, std::nullopt);
            break;
        case 'l':
            current = append(Element::TypeLine, point(0), std::nullopt, std::nullopt);
            break;
        case 'h':
            // Only x comes from the record; y is taken from the current point even in the absolute
            // form. From (10,20), h 5 leads to (15,20).
            current = append(Element::TypeLine, platform::Point(base.x + v[0], anchor(current).y), std::nullopt, std::nullopt);
            break;
        case 'v':
            current = append(Element::TypeLine, platform::Point(anchor(current).x, base.y + v[0]), std::nullopt, std::nullopt);
            break;
        case 'c':
            // The record lists both control points before the end point, so the end is the pair at
            // index 4. The shorter curve commands also put their end last.
            current = append(Element::TypeCubic, point(4), point(0), point(2));
            break;
        case 's': {
            // The record holds only the second control point and the end; the first continues the
            // direction of the previous cubic.
            const platform::Point c1 = reflected(Element::TypeCubic, &Element::controlPoint2);
            current = append(Element::TypeCubic, point(2), c1, point(0));
            break;
        }
        case 'q':
            current = append(Element::TypeQuad, point(2), point(0), std::nullopt);
            break;
        case 't': {
            // The computed control point is stored in the new element, so a chain of these
            // commands reflects each time from the one before.
            const platform::Point c1 = reflected(Element::TypeQuad, &Element::controlPoint1);
            current = append(Element::TypeQuad, point(0), c1, std::nullopt);
            break;
        }
        case 'a': {
            const ElementList added = generatePathForArcCommandWithSVGImporter(record, importer);
            // An arc that added nothing, for example one ending at its own start, must not clear
            // the current point.
            if (!added.empty())
                current = added.back();
            break;
        }
        case 'z':
            // Closing adds no element: it changes the type of the subpath's start and makes that
            // start the current point, so relative commands that follow are measured from there.
            // Without an earlier move there is nothing to close.
            if (subpathStart) {
                subpathStart->setType(Element::TypeStartClosedByLine);
                current = subpathStart;
            }
            break;
        default:
            break;
        }
    }
}

// Serves both polylines and polygons; closing the shape is left to the caller. Numbers are split
// only at commas and white space.
void MNPathObject::parseAndGeneratePolylineFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                         MNSVGImporter& importer)
{
    const std::string data = element.attributeForName("points").value_or("");
    if (data.size() > MNSVGImporter::kMaximumPathDataCharacters) {
        importer.failCurrentElement(fmt::format("The points are too long ({} characters, at most {}).", data.size(),
                                                MNSVGImporter::kMaximumPathDataCharacters));
        return;
    }
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (i < data.size()) {
        auto separator = [&](std::size_t k) { return data[k] == ',' || std::isspace(static_cast<unsigned char>(data[k])); };
        // Skipping a whole run of separators means that "1, 2" or "1,,2" yields no empty piece.
        while (i < data.size() && separator(i))
            ++i;
        std::size_t j = i;
        while (j < data.size() && !separator(j))
            ++j;
        if (j > i)
            pieces.push_back(data.substr(i, j - i));
        i = j;
    }
    auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());
    // Points need two numbers, so an odd last one is dropped: "0,0 10,0 5" gives two points.
    // Writing k + 1 on the left also avoids the unsigned wrap that size() - 1 would cause on an
    // empty list.
    for (std::size_t k = 0; k + 1 < pieces.size(); k += 2) {
        if (m_pathElements.size() >= MNSVGImporter::kMaximumPathElements) {
            importer.failCurrentElement(
                fmt::format("The path has too many points (at most {}).", MNSVGImporter::kMaximumPathElements));
            return;
        }
        const platform::Point p(importer.canvasFloatValueFromString(pieces[k]),
                                importer.canvasFloatValueFromString(pieces[k + 1]));
        // Checked after both conversions and before an element is made, so a point read under a
        // failure never enters the path. Points added earlier remain.
        if (importer.currentElementFailure())
            return;
        auto made = Element::create(nullptr);
        // The first element of the path opens it and the others are lines, judged by whether the
        // path is still empty and not by k.
        made->setType(m_pathElements.empty() ? Element::TypeStart : Element::TypeLine);
        made->setRelativePosition(p);
        made->setPathObject(self);
        addPathElement(made);
    }
}

void MNPathObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                 MNSVGImporter& importer)
{
    // The base class reads its properties first; the geometry, the path mode and the line style
    // are then set on top.
    MNBaseAffineTransformRectObject::importPropertiesFromSVGElementWithSVGImporter(element, importer);
    const std::string name = element.localName();
    if (name == "path") {
        parseAndGeneratePathFromSVGElementWithSVGImporter(element, importer);
        setPathMode(kPathModeFill);
    } else if (name == "polyline") {
        parseAndGeneratePolylineFromSVGElementWithSVGImporter(element, importer);
        setPathMode(kPathModeStroke);
    } else if (name == "polygon") {
        parseAndGeneratePolylineFromSVGElementWithSVGImporter(element, importer);
        setPathMode(kPathModeFill);
        // Must follow the parsing, which creates the first element. The check matters because
        // front() on an empty list is undefined.
        if (!m_pathElements.empty())
            m_pathElements.front()->setType(Element::TypeStartClosedByLine);
    }
    const MNSVGElementProperties property(element);
    // A missing property or a word not listed here leaves the line cap as it was; the join below
    // works the same way.
    if (auto cap = property("stroke-linecap")) {
        if (*cap == "butt")
            setLineCap(0);
        else if (*cap == "round")
            setLineCap(1);
        else if (*cap == "square")
            setLineCap(2);
    }
    if (auto join = property("stroke-linejoin")) {
        if (*join == "miter")
            setLineJoin(0);
        else if (*join == "round")
            setLineJoin(1);
        else if (*join == "bevel")
            setLineJoin(2);
    }
}

void MNPathObject::accomodateFinalSVGScaleWithSVGImporter(double scale, MNSVGImporter& importer)
{
    MNBaseAffineTransformRectObject::accomodateFinalSVGScaleWithSVGImporter(scale, importer);
    setStrokeLineWidth(static_cast<float>(m_strokeLineWidth * scale));
}
