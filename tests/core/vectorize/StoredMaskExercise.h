#pragma once

// What the masking sheet does with a mask a document stored: its bytes decoded as the image
// object decodes them, handed to the mask model over a small picture, then edited, undone and
// redone. Shared by the fuzz target and the test that replays its seeds. Answers whether the
// bytes gave a mask the model used (false for bytes that are no image).

#include "core/vectorize/MNImageSegmentationMaskGenerator.h"

#include "core/helpers/HVImageHelper.h"
#include "core/render/MNImageDescriptor.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace maskexercise {

inline bool exerciseStoredMask(const std::vector<std::uint8_t>& bytes)
{
    constexpr int kWidth = 64, kHeight = 48;
    const platform::Image decoded = HVImageHelper::createImageRefFromPNGData(bytes);
    if (!decoded || decoded.width() <= 0 || decoded.height() <= 0)
        return false;
    std::vector<std::uint8_t> bgra(std::size_t(kWidth) * kHeight * 4, 255);
    auto image = MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bgra.data(), kWidth, kHeight));
    auto mask = MNImageDescriptor::initWithCGImageRef(decoded);
    auto model = MNImageSegmentationMaskGenerator::initWithImageDescriptorAndMaskImageDescriptorAndDetailLevels(image, mask, 3);
    model->adoptMeanShiftImagesForTesting({});
    const std::uint8_t* first = model->currentMaskBytes();
    if (!first)
        throw std::logic_error("the model made no mask bytes");
    const std::vector<std::uint8_t> start(first, first + std::size_t(kWidth) * kHeight);
    model->brushWithTargetPointFromPointWithRadiusMakeTransparent({10, 10}, {50, 40}, 6, true);
    model->expandMaskByPixels(2);
    model->undo();
    model->undo();
    const std::vector<std::uint8_t> back(model->currentMaskBytes(), model->currentMaskBytes() + start.size());
    if (back != start)
        throw std::logic_error("undo did not restore the stored mask");
    model->teardown();
    return true;
}

} // namespace maskexercise
