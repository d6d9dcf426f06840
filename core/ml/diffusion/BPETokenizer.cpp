/*
 * Reads a ranked merge list and a vocabulary from disk, then uses them to turn text into token
 * strings and ids and back. tokenize takes the path wordsOf, encodedWord, which splits with
 * charactersOf and merges by rank, and finally tokenID for each symbol. Failures while reading
 * come back as error results, and create stops at the first one. The encoding methods are const
 * and only look things up in the two tables; the one thing kept between calls outside the object
 * is a break iterator per thread.
 */
#include "core/ml/diffusion/BPETokenizer.h"

#include "platform/foundation/ThreadKept.h"

#include <nlohmann/json.hpp>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace {

platform::Error tokenizerError(BPETokenizer::ErrorCode code, std::string description)
{
    return platform::Error {BPETokenizer::kErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}

platform::Result<std::string> readFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code form turns a missing file into an error result instead of an exception. The
    // size is checked before the file is opened, so an oversized one is refused without being
    // loaded; exactly 64 MiB still passes.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return tokenizerError(BPETokenizer::ErrorCode::fileUnreadable, "The file " + path.string() + " cannot be read.");
    if (size > BPETokenizer::kMaximumFileBytes)
        return tokenizerError(BPETokenizer::ErrorCode::fileUnreadable, "The file " + path.string() + " is larger than 64 MiB.");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return tokenizerError(BPETokenizer::ErrorCode::fileUnreadable, "The file " + path.string() + " cannot be read.");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// UTF-8 text with every ill-formed sequence as U+FFFD.
std::string decodedUTF8(std::string_view bytes)
{
    std::string text;
    // toUTF8String appends to its argument, so text has to start out empty.
    icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size()))).toUTF8String(text);
    return text;
}

// Marks count as letters so that a base letter followed by a combining accent stays in one word.
// Digits and punctuation do not, so "abc1def" becomes two words.
bool isLetter(UChar32 c)
{
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

// The words of a prompt: runs of letters (general categories L and M), lower-cased.
std::vector<std::string> wordsOf(std::string_view input)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(input.data(), static_cast<int32_t>(input.size())));
    icu::UnicodeString joined;
    bool inWord = false;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (isLetter(c)) {
            // The space is written only when a later word starts, so runs of other characters
            // collapse and none leads or trails: "Hi, 2 cats!" is joined as "Hi cats" and gives
            // "hi" and "cats".
            if (!inWord && !joined.isEmpty())
                joined.append(UChar(' '));
            joined.append(c);
            inWord = true;
        } else {
            inWord = false;
        }
        // Positions count UTF-16 units, and a code point beyond the basic plane takes two of them.
        i += U16_LENGTH(c);
    }
    joined.toLower(icu::Locale::getRoot());
    std::vector<std::string> words;
    int32_t start = 0;
    while (start < joined.length()) {
        int32_t end = joined.indexOf(UChar(' '), start);
        if (end < 0)
            end = joined.length();
        if (end > start) {
            std::string word;
            joined.tempSubStringBetween(start, end).toUTF8String(word);
            words.push_back(std::move(word));
        }
        start = end + 1;
    }
    return words;
}

// The extended grapheme clusters of a word.
std::vector<std::string> charactersOf(std::string_view word)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
    std::vector<std::string> characters;
    // One iterator per thread: making one costs more than splitting a word.
    struct Kept {
        // If ICU cannot make the iterator this stays null, and splitting falls back to code
        // points.
        std::unique_ptr<icu::BreakIterator> breaks = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            return U_FAILURE(status) ? nullptr : std::move(made);
        }();
    };
    const std::unique_ptr<icu::BreakIterator>& breaks = platform::ThreadKept<Kept>::mine().breaks;
    if (!breaks) {
        // Without a break iterator, code points.
        for (int32_t i = 0; i < text.length();) {
            const UChar32 c = text.char32At(i);
            std::string character;
            icu::UnicodeString(c).toUTF8String(character);
            characters.push_back(std::move(character));
            i += U16_LENGTH(c);
        }
        return characters;
    }
    // The iterator outlives this call while text does not, so it must be given the new text before
    // each use.
    breaks->setText(text);
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        std::string character;
        text.tempSubStringBetween(start, end).toUTF8String(character);
        characters.push_back(std::move(character));
    }
    return characters;
}

