/*
 * Turns a byte range into deflate blocks appended to a caller's vector. For each piece a
 * Compressor hashes the history before it, walks the input choosing literals and matches, and
 * gathers them as symbols with running frequency counts. When the symbol buffer fills, or the
 * input ends, writeBlock builds code lengths from those counts, compares the exact sizes of the
 * dynamic and fixed forms with a bound for stored bytes, and writes the smallest. Blocks share one
 * BitWriter, so a block may begin in the middle of a byte. With store set, no search takes place.
 */
#include "platform/imageio/DeflateEncoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::deflate {

namespace {

// Must stay a power of two: chain slots are picked with p & (kWindow - 1).
constexpr std::size_t kWindow = 32768;
// Distances stop one short of the window: the chain slot of a position a full window back is
// the slot the current position has just taken.
constexpr std::int64_t kFarthest = std::int64_t(kWindow) - 1;
constexpr std::size_t kLongest = 258;
constexpr int kMaxHashBits = 15;
// Marks an empty hash slot. It lies further than kFarthest behind every position, so the chain
// loop stops on it before using it as an index.
constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min() / 2;
constexpr int kMaxBits = 15;
constexpr int kLitLenSymbols = 286;
constexpr int kDistSymbols = 30;
constexpr int kEndOfBlock = 256;

inline std::uint32_t load32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}


