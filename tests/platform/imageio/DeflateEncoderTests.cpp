#include "platform/imageio/DeflateEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// zlib's own inflate over a raw deflate stream: the bytes it gives, and whether the stream ended
// exactly at the end of what was handed over.
struct Inflated {
    Bytes bytes;
    bool endedExactly = false;
    std::string problem;
};

Inflated inflateRaw(const Bytes& stream, std::size_t expected)
{
    Inflated result;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        result.problem = "inflateInit2";
        return result;
    }
    result.bytes.resize(expected + 64);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = result.bytes.data();
    z.avail_out = uInt(result.bytes.size());
    const int status = inflate(&z, Z_FINISH);
    if (status != Z_STREAM_END)
        result.problem = std::string("inflate: ") + std::to_string(status) + (z.msg ? std::string(" ") + z.msg : std::string());
    result.endedExactly = status == Z_STREAM_END && z.avail_in == 0;
    result.bytes.resize(z.total_out);
    inflateEnd(&z);
    return result;
}

// The data deflated in pieces cut at `cuts`, each with everything before it as history, one
// after the other as a strip writer puts them.
Bytes inPieces(const Bytes& data, const std::vector<std::size_t>& cuts, const deflate::Settings& settings)
{
    Bytes stream;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(data.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const std::size_t to = std::max(from, std::min(ends[i], data.size()));
        // The piece sees only its end: a copy that stops there, so nothing past it can be read.
        const Bytes upTo(data.begin(), data.begin() + std::ptrdiff_t(to));
        deflate::compressPiece(upTo.data(), from, to, i + 1 == ends.size(), settings, stream);
        from = to;
    }
    return stream;
}

Bytes noise(std::size_t length, std::uint32_t seed, int bits = 8)
{
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (auto& b : bytes)
        b = std::uint8_t(random() >> (32 - bits));
    return bytes;
}

// Rows of a picture's filtered residuals: flat runs, small repeating differences, soft noise.
Bytes filteredLikeRows(std::size_t rows, std::size_t rowBytes)
{
    std::mt19937 random(7);
    Bytes bytes;
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < rowBytes; ++x) {
            const bool shape = x > rowBytes / 4 && x < rowBytes / 2 && y % 50 < 30;
            const bool soft = x >= rowBytes / 2 && x < 3 * rowBytes / 4;
            bytes.push_back(x == 0 ? std::uint8_t(y % 5) : shape ? std::uint8_t(x % 4 == 3 ? 0 : 1)
                                                   : soft    ? std::uint8_t(int(random() % 7) - 3)
                                                             : std::uint8_t(0));
        }
    return bytes;
}

// Symbol i occurs Fibonacci(i) times: Huffman's code would go deeper than 15 bits.
Bytes fibonacciLiterals()
{
    Bytes bytes;
    std::uint32_t a = 1, b = 1;
    for (int symbol = 0; symbol < 26; ++symbol) {
        bytes.insert(bytes.end(), a, std::uint8_t(symbol * 9));
        const std::uint32_t next = a + b;
        a = b;
        b = next;
    }
    std::mt19937 random(3);
    std::shuffle(bytes.begin(), bytes.end(), random);
    return bytes;
}

deflate::Settings literalsOnly()
{
    deflate::Settings s;
    s.chain = 0;
    s.blockSymbols = 1 << 22;
    return s;
}

deflate::Settings tinyBlocks(int symbols)
{
    deflate::Settings s = deflate::settingsForFilteredRows(6);
    s.blockSymbols = symbols;
    return s;
}

Bytes repeatedAtDistance(std::size_t distance, std::size_t copies)
{
    const Bytes unit = noise(distance, 11);
    Bytes bytes;
    for (std::size_t i = 0; i < copies; ++i)
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    return bytes;
}

} // namespace