// The search goes on in the original text behind each match, so inserted text is not searched
// again.
void replaceAll(std::string& text, std::string_view what, std::string_view with)
{
    // An empty pattern would match without moving start forward, and the loop would not end.
    if (what.empty())
        return;
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(what); found != std::string::npos; found = text.find(what, start)) {
        result.append(text, start, found - start);
        result.append(with);
        start = found + what.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

} // namespace

// The two hashes are mixed unevenly so that a pair and its reverse do not collide by design, as
// they would with a plain exclusive or.
std::size_t BPETokenizer::TokenPairHash::operator()(const TokenPair& pair) const
{
    const std::size_t first = std::hash<std::string>()(pair.first);
    const std::size_t second = std::hash<std::string>()(pair.second);
    return first ^ (second + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

BPETokenizer::BPETokenizer(Merges merges, Vocabulary vocabulary, std::string padToken)
    : m_merges(std::move(merges))
    , m_vocabulary(std::move(vocabulary))
    , m_padToken(std::move(padToken))
{
}

platform::Result<BPETokenizer> BPETokenizer::create(const std::filesystem::path& mergesAt,
                                                    const std::filesystem::path& vocabularyAt, std::string padToken)
{
    auto mergesBytes = readFile(mergesAt);
    if (!mergesBytes)
        return mergesBytes.error();
    auto merges = readMerges(*mergesBytes);
    if (!merges)
        return merges.error();
    auto vocabularyBytes = readFile(vocabularyAt);
    if (!vocabularyBytes)
        return vocabularyBytes.error();
    auto vocabulary = readVocabulary(*vocabularyBytes);
    if (!vocabulary)
        return vocabulary.error();
    return BPETokenizer(std::move(*merges), std::move(*vocabulary), std::move(padToken));
}

// The rank of a pair is its zero-based line index, and a lower rank merges earlier. Skipped lines
// use up an index too: after one "#" line, the pair on the next line has rank 1. Only the order
// matters to encodedWord, so gaps do no harm.
platform::Result<BPETokenizer::Merges> BPETokenizer::readMerges(std::string_view bytes)
{
    Merges merges;
    std::int64_t index = 0;
    std::size_t start = 0;
    // Only lines that end in a line feed count: what follows the last one is not read.
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', start), ++index) {
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string_view> pieces;
        std::size_t pieceStart = 0;
        // Runs of spaces and a trailing space add no empty pieces: "a  b " gives "a" and "b". The
        // loop stops at a third piece, which is enough to reject the line.
        while (pieceStart <= line.size()) {
            std::size_t space = line.find(' ', pieceStart);
            if (space == std::string_view::npos)
                space = line.size();
            if (space > pieceStart)
                pieces.push_back(line.substr(pieceStart, space - pieceStart));
            if (pieces.size() > 2)
                break;
            pieceStart = space + 1;
        }
        if (pieces.size() != 2)
            return platform::Error {kFileReadErrorDomain, index + 1,
                "invalidMergeFileLine(" + std::to_string(index + 1) + ")", {}};
        // A pair listed twice keeps the rank of its later line.
        merges[TokenPair {decodedUTF8(pieces[0]), decodedUTF8(pieces[1])}] = index;
    }
    return merges;
}

platform::Result<BPETokenizer::Vocabulary> BPETokenizer::readVocabulary(std::string_view bytes)
{
    // With exceptions turned off, bad JSON gives a discarded value, which the next check turns
    // into an error result.
    const nlohmann::json root = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return tokenizerError(ErrorCode::vocabularyMalformed, "The vocabulary is not a JSON object.");
    Vocabulary vocabulary;
    vocabulary.reserve(root.size());
    for (const auto& [token, id] : root.items()) {
        // An unsigned id above the signed 64-bit maximum passes as an integer but would change its
        // value when read as int64_t, so it is refused.
        if (!id.is_number_integer()
            || (id.is_number_unsigned() && id.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())))
            return tokenizerError(ErrorCode::vocabularyMalformed, "The vocabulary's entry \"" + token + "\" is not an integer id.");
        vocabulary[token] = id.get<std::int64_t>();
    }
    return vocabulary;
}

