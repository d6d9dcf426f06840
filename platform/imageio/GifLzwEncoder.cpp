#include "platform/imageio/GifLzwEncoder.h"

#include "platform/foundation/ThreadKept.h"

#include <algorithm>
#include <array>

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
    auto& table = ThreadKept<std::array<std::uint32_t, kSlotMask + 1>, TableKept>::mine();

    BitPacker bits {packed.data()};
    int width = minCodeSize + 1;
    std::uint32_t next = end + 1;
    table.fill(kFree);
    bits.put(clear, width);
    if (count > 0) {
        std::uint32_t prefix = indices[0];
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint32_t index = indices[i];
            const std::uint32_t key = index << 12 | prefix;
            std::uint32_t slot = slotOf(key);
            std::uint32_t entry;
            while ((entry = table[slot]) != kFree && (entry >> 12) != key)
                slot = (slot + 1) & kSlotMask;
            if (entry != kFree) {
                prefix = entry & 4095;
                continue;
            }
            bits.put(prefix, width);
            if (next == kNeverHandedOut) {
                bits.put(clear, width);
                table.fill(kFree);
                width = minCodeSize + 1;
                next = end + 1;
            } else {
                table[slot] = key << 12 | next;
                // A reader adds this entry when it reads the next code, and widens from then on.
                if (next == (1u << width))
                    ++width;
                ++next;
            }
            prefix = index;
        }
        bits.put(prefix, width);
        // The reader adds an entry on that last code too, and may widen before the end code.
        if (next == (1u << width) && width < 12)
            ++width;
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