// Every input inflates back to itself with zlib's inflate, under every setting we ship, in one
// piece and cut into pieces at awkward places; the stream ends exactly where the bytes end, and
// the same input always gives the same bytes.
TEST(DeflateEncoder, AwkwardInputsInflateBackExactlyUnderEverySetting)
{
    struct Case {
        const char* name;
        Bytes data;
        std::vector<std::size_t> cuts; // piece boundaries besides the whole
    };
    Bytes runsThenNoise(300000, 0);
    {
        const Bytes n = noise(70000, 5);
        std::copy(n.begin(), n.end(), runsThenNoise.begin() + 200000);
    }
    Bytes everyValue;
    for (int i = 0; i < 5000; ++i)
        everyValue.push_back(std::uint8_t(i * 37 % 256));
    const Case cases[] = {
        {"empty", {}, {}},
        {"one byte", {42}, {}},
        {"fifteen bytes", noise(15, 1), {7}},
        {"seven bytes, fewer than a hash reads", Bytes(7, 9), {3}},
        {"a long run of zeros", Bytes(300000, 0), {1, 65536, 65537, 250000}},
        {"a long run of one byte", Bytes(100000, 0xAB), {32768, 32769}},
        {"incompressible noise", noise(100000, 2), {100, 65535, 65536}},
        {"noise of three bits", noise(70000, 3, 3), {40000}},
        {"a repeat a whole window back", repeatedAtDistance(32767, 3), {32767, 50000}},
        {"a repeat beyond the window", repeatedAtDistance(32768 + 5, 3), {32773}},
        {"a repeat of 40 KB", repeatedAtDistance(40000, 3), {}},
        {"filtered-like rows, strips' seams", filteredLikeRows(140, 4001), {4001 * 35, 4001 * 35 + 1, 4001 * 70, 4001 * 139}},
        {"runs, then noise, then runs", runsThenNoise, {199999, 200000, 270000}},
        {"every byte value", everyValue, {2500}},
        {"pieces of one byte each", noise(40, 4, 2), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"empty pieces between", filteredLikeRows(10, 401), {0, 0, 2000, 2000, 4010}},
    };
    std::vector<std::pair<std::string, deflate::Settings>> settings;
    for (int level = 0; level <= 9; ++level)
        settings.push_back({"filtered rows, level " + std::to_string(level), deflate::settingsForFilteredRows(level)});
    settings.push_back({"fast channels", deflate::settingsForFastChannels()});
    settings.push_back({"blocks of one symbol", tinyBlocks(1)});
    settings.push_back({"blocks of seven symbols", tinyBlocks(7)});
    settings.push_back({"blocks of 301 symbols", tinyBlocks(301)});
    settings.push_back({"literals only", literalsOnly()});
    for (const Case& c : cases)
        for (const auto& [settingName, setting] : settings) {
            // A code built for every symbol or few: the small inputs show those seams, and
            // blocks of 301 symbols the large ones.
            if (setting.blockSymbols < 16 && c.data.size() > 50000)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + settingName);
            for (const bool cut : {false, true}) {
                const Bytes stream = inPieces(c.data, cut ? c.cuts : std::vector<std::size_t>{}, setting);
                const Inflated back = inflateRaw(stream, c.data.size());
                ASSERT_EQ(back.problem, "");
                EXPECT_TRUE(back.endedExactly);
                ASSERT_EQ(back.bytes.size(), c.data.size());
                EXPECT_TRUE(back.bytes == c.data);
                if (cut) {
                    EXPECT_EQ(stream, inPieces(c.data, c.cuts, setting)) << "the same bytes again";
                }
                // Never much more than stored bytes: 5 bytes a block, and the empty block closing
                // every piece (blocks of a few symbols are there to test the seams, not size).
                const std::size_t pieces = 1 + (cut ? c.cuts.size() : 0);
                if (setting.blockSymbols >= 16384) {
                    EXPECT_LE(stream.size(), c.data.size() + 5 * (c.data.size() / 16384 + 2) * pieces + 8);
                }
            }
        }
}

// What the settings are for: long runs and repeats shrink to almost nothing, and pieces with
// history cost hardly more than one piece, because the matches still reach across the seam.
TEST(DeflateEncoder, RunsAndRepeatsShrinkAndHistoryReachesAcrossSeams)
{
    const deflate::Settings level6 = deflate::settingsForFilteredRows(6);
    const Bytes zeros(1 << 20, 0);
    EXPECT_LT(inPieces(zeros, {}, level6).size(), 6000u);
    const Bytes repeats = repeatedAtDistance(20000, 10);
    const std::size_t once = inPieces(repeats, {}, level6).size();
    // The first copy as literals, then matches of 258 bytes at most, about 3 bytes each.
    EXPECT_LT(once, 20000u + 180000u / 258 * 4);
    // Cut right after the first copy: the second piece matches the first through history.
    const std::size_t cut = inPieces(repeats, {20000, 100000}, level6).size();
    EXPECT_LT(cut, once + 200);
    const Bytes rows = filteredLikeRows(300, 4001);
    const std::size_t whole = inPieces(rows, {}, level6).size();
    const std::size_t strips = inPieces(rows, {4001 * 65, 4001 * 130, 4001 * 195, 4001 * 260}, level6).size();
    EXPECT_LT(double(strips), double(whole) * 1.01 + 100);
}

