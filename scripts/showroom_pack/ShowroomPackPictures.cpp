/*
 * Generates the pack's pictures from formulas and numbers instead of shipping them as images, then
 * copies one shader text beside them. For an environment, each pixel's direction goes through
 * skyAt for a colour and rgbe for its four bytes, which writeEnvironment streams out row by row.
 * The plain textures are filled in memory and handed to the PNG encoder. writePictures runs these
 * steps in a fixed order and stops at the first error, leaving files already written on disk. The
 * streams do not create folders, so the target folders must exist beforehand.
 */
#include "scripts/showroom_pack/ShowroomPackPictures.h"

#include "platform/foundation/Bundle.h"
#include "platform/imageio/ImageEncoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace showroompack {

namespace {

using platform::Error;
namespace fs = std::filesystem;

struct Rgb {
    // Channels are not limited to 1: a bright patch can reach 40, which is why the environments
    // need a high dynamic range format.
    double r, g, b;
};

// An environment: the sky at the zenith and at the horizon, the ground, and a bright patch (a
// sun, a lamp, lit windows) at an azimuth and elevation (radians) with its size and strength.
struct Environment {
    const char* fileName;
    Rgb zenith, horizon, ground;
    // sunSize is the spread of a Gaussian in radians and is divided by, so it must not be zero.
    double sunAzimuth, sunElevation, sunSize;
    Rgb sun;
};

// "flat" Radiance files: uncompressed RGBE scanlines, as every reader takes them.
Rgb skyAt(const Environment& e, double azimuth, double elevation)
{
    Rgb c;
    if (elevation >= 0) {
        // The power below 1 makes the colour leave the horizon quickly: at 30 degrees the sine is
        // 0.5 and t is already about 0.66.
        const double t = std::pow(std::sin(elevation), 0.6);
        c = {e.horizon.r + (e.zenith.r - e.horizon.r) * t, e.horizon.g + (e.zenith.g - e.horizon.g) * t,
             e.horizon.b + (e.zenith.b - e.horizon.b) * t};
    } else {
        // The ground colour is reached in full 1/6 radian, about 9.5 degrees, below the horizon.
        // At elevation 0 both branches give the horizon colour, so no seam shows.
        const double t = std::min(1.0, -elevation * 6);
        c = {e.horizon.r + (e.ground.r - e.horizon.r) * t, e.horizon.g + (e.ground.g - e.horizon.g) * t,
             e.horizon.b + (e.ground.b - e.horizon.b) * t};
    }
    const double cosAngle = std::cos(elevation) * std::cos(e.sunElevation) * std::cos(azimuth - e.sunAzimuth) +
                            std::sin(elevation) * std::sin(e.sunElevation);
    // Rounding can push the cosine just past 1 when looking straight at the patch, and acos would
    // then return NaN; the clamp prevents that.
    const double angle = std::acos(std::clamp(cosAngle, -1.0, 1.0));
    // The glow is 1 at the centre and about 0.61 at one sunSize away. It is added on both sides of
    // the horizon, so a low patch also lights the ground.
    const double glow = std::exp(-(angle * angle) / (2 * e.sunSize * e.sunSize));
    return {c.r + e.sun.r * glow, c.g + e.sun.g * glow, c.b + e.sun.b * glow};
}

// Packs three channels with one shared exponent, taken from the largest. Channels must not be
// negative, as they are cast straight to unsigned bytes.
std::array<std::uint8_t, 4> rgbe(const Rgb& c)
{
    const double largest = std::max({c.r, c.g, c.b});
    if (largest < 1e-32)
        return {0, 0, 0, 0};
    int exponent = 0;
    // frexp gives a fraction from 0.5 up to 1, so the largest channel lands in 128 to 255. For a
    // largest value of 1.0 the fraction is 0.5 and the exponent 1: the scale is 128, the channel
    // byte 128 and the exponent byte 129.
    const double mantissa = std::frexp(largest, &exponent) * 256.0 / largest;
    return {std::uint8_t(c.r * mantissa), std::uint8_t(c.g * mantissa), std::uint8_t(c.b * mantissa),
            std::uint8_t(exponent + 128)};
}

platform::Result<void> writeEnvironment(const std::string& folder, const Environment& e)
{
    const int width = 512, height = 256;
    const fs::path path = fs::path(folder) / e.fileName;
    std::ofstream out(path, std::ios::binary);
    out << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " << height << " +X " << width << "\n";
    for (int y = 0; y < height; ++y) {
        // Rows run from the zenith down, matching -Y in the header. The half steps sample pixel
        // centres, so no row falls exactly on a pole.
        const double elevation = std::numbers::pi / 2 - std::numbers::pi * (y + 0.5) / height;
        for (int x = 0; x < width; ++x) {
            const double azimuth = 2 * std::numbers::pi * (x + 0.5) / width;
            const auto pixel = rgbe(skyAt(e, azimuth, elevation));
            out.write(reinterpret_cast<const char*>(pixel.data()), 4);
        }
    }
    // A failed open is also caught here, because the stream stays failed and the writes after it
    // do nothing.
    if (!out)
        return Error::fromErrno(errno, path.string());
    return {};
}

platform::Result<void> writePlainPNG(const std::string& folder, const char* name, std::uint8_t value)
{
    const int side = 8;
    std::vector<std::uint8_t> pixels(side * side * 4, value);
    // Every fourth byte is alpha and is forced opaque, or the black texture would be fully
    // transparent. The other three bytes are equal, so their channel order does not matter.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    const auto image = platform::Image::createBGRAFromBytes(pixels.data(), side, side);
    return platform::ImageEncoder::writePNGFile((fs::path(folder) / name).string(), image);
}

} // namespace

