#pragma once

// Reading pictures: the format is told by the bytes (never the file name) and the result is
// always in the system layout (B G R A premultiplied, top row first). Bad input of any kind
// (truncated, corrupt, absurdly large, unknown) gives an error, never a crash.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ImageDecoder {
public:
    static ImageFileType sniffFileType(const std::uint8_t* bytes, std::size_t length);
    static const char* fileTypeName(ImageFileType type);

    // The first (or only) image.
    static Result<DecodedImage> decodeData(const std::uint8_t* bytes, std::size_t length,
                                           const ImageDecodeOptions& options = {});
    static Result<DecodedImage> decodeData(const std::vector<std::uint8_t>& bytes, const ImageDecodeOptions& options = {})
    {
        return decodeData(bytes.data(), bytes.size(), options);
    }
    static Result<DecodedImage> decodeFile(const std::string& path, const ImageDecodeOptions& options = {});

    // Every frame of an animation (GIF, WebP) with its delay; other formats give one frame.
    static Result<DecodedAnimation> decodeAllFrames(const std::uint8_t* bytes, std::size_t length,
                                                    const ImageDecodeOptions& options = {});
    static Result<DecodedAnimation> decodeAllFrames(const std::vector<std::uint8_t>& bytes,
                                                    const ImageDecodeOptions& options = {})
    {
        return decodeAllFrames(bytes.data(), bytes.size(), options);
    }
    static Result<DecodedAnimation> decodeAllFramesFromFile(const std::string& path,
                                                            const ImageDecodeOptions& options = {});

    // Whether HEIF pictures can be read here (an HEVC decoder is present at run time).
    static bool supportsHEIFImageDecode();
};

} // namespace platform
