/*
 * Builds a white gloss layer from a mask's alpha. Run lengths along the rows give a first distance
 * map, which weights a second one measured down the columns, and a pixel's position within its
 * column then picks its brightness. The row map and its largest value must be finished before the
 * column step starts, and both must come from the same mask bytes. The passes split their work by
 * row or by column, so no two work items write the same cell.
 */
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A pixel is inside the shape when its coverage (the alpha byte, byte 3 of B G R A) is above 128.
constexpr int kCoverageByte = 3;

bool inside(const std::uint8_t* maskBytes, std::size_t bytesPerRow, std::size_t x, std::size_t y)
{
    return maskBytes[y * bytesPerRow + x * 4 + kCoverageByte] > 128;
}

} // namespace

// A covered pixel gets the smaller of its run lengths counted from the left and from the right;
// the image border ends a run just as an uncovered pixel does. A fully covered row of five counts
// 1 2 3 4 5 and 5 4 3 2 1 and ends up as 1 2 3 2 1. Uncovered pixels hold 0. maxValue is raised
// but not reset, so the caller must set it first.
void HVImageHelper::leftRightDistanceMapForMaskAndMaskBytesAndMaxValue(float* map, const platform::Image& mask,
                                                                       const std::uint8_t* maskBytes, float* maxValue)
{
    if (!map || !maskBytes || mask.isNull())
        return;
    const std::size_t width = std::size_t(mask.width()), height = std::size_t(mask.height());
    const std::size_t bytesPerRow = width * 4;
    // One slot per row lets the work items record their maxima without sharing a variable; they
    // are merged after the apply.
    std::vector<float> rowMaxima(height, 0.0f);
    platform::Dispatch::apply(height, [&](std::size_t y) {
        float* row = map + y * width;
        float run = 0.0f;
        for (std::size_t x = 0; x < width; ++x) {
            run = inside(maskBytes, bytesPerRow, x, y) ? run + 1.0f : 0.0f;
            row[x] = run;
        }
        run = 0.0f;
        float largest = 0.0f;
        for (std::size_t i = width; i-- > 0;) {
            run = inside(maskBytes, bytesPerRow, i, y) ? run + 1.0f : 0.0f;
            row[i] = std::min(row[i], run);
            largest = std::max(largest, row[i]);
        }
        rowMaxima[y] = largest;
    });
    if (maxValue)
        for (float value : rowMaxima)
            *maxValue = std::max(*maxValue, value);
}

// Works like the row map, but a covered pixel adds 2 - leftRight / maxLeftRight instead of 1. With
// a row maximum of 3, a pixel at the side of the shape adds about 1.67 and one at the widest
// middle adds 1. A mask without covered pixels has a maximum of 0 but never reaches the division.
// Both output maxima are raised, not reset.
void HVImageHelper::
    topDownDistanceMapForMaskAndMaskBytesAndMaxValueAndMaxValuePerColumnAndLeftRightDistanceMapAndMaxLeftRightDistanceMapValue(
        float* map, const platform::Image& mask, const std::uint8_t* maskBytes, float* maxValue,
        float* maxValuePerColumn, const float* leftRightMap, float maxLeftRightValue)
{
    if (!map || !maskBytes || !leftRightMap || mask.isNull())
        return;
    const std::size_t width = std::size_t(mask.width()), height = std::size_t(mask.height());
    const std::size_t bytesPerRow = width * 4;
    std::vector<float> columnMaxima(width, 0.0f);
    platform::Dispatch::apply(width, [&](std::size_t x) {
        float sum = 0.0f;
        for (std::size_t y = 0; y < height; ++y) {
            sum = inside(maskBytes, bytesPerRow, x, y) ? sum + 2.0f - leftRightMap[y * width + x] / maxLeftRightValue
                                                       : 0.0f;
            map[y * width + x] = sum;
        }
        sum = 0.0f;
        float largest = 0.0f;
        for (std::size_t y = height; y-- > 0;) {
            sum = inside(maskBytes, bytesPerRow, x, y) ? sum + 2.0f - leftRightMap[y * width + x] / maxLeftRightValue
                                                       : 0.0f;
            float& cell = map[y * width + x];
            cell = std::min(cell, sum);
            largest = std::max(largest, cell);
        }
        columnMaxima[x] = largest;
    });
    for (std::size_t x = 0; x < width; ++x) {
        if (maxValuePerColumn)
            maxValuePerColumn[x] = std::max(maxValuePerColumn[x], columnMaxima[x]);
        if (maxValue)
            *maxValue = std::max(*maxValue, columnMaxima[x]);
    }
}

