/*
 * Offers clipart as substitutes for a text letter. A map file is parsed into lists of paths keyed
 * by UTF-16 unit; the count is the length of the letter's list, and the index picks from that same
 * list. Both entry points load the map before they look into it. The chosen file is opened as a
 * clipart object, scaled to the letter's glyph and wrapped in an object letter with side margins.
 * Paths are checked while the file is parsed, not when they are joined to the library folder.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator.h"

#include "core/helpers/HVTextDrawingHelper.h"
#include "core/model/MNClipartLibraryFolders.h"
#include "core/model/MNLogging.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileSystem.h"

#include <cmath>

using ReplaceWithClipart = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator;
using ObjectLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter;

namespace {

constexpr std::string_view kTypographySuggestionFilesFolder = "TypographySuggestionFiles";
// The map is a short text of ours; anything much larger is not one.
constexpr std::uint64_t kMaximumMapFileBytes = 1u << 20;
// The height a clipart letter gets when the layout's font is not known.
constexpr double kHeightWithoutFont = 10;
constexpr double kMarginShare = 0.1;

void logMapLine(std::string_view line)
{
    // The line as far as it is printable ASCII: a damaged line must not damage the log.
    std::string shown;
    for (char c : line)
        shown.push_back(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F ? c : '?');
    MNLogging::logFromObjectTypeMessage("MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator",
                                        0, "Could not parse line " + shown);
}

// The result is a view into the caller's text and lives no longer than that text. Carriage return
// counts as space, so lines that end in CR LF parse like the others.
std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A path inside the clipart folder: relative, no "..", no empty or "." parts.
bool staysInsideClipartFolder(std::string_view path)
{
    // The loop below splits at "/" alone, so a backslash is refused here outright.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The "<=" allows a last pass for what follows a final slash: "a/" yields "a", then an empty
    // part at start 2, and is refused. With "<" it would be accepted.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

const platform::ClassInfo& ReplaceWithClipart::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<ReplaceWithClipart>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator)

std::optional<std::string> ReplaceWithClipart::generatorCategoryKey() const
{
    return std::string("_TypographySuggestions_SubstitutionGenerator_ClipartCategory");
}

ReplaceWithClipart::CharacterMap ReplaceWithClipart::characterMapFromMapFileData(std::string_view bytes)
{
    CharacterMap map;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Without a further line feed find returns npos, which min turns into the end of the
        // bytes, so the last line needs no line feed.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (trimmed(line).empty())
            continue;
        const std::size_t equals = line.find('=');
        // The whole line is decoded just to test that it is valid. Searching for "=" by byte is
        // sound because UTF-8 does not use that byte inside a longer sequence.
        const auto decoded = HVTextDrawingHelper::utf16StringFromValidUTF8String(line);
        // A second "=" refuses the line, so "=" itself cannot be a mapped character.
        if (!decoded || equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos) {
            logMapLine(line);
            continue;
        }
        const std::string_view path = trimmed(line.substr(0, equals));
        const std::string_view characters = trimmed(line.substr(equals + 1));
        if (path.empty() || characters.empty() || !staysInsideClipartFolder(path)) {
            logMapLine(line);
            continue;
        }
        const std::u16string units = HVTextDrawingHelper::utf16StringFromValidUTF8String(characters).value_or(std::u16string());
        // Each unit becomes a key: "pics/heart = Vv" adds pics/heart under V and under v. A unit
        // named on several lines gathers their paths, one repeated within a line gets the path
        // twice, and a space between two characters is mapped as well. A character above U+FFFF is
        // entered as its two surrogates.
        for (char16_t unit : units)
            map[unit].emplace_back(path);
    }
    return map;
}

void ReplaceWithClipart::parseLettersToClipartFileIfNecessary()
{
    // Also true after setCharacterStringToClipartsPathMap, so a map set that way keeps the file
    // from being read.
    if (m_characterStringToClipartsPathMap)
        return;
    // Filled before anything can fail: a missing or unreadable file leaves an empty map and is not
    // tried again, and callers can dereference the optional without a check.
    m_characterStringToClipartsPathMap.emplace();
    auto bundle = platform::Bundle::named("core");
    const std::string path = bundle ? bundle->pathForResource(kMapFileName, {}, kTypographySuggestionFilesFolder) : std::string();
    if (path.empty())
        return;
    const auto bytes = platform::FileSystem::readFile(path, kMaximumMapFileBytes);
    if (!bytes)
        return;
    *m_characterStringToClipartsPathMap =
        characterMapFromMapFileData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::string ReplaceWithClipart::clipartFilePathForMapPath(const std::string& mapPath)
{
    std::string path = platform::FileSystem::appendingPathComponent(MNClipartLibraryFolders::clipartPresetsPath(), mapPath);
    // "heart" becomes "heart.mondrelClipart"; a path that already has this extension stays as it
    // is, and one with another extension keeps it and gets this one added.
    if (platform::FileSystem::pathExtension(path) != kClipartExtension)
        path += std::string(".") + kClipartExtension;
    return path;
}

// Counts paths without opening a file or asking for a font, so an index below the count can still
// give null later, for instance when the clipart has no size.
std::int64_t ReplaceWithClipart::numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                                     const ResultPointer&,
                                                                                                     const InformationPointer&)
{
    const TextLetter* text = textLetterOf(letter);
    if (!text)
        return 0;
    parseLettersToClipartFileIfNecessary();
    const auto found = m_characterStringToClipartsPathMap->find(text->letter());
    return found == m_characterStringToClipartsPathMap->end() ? 0 : std::int64_t(found->second.size());
}

ReplaceWithClipart::LetterPointer ReplaceWithClipart::substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
    const LetterPointer& letter, const ResultPointer&, std::int64_t index, const InformationPointer& information)
{
    const TextLetter* text = textLetterOf(letter);
    if (!text || index < 0)
        return nullptr;
    parseLettersToClipartFileIfNecessary();
    const auto found = m_characterStringToClipartsPathMap->find(text->letter());
    if (found == m_characterStringToClipartsPathMap->end() || index >= std::int64_t(found->second.size()))
        return nullptr;

    auto clipart = newObjectOfClass<MNPathClipartObject>();
    if (!clipart)
        return nullptr;
    clipart->setTempFilePath(clipartFilePathForMapPath(found->second[std::size_t(index)]));
    // A file that does not read has no size: no substitute rather than a division by zero.
    const platform::Size start = clipart->startSize();
    const auto font = fontOfInformation(information);
    double height = kHeightWithoutFont;
    if (font) {
        // With bounds measured from the baseline, origin.y plus the height is the glyph's top
        // edge: an origin of -2 and a height of 12 give 10, leaving out the 2 below the baseline.
        const platform::Rect glyph = text->boundsOfLetterInPlatformFont(*font);
        height = glyph.origin.y + glyph.size.height;
    }
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (!(start.width > 0 && start.height > 0) || !(height > 0) || !std::isfinite(height))
        return nullptr;
    // As high as the letter's glyph reaches above the baseline, in the clipart's proportions.
    clipart->setScale(platform::Size(start.width * height / start.height, height));

    auto substitute = ObjectLetter::createWithComponentAndSubstituteObject(letter->component(), clipart);
    // A clipart of 40 by 20 at height 10 was scaled to 20 by 10 above, and gets a margin of 1 on
    // both sides.
    substitute->setLeftMargin(kMarginShare * height);
    substitute->setRightMargin(kMarginShare * height);
    // No shift is needed, because the height was taken from the baseline upwards.
    substitute->setYBaselineTranslation(0);
    return substitute;
}
