#pragma once

// Turns a prompt into the token strings and vocabulary ids the text encoder reads, and tokens
// back into text: lower-cased words of letters only, split into characters and merged by a
// ranked list of pairs (byte-pair encoding over characters), then looked up in a vocabulary.
// Both lists come from the model folder ("merges.txt", "vocab.json"), that is from a download:
// reading them checks their form and refuses files over kMaximumFileBytes.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class BPETokenizer {
public:
    struct TokenPair {
        std::string first;
        std::string second;
        friend bool operator==(const TokenPair&, const TokenPair&) = default;
    };
    struct TokenPairHash {
        std::size_t operator()(const TokenPair& pair) const;
    };
    using Merges = std::unordered_map<TokenPair, std::int64_t, TokenPairHash>;
    using Vocabulary = std::unordered_map<std::string, std::int64_t>;

    // The one case of the files' read error: the merges line that does not hold two pieces.
    // Its error has the domain kFileReadErrorDomain and the 1-based line number as its code.
    static constexpr const char* kFileReadErrorDomain = "BPETokenizer.FileReadError";
    // A file that cannot be read, is too large, or a vocabulary that is not an object of string
    // keys to integer ids.
    static constexpr const char* kErrorDomain = "BPETokenizer";
    enum class ErrorCode : std::int64_t {
        fileUnreadable = 1,
        vocabularyMalformed = 2,
    };
    static constexpr std::uintmax_t kMaximumFileBytes = std::uintmax_t(64) << 20;

    BPETokenizer(Merges merges, Vocabulary vocabulary, std::string padToken);
    // Reads the merges file first, then the vocabulary (not read after a merges error).
    static platform::Result<BPETokenizer> create(const std::filesystem::path& mergesAt,
                                                 const std::filesystem::path& vocabularyAt,
                                                 std::string padToken = "<|endoftext|>");
    // The forms of the two files, read from their bytes.
    static platform::Result<Merges> readMerges(std::string_view bytes);
    static platform::Result<Vocabulary> readVocabulary(std::string_view bytes);

    const Merges& merges() const { return m_merges; }
    const Vocabulary& vocabulary() const { return m_vocabulary; }
    const std::string& padToken() const { return m_padToken; }
    const std::string& startToken() const { return m_startToken; }
    const std::string& endToken() const { return m_endToken; }
    const std::string& unknownToken() const { return m_unknownToken; }

    struct Tokens {
        std::vector<std::string> tokens;
        std::vector<std::int64_t> tokenIDs;
    };
    // Start token, the words' symbols, end token, then pad tokens up to minCount (never cut).
    Tokens tokenize(std::string_view input, std::optional<std::int64_t> minCount = std::nullopt) const;
    std::optional<std::int64_t> tokenID(const std::string& token) const;
    std::optional<std::string> token(std::int64_t id) const;
    // The tokens joined, "</w>" as a space, the start and end tokens removed.
    std::string decode(const std::vector<std::string>& tokens) const;

    // The symbols of one lower-cased word after the merges.
    std::vector<std::string> encodedWord(std::string_view word) const;

private:
    Merges m_merges;
    Vocabulary m_vocabulary;
    std::string m_padToken;
    std::string m_startToken = "<|startoftext|>";
    std::string m_endToken = "<|endoftext|>";
    std::string m_unknownToken = "<|endoftext|>";
};
