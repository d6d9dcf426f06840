#pragma once

// Values exchanged with the image decoders and encoders.

#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Container formats we recognise from their first bytes.
enum class ImageFileType { Unknown, PNG, JPEG, GIF, HEIF, AVIF, TIFF, WebP };

// Largest width or height any decoder accepts.
inline constexpr int kMaxImageDimension = 65536;
// Default ceiling for the decoded pixels of one call (all frames together): 1 GiB.
inline constexpr std::size_t kDefaultImageMemoryBudget = std::size_t(1) << 30;

struct ImageDecodeOptions {
    // Turn the pixels upright by the stored orientation; the result then reports orientation 1.
    bool applyOrientation = false;
    // Decoded pixel bytes allowed for the call; larger pictures fail before anything is allocated.
    std::size_t memoryBudget = kDefaultImageMemoryBudget;
};

struct DecodedImage {
    Image image;                       // system layout (BGRA, premultiplied)
    ImageFileType fileType = ImageFileType::Unknown;
    int orientation = 1;               // EXIF-style 1..8 of the stored pixels
    double dpiX = 0;                   // 0 when the file says nothing
    double dpiY = 0;
    int frameCount = 1;                // frames of an animation (GIF, WebP), else 1
};

struct ImageFrame {
    Image image;        // the whole canvas after this frame, system layout
    double delay = 0;   // seconds this frame stays on screen
};

struct DecodedAnimation {
    ImageFileType fileType = ImageFileType::Unknown;
    std::vector<ImageFrame> frames;
    // Repetitions stored in the file (0: forever); none when the file stores no count.
    std::optional<int> loopCount;
};

struct PNGEncodeOptions {
    // Written as a pHYs chunk in pixels per metre; none writes no resolution.
    std::optional<double> dpi;
    int compressionLevel = 6; // zlib 0..9; 6 is zlib's and libpng's default, deflated in parallel strips
};

struct JPEGEncodeOptions {
    float quality = 1.0f;  // 0..1, mapped to libjpeg's round(100 q) clamped to 1..100
    double dpi = 72;       // JFIF density in dots per inch, truncated to a whole number
};

} // namespace platform