// Rare symbols whose Huffman code would be deeper than 15 bits still get a complete code of at
// most 15 bits, which inflates; a code-length code of one length is given a second word.
TEST(DeflateEncoder, CodesAreLimitedAndCompleteWhereHuffmanWouldGoDeeper)
{
    const Bytes skewed = fibonacciLiterals();
    const Bytes stream = inPieces(skewed, {}, literalsOnly());
    const Inflated back = inflateRaw(stream, skewed.size());
    ASSERT_EQ(back.problem, "");
    EXPECT_TRUE(back.bytes == skewed);
    // Still coded, not stored: the common symbols take one or two bits.
    EXPECT_LT(stream.size(), skewed.size() / 3);

    // One literal value only: every tree has one used symbol and needs company.
    const Bytes same(1000, 3);
    deflate::Settings noMatches = literalsOnly();
    const Inflated single = inflateRaw(inPieces(same, {}, noMatches), same.size());
    ASSERT_EQ(single.problem, "");
    EXPECT_TRUE(single.bytes == same);
}

// A zlib stream made as the writers make it (header, pieces, combined checksum) is read by
// zlib's checking inflate.
TEST(DeflateEncoder, ZlibStreamOfPiecesPassesZlibsChecks)
{
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        const std::uint16_t header = deflate::zlibHeader(level);
        EXPECT_EQ(header % 31, 0);
        EXPECT_EQ(header >> 8, 0x78);
        const Bytes data = filteredLikeRows(120, 999);
        Bytes stream = {std::uint8_t(header >> 8), std::uint8_t(header)};
        const Bytes pieces = inPieces(data, {999 * 40, 999 * 80}, deflate::settingsForFilteredRows(level));
        stream.insert(stream.end(), pieces.begin(), pieces.end());
        const std::uint32_t adler = std::uint32_t(adler32(1, data.data(), uInt(data.size())));
        for (int shift = 24; shift >= 0; shift -= 8)
            stream.push_back(std::uint8_t(adler >> shift));
        Bytes back(data.size());
        uLongf length = uLongf(back.size());
        ASSERT_EQ(uncompress(back.data(), &length, stream.data(), uLong(stream.size())), Z_OK);
        EXPECT_EQ(length, data.size());
        EXPECT_TRUE(back == data);
    }
}

// Counts skewed so far that Huffman's own code is deeper than the limit (a Fibonacci series is
// the shallowest such), beside even and sparse counts: the lengths stay within the limit, make a
// complete code (Kraft's sum exactly one) with at least two words, give every used symbol a word,
// and never a shorter word to a rarer symbol.
TEST(DeflateEncoder, CodeLengthsStayWithinTheLimitAndMakeACompleteCode)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> frequencies;
        int limit;
    };
    auto fibonacci = [](int count, int zerosBetween) {
        std::vector<std::uint32_t> f;
        std::uint32_t a = 1, b = 1;
        for (int i = 0; i < count; ++i) {
            f.push_back(a);
            for (int z = 0; z < zerosBetween; ++z)
                f.push_back(0);
            const std::uint32_t next = a + b;
            a = b;
            b = next;
        }
        return f;
    };
    std::vector<std::uint32_t> geometric(286);
    for (std::size_t i = 0; i < geometric.size(); ++i)
        geometric[i] = std::uint32_t(1) << std::min<std::size_t>(i / 9, 31);
    std::vector<std::uint32_t> oneUsed(30, 0);
    oneUsed[7] = 500;
    const std::vector<Case> cases = {
        {"Fibonacci over 30 literal symbols", fibonacci(30, 0), 15},
        {"Fibonacci over 19 code-length symbols", fibonacci(19, 0), 7},
        {"Fibonacci with unused symbols between", fibonacci(28, 3), 15},
        {"every literal symbol once", std::vector<std::uint32_t>(286, 1), 15},
        {"counts doubling every nine symbols", geometric, 15},
        {"one symbol used", oneUsed, 15},
        {"none used", std::vector<std::uint32_t>(30, 0), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = int(c.frequencies.size());
        std::vector<std::uint8_t> lengths(c.frequencies.size(), 99);
        deflate::codeLengthsForFrequencies(c.frequencies.data(), count, c.limit, lengths.data());
        std::int64_t kraft = 0;
        int words = 0;
        for (int s = 0; s < count; ++s) {
            EXPECT_LE(int(lengths[std::size_t(s)]), c.limit) << "symbol " << s;
            if (c.frequencies[std::size_t(s)]) {
                EXPECT_GT(int(lengths[std::size_t(s)]), 0) << "symbol " << s;
            }
            if (lengths[std::size_t(s)]) {
                ++words;
                kraft += std::int64_t(1) << (c.limit - lengths[std::size_t(s)]);
            }
            for (int t = 0; t < count; ++t)
                if (c.frequencies[std::size_t(s)] && c.frequencies[std::size_t(t)] > c.frequencies[std::size_t(s)]) {
                    EXPECT_LE(lengths[std::size_t(t)], lengths[std::size_t(s)]) << "symbols " << t << " and " << s;
                }
        }
        EXPECT_EQ(kraft, std::int64_t(1) << c.limit);
        EXPECT_GE(words, 2);
    }
}
