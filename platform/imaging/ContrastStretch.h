#pragma once

// An ends-in contrast stretch of 32-bit pixels in memory order blue, green, red, alpha: per
// colour channel, the lowest `lowPercent` and the highest `highPercent` of the pixels are
// clipped to 0 and 255 and the values between spread linearly over 0 ... 255. Alpha is left as
// it is; with premultiplied pixels a colour never ends above its pixel's alpha.

#include <cstddef>
#include <cstdint>

namespace platform::imaging {

void endsInContrastStretchBGRA(std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow,
                               double lowPercent = 1.0, double highPercent = 1.0, bool premultiplied = true);

} // namespace platform::imaging
