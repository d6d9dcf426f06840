#pragma once

// A PNG writer that deflates its rows in parallel strips with our own deflate (DeflateEncoder).
// Every strip is filtered and compressed on its own task, with the last 32 KiB of the rows
// before it as history, so matches still reach back across the strip boundary and the file
// stays within a few bytes of one deflate stream over the whole picture. Strips end on an empty
// stored block and follow each other in one zlib stream; the checksum is combined from the
// strips'. The strip height depends only on the row length, so the bytes are the same whatever
// the number of threads.
//
// Pixels: premultiplied B G R A in, 8-bit RGB (opaque) or straight RGBA out. Each row takes the
// filter whose residuals, read as signed bytes, sum to the least (None at level 0), as libpng
// chooses by default; the residuals deflate with settings made for them, which keep files as
// small as libpng's at the same level. Chunks: IHDR, gAMA, cHRM and sRGB for sRGB, pHYs when a
// resolution is given, one IDAT per strip, IEND.

#include "platform/graphics/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class PngStripWriter {
public:
    // Raw (filtered) bytes per strip: large enough that each strip's closing empty block, code
    // tables and restarted match search cost nothing measurable, small enough to keep every
    // core busy on a picture of a few hundred rows.
    static constexpr std::size_t kStripBytes = 256 * 1024;

    // The whole file, or an error text; `image` must be 32-bit BGRA.
    static std::optional<std::vector<std::uint8_t>> encode(const Image& image, bool opaque, int zlibLevel,
                                                           std::optional<double> dpi, std::string& error);
    // Rows per strip for a row of `rowBytes` filtered bytes (filter byte included).
    static std::size_t rowsPerStrip(std::size_t rowBytes);
};

} // namespace platform