platform::Result<std::vector<std::string>> writePictures(const PackFolders& folders)
{
    // The five the lightings offer, in their order: a night sky, a city by day, a sunset, a
    // station hall and a boardwalk at night.
    const Environment environments[] = {
        {"dikhololo_night_1k.hdr", {0.01, 0.015, 0.04}, {0.05, 0.05, 0.08}, {0.02, 0.02, 0.02}, 1.0, 0.9, 0.08, {0.5, 0.55, 0.7}},
        {"canary_wharf_1k.hdr", {0.35, 0.5, 0.8}, {0.85, 0.88, 0.92}, {0.3, 0.3, 0.32}, 2.2, 0.8, 0.05, {40, 38, 34}},
        {"bambanani_sunset_1k.hdr", {0.2, 0.25, 0.5}, {1.2, 0.6, 0.25}, {0.15, 0.1, 0.08}, 4.0, 0.06, 0.06, {30, 14, 4}},
        {"metro_noord_1k.hdr", {0.6, 0.6, 0.58}, {0.45, 0.45, 0.45}, {0.2, 0.2, 0.2}, 0.5, 1.3, 0.3, {3, 3, 2.8}},
        {"leisure-boardwalk-at-night.hdr", {0.02, 0.02, 0.05}, {0.25, 0.15, 0.2}, {0.05, 0.04, 0.04}, 3.0, 0.1, 0.15, {4, 2.5, 1.2}},
    };
    std::vector<std::string> written;
    for (const auto& environment : environments) {
        if (auto done = writeEnvironment(folders.environmentMaps, environment); !done)
            return done.error();
        written.push_back(environment.fileName);
    }
    for (const auto& [name, value] : {std::pair{"black_texture.png", std::uint8_t(0)}, std::pair{"white_texture.png", std::uint8_t(255)}}) {
        if (auto done = writePlainPNG(folders.textures, name, value); !done)
            return done.error();
        written.push_back(name);
    }
    // The logo shader travels with the pack too, beside the textures it uses.
    const auto core = platform::Bundle::named("core");
    // A missing bundle becomes an empty path, so it takes the same error branch as a missing
    // resource.
    const std::string shader = core ? core->pathForResource("ShowroomLogoShader", "txt") : std::string();
    std::error_code error;
    // The empty path is tested first, so no copy is tried without a source. Overwriting lets the
    // pack be written again into the same folder, and the error_code overload reports failure by
    // returning false instead of throwing.
    if (shader.empty() ||
        !fs::copy_file(shader, fs::path(folders.textures) / "ShowroomLogoShader.txt", fs::copy_options::overwrite_existing, error))
        return Error{"MondrelShowroomPack", 3, "the logo shader is not in the core resources", {}};
    written.push_back("ShowroomLogoShader.txt");
    return written;
}

} // namespace showroompack
