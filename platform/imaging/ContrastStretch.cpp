/*
 * Stretches the contrast of each colour channel in place, in two passes over the pixels. The first
 * pass counts values, from which one lookup table per channel is built; the second replaces each
 * colour through its table. The tables must be complete before any pixel is written, since the
 * counts describe the original values.
 */
#include "platform/imaging/ContrastStretch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::imaging {

void endsInContrastStretchBGRA(std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow, double lowPercent,
                               double highPercent, bool premultiplied)
{
    if (!pixels || width < 1 || height < 1)
        return;
    std::array<std::array<std::uint64_t, 256>, 3> histograms {};
    for (int y = 0; y < height; ++y) {
        // Rows are found through bytesPerRow, so padding after the pixels is neither counted nor
        // changed.
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * bytesPerRow;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                ++histograms[static_cast<std::size_t>(c)][row[x * 4 + c]];
    }
    const double total = static_cast<double>(width) * static_cast<double>(height);
    // With 1000 pixels and 1 percent this is 10, and the search below stops at the value holding
    // the 11th lowest pixel. In a tiny picture it rounds down to 0, and the stretch starts at the
    // lowest value present.
    const auto lowCount = static_cast<std::uint64_t>(std::floor(total * lowPercent / 100.0));
    const auto highCount = static_cast<std::uint64_t>(std::floor(total * highPercent / 100.0));
    std::array<std::array<std::uint8_t, 256>, 3> tables {};
    for (std::size_t c = 0; c < 3; ++c) {
        // The first value whose cumulative count passes the clipped share, from each end.
        int low = 0;
        std::uint64_t sum = 0;
        for (; low < 255; ++low) {
            sum += histograms[c][static_cast<std::size_t>(low)];
            if (sum > lowCount)
                break;
        }
        int high = 255;
        sum = 0;
        for (; high > 0; --high) {
            sum += histograms[c][static_cast<std::size_t>(high)];
            if (sum > highCount)
                break;
        }
        for (int v = 0; v < 256; ++v) {
            // A channel with a single value, or one whose clipped ends meet, has no range to
            // spread and keeps its values. This also avoids dividing by zero.
            if (high <= low) {
                tables[c][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
                continue;
            }
            // With low 50 and high 200, value 125 maps to 75 * 255 / 150 = 127.5, rounded to 128,
            // while 30 maps to -34 and is clamped to 0.
            const double mapped = (static_cast<double>(v) - low) * 255.0 / static_cast<double>(high - low);
            tables[c][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(std::round(mapped), 0.0, 255.0));
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(y) * bytesPerRow;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row + x * 4;
            for (std::size_t c = 0; c < 3; ++c) {
                std::uint8_t v = tables[c][p[c]];
                // Stretching can lift a colour above its alpha, which premultiplied pixels do not
                // allow, so the result is limited to it.
                if (premultiplied)
                    v = std::min(v, p[3]);
                p[c] = v;
            }
        }
    }
}

} // namespace platform::imaging