platform::Image HVImageHelper::glossyOverlayForMask(const platform::Image& mask)
{
    const platform::Image source = mask.convertedToBGRA();
    if (source.isNull())
        return {};
    const std::size_t width = std::size_t(source.width()), height = std::size_t(source.height());
    // The maps read rows of exactly 4 x width bytes.
    std::vector<std::uint8_t> packed;
    const std::uint8_t* maskBytes = source.data();
    if (source.bytesPerRow() != width * 4) {
        packed.resize(width * 4 * height);
        for (std::size_t y = 0; y < height; ++y)
            std::copy_n(source.data() + y * source.bytesPerRow(), width * 4, packed.data() + y * width * 4);
        maskBytes = packed.data();
    }
    std::vector<float> leftRight(width * height, 0.0f), topDown(width * height, 0.0f), columnMaxima(width, 0.0f);
    float leftRightMax = 0.0f, topDownMax = 0.0f;
    leftRightDistanceMapForMaskAndMaskBytesAndMaxValue(leftRight.data(), source, maskBytes, &leftRightMax);
    topDownDistanceMapForMaskAndMaskBytesAndMaxValueAndMaxValuePerColumnAndLeftRightDistanceMapAndMaxLeftRightDistanceMapValue(
        topDown.data(), source, maskBytes, &topDownMax, columnMaxima.data(), leftRight.data(), leftRightMax);

    const std::size_t bytesPerRow = width * 4;
    auto* memory = static_cast<std::uint8_t*>(std::malloc(bytesPerRow * height));
    if (!memory)
        return {};
    std::shared_ptr<const std::uint8_t> bytes(memory, [](const std::uint8_t* p) { std::free(const_cast<std::uint8_t*>(p)); });
    platform::Dispatch::apply(height, [&](std::size_t y) {
        for (std::size_t x = 0; x < width; ++x) {
            const float previous = y < 2 ? 0.0f : static_cast<float>(static_cast<int>(topDown[(y - 1) * width + x]));
            const float current = topDown[y * width + x];
            // In a column without covered pixels this is 0 / 0, and the NaN travels on to the
            // clamp below.
            const float d = current * 0.5f / columnMaxima[x];
            // d runs from 0 to 0.5; mirroring it on the falling side lets e grow from near 0 at
            // the top of the shape towards 1 at its bottom.
            const float e = previous < current ? d : 1.0f - d;
            float g;
            // g climbs to 1 at e = 0.47, drops to 0 at e = 0.5 and rises again to 0.5 at e = 1.
            // With alpha 255, e = 0.25 gives g of about 0.53 and a value of 135.
            if (e < 0.47f)
                g = e * 2.1276596f;
            else if (e <= 0.53f)
                g = 16.666668f - 33.333336f * e;
            else
                g = e * 1.0638298f - 0.5638298f;
            g = g > 0.0f ? (g < 1.0f ? g : 1.0f) : 0.0f; // NaN reads 0
            const std::uint8_t value =
                static_cast<std::uint8_t>(static_cast<float>(maskBytes[y * bytesPerRow + x * 4 + kCoverageByte]) * g);
            std::uint8_t* pixel = memory + y * bytesPerRow + x * 4;
            // Four equal bytes are premultiplied white at that alpha.
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = value;
        }
    });
    return platform::Image::createWithBytes(int(width), int(height), bytesPerRow,
                                            platform::ImageFormat::bgraPremultiplied(), std::move(bytes));
}