// How far a and b (b before a) agree, up to `limit` bytes.
inline std::size_t agreement(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit)
{
    // Eight bytes are compared at a time while they fit in the limit. The lowest set bit of the
    // XOR lies in the first differing byte on a little-endian machine: if that is bit 19, then 19
    // >> 3 = 2 more bytes agree. The ranges may overlap, which is how a run matches itself at
    // distance 1.
    std::size_t n = 0;
    while (n + 8 <= limit) {
        const std::uint64_t x = load64(a + n) ^ load64(b + n);
        if (x)
            return n + std::size_t(__builtin_ctzll(x) >> 3);
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// The length and distance alphabets of the format: symbol, extra bits and base of each.
struct Tables {
    std::array<std::uint8_t, kLongest + 1> lengthSymbol{}; // 0..28, add 257 for the symbol
    std::array<std::uint8_t, 29> lengthExtra{};
    std::array<std::uint16_t, 29> lengthBase{};
    std::array<std::uint8_t, 512> distSymbol{}; // [d - 1] below 256, else [256 + (d - 1) >> 7]
    std::array<std::uint8_t, 30> distExtra{};
    std::array<std::uint16_t, 30> distBase{};

    Tables()
    {
        // Symbols 0-7 cover one length each, and after that every four symbols add an extra bit.
        // Symbol 9 has base 13 and one extra bit, so it covers 13 and 14.
        int length = 3;
        for (int s = 0; s < 28; ++s) {
            lengthExtra[std::size_t(s)] = std::uint8_t(s < 8 ? 0 : (s - 4) / 4);
            lengthBase[std::size_t(s)] = std::uint16_t(length);
            for (int i = 0; i < (1 << lengthExtra[std::size_t(s)]); ++i)
                lengthSymbol[std::size_t(length++)] = std::uint8_t(s);
        }
        // The loop has already given 258 to symbol 27, whose range is 227 to 258. Length 258 has a
        // symbol of its own without extra bits, so these lines must come after the loop.
        lengthExtra[28] = 0;
        lengthBase[28] = 258;
        lengthSymbol[258] = 28;
        int distance = 1;
        for (int s = 0; s < 30; ++s) {
            distExtra[std::size_t(s)] = std::uint8_t(s < 4 ? 0 : (s - 2) / 2);
            distBase[std::size_t(s)] = std::uint16_t(distance);
            for (int i = 0; i < (1 << distExtra[std::size_t(s)]); ++i, ++distance) {
                // From distance 257 on, a symbol spans at least 128 distances and starts on a
                // multiple of 128 in d, so one slot per 128 is enough. Distance 1000 gives d = 999
                // and slot 256 + 7 = 263, which holds symbol 19 (769 to 1024).
                const int d = distance - 1;
                if (d < 256)
                    distSymbol[std::size_t(d)] = std::uint8_t(s);
                else
                    distSymbol[std::size_t(256 + (d >> 7))] = std::uint8_t(s);
            }
        }
    }

    int distanceSymbol(unsigned distance) const
    {
        const unsigned d = distance - 1;
        return d < 256 ? distSymbol[d] : distSymbol[256 + (d >> 7)];
    }
};

const Tables& tables()
{
    // Built on the first call, and only once even if several threads arrive together.
    static const Tables t;
    return t;
}

// Bits go out from the lowest up, as the format packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out), at_(out.size()) {}
    // The vector is kept larger than its content while writing, and only here is it cut to the
    // bytes written. Bits still pending at this point are dropped, so the writer must have been
    // aligned before.
    ~BitWriter() { out_.resize(at_); }

    // Room for `bytes` more bytes (and the 8 a flush may write past them).
    void reserve(std::size_t bytes)
    {
        // Growing by at least half keeps the number of reallocations low over many blocks. put,
        // alignToByte and bytes check no bounds, so room must be reserved before them.
        if (out_.size() < at_ + bytes + 16)
            out_.resize(std::max(at_ + bytes + 16, out_.size() + out_.size() / 2));
    }
    // At most 32 bits at a time.
    void put(std::uint64_t bits, int count)
    {
        // Fewer than 32 bits are pending between calls, so 32 more always fit in the 64. Bits
        // above `count` must be zero, or they would be merged into whatever is put next.
        bits_ |= bits << used_;
        used_ += count;
        if (used_ >= 32) {
            const std::uint32_t low = std::uint32_t(bits_);
            std::memcpy(out_.data() + at_, &low, 4);
            at_ += 4;
            bits_ >>= 32;
            used_ -= 32;
        }
    }
    void alignToByte()
    {
        // Flushes up to four pending bytes, the last one padded with zero bits. On an aligned
        // writer with nothing pending it writes nothing.
        while (used_ > 0) {
            out_[at_++] = std::uint8_t(bits_);
            bits_ >>= 8;
            used_ = std::max(0, used_ - 8);
        }
        bits_ = 0;
    }
    void bytes(const std::uint8_t* data, std::size_t length)
    {
        // Copies past the bit buffer, so alignToByte must come first or pending bits would end up
        // behind these bytes.
        std::memcpy(out_.data() + at_, data, length);
        at_ += length;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t at_;
    std::uint64_t bits_ = 0;
    int used_ = 0;
};

// Code lengths of at most `limit` bits for `count` symbols of the given frequencies: Huffman's
// lengths, then, where a few rare symbols went deeper than the limit, the lengths are moved
// level by level until the code fits and is complete again. Fewer than two used symbols get
// company, so every code has two words (some inflaters refuse a code of one).
void buildLengths(const std::uint32_t* frequencies, int count, int limit, std::uint8_t* lengths)
{
    // The arrays bound the input: count may be at most 286 and limit at most 15. There must also
    // be no more used symbols than 2^limit, or no code of that depth exists.
    std::array<std::uint32_t, kLitLenSymbols> weight{};
    std::array<std::uint16_t, kLitLenSymbols> symbol{};
    int n = 0;
    for (int s = 0; s < count; ++s) {
        lengths[s] = 0;
        if (frequencies[s])
            symbol[std::size_t(n++)] = std::uint16_t(s);
    }
    for (int s = 0; n < 2 && s < count; ++s)
        if (!frequencies[s])
            symbol[std::size_t(n++)] = std::uint16_t(s);
    // Rarest first; equal frequencies in symbol order, so the code depends on nothing else.
    std::sort(symbol.begin(), symbol.begin() + n, [&](std::uint16_t a, std::uint16_t b) {
        const std::uint32_t fa = std::max<std::uint32_t>(frequencies[a], 1), fb = std::max<std::uint32_t>(frequencies[b], 1);
        return fa != fb ? fa < fb : a < b;
    });
    for (int i = 0; i < n; ++i)
        weight[std::size_t(i)] = std::max<std::uint32_t>(frequencies[symbol[std::size_t(i)]], 1);

    // Two queues: the sorted leaves, and the inner nodes, which are made in rising weight.
    std::array<std::uint32_t, kLitLenSymbols> inner{};
    std::array<std::int16_t, 2 * kLitLenSymbols> parent{}; // leaves 0..n-1, inner nodes n..
    int leaf = 0, front = 0;
    // Each round joins the two lightest nodes left. Since inner nodes arise in rising weight,
    // looking at the fronts of both queues finds them without a heap. On equal weight the leaf
    // goes first, which keeps the tree shallower.
    for (int made = 0; made < n - 1; ++made) {
        std::uint32_t sum = 0;
        for (int take = 0; take < 2; ++take) {
            if (leaf < n && (front >= made || weight[std::size_t(leaf)] <= inner[std::size_t(front)])) {
                sum += weight[std::size_t(leaf)];
                parent[std::size_t(leaf++)] = std::int16_t(n + made);
            } else {
                sum += inner[std::size_t(front)];
                parent[std::size_t(n + front++)] = std::int16_t(n + made);
            }
        }
        inner[std::size_t(made)] = sum;
    }
    std::array<std::uint8_t, 2 * kLitLenSymbols> depth{};
    // n leaves and n - 1 inner nodes make 2n - 1 in all, the last made being the root. A parent
    // always has a higher index than its children, so one pass downwards finds every parent's
    // depth already set.
    const int root = 2 * n - 2;
    depth[std::size_t(root)] = 0;
    for (int node = root - 1; node >= 0; --node)
        depth[std::size_t(node)] = std::uint8_t(depth[std::size_t(parent[std::size_t(node)])] + 1);

    // From here only the number of symbols per length matters; which symbol gets which length is
    // settled at the end. Depths beyond the limit are counted at the limit, which can make the sum
    // too large.
    std::array<int, kMaxBits + 2> atLength{};
    for (int i = 0; i < n; ++i)
        ++atLength[std::size_t(std::min<int>(depth[std::size_t(i)], limit))];
    // Kraft's sum in units of 2^-limit must come to exactly 2^limit.
    std::int64_t sum = 0;
    for (int l = 1; l <= limit; ++l)
        sum += std::int64_t(atLength[std::size_t(l)]) << (limit - l);
    const std::int64_t full = std::int64_t(1) << limit;
    // Moving a word from level l to l + 1 halves its share. Take frequencies 1, 1, 2, 4, 8, 16
    // with limit 3: the depths 5, 5, 4, 3, 2, 1 are clamped to four 3s, a 2 and a 1, so the sum is
    // 4 + 2 + 4 = 10 against 8. The 2 becomes a 3 (sum 9), then the 1 becomes a 2 (sum 7), one
    // below the goal.
    while (sum > full) {
        int l = limit - 1;
        while (atLength[std::size_t(l)] == 0)
            --l;
        --atLength[std::size_t(l)];
        ++atLength[std::size_t(l + 1)];
        sum -= std::int64_t(1) << (limit - l - 1);
    }
    // Takes up the slack by shortening words, deepest first, where the gain of 2^(limit - l) still
    // fits the gap. In the example the gap is 1, so one 3 becomes a 2 and the result is four 3s
    // and two 2s, exactly 8.
    while (sum < full) {
        int l = limit;
        while (atLength[std::size_t(l)] == 0 || (std::int64_t(1) << (limit - l)) > full - sum)
            --l;
        --atLength[std::size_t(l)];
        ++atLength[std::size_t(l - 1)];
        sum += std::int64_t(1) << (limit - l);
    }
    // The longest lengths to the rarest symbols.
    int i = 0;
    for (int l = limit; l >= 1; --l)
        for (int k = 0; k < atLength[std::size_t(l)]; ++k)
            lengths[symbol[std::size_t(i++)]] = std::uint8_t(l);
}

// Canonical codes for the lengths, bit-reversed for writing lowest bit first.
void buildCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes)
{
    std::array<std::uint16_t, kMaxBits + 2> next{};
    std::array<int, kMaxBits + 2> atLength{};
    for (int s = 0; s < count; ++s)
        ++atLength[lengths[s]];
    // Unused symbols were counted under length 0 and would shift the first code of every length.
    atLength[0] = 0;
    std::uint16_t code = 0;
    for (int l = 1; l <= kMaxBits; ++l) {
        // The first code of a length follows the last code of the length before, with a zero bit
        // appended. With lengths 2, 2, 2, 3, 3 the 2-bit codes start at 0 and the 3-bit codes at
        // (0 + 3) << 1 = 6, that is 110, which is stored reversed as 011.
        code = std::uint16_t((code + atLength[std::size_t(l - 1)]) << 1);
        next[std::size_t(l)] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int l = lengths[s];
        if (!l) {
            codes[s] = 0;
            continue;
        }
        std::uint16_t c = next[std::size_t(l)]++, reversed = 0;
        for (int b = 0; b < l; ++b, c >>= 1)
            reversed = std::uint16_t((reversed << 1) | (c & 1));
        codes[s] = reversed;
    }
}

// Two entries more than the encoder's own 286 symbols, because the fixed code is defined over 288.
struct Code {
    std::array<std::uint8_t, kLitLenSymbols + 2> litLenLengths{};
    std::array<std::uint16_t, kLitLenSymbols + 2> litLenCodes{};
    std::array<std::uint8_t, kDistSymbols> distLengths{};
    std::array<std::uint16_t, kDistSymbols> distCodes{};
};

const Code& fixedCode()
{
    static const Code code = [] {
        Code c;
        // Symbols 286 and 287 are never sent but must be counted: they take part in the 8-bit
        // codes, and without them the 9-bit codes would start at (48 + 150) << 1 = 396 instead of
        // 400.
        for (int s = 0; s < 288; ++s)
            c.litLenLengths[std::size_t(s)] = std::uint8_t(s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8);
        std::fill(c.distLengths.begin(), c.distLengths.end(), std::uint8_t(5));
        buildCodes(c.litLenLengths.data(), 288, c.litLenCodes.data());
        buildCodes(c.distLengths.data(), kDistSymbols, c.distCodes.data());
        return c;
    }();
    return code;
}

// The order in which the format sends the code-length code's own lengths. The rarely needed ones
// come last, so that trailing zeros can be left off.
constexpr std::uint8_t kLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The dynamic block header: the two codes' lengths, run-length coded with the code-length code.
struct Header {
    int litLenCount = 257, distCount = 1, lengthCodeCount = 4;
    std::array<std::uint8_t, kLitLenSymbols + kDistSymbols> runs{}; // symbols 0-18
    std::array<std::uint8_t, kLitLenSymbols + kDistSymbols> runExtra{};
    int runCount = 0;
    std::array<std::uint8_t, 19> lengths{};
    std::array<std::uint16_t, 19> codes{};
    std::uint64_t bits = 0;

    // Needs only the lengths of `code`, not its codes, so writeBlock can price the dynamic form
    // before deciding to build them.
    void build(const Code& code)
    {
        // Trailing unused symbols are not sent, but the format wants at least 257 literal and
        // length entries and one distance entry.
        litLenCount = kLitLenSymbols;
        while (litLenCount > 257 && code.litLenLengths[std::size_t(litLenCount - 1)] == 0)
            --litLenCount;
        distCount = kDistSymbols;
        while (distCount > 1 && code.distLengths[std::size_t(distCount - 1)] == 0)
            --distCount;
        // Both sets of lengths are coded as one sequence, so a run may cross from the first into
        // the second.
        std::array<std::uint8_t, kLitLenSymbols + kDistSymbols> all{};
        std::copy_n(code.litLenLengths.begin(), litLenCount, all.begin());
        std::copy_n(code.distLengths.begin(), distCount, all.begin() + litLenCount);
        const int total = litLenCount + distCount;
        std::array<std::uint32_t, 19> frequencies{};
        runCount = 0;
        for (int i = 0; i < total;) {
            const std::uint8_t l = all[std::size_t(i)];
            int run = 1;
            while (i + run < total && all[std::size_t(i + run)] == l)
                ++run;
            if (l == 0 && run >= 3) {
                // 140 zeros become symbol 18 with extra 127 for 138 of them, and the last two go
                // out one by one, as a run of 2 is too short for symbol 17.
                const int take = std::min(run, 138);
                runs[std::size_t(runCount)] = take >= 11 ? 18 : 17;
                runExtra[std::size_t(runCount++)] = std::uint8_t(take >= 11 ? take - 11 : take - 3);
                ++frequencies[take >= 11 ? 18 : 17];
                i += take;
            } else if (l != 0 && run >= 4) {
                runs[std::size_t(runCount)] = l;
                runExtra[std::size_t(runCount++)] = 0;
                ++frequencies[l];
                // Symbol 16 repeats the length before it 3 to 6 times, so the length itself is
                // sent first. A run of eight 5s becomes 5, then 16 with extra 3 for six more, then
                // a single 5.
                const int take = std::min(run - 1, 6);
                runs[std::size_t(runCount)] = 16;
                runExtra[std::size_t(runCount++)] = std::uint8_t(take - 3);
                ++frequencies[16];
                i += 1 + take;
            } else {
                runs[std::size_t(runCount)] = l;
                runExtra[std::size_t(runCount++)] = 0;
                ++frequencies[l];
                ++i;
            }
        }
        buildLengths(frequencies.data(), 19, 7, lengths.data());
        buildCodes(lengths.data(), 19, codes.data());
        lengthCodeCount = 19;
        while (lengthCodeCount > 4 && lengths[kLengthOrder[lengthCodeCount - 1]] == 0)
            --lengthCodeCount;
        // The header's size without the block's three leading bits, which writeBlock adds itself.
        // It must agree with what write() puts out, since the choice of form and the reserved room
        // depend on it.
        bits = 5 + 5 + 4 + 3 * std::uint64_t(lengthCodeCount);
        for (int r = 0; r < runCount; ++r) {
            const int s = runs[std::size_t(r)];
            bits += lengths[std::size_t(s)] + (s == 16 ? 2 : s == 17 ? 3 : s == 18 ? 7 : 0);
        }
    }

    void write(BitWriter& w) const
    {
        w.put(std::uint64_t(litLenCount - 257), 5);
        w.put(std::uint64_t(distCount - 1), 5);
        w.put(std::uint64_t(lengthCodeCount - 4), 4);
        for (int i = 0; i < lengthCodeCount; ++i)
            w.put(lengths[kLengthOrder[i]], 3);
        for (int r = 0; r < runCount; ++r) {
            const int s = runs[std::size_t(r)];
            w.put(codes[std::size_t(s)], lengths[std::size_t(s)]);
            if (s >= 16)
                w.put(runExtra[std::size_t(r)], s == 16 ? 2 : s == 17 ? 3 : 7);
        }
    }
};

// A literal is its byte; a match is its length with its distance above bit 9 (never below 512).
using Symbol = std::uint32_t;

// Compresses one piece and is then thrown away. It keeps references to the settings and the output
// vector, so both must outlive it.
class Compressor {
public:
    Compressor(const std::uint8_t* data, std::size_t start, std::size_t end, const Settings& settings, std::vector<std::uint8_t>& out)
        : data_(data), start_(start), end_(end), settings_(settings), writer_(out), t_(tables())
    {
        symbols_.reset(new Symbol[std::size_t(std::max(settings.blockSymbols, 1))]);
    }

    void run(bool last)
    {
        if (settings_.store)
            storeAll(last);
        else
            search(last);
        if (!last) {
            // An empty stored block: the piece ends on a byte boundary.
            writer_.reserve(8);
            writer_.put(0, 3);
            writer_.alignToByte();
            // A stored block's length of 0 followed by its complement.
            static const std::uint8_t empty[4] = {0, 0, 0xFF, 0xFF};
            writer_.bytes(empty, 4);
        }
    }

private:
    void storeAll(bool last)
    {
        blockStart_ = start_;
        covered_ = end_;
        writeStored(last);
    }

    std::uint32_t hashOf(const std::uint8_t* p) const
    {
        // The mask keeps the first bytes in memory order on a little-endian machine, and the shift
        // keeps the product's top bits, as many as the table has. Eight bytes are read whatever
        // the mask, so p must lie below hashable_.
        return std::uint32_t(((load64(p) & hashMask_) * 0x9E3779B97F4A7C15ull) >> hashShift_);
    }

    void insert(std::size_t p)
    {
        // Puts p at the front of its chain: head_ holds the newest position of a hash, prev_ the
        // one before it. The slot of the position a full window back is overwritten.
        const std::uint32_t h = hashOf(data_ + p);
        prev_[p & (kWindow - 1)] = head_[h];
        head_[h] = std::int32_t(p);
    }

    // The longest match at p of more than `better` bytes, as (length, distance), or length 0.
    std::pair<std::size_t, std::size_t> longestMatch(std::size_t p, std::size_t better, int chain) const
    {
        const std::size_t limit = std::min(kLongest, end_ - p);
        std::size_t bestLength = better, bestDistance = 0;
        // The search below tests four bytes at once and reads the byte at p + bestLength, so both
        // must lie within the piece.
        if (limit <= better || limit < 4)
            return {0, 0};
        const std::uint32_t first = load32(data_ + p);
        std::int64_t candidate = prev_[p & (kWindow - 1)]; // p itself is the head
        std::int64_t previous = std::int64_t(p);
        const std::size_t nice = std::size_t(settings_.nice);
        // Positions must fall strictly along the chain and stay within reach. A candidate in reach
        // still owns its slot in prev_, so the next link read from it is valid.
        while (chain-- > 0 && candidate < previous && std::int64_t(p) - candidate <= kFarthest) {
            const std::uint8_t* c = data_ + candidate;
            // A longer match must also agree at the byte just past the best one so far. Testing
            // that byte first rejects most candidates without a full comparison.
            if (load32(c) == first && c[bestLength] == data_[p + bestLength]) {
                const std::size_t length = 4 + agreement(data_ + p + 4, c + 4, limit - 4);
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = std::size_t(std::int64_t(p) - candidate);
                    if (length >= nice || length >= limit)
                        break;
                }
            }
            previous = candidate;
            candidate = prev_[std::size_t(candidate) & (kWindow - 1)];
        }
        return bestDistance ? std::pair<std::size_t, std::size_t>{bestLength, bestDistance} : std::pair<std::size_t, std::size_t>{0, 0};
    }

    void literal(std::uint8_t byte)
    {
        // A full buffer is written out at once, so count_ is below the buffer's size whenever a
        // symbol is added. covered_ must move before that, because writeBlock takes the block's
        // byte range from it.
        symbols_[count_++] = byte;
        ++litLenFrequencies_[byte];
        ++covered_;
        if (count_ == std::size_t(settings_.blockSymbols))
            writeBlock(false);
    }

    void match(std::size_t length, std::size_t distance)
    {
        symbols_[count_++] = Symbol(length | (distance << 9));
        ++litLenFrequencies_[257 + t_.lengthSymbol[length]];
        ++distFrequencies_[std::size_t(t_.distanceSymbol(unsigned(distance)))];
        covered_ += length;
        if (count_ == std::size_t(settings_.blockSymbols))
            writeBlock(false);
    }

    // Positions (from, to) of a match just sent enter the hash; of a long one only its ends.
    void insertCovered(std::size_t from, std::size_t to)
    {
        to = std::min(to, hashable_);
        if (to <= from)
            return;
        const std::size_t longInsert = std::size_t(settings_.longInsert);
        // With longInsert 32, a range of 100 positions enters only its first 32 and last 32. This
        // saves time in long runs, at the price of matches that would start in the middle.
        if (to - from > 2 * longInsert) {
            for (std::size_t q = from; q < from + longInsert; ++q)
                insert(q);
            from = to - longInsert;
        }
        for (std::size_t q = from; q < to; ++q)
            insert(q);
    }

    void search(bool last)
    {
        const std::size_t historyStart = start_ > kWindow ? start_ - kWindow : 0;
        // As many hash slots as positions, up to 32 Ki: clearing a table far larger than a
        // small channel cost more than deflating it.
        int hashBits = 10;
        // For 5000 positions this stops at 13 bits, or 8192 slots.
        while (hashBits < kMaxHashBits && (std::size_t(1) << hashBits) < end_ - historyStart)
            ++hashBits;
        hashShift_ = 64 - hashBits;
        head_.reset(new std::int32_t[std::size_t(1) << hashBits]);
        prev_.reset(new std::int32_t[kWindow]);
        std::fill(head_.get(), head_.get() + (std::size_t(1) << hashBits), kNone);
        // A hash reads 8 bytes, of which it keeps the settings' number.
        hashable_ = end_ >= 8 ? end_ - 7 : 0;
        const int kept = std::clamp(settings_.hashBytes, 4, 8);
        // Shifting a 64-bit value by 64 is undefined, so eight bytes need a case of their own.
        hashMask_ = kept == 8 ? ~0ull : (1ull << (8 * kept)) - 1;
        // Enters the history so that matches can reach back before the piece. None of these bytes
        // are sent.
        for (std::size_t q = historyStart; q < start_ && q < hashable_; ++q)
            insert(q);
        blockStart_ = covered_ = start_;

        const std::size_t minimum = std::size_t(std::max(settings_.minimumMatch, 4));
        const std::size_t lazy = std::size_t(std::max(settings_.lazy, 0));
        std::size_t p = start_;
        // A match found at p - 1, held while p is looked at.
        std::size_t heldLength = 0, heldDistance = 0;
        bool holding = false; // the byte at p - 1 is not sent yet
        while (p < hashable_) {
            insert(p);
            std::size_t length = 0, distance = 0;
            // A held match long enough already is taken without looking further.
            if (!(holding && heldLength >= minimum && heldLength >= lazy)) {
                // With 8 or more bytes already in hand, a better match is worth only a quarter of
                // the usual effort, but at least one candidate.
                const int chain = holding && heldLength >= 8 ? std::max(1, settings_.chain / 4) : settings_.chain;
                const auto found = longestMatch(p, holding ? std::max(heldLength, minimum - 1) : minimum - 1, chain);
                length = found.first;
                distance = found.second;
            }
            // The held match wins unless p offers a strictly longer one. Say 10 bytes are held
            // from position 100 and 101 offers 12: byte 100 goes out as a literal and the 12 are
            // held. If 102 offers no more than 12, the match from 101 is sent and p moves to 102 -
            // 1 + 12 = 113. Positions 101 and 102 are in the hash already, so only 103 onwards are
            // entered.
            if (holding && heldLength >= minimum && length <= heldLength) {
                match(heldLength, heldDistance);
                insertCovered(p + 1, p - 1 + heldLength);
                p = p - 1 + heldLength;
                holding = false;
                heldLength = 0;
                continue;
            }
            if (holding)
                literal(data_[p - 1]);
            // Long enough not to wait for the next position. With lazy at 0 every match found is
            // sent here and none is ever held.
            if (length >= minimum && length >= lazy) {
                match(length, distance);
                insertCovered(p + 1, p + length);
                p += length;
                holding = false;
                heldLength = 0;
                continue;
            }
            // The byte at p is held even without a match; heldLength 0 then means it will go out
            // as a literal.
            holding = true;
            heldLength = length >= minimum ? length : 0;
            heldDistance = distance;
            ++p;
        }
        // The loop can end with a byte or a match still held. It has to go out before the tail,
        // which is too close to the end to be hashed.
        if (holding) {
            if (heldLength >= minimum) {
                match(heldLength, heldDistance);
                p = p - 1 + heldLength;
            } else {
                literal(data_[p - 1]);
            }
        }
        for (; p < end_; ++p)
            literal(data_[p]);
        // Also runs when no symbols are left, for instance on empty input, so that `last` is
        // always marked on a block.
        writeBlock(last);
    }

    std::uint64_t codedBits(const std::uint8_t* litLenLengths, const std::uint8_t* distLengths) const
    {
        // Exact size of the block's symbols under the given lengths, extra bits included. The
        // end-of-block symbol is in the counts already, but the three header bits are not.
        std::uint64_t bits = 0;
        for (int s = 0; s < kLitLenSymbols; ++s)
            bits += std::uint64_t(litLenFrequencies_[std::size_t(s)]) * litLenLengths[s];
        for (int s = 0; s < 29; ++s)
            bits += std::uint64_t(litLenFrequencies_[std::size_t(257 + s)]) * t_.lengthExtra[std::size_t(s)];
        for (int s = 0; s < kDistSymbols; ++s)
            bits += std::uint64_t(distFrequencies_[std::size_t(s)]) * (distLengths[s] + t_.distExtra[std::size_t(s)]);
        return bits;
    }

    void writeStored(bool last)
    {
        std::size_t at = blockStart_;
        const std::size_t length = covered_ - blockStart_;
        writer_.reserve(length + 5 * (length / 65535 + 2));
        // Runs at least once, so an empty range still yields a block that can carry the final
        // flag. The 16-bit length field limits each block to 65535 bytes.
        do {
            const std::size_t take = std::min<std::size_t>(covered_ - at, 65535);
            const bool final = last && at + take == covered_;
            writer_.put(final ? 1 : 0, 3);
            writer_.alignToByte();
            const std::uint8_t lengths[4] = {std::uint8_t(take), std::uint8_t(take >> 8), std::uint8_t(~take), std::uint8_t(~take >> 8)};
            writer_.bytes(lengths, 4);
            writer_.bytes(data_ + at, take);
            at += take;
        } while (at < covered_);
    }

    void writeBlock(bool last)
    {
        // Every block ends with this symbol once. Counting it also gives it a code, even in a
        // block without other symbols.
        ++litLenFrequencies_[kEndOfBlock];
        Code dynamic;
        buildLengths(litLenFrequencies_.data(), kLitLenSymbols, kMaxBits, dynamic.litLenLengths.data());
        buildLengths(distFrequencies_.data(), kDistSymbols, kMaxBits, dynamic.distLengths.data());
        Header header;
        header.build(dynamic);
        const std::uint64_t dynamicBits = 3 + header.bits + codedBits(dynamic.litLenLengths.data(), dynamic.distLengths.data());
        const Code& fixed = fixedCode();
        const std::uint64_t fixedBits = 3 + codedBits(fixed.litLenLengths.data(), fixed.distLengths.data());
        const std::size_t raw = covered_ - blockStart_;
        // An upper bound: five bytes of framing per stored block, plus up to 7 bits of padding
        // because the block may start in the middle of a byte.
        const std::uint64_t storedBits = 8 * (std::uint64_t(raw) + 5 * (raw / 65535 + 1)) + 7;
        if (storedBits < std::min(dynamicBits, fixedBits)) {
            writeStored(last);
        } else {
            writer_.reserve(std::size_t(std::min(dynamicBits, fixedBits) / 8) + 8);
            const bool useFixed = fixedBits <= dynamicBits;
            // The lowest bit is the final flag and the two above it the type: 2 is type 1, the
            // fixed code, and 4 is type 2, the dynamic one. A tie goes to the fixed code.
            writer_.put((last ? 1 : 0) | (useFixed ? 2 : 4), 3);
            if (useFixed) {
                writeSymbols(fixed);
            } else {
                header.write(writer_);
                buildCodes(dynamic.litLenLengths.data(), kLitLenSymbols, dynamic.litLenCodes.data());
                buildCodes(dynamic.distLengths.data(), kDistSymbols, dynamic.distCodes.data());
                writeSymbols(dynamic);
            }
            // Other blocks leave their last bits pending, since the next block continues in the
            // same byte.
            if (last)
                writer_.alignToByte();
        }
        count_ = 0;
        blockStart_ = covered_;
        litLenFrequencies_.fill(0);
        distFrequencies_.fill(0);
    }

    void writeSymbols(const Code& code)
    {
        // A length's code and its extra bits in one word, for every length.
        std::array<std::uint32_t, kLongest + 1> lengthBits{};
        std::array<std::uint8_t, kLongest + 1> lengthCount{};
        // With the fixed code, length 14 has symbol 266, whose reversed 7-bit code is 40. The
        // extra bit 14 - 13 = 1 goes above it, giving 40 + 128 = 168 in 8 bits. Lengths whose
        // symbol has no code get useless entries, but the block holds no such match.
        for (std::size_t length = 3; length <= kLongest; ++length) {
            const int s = t_.lengthSymbol[length];
            const int codeLength = code.litLenLengths[std::size_t(257 + s)];
            lengthBits[length] = code.litLenCodes[std::size_t(257 + s)] | (std::uint32_t(length - t_.lengthBase[std::size_t(s)]) << codeLength);
            lengthCount[length] = std::uint8_t(codeLength + t_.lengthExtra[std::size_t(s)]);
        }
        for (std::size_t i = 0; i < count_; ++i) {
            const Symbol symbol = symbols_[i];
            if (symbol < 256) {
                writer_.put(code.litLenCodes[symbol], code.litLenLengths[symbol]);
                continue;
            }
            const std::size_t length = symbol & 511;
            const unsigned distance = symbol >> 9;
            writer_.put(lengthBits[length], lengthCount[length]);
            const int s = t_.distanceSymbol(distance);
            const int codeLength = code.distLengths[std::size_t(s)];
            // At most 15 code bits and 13 extra bits, so the word stays within what put accepts.
            writer_.put(code.distCodes[std::size_t(s)] | (std::uint64_t(distance - t_.distBase[std::size_t(s)]) << codeLength),
                        codeLength + t_.distExtra[std::size_t(s)]);
        }
        writer_.put(code.litLenCodes[kEndOfBlock], code.litLenLengths[kEndOfBlock]);
    }

    const std::uint8_t* data_;
    std::size_t start_, end_;
    const Settings& settings_;
    BitWriter writer_;
    const Tables& t_;
    // Allocated by search() only. prev_ starts uninitialised, which works because a slot is read
    // only after its position has been inserted.
    std::unique_ptr<std::int32_t[]> head_, prev_;
    std::size_t hashable_ = 0;
    std::uint64_t hashMask_ = 0;
    int hashShift_ = 64 - kMaxHashBits;
    std::unique_ptr<Symbol[]> symbols_;
    std::size_t count_ = 0;
    // The current block's symbols stand for data_[blockStart_, covered_), the range writeStored
    // copies if raw bytes turn out smaller.
    std::size_t blockStart_ = 0, covered_ = 0;
    std::array<std::uint32_t, kLitLenSymbols> litLenFrequencies_{};
    std::array<std::uint32_t, kDistSymbols> distFrequencies_{};
};

} // namespace

