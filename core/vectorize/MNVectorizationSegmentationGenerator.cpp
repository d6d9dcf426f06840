/*
 * Derives the settings of a single mean-shift segmentation from one simplification factor and the
 * picture's size, and keeps its result as an image. The factor must be set before the base class
 * asks for the settings; without a picture the size counts as 0 by 0.
 */
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"

#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include <cmath>

std::shared_ptr<MNVectorizationSegmentationGenerator>
MNVectorizationSegmentationGenerator::initWithImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image)
{
    auto generator = std::make_shared<MNVectorizationSegmentationGenerator>();
    generator->setUpWithImageDescriptor(image);
    return generator;
}

void MNVectorizationSegmentationGenerator::teardown()
{
    m_segmentedMeanShiftImage = nullptr;
    m_segmentedImageDescriptor.reset();
    MNImageSegmentationGenerator::teardown();
}

void MNVectorizationSegmentationGenerator::didGenerateShiftImages()
{
    MNImageSegmentationGenerator::didGenerateShiftImages();
    // The old result goes first, so nothing stale remains unless exactly one image arrives. The
    // raw pointer is borrowed from the base class's list, which owns the image.
    m_segmentedImageDescriptor.reset();
    m_segmentedMeanShiftImage = nullptr;
    if (m_generatedMeanShiftImagePointerValues.size() == 1) {
        m_segmentedMeanShiftImage = m_generatedMeanShiftImagePointerValues.front().get();
        m_segmentedImageDescriptor = m_segmentedMeanShiftImage->createImageDescriptor();
    }
}

std::int64_t MNVectorizationSegmentationGenerator::colorBandwidthForImageAtIndexForColorImage(std::int64_t, bool)
{
    const float s = m_simplificationFactor;
    // Factor 1 gives 8; factor 0.5 gives 3.5, cut to 3.
    return static_cast<std::int64_t>(std::trunc(6.0f * s * s + 2.0f));
}

std::int64_t MNVectorizationSegmentationGenerator::spatialBandwidthForImageAtIndex(std::int64_t)
{
    const platform::Size size = m_imageDescriptor ? m_imageDescriptor->size() : platform::Size(0, 0);
    auto b = static_cast<float>(static_cast<double>(m_simplificationFactor)
                                * (std::trunc(size.width * size.height) * 0.000005 + 2));
    // Written as a negation so that a NaN also becomes 1. At factor 1, a million pixels give 5 + 2
    // = 7.
    if (!(b >= 1))
        b = 1;
    if (b > 10)
        b = 10;
    return static_cast<std::int64_t>(std::round(b));
}

std::int64_t MNVectorizationSegmentationGenerator::minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(std::int64_t)
{
    const platform::Size size = m_imageDescriptor ? m_imageDescriptor->size() : platform::Size(0, 0);
    const auto pixels = static_cast<std::int64_t>(std::trunc(size.width * size.height));
    // The pixel division is a whole-number one: two million pixels at factor 0.5 give (200 + 150)
    // * 0.5 = 175.
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(pixels / 10000 + 150) * m_simplificationFactor));
}

std::int64_t MNVectorizationSegmentationGenerator::scalingOfFinalSegmenation()
{
    const platform::Size size = m_imageDescriptor ? m_imageDescriptor->size() : platform::Size(0, 0);
    // Exactly 1500 by 1500 pixels still gives 2.
    return size.width * size.height > 2250000 ? 1 : 2;
}
