/*
 * Keeps null bitmaps out of the list of representations, so an empty list means the null image and
 * the bitmap added first stands for the whole.
 */
#include "core/helpers/PlatformImage.h"

PlatformImage PlatformImage::withImage(const platform::Image& image)
{
    PlatformImage result;
    if (image.isNull())
        return result;
    result.m_size = platform::Size(image.width(), image.height());
    result.m_representations.push_back(image);
    return result;
}

void PlatformImage::addRepresentation(const platform::Image& image)
{
    if (!image.isNull())
        m_representations.push_back(image);
}

platform::Image PlatformImage::primaryImage() const
{
    return m_representations.empty() ? platform::Image() : m_representations.front();
}
