/*
 * Checks the tokenizer from text to token ids and back, and the reading of its merges and
 * vocabulary files. Most tests build it in memory from the small helper vocabulary and merges, so
 * that ids and ranks can be worked out by hand; the file tests give byte strings to the static
 * readers, then real files to create, which joins both. The text's path is the same in each: words
 * are cut out and lower-cased, split into characters with "</w>" on the last, merged by rank,
 * framed by the two special tokens, padded if asked and looked up as ids.
 */
#include "core/ml/diffusion/BPETokenizer.h"
#include "support/ModelFolders.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// A vocabulary of the letters, a few merged symbols and the two special tokens.
BPETokenizer::Vocabulary vocabulary()
{
    BPETokenizer::Vocabulary vocabulary {{"<|startoftext|>", 49406}, {"<|endoftext|>", 49407}};
    std::int64_t id = 1;
    // "hello</w>" and "world</w>" are listed twice. emplace keeps the first entry, so their ids
    // stay 8 and 9, but the second mention still uses up a number: "hell" is 21 and "wo" is 23.
    for (const char* token : {"a", "c", "t", "a</w>", "t</w>", "ca", "cat</w>", "hello</w>", "world</w>", "aa", "aa</w>",
             "h", "e", "l", "o", "w", "r", "d", "he", "ll", "hell", "hello</w>", "wo", "wor", "worl", "world</w>"})
        vocabulary.emplace(token, id++);
    return vocabulary;
}

// The position in the list is the rank, and a lower rank merges earlier, so the order of the pairs
// matters. A pair listed twice would end with its later rank.
BPETokenizer::Merges merges(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    BPETokenizer::Merges ranks;
    std::int64_t rank = 0;
    for (const auto& [first, second] : pairs)
        ranks[{first, second}] = rank++;
    return ranks;
}

// The merges build whole words step by step: "hello" starts as h, e, l, l, o</w>, becomes he, l,
// l, o</w>, then he, ll, o</w>, then hell, o</w> and at last hello</w>.
BPETokenizer greetings()
{
    return BPETokenizer(merges({{"h", "e"}, {"l", "l"}, {"he", "ll"}, {"hell", "o</w>"}, {"w", "o"}, {"wo", "r"},
                                   {"wor", "l"}, {"worl", "d</w>"}, {"c", "a"}, {"ca", "t</w>"}}),
        vocabulary(), "<|endoftext|>");
}

TEST(BPETokenizer, PromptsWithoutLettersGiveOnlyTheSpecialTokensAndPads)
{
    const BPETokenizer tokenizer = greetings();
    for (const char* prompt : {"", "2024 !!", "  \n\t"}) {
        SCOPED_TRACE(prompt);
        const auto tokens = tokenizer.tokenize(prompt, 77);
        ASSERT_EQ(tokens.tokens.size(), 77u);
        EXPECT_EQ(tokens.tokens[0], "<|startoftext|>");
        EXPECT_EQ(tokens.tokens[1], "<|endoftext|>");
        // The pad token is the end token here, so the one real end token and 75 pads count
        // together: 77 less the start token.
        EXPECT_EQ(std::count(tokens.tokens.begin(), tokens.tokens.end(), "<|endoftext|>"), 76);
        EXPECT_EQ(tokens.tokenIDs[0], 49406);
        EXPECT_EQ(tokens.tokenIDs[76], 49407);
    }
}

TEST(BPETokenizer, OnlyLettersReachTheMerges)
{
    const BPETokenizer tokenizer = greetings();
    const auto tokens = tokenizer.tokenize("Hello, World 2024!");
    // The comma, the digits and the exclamation mark leave no tokens of their own, and both words
    // are lower-cased before the lookup.
    EXPECT_EQ(tokens.tokens, (Strings {"<|startoftext|>", "hello</w>", "world</w>", "<|endoftext|>"}));
    EXPECT_EQ(tokens.tokenIDs.size(), tokens.tokens.size());
    EXPECT_EQ(tokens.tokenIDs[1], *tokenizer.tokenID("hello</w>"));
    // Letters of any script and their marks stay together; punctuation between them splits.
    const auto other = tokenizer.tokenize("CAT-cat Éa\u0301");
    EXPECT_EQ(other.tokens[1], "cat</w>");
    EXPECT_EQ(other.tokens[2], "cat</w>");
    EXPECT_EQ(other.tokens[3], "é"); // the precomposed letter, lower-cased
    EXPECT_EQ(other.tokens[4], "a\u0301</w>"); // a and its combining accent: one character
}

