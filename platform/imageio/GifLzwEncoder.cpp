#include "platform/imageio/GifLzwEncoder.h"

#include "platform/foundation/ThreadKept.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr std::uint32_t kNeverHandedOut = 4095;
// The strings of the table, open addressing: at most 4094 - 258 entries in 8192 slots keeps the
// probes short, and the 32 KB stay in the first-level cache beside the pixels.
constexpr int kSlotBits = 13;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
// A slot holds (index << 12 | prefix code) << 12 | code. A prefix of 4095 never exists, so
// all ones is free.
constexpr std::uint32_t kFree = 0xffffffffu;

inline std::uint32_t slotOf(std::uint32_t key)
{
    return (key * 2654435761u) >> (32 - kSlotBits);
}

// Codes packed least significant bit first, four bytes at a time.
struct BitPacker {
    std::uint8_t* at;
    std::uint64_t bits = 0;
    int count = 0;

    void put(std::uint32_t code, int width)
    {
        bits |= std::uint64_t(code) << count;
        count += width;
        if (count >= 32) {
            at[0] = std::uint8_t(bits), at[1] = std::uint8_t(bits >> 8), at[2] = std::uint8_t(bits >> 16),
            at[3] = std::uint8_t(bits >> 24);
            at += 4;
            bits >>= 32;
            count -= 32;
        }
    }
    void flush()
    {
        for (; count > 0; count -= 8, bits >>= 8)
            *at++ = std::uint8_t(bits);
        count = 0;
    }
};

} // namespace

int GifLzwEncoder::minCodeSizeForTableSize(int tableSize)
{
    int bits = 1;
    while ((1 << bits) < tableSize && bits < 8)
        ++bits;
    return std::max(2, bits);
}

namespace {

// What the coder knows of its table besides the strings themselves: flat artwork is mostly long
// runs of one index, and a run's strings are that index repeated (x, xx, xxx...), each added
// after the one before. Knowing the code of every such string lets a string that starts a run
// take the longest one at once instead of one lookup an index.
struct Table {
    std::array<std::uint32_t, kSlotMask + 1> slots;
    // For a code whose string is one index repeated: how many times; 0 for any other string.
    std::array<std::uint16_t, 4096> runLength;
    // For each index: the longest run of it that has a code, and the codes of its runs by
    // length (index x 4096 + length; only lengths up to the longest are current).
    std::array<std::uint16_t, 256> longestRun;
    std::unique_ptr<std::uint16_t[]> runCodes {new std::uint16_t[256 * 4096]};

    // Every index of a byte is set up, not only those below the clear code: an index out of
    // range makes a picture no reader shows right, but never a read outside the tables.
    void reset()
    {
        slots.fill(kFree);
        for (std::uint32_t index = 0; index < 256; ++index) {
            runLength[index] = 1;
            longestRun[index] = 1;
            runCodes[index * 4096 + 1] = std::uint16_t(index);
        }
    }
    // The slot of (prefix, index), where it is or where it would go.
    std::uint32_t find(std::uint32_t key, std::uint32_t& entry) const
    {
        std::uint32_t slot = slotOf(key);
        while ((entry = slots[slot]) != kFree && (entry >> 12) != key)
            slot = (slot + 1) & kSlotMask;
        return slot;
    }
    void add(std::uint32_t slot, std::uint32_t prefix, std::uint32_t index, std::uint32_t code)
    {
        slots[slot] = (index << 12 | prefix) << 12 | code;
        const std::uint32_t length = runLength[prefix];
        if (length != 0 && longestRun[index] == length && runCodes[index * 4096 + length] == prefix) {
            runLength[code] = std::uint16_t(length + 1);
            longestRun[index] = std::uint16_t(length + 1);
            runCodes[index * 4096 + length + 1] = std::uint16_t(code);
        } else {
            runLength[code] = 0;
        }
    }
};

// The end of the run of one index that starts at `at`, eight indices at a time.
std::size_t endOfRun(const std::uint8_t* indices, std::size_t at, std::size_t count)
{
    const std::uint8_t value = indices[at];
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    std::size_t i = at + 1;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, indices + i, 8);
        if (const std::uint64_t differ = word ^ pattern; differ != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return i + std::size_t(std::countr_zero(differ) >> 3);
            else
                return i + std::size_t(std::countl_zero(differ) >> 3);
        }
    }
    while (i < count && indices[i] == value)
        ++i;
    return i;
}

} // namespace

