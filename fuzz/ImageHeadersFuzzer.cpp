// What we read of picture files ourselves, around the decoders: the format sniffer (file
// signatures and the brands of an ISO box file), the HEIF box check that runs before libheif
// sees a file, the EXIF orientation reader the PNG and JPEG readers hand their EXIF blocks to,
// and the Photoshop signature check. All of it is our code, so the fuzzer sees every branch;
// the decoders themselves are Debian's and uninstrumented (fuzz/README.md).
//
//   build-fuzz/fuzz/fuzz_image_headers -max_total_time=600 corpus/ tests/fixtures/{imageio/seeds,imageio/crashes,psd/seeds}

#include "platform/imageio/HeifStructureCheck.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageOrientation.h"
#include "platform/imageio/PsdDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)platform::ImageDecoder::sniffFileType(data, size);
    (void)platform::HeifStructureCheck::check(data, size, std::size_t(64) << 20);
    (void)platform::PsdDecoder::looksLikePsd(data, size);

    // A TIFF file starts with the header an EXIF block has; a JPEG carries its block after
    // "Exif\0\0" in a marker, which is what its reader hands over.
    const int whole = platform::ImageOrientation::orientationFromExif(data, size);
    static const std::uint8_t marker[] = {'E', 'x', 'i', 'f', 0, 0};
    const std::uint8_t* found = std::search(data, data + size, marker, marker + sizeof marker);
    const int inner = found != data + size ? platform::ImageOrientation::orientationFromExif(found, std::size_t(data + size - found)) : 1;
    if (whole < 1 || whole > 8 || inner < 1 || inner > 8)
        std::abort();
    return 0;
}
