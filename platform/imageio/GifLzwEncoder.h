#pragma once

// The LZW coding of a GIF picture's colour indices: the minimum code size byte, the codes packed
// least significant bit first into sub-blocks of at most 255 bytes, and the empty block that
// ends them. The code width grows from minimum + 1 to 12 bits as the table fills; when the next
// code would be 4095 a clear code empties the table (4095 itself is never handed out, which
// every reader accepts, including those that reject a full table without a clear).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class GifLzwEncoder {
public:
    // `minCodeSize` 2..8; every index must be below 1 << minCodeSize. Appends to `out`.
    static void appendImageData(std::vector<std::uint8_t>& out, const std::uint8_t* indices, std::size_t count,
                                int minCodeSize);
    // The minimum code size for a colour table of `tableSize` entries (a power of two, 2..256):
    // its bits, at least 2 as the format asks.
    static int minCodeSizeForTableSize(int tableSize);
};

} // namespace platform