// Merges the best-ranked adjacent pair again and again until no neighbours are in the list. For
// "cat", with c + a at rank 5 and a + marked t at rank 2, the second wins; c and the marked "at"
// remain, and if that pair is not listed they are the result. An empty word gives no symbols.
std::vector<std::string> BPETokenizer::encodedWord(std::string_view word) const
{
    std::vector<std::string> symbols = charactersOf(word);
    if (symbols.empty())
        return symbols;
    // The mark is part of the last symbol, so a pair at the end of a word ranks separately from
    // the same letters inside one. A one-character word is finished here.
    symbols.back() += "</w>";
    // Each pass joins at least one pair, so the list shrinks and the loop ends.
    while (symbols.size() > 1) {
        // The adjacent pair of the lowest rank.
        const TokenPair* best = nullptr;
        std::int64_t bestRank = 0;
        TokenPair candidate;
        TokenPair chosen;
        for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
            candidate.first = symbols[i];
            candidate.second = symbols[i + 1];
            const auto found = m_merges.find(candidate);
            if (found != m_merges.end() && (!best || found->second < bestRank)) {
                // A copy is needed because candidate is overwritten on the next step; best serves
                // only as a sign that something was found.
                chosen = candidate;
                best = &chosen;
                bestRank = found->second;
            }
        }
        if (!best)
            break;
        // Every occurrence, left to right, without overlap.
        std::vector<std::string> merged;
        merged.reserve(symbols.size());
        std::size_t i = 0;
        while (i < symbols.size()) {
            const auto next = std::find(symbols.begin() + static_cast<std::ptrdiff_t>(i), symbols.end(), chosen.first);
            if (next == symbols.end()) {
                merged.insert(merged.end(), symbols.begin() + static_cast<std::ptrdiff_t>(i), symbols.end());
                break;
            }
            const auto at = static_cast<std::size_t>(next - symbols.begin());
            merged.insert(merged.end(), symbols.begin() + static_cast<std::ptrdiff_t>(i), next);
            // Skipping both parts of a joined pair prevents overlap: three symbols "a" with the
            // pair a + a become "aa" and "a".
            if (at + 1 < symbols.size() && symbols[at + 1] == chosen.second) {
                merged.push_back(chosen.first + chosen.second);
                i = at + 2;
            } else {
                merged.push_back(chosen.first);
                i = at + 1;
            }
        }
        symbols = std::move(merged);
    }
    return symbols;
}

BPETokenizer::Tokens BPETokenizer::tokenize(std::string_view input, std::optional<std::int64_t> minCount) const
{
    Tokens result;
    result.tokens.push_back(m_startToken);
    for (const std::string& word : wordsOf(input))
        for (std::string& symbol : encodedWord(word))
            result.tokens.push_back(std::move(symbol));
    result.tokens.push_back(m_endToken);
    // Two word symbols make 4 tokens with start and end, so a minCount of 6 adds 2 pad tokens. A
    // negative or smaller count changes nothing.
    if (minCount && static_cast<std::int64_t>(result.tokens.size()) < *minCount)
        result.tokens.resize(static_cast<std::size_t>(*minCount), m_padToken);
    // A symbol missing from the vocabulary keeps its string in tokens but gets the unknown token's
    // id, or 0 if that is missing too. Both lists therefore stay equally long and match by index.
    const std::optional<std::int64_t> unknown = tokenID(m_unknownToken);
    result.tokenIDs.reserve(result.tokens.size());
    for (const std::string& token : result.tokens)
        result.tokenIDs.push_back(tokenID(token).value_or(unknown.value_or(0)));
    return result;
}

std::optional<std::int64_t> BPETokenizer::tokenID(const std::string& token) const
{
    const auto found = m_vocabulary.find(token);
    if (found == m_vocabulary.end())
        return std::nullopt;
    return found->second;
}

// Scans the whole vocabulary, unlike the hash lookup in tokenID. If several tokens share an id,
// the map's iteration order decides which is returned.
std::optional<std::string> BPETokenizer::token(std::int64_t id) const
{
    for (const auto& [token, tokenId] : m_vocabulary)
        if (tokenId == id)
            return token;
    return std::nullopt;
}

// Case and punctuation lost in tokenize do not come back, and the last word keeps a trailing
// space. Padding disappears only if the pad token equals the start or end token, as the default
// one does.
std::string BPETokenizer::decode(const std::vector<std::string>& tokens) const
{
    std::string text;
    for (const std::string& token : tokens)
        text += token;
    replaceAll(text, "</w>", " ");
    replaceAll(text, m_startToken, "");
    replaceAll(text, m_endToken, "");
    return text;
}
