#pragma once

// Moving images between their forms -- the interface image (PlatformImage), pixel images
// (platform::Image), raw bytes, PNG, JPEG, HEIF and PDF data -- finding named image resources,
// turning photos upright, the opacity test, and the per-pixel operations built on the bitmap
// contexts of HVContextHelper.
//
// Results: a failed conversion gives the null image or empty data; the calls that read outside
// data (bytes, files) or write encoded data also describe the failure in `error` when one is
// passed. Absurd sizes, corrupt data and unknown formats never crash.
//
// Pixel operations work in the system layout (B G R A, premultiplied, rows of 4 x width bytes,
// top row first); other inputs are converted to it first. Their loops run as parallel rows or
// columns (platform::Dispatch::apply), each writing only its own pixels, with the same bytes
// whatever the number of workers.

#include "core/helpers/PlatformImage.h"

#include "platform/foundation/Error.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HVImageHelper {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Largest side of an image made from caller bytes or drawn by the helpers.
    static constexpr int kMaximumSide = 65536;
    // Largest number of pixels of one such image (1 GiB of pixel memory).
    static constexpr std::size_t kMaximumPixels = std::size_t(1) << 28;

    // --- Conversions between forms
    static platform::Image imageRefFromPlattformImage(const PlatformImage& image);
    // The orientation flag changes nothing: pixels are kept as stored.
    static platform::Image imageRefFromPlattformImageRespectOrientation(const PlatformImage& image,
                                                                        bool respectOrientation);
    static PlatformImage platformImageFromCGImage(const platform::Image& image);
    static PlatformImage platformImageFromPNGData(const Bytes& data, platform::Error* error = nullptr);
    static std::optional<Bytes> pngDataFromPlatformImage(const PlatformImage& image);
    static platform::Size sizeOfPlattformImage(const PlatformImage& image);
    // A keyed archive (a dictionary of the size, the template flag and every representation as
    // PNG data), read back securely.
    static Bytes dataForPreferencesFromPlatformImage(const PlatformImage& image);
    static PlatformImage platformImageFromDataFromPreferences(const Bytes& data);
    // A new image of `size` points: with the retina flag a representation of ceil(2w) x ceil(2h)
    // pixels first, then one of ceil(w) x ceil(h); the template flag is kept.
    static PlatformImage scalePlatformImageToSizeIncludingRetinaRepresentation(const PlatformImage& image,
                                                                               platform::Size size,
                                                                               bool includingRetinaRepresentation);
    // Null unless both sides are at least one pixel after truncation.
    static platform::Image resizeCGImageRefToSize(const platform::Image& image, platform::Size size);
    // Draws into the current platform context (HVContextHelper), upside down into the rect (for
    // flipped contexts): source-over when compositeMode is non-zero, copy when it is 0.
    static void drawPlattformImageInRectWithCompositeMode(const PlatformImage& image, const platform::Rect& rect,
                                                          int compositeMode);
    static void drawPlattformImageInRectWithCompositeModeAndFraction(const PlatformImage& image,
                                                                     const platform::Rect& rect, int compositeMode,
                                                                     double fraction);

    // --- Making pixel images
    static platform::Image createImageRefFromData(const Bytes& data, platform::Error* error = nullptr);
    static platform::Image createImageRefFromFile(const std::string& path, platform::Error* error = nullptr);
    static platform::Image createImageRefFromFileRespectOrientationForcePreloadImage(const std::string& path,
                                                                                     bool respectOrientation,
                                                                                     bool forcePreloadImage,
                                                                                     platform::Error* error = nullptr);
    // EXIF orientation 2 ... 8 turns the pixels upright (5 to 8 swap the sides); other values
    // give the image itself.
    static platform::Image applyEXIFOrientationToCGImageRef(std::int64_t orientation, const platform::Image& image);
    // Copies 4 x width x height bytes; alphaInfo 1 (RGBA), 2 (ARGB) or 8194 (BGRA, the system
    // layout). Null (with an error) for other alpha infos, no bytes, or a size out of range.
    static platform::Image createImageRefFromBytesWithSizeAndAlphaInfo(const void* bytes, platform::Size size,
                                                                       std::uint32_t alphaInfo,
                                                                       platform::Error* error = nullptr);
    static platform::Image createARGBImageRefFromBytesWithSize(const void* bytes, platform::Size size);
    static platform::Image createRGBAImageRefFromBytesWithSize(const void* bytes, platform::Size size);
    static platform::Image createBGRAImageRefFromBytesWithSize(const void* bytes, platform::Size size);
    // Copies width x height grey bytes (no alpha).
    static platform::Image createGrayscaleImageRefFromBytesWithSize(const void* bytes, platform::Size size);
    static platform::Image createImageRefFromPNGNamed(std::string_view name);
    // These read only their own format; anything else is an error.
    static platform::Image createImageRefFromPNGData(const Bytes& data, platform::Error* error = nullptr);
    static platform::Image createImageRefFromJPEGData(const Bytes& data, platform::Error* error = nullptr);
    static platform::Image createImageRefFromHEIFData(const Bytes& data, platform::Error* error = nullptr);
    // Whether an HEVC decoder / encoder is present at run time.
    static bool supportsHEIFImageDecode();
    static bool supportsHEIFImageEncode();

    // --- Encoding (empty data when the image cannot be written)
    static Bytes pngDataFromCGImageRef(const platform::Image& image);
    static Bytes pngDataFromCGImageRefWithDPIInformation(const platform::Image& image, std::int64_t dpi,
                                                         platform::Error* error = nullptr);
    static Bytes jpegDataFromCGImageRef(const platform::Image& image);
    static Bytes jpegDataFromCGImageRefWithDPIInformation(const platform::Image& image, std::int64_t dpi);
    static Bytes jpegDataFromCGImageRefWithDPIInformationAndCompressionQuality(const platform::Image& image,
                                                                                std::int64_t dpi, float quality,
                                                                                platform::Error* error = nullptr);
    // quality 0 ... 1, written as 0.01 + 0.99 x quality. Empty (and UnsupportedFormat) when no
    // HEVC encoder is present.
    static Bytes heifDataFromCGImageRefAndCompressionQuality(const platform::Image& image, float quality,
                                                             platform::Error* error = nullptr);
    // One page with the media box (0, 0, width, height) filled by the image.
    static Bytes pdfDataFromCGImageRef(const platform::Image& image);

    // --- Resources
    static PlatformImage platformImageFromPNGNamed(std::string_view name);
    // Searches the core bundle, then the search bundles of HVFilesHelper, then a PNG file found
    // through HVFilesHelper. With the template flag the result is a template copy; nil (and
    // "Image not found: <name>" to the logging entry point) when nothing is found.
    static PlatformImage platformImageFromPNGNamedConfiguredAsTemplate(std::string_view name, bool configuredAsTemplate);

    // --- Inspection and colour space
    // Walks the rows by bytes per row at the alpha position of the image's own layout.
    static bool isCGImageOpaque(const platform::Image& image);
    // Every RGB space computes as sRGB, so only the tag changes; grey images are redrawn in RGB
    // and RGB images redrawn in grey (without alpha).
    static platform::Image convertBytesOfImageToColorSpace(const platform::Image& image,
                                                           std::optional<platform::ColorSpace> colorSpace);
    static platform::Image convertBytesOfImagetoRGBColorModelIfNecessary(const platform::Image& image);

    // --- Premultiplication: rows of 4 x width bytes with alpha in the first byte of each pixel
    // (A R G B). Premultiplying rounds to nearest, un-premultiplying truncates and clamps to 255.
    // Source and destination may be the same buffer.
    static void premultiplyARGBImageWidthHeightInto(const std::uint8_t* source, std::uint32_t width,
                                                    std::uint32_t height, std::uint8_t* destination);
    static void unpremultiplyARGBImageWidthHeightInto(const std::uint8_t* source, std::uint32_t width,
                                                      std::uint32_t height, std::uint8_t* destination);

    // --- Masks: B is copied into a bitmap of B's size, then A is drawn over it through the
    // transform with normal, destination-out, source-in or XOR compositing.
    static platform::Image addMaskToMaskWithAddMaskTransform(const platform::Image& maskA, const platform::Image& maskB,
                                                             const platform::AffineTransform& transform);
    static platform::Image substractMaskFromMaskWithSubstractMaskTransform(const platform::Image& maskA,
                                                                           const platform::Image& maskB,
                                                                           const platform::AffineTransform& transform);
    static platform::Image intersectMaskWithMaskWithIntersectMaskTransform(const platform::Image& maskA,
                                                                           const platform::Image& maskB,
                                                                           const platform::AffineTransform& transform);
    static platform::Image xorMaskWithMaskWithxorMaskTransform(const platform::Image& maskA, const platform::Image& maskB,
                                                               const platform::AffineTransform& transform);
    // Every pixel with any coverage (alpha > 0) becomes opaque black, every other one clear.
    static platform::Image deantialiasMask(const platform::Image& mask);
    // Every byte complemented (a white mask becomes its white complement).
    static platform::Image invertMask(const platform::Image& mask);

    // --- Other pixel operations
    // Columns toward the right edge are pulled toward the top and bottom rows; side and strength
    // do not shape the remap.
    static platform::Image pinchSideOfImageWithStrength(std::int64_t side, const platform::Image& image, float strength);
    // The colour filled through the mask's coverage.
    static platform::Image colorizeMaskWithPlattformColor(const platform::Image& mask, const platform::Color& color);
    // Transparent margins of x left and right and y top and bottom; null for a null image or
    // negative margins.
    static platform::Image outsetImageRefByXByY(const platform::Image& image, std::int64_t x, std::int64_t y);

    // Noise of the Perlin generator blended between two colours, premultiplied. The size is
    // rounded up to whole pixels; the same arguments always give the same bytes.
    static platform::Image perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
        float octaves, float frequency, const platform::Color& color1, const platform::Color& color2,
        platform::Size size, float zScaling);
    static platform::Image
    perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScalingRatioXRatioYOffsetXOffsetY(
        float octaves, float frequency, const platform::Color& color1, const platform::Color& color2,
        platform::Size size, float zScaling, float ratioX, float ratioY, std::int64_t offsetX, std::int64_t offsetY);
    static platform::Image
    perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAmplitudeBiasAndZScalingRatioXRatioYOffsetXOffsetY(
        float octaves, float frequency, const platform::Color& color1, const platform::Color& color2,
        platform::Size size, float amplitude, float bias, float zScaling, float ratioX, float ratioY,
        std::int64_t offsetX, std::int64_t offsetY);

    // The four-character key of a PSD layer record ("mul ", "norm", ...), first character in
    // the most significant byte.
    static std::uint32_t photoshopPSDBlendModeForBlendingMode(std::int64_t blendMode);

    // Clear pixels become four zero bytes; colours above 0.999 of their alpha are brought to
    // 0.999 of it.
    static platform::Image repairPremultiplied(const platform::Image& image);

    // A white highlight inside the mask (alpha above 128) that runs from clear at the top edge of
    // the shape through its middle to full at its bottom edge.
    static platform::Image glossyOverlayForMask(const platform::Image& mask);
    // Per pixel (row-major, width x height floats): the shorter run of inside pixels counted
    // from the left and from the right. maxValue is raised to the largest value.
    static void leftRightDistanceMapForMaskAndMaskBytesAndMaxValue(float* map, const platform::Image& mask,
                                                                   const std::uint8_t* maskBytes, float* maxValue);
    static void topDownDistanceMapForMaskAndMaskBytesAndMaxValueAndMaxValuePerColumnAndLeftRightDistanceMapAndMaxLeftRightDistanceMapValue(
        float* map, const platform::Image& mask, const std::uint8_t* maskBytes, float* maxValue,
        float* maxValuePerColumn, const float* leftRightMap, float maxLeftRightValue);

    // --- Heightmaps (HVImageHelper_Heightmap.cpp): per pixel of a mask, the anti-aliased
    // Euclidean distance in pixels to the outline, rows in the mask's memory order. The plain
    // map measures inside the shape to the nearest pixel outside it (the outermost rows and
    // columns count as outside), the inverted map outside the shape to the nearest pixel of it
    // (1,000,000 where there is none). Partly covered pixels at the outline hold -0.5 ... 0.5.
    // None for a null mask, a mask wider or higher than kLargestHeightmapSide, or pixels that
    // cannot be read (the largest value is then left as it was); zeros with a largest value of
    // 0 for a mask under 2 pixels a side.
    using Heightmap = std::vector<float>;
    static constexpr int kLargestHeightmapSide = 32767;
    static std::optional<Heightmap> heightmapFromMaskImageAndLargestValue(const platform::Image& mask, float* largestValue);
    static std::optional<Heightmap> invertedHeightmapFromMaskImageAndLargestValue(const platform::Image& mask,
                                                                                  float* largestValue);
    // Surface irregularities: every height above 0 becomes h x (1 - strength + strength x f),
    // f in 0 ... 1 a pattern of `size` pixels; the mask gives only the size (a map of another
    // size is left alone). Columns in parallel.
    static void addBumpsToHeightInMaskWithStrengthAndSize(Heightmap& height, const platform::Image& mask, float strength,
                                                          float size);
    static void addWavesToHeightInMaskWithStrengthAndSize(Heightmap& height, const platform::Image& mask, float strength,
                                                          float size);
    static void addRasterToHeightInMaskWithStrengthAndSize(Heightmap& height, const platform::Image& mask, float strength,
                                                           float size);
    // The heightmap as an opaque grey picture of the mask's size, black at 0 and white at the
    // largest value (after smoothing with the factor, when above 0); for looking at maps.
    static platform::Image convertHeightmapToImageRefWithMaskAndLargestValueAndSmoothFactor(const Heightmap& height,
                                                                                           const platform::Image& mask,
                                                                                           float largestValue,
                                                                                           float smoothFactor);

    // --- Lit reliefs (HVImageHelper_ShadedMaterial.cpp, HVImageHelper_Bevel.cpp). Both paint
    // into `bytes`: pixels of the mask's width and height in the system layout (premultiplied B,
    // G, R, A), rows of exactly 4 x width bytes, top row first; `context` is not read, nor is the
    // largest heightmap value. `heightmap` is the raw map of the mask (a map of another size, a
    // null mask or no bytes paint nothing); it is smoothed with the smooth factor (truncated)
    // for the surface normals. Surfaces rise with the profile of the bevel type (0 round, 1
    // flat, others the map's own slope) up to `radius` pixels from the outline and are flat
    // beyond it; a radius that is not above 0 leaves the whole relief flat. Columns run in
    // strips of 50 in parallel, with the same bytes for any number of workers.
    //
    // The material: every covered pixel (the mask's alpha when asked, else everywhere) takes
    // the sphere-map pixel of its orientation, mixed by `distributionFactor` (0 ... 1) with the
    // pixel of its place in `distributionRect` (y up from the bottom row; sides above 0, or
    // nothing is painted), composited over the bytes by its coverage. `furtherRoundingFactor`
    // (0 ... 1) keeps at least that much of the slope everywhere.
    static void
    applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
        const void* context, std::uint8_t* bytes, const Heightmap& heightmap, float largestHeightmapValue,
        const platform::Image& mask, bool useAlphaValueFromMask, const platform::Image& shadedImage, std::int32_t bevelType,
        float radius, float smoothFactor, float furtherRoundingFactor, float distributionFactor,
        const platform::Rect& distributionRect);
    // The bevel: one light from `lightAngle` degrees (0 to the right, 90 towards later rows) at
    // `zAngle` degrees of elevation; surfaces facing it are painted in the light colour, surfaces
    // facing away in the shadow colour, each by how squarely it faces and by the colour's alpha
    // (a missing colour paints nothing). Inner bevels paint the covered pixels (by coverage),
    // outer bevels the sloped pixels around the shape (`heightmap` then the inverted map).
    static void
    applyBevelInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndRadiusAndLightAngleAndZAngleAndBevelTypeAndLightColorAndShadowColorAndSmoothFactorAndIsInnerBevel(
        const void* context, std::uint8_t* bytes, const Heightmap& heightmap, float largestHeightmapValue,
        const platform::Image& mask, float radius, float lightAngle, float zAngle, std::int32_t bevelType,
        const std::optional<platform::Color>& lightColor, const std::optional<platform::Color>& shadowColor,
        float smoothFactor, bool isInnerBevel);
    // The bevel's light direction (x to the right, y towards later rows, z out of the picture),
    // normalised.
    static std::array<float, 3> bevelLightDirectionForLightAngleAndZAngle(float lightAngle, float zAngle);

    // --- Ring masks of the borders (HVImageHelper_Border.cpp): a new picture of the mask's size
    // whose alpha covers the pixels between `innerDistance` and `radius` pixels from the
    // outline (the order of the two does not matter), on both sides (type 0), inside (1) or
    // outside (2), with a one-pixel ramp at either end; colour bytes 0. Inner rings keep the
    // mask's own anti-aliased edge, outer rings fade in where it fades out. Other types, and
    // masks whose distances cannot be computed, give a clear picture; a null mask the null image.
    // Columns in strips of 50, in parallel, with the same bytes for any number of workers.
    static platform::Image borderMaskWithMaskWithRadiusAndInnerDistanceRadiusAndType(const platform::Image& mask,
                                                                                     float radius, float innerDistance,
                                                                                     std::int32_t type);
    static platform::Image borderMaskWithMaskWithRadiusAndType(const platform::Image& mask, float radius, std::int32_t type)
    {
        return borderMaskWithMaskWithRadiusAndInnerDistanceRadiusAndType(mask, radius, 0.0f, type);
    }
    // The ring pass alone, from distance maps of the mask (either may be empty when the type
    // does not read it); the picture `mask` gives size and coverage.
    static platform::Image borderMaskFromDistanceMapsWithMaskWithRadiusAndInnerDistanceRadiusAndType(
        const Heightmap& outside, const Heightmap& inside, const platform::Image& mask, float radius, float innerDistance,
        std::int32_t type);

    // --- Reflections (HVImageHelper_Reflection.cpp). The source is `bytes`: system-layout pixels
    // (premultiplied B, G, R, A) of `size` (truncated to whole pixels), rows of exactly 4 x width
    // bytes, rows counted from the top; `context` is not read. Opacities are clamped to 0 ... 1,
    // the tint's alpha is ignored, components are truncated. Rows run in jobs of 50 in parallel,
    // the ripple one row per job after them; the bytes are the same for any number of workers.
    //
    // The lowest `reflectionHeight` rows upside down (the top row is the source's bottom row),
    // fading from `startOpacity` at `opacityStartDistance` rows to `endOpacity` at the last, tinted,
    // then each row shifted sideways by strength x sin((offset x n + row) x frequency x 0.1)
    // pixels when strength and frequency are both above 0 (what leaves the width is dropped).
    // Null for no rows.
    static platform::Image
    reflectionImageForImageInContextWithBytesWithContextSizeAndReflectionHeightAndStartOpacityAndEndOpacityAndOpacityStartDistanceAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
        const void* context, const std::uint8_t* bytes, platform::Size size, std::int64_t reflectionHeight,
        float startOpacity, float endOpacity, std::int64_t opacityStartDistance, const std::optional<platform::Color>& tint,
        float waveStrength, float waveFrequency, float waveOffset);
    // A reflection drawn into a picture of the source's full size: `reflectionHeight` rows (plus
    // half a positive `yOffset`) mirrored about `yBaseLine`, blurred more with distance up to
    // `endBlur`, shown only where the source itself is clear, faded, tinted and rippled. The empty
    // picture for no rows.
    static platform::Image
    reflectionImageForImageInContextWithBytesWithContextSizeWithYBaseLineAndReflectionHeightAndYOffsetAndStartOpacityAndEndOpacityAndEndBlurAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
        const void* context, const std::uint8_t* bytes, platform::Size size, std::int64_t yBaseLine,
        std::int64_t reflectionHeight, std::int64_t yOffset, float startOpacity, float endOpacity, float endBlur,
        const std::optional<platform::Color>& tint, float waveStrength, float waveFrequency, float waveOffset);

private:
    static platform::Image combineMasks(const platform::Image& maskA, const platform::Image& maskB,
                                        const platform::AffineTransform& transform, platform::BlendMode mode);
};