TEST(BPETokenizer, MergesOccurrencesLeftToRightWithoutOverlap)
{
    const BPETokenizer tokenizer(merges({{"a", "a"}}), vocabulary(), "<|endoftext|>");
    // The word starts as a, a, a</w>. The first two merge, and the pair ("aa", "a</w>") has no
    // rank, so merging ends there.
    EXPECT_EQ(tokenizer.encodedWord("aaa"), (Strings {"aa", "a</w>"}));
    // The last "a" carries the word's end: ("a", "a</w>") is not a merge.
    EXPECT_EQ(tokenizer.encodedWord("aaaa"), (Strings {"aa", "a", "a</w>"}));
    // The last symbol equals the pair's first but has no second after it: it stays.
    const BPETokenizer withEnd(merges({{"c", "a"}}), vocabulary(), "<|endoftext|>");
    EXPECT_EQ(withEnd.encodedWord("cac"), (Strings {"ca", "c</w>"}));
    EXPECT_EQ(greetings().encodedWord("cat"), (Strings {"cat</w>"}));
    // A word of one character carries the end mark from the start and has no pair to merge.
    EXPECT_EQ(greetings().encodedWord("x"), (Strings {"x</w>"}));
}

TEST(BPETokenizer, UnknownTokensTakeTheEndTokensIdOrZero)
{
    const BPETokenizer tokenizer = greetings();
    const auto tokens = tokenizer.tokenize("zq");
    EXPECT_EQ(tokens.tokens, (Strings {"<|startoftext|>", "z", "q</w>", "<|endoftext|>"}));
    // Neither "z" nor "q</w>" is in the vocabulary, so both get 49407, the same id as the real end
    // token in the last place.
    EXPECT_EQ(tokens.tokenIDs, (std::vector<std::int64_t> {49406, 49407, 49407, 49407}));
    const BPETokenizer bare({}, {{"a</w>", 5}}, "<|endoftext|>");
    // Without an end token in the vocabulary the fallback is 0. Even the start and end tokens take
    // it; only "a</w>" is known.
    EXPECT_EQ(bare.tokenize("a b").tokenIDs, (std::vector<std::int64_t> {0, 5, 0, 0}));
}

TEST(BPETokenizer, AMinimumCountPadsButNeverCuts)
{
    // Without merges each letter stays a token, so "hello world" gives 5 + 5 letters and the two
    // special tokens, 12 in all, and the padded call gives 15.
    const BPETokenizer tokenizer(merges({}), vocabulary(), "!");
    const auto natural = tokenizer.tokenize("hello world");
    const auto padded = tokenizer.tokenize("hello world", natural.tokens.size() + 3);
    EXPECT_EQ(padded.tokens.size(), natural.tokens.size() + 3);
    EXPECT_EQ(padded.tokens.back(), "!");
    // The id comes from the end token, not from the pad token, which shows that the fallback does
    // not depend on the pad.
    EXPECT_EQ(padded.tokenIDs.back(), 49407); // the pad token is unknown
    EXPECT_EQ(tokenizer.tokenize("hello world", 2).tokens, natural.tokens);
}

TEST(BPETokenizer, DecodesTokensIntoWords)
{
    const BPETokenizer tokenizer = greetings();
    // "</w>" turns into a space and the special tokens vanish, which is why the text ends in a
    // space.
    EXPECT_EQ(tokenizer.decode({"<|startoftext|>", "a</w>", "cat</w>", "<|endoftext|>"}), "a cat ");
    // "ca" has no end mark, so it joins the next token without a space.
    EXPECT_EQ(tokenizer.decode({"ca", "t</w>", "<|endoftext|>", "<|endoftext|>"}), "cat ");
    EXPECT_EQ(*tokenizer.token(*tokenizer.tokenID("cat</w>")), "cat</w>");
    EXPECT_FALSE(tokenizer.token(-7));
}

// One input for readMerges with either the pairs it must give or the line it must fail on. Failing
// cases leave ranks empty, as they are not looked at.
struct MergesCase {
    const char* what;
    std::string bytes;
    std::vector<std::tuple<const char*, const char*, std::int64_t>> ranks; // expected pairs
    std::int64_t failingLine;                                            // 0: reads
};