Settings settingsForFilteredRows(int level)
{
    // Residuals of filtered rows: a match shorter than 6 bytes costs about what its literals
    // cost, so only 6 and longer are looked for, and the hash covers those 6 bytes. Chains of
    // 4-byte hashes were as long as 64 candidates in a noisy photograph's residuals before the
    // 6-byte matches were found; with the longer hash the first few candidates are them.
    Settings s;
    s.minimumMatch = 6;
    s.hashBytes = 6;
    // Levels outside 0 to 9 are clamped, so a negative one stores and one above 9 acts as 9. Level
    // 6 takes the default branch.
    switch (std::clamp(level, 0, 9)) {
    case 0: s.store = true; break;
    case 1: s.chain = 2; s.lazy = 0; s.nice = 32; break;
    case 2: s.chain = 4; s.lazy = 0; s.nice = 64; break;
    case 3: s.chain = 6; s.lazy = 8; s.nice = 64; break;
    case 4: s.chain = 8; s.lazy = 16; s.nice = 96; break;
    case 5: s.chain = 12; s.lazy = 16; s.nice = 128; break;
    default: s.chain = 16; s.lazy = 32; s.nice = 128; break;
    case 7: s.chain = 32; s.lazy = 64; s.nice = 192; s.longInsert = 64; break;
    case 8:
    // Twice 129 is 258, and a match never leaves more positions than that to enter, so at these
    // levels all of them go into the hash.
    case 9: s.chain = 128; s.lazy = 258; s.nice = 258; s.longInsert = 129; break;
    }
    return s;
}

