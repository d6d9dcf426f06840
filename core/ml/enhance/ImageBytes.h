#pragma once

// The pixels of an image descriptor as the enhancement reads them: premultiplied B, G, R, A,
// rows of exactly 4 x width bytes.

#include <cstdint>
#include <vector>

class MNImageDescriptor;

namespace enhance {
// Empty when the descriptor has no pixels or not the given size.
std::vector<std::uint8_t> bgraBytesOfImageDescriptor(MNImageDescriptor& image, int width, int height);
} // namespace enhance