TEST(BPETokenizerFiles, ReadsMergeRanksByLineAndNamesTheBadLine)
{
    // Ranks count lines from 0 and failing lines count from 1. The header and empty lines are
    // counted too: after "#version" the first pair has rank 1, and in "#x, h e, he" the bad line
    // is 3.
    const std::vector<MergesCase> cases = {
        {"a header line", "#version: 0.2\nh e\nl l\n", {{"h", "e", 1}, {"l", "l", 2}}, 0},
        {"an empty line consumes a rank", "h e\n\nl l\n", {{"h", "e", 0}, {"l", "l", 2}}, 0},
        {"a last line without a line feed is not read", "h e\nl l", {{"h", "e", 0}}, 0},
        {"two spaces between the pieces", "h  e\n", {{"h", "e", 0}}, 0},
        {"leading and trailing spaces", " h e \n", {{"h", "e", 0}}, 0},
        {"a carriage return stays in the line", "h e\r\n", {{"h", "e\r", 0}}, 0},
        {"a pair again takes the later rank", "h e\nl l\nh e\n", {{"h", "e", 2}, {"l", "l", 1}}, 0},
        {"malformed UTF-8 becomes U+FFFD", "\xff e\n", {{"\xef\xbf\xbd", "e", 0}}, 0},
        {"three pieces", "h e\na b c\n", {}, 2},
        {"one piece", "#x\nh e\nhe\n", {}, 3},
        {"only spaces", "   \n", {}, 1},
    };
    for (const MergesCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = BPETokenizer::readMerges(c.bytes);
        if (c.failingLine) {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error().domain, BPETokenizer::kFileReadErrorDomain);
            EXPECT_EQ(read.error().code, c.failingLine);
            EXPECT_EQ(read.error().localizedDescription, "invalidMergeFileLine(" + std::to_string(c.failingLine) + ")");
            continue;
        }
        ASSERT_TRUE(read.ok()) << read.error().description();
        // The loop below looks only for the expected pairs, so the size is what catches an extra
        // one.
        EXPECT_EQ(read->size(), c.ranks.size());
        for (const auto& [first, second, rank] : c.ranks) {
            const auto found = read->find({first, second});
            ASSERT_NE(found, read->end()) << first << " " << second;
            EXPECT_EQ(found->second, rank);
        }
    }
}

TEST(BPETokenizerFiles, ReadsOnlyAnObjectOfStringKeysToIntegerIds)
{
    auto read = BPETokenizer::readVocabulary(R"({"a</w>": 1, "<|endoftext|>": 49407, "\u00e9": 3})");
    ASSERT_TRUE(read.ok());
    // The JSON escape for é arrives as its two UTF-8 bytes.
    EXPECT_EQ(read->at("\xc3\xa9"), 3);
    // The wrong kinds of JSON, a number beyond 64 bits and malformed text all end in the same
    // error code.
    for (const char* bad : {"[1, 2]", R"({"a": "1"})", R"({"a": 1.5})", R"({"a": null})", "{", R"("text")",
             R"({"a": 99999999999999999999})", "\"\xff\""}) {
        SCOPED_TRACE(bad);
        auto refused = BPETokenizer::readVocabulary(bad);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().domain, BPETokenizer::kErrorDomain);
        EXPECT_EQ(refused.error().code, static_cast<std::int64_t>(BPETokenizer::ErrorCode::vocabularyMalformed));
    }
}

TEST(BPETokenizerFiles, AreReadMergesFirst)
{
    modeltest::ModelFolders folders;
    const auto mergesPath = folders.path("merges.txt");
    const auto vocabPath = folders.path("vocab.json");
    modeltest::ModelFolders::writeFile(mergesPath, "#version\nc a\nca t</w>\n");
    modeltest::ModelFolders::writeFile(vocabPath, R"({"cat</w>": 7, "<|endoftext|>": 9})");
    auto tokenizer = BPETokenizer::create(mergesPath, vocabPath);
    ASSERT_TRUE(tokenizer.ok()) << tokenizer.error().description();
    EXPECT_EQ(tokenizer->padToken(), "<|endoftext|>");
    // The start token is not in this vocabulary and takes the end token's 9; "cat</w>" is 7.
    EXPECT_EQ(tokenizer->tokenize("Cat").tokenIDs, (std::vector<std::int64_t> {9, 7, 9}));

    // A merges error is reported, and a vocabulary that is missing does not matter then.
    modeltest::ModelFolders::writeFile(mergesPath, "c a\nc\n");
    auto refused = BPETokenizer::create(mergesPath, folders.path("missing.json"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().domain, BPETokenizer::kFileReadErrorDomain);
    // The code is the number of the bad line, "c", which has one piece.
    EXPECT_EQ(refused.error().code, 2);
    auto noMerges = BPETokenizer::create(folders.path("none.txt"), vocabPath);
    ASSERT_FALSE(noMerges.ok());
    EXPECT_EQ(noMerges.error().code, static_cast<std::int64_t>(BPETokenizer::ErrorCode::fileUnreadable));
}

} // namespace