Settings settingsForFastChannels()
{
    Settings s;
    s.chain = 4;
    s.lazy = 0;
    s.nice = 64;
    s.minimumMatch = 4;
    return s;
}

void compressPiece(const std::uint8_t* data, std::size_t start, std::size_t end, bool last, const Settings& settings,
                   std::vector<std::uint8_t>& out)
{
    // An `end` before `start` counts as an empty piece. `out` gets its final size only when the
    // compressor is destroyed on return.
    Compressor compressor(data, start, std::max(start, end), settings, out);
    compressor.run(last);
}

std::uint16_t zlibHeader(int level)
{
    const int levelFlag = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned cmf = 0x78;
    unsigned flags = unsigned(levelFlag << 6);
    // Raises the low bits until the 16-bit value is a multiple of 31, as zlib readers check. Level
    // 6 gives 0x7880 = 30848, which leaves 3, so 28 is added and the result is 0x789C. The first
    // byte of the stream is the high one.
    flags += (31 - (cmf * 256 + flags) % 31) % 31;
    return std::uint16_t(cmf << 8 | flags);
}

void codeLengthsForFrequencies(const std::uint32_t* frequencies, int count, int limit, std::uint8_t* lengths)
{
    buildLengths(frequencies, count, limit, lengths);
}

} // namespace platform::deflate