void GifLzwEncoder::appendImageData(std::vector<std::uint8_t>& out, const std::uint8_t* indices, std::size_t count,
                                    int minCodeSize)
{
    minCodeSize = std::clamp(minCodeSize, 2, 8);
    const std::uint32_t clear = 1u << minCodeSize;
    const std::uint32_t end = clear + 1;

    // At most one code of 12 bits a pixel, a clear every 3,800 codes or so, and the first clear
    // and the end: under two bytes a pixel.
    struct PackedKept;
    auto& packed = ThreadKept<std::vector<std::uint8_t>, PackedKept>::mine();
    if (packed.size() < 2 * count + 16)
        packed.resize(2 * count + 16);
    struct TableKept;
    Table& table = ThreadKept<Table, TableKept>::mine();

    BitPacker bits {packed.data()};
    int width = minCodeSize + 1;
    std::uint32_t next = end + 1;
    table.reset();
    bits.put(clear, width);
    // The code of `prefix` goes out, and the string it names followed by `index` gets the next
    // code (in `slot`), or the table is cleared when that would be the code never handed out.
    auto emit = [&](std::uint32_t prefix, std::uint32_t index, std::uint32_t slot) {
        bits.put(prefix, width);
        if (next == kNeverHandedOut) {
            bits.put(clear, width);
            table.reset();
            width = minCodeSize + 1;
            next = end + 1;
            return;
        }
        table.add(slot, prefix, index, next);
        // A reader adds this entry when it reads the next code, and widens from then on.
        if (next == (1u << width))
            ++width;
        ++next;
    };
    std::size_t i = 0;
    std::size_t runEnd = 0;
    while (i < count) {
        // A string starts at i: at a run of two or more, the longest run string with a code.
        const std::uint32_t first = indices[i];
        if (i >= runEnd)
            runEnd = endOfRun(indices, i, count);
        const std::size_t left = runEnd - i;
        std::uint32_t prefix = first;
        if (left >= 2) {
            const std::size_t taken = std::min<std::size_t>(left, table.longestRun[first]);
            prefix = table.runCodes[first * 4096 + taken];
            i += taken;
            if (taken < left) {
                // The run goes on past the longest string: that string followed by one more.
                std::uint32_t entry;
                emit(prefix, first, table.find(first << 12 | prefix, entry));
                continue;
            }
        } else {
            ++i;
        }
        // The string grows one index at a time while the table knows it.
        for (;; ++i) {
            if (i == count) {
                bits.put(prefix, width);
                // The reader adds an entry on that last code too, and may widen before the end.
                if (next == (1u << width) && width < 12)
                    ++width;
                break;
            }
            const std::uint32_t index = indices[i];
            std::uint32_t entry;
            const std::uint32_t slot = table.find(index << 12 | prefix, entry);
            if (entry == kFree) {
                emit(prefix, index, slot);
                break;
            }
            prefix = entry & 4095;
        }
    }
    bits.put(end, width);
    bits.flush();

    const std::size_t length = std::size_t(bits.at - packed.data());
    out.reserve(out.size() + 2 + length + length / 255 + 1);
    out.push_back(std::uint8_t(minCodeSize));
    for (std::size_t at = 0; at < length; at += 255) {
        const std::size_t block = std::min<std::size_t>(255, length - at);
        out.push_back(std::uint8_t(block));
        out.insert(out.end(), packed.data() + at, packed.data() + at + block);
    }
    out.push_back(0);
}

} // namespace platform
