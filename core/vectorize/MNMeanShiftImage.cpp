/*
 * Copies a bitmap into its own tightly packed buffer, converts that buffer in place between B, G,
 * R, A and Lab bytes, and keeps a label number per pixel beside a table of label records. Both
 * constructors set the size first and then share one copying step, which also fills an untouched
 * source copy and the grayscale flag. Nothing records which colour form the buffer holds, so the
 * caller must pair the two conversions itself. A bitmap without pixels ends as 0 x 0 with a null
 * buffer.
 */
#include "core/vectorize/MNMeanShiftImage.h"

#include "core/helpers/HVImageHelper.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ParallelRange.h"
#include "platform/gpu/SegmentationKernels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// --- The five-dimensional point

void MNMeanShiftPoint5D::PointLab()
{
    l = l * 0.3921569f;
    a = a - 128;
    b = b - 128;
}

// The result is still L, a, b on the byte scale, not red, green and blue. Only alpha is rounded: L
// = 50 comes back as 127.5.
void MNMeanShiftPoint5D::PointRGB()
{
    l = l * 2.55f;
    a = a + 128;
    b = b + 128;
    alpha = std::round(alpha);
}

void MNMeanShiftPoint5D::MSPoint5DAccum(const MNMeanShiftPoint5D& p)
{
    x += p.x;
    y += p.y;
    l += p.l;
    a += p.a;
    b += p.b;
    alpha += p.alpha;
}

void MNMeanShiftPoint5D::MSPoint5DCopy(const MNMeanShiftPoint5D& p)
{
    *this = p;
}

// Scales all six fields, so adding n points with MSPoint5DAccum and scaling by 1 / n gives their
// mean.
void MNMeanShiftPoint5D::MSPoint5DScale(float factor)
{
    x *= factor;
    y *= factor;
    l *= factor;
    a *= factor;
    b *= factor;
    alpha *= factor;
}

// --- Colours

namespace meanshift {

float squaredColorDistance(const float* p, const float* q)
{
    const float dl = p[0] - q[0];
    const float da = p[1] - q[1];
    const float db = p[2] - q[2];
    // An alpha difference of 30 weighs as much as a difference of 10 in L, a or b, adding 100 to
    // the sum.
    const float dalpha = (p[3] - q[3]) / 3.0f;
    return dl * dl + da * da + db * db + dalpha * dalpha;
}

float colorDistance(const float* p, const float* q)
{
    return std::sqrt(squaredColorDistance(p, q));
}

void labScaleOfBytes(const std::uint8_t* bytes, float* lab)
{
    lab[0] = static_cast<float>(bytes[0]) * 0.3921569f;
    lab[1] = static_cast<float>(bytes[1]) - 128.0f;
    lab[2] = static_cast<float>(bytes[2]) - 128.0f;
    lab[3] = static_cast<float>(bytes[3]);
}

void bgrToLab(const std::uint8_t* bgra, std::uint8_t* lab)
{
    platform::gpu::labFromBGRA(bgra, lab);
}

void labToBgr(const std::uint8_t* lab, std::uint8_t* bgra)
{
    platform::gpu::bgraFromLab(lab, bgra);
}

} // namespace meanshift

// --- The image

MNMeanShiftImage::MNMeanShiftImage(MNImageDescriptor& descriptor)
{
    descriptor.convertToInternalCGImage();
    descriptor.convertCGImageRefToBGRAByteOrder();
    platform::Image image = descriptor.imageRef();
    if (!image.isNull() && !image.isBGRAPremultiplied())
        image = image.convertedToBGRA();
    if (image.isNull() || !image.data())
        return;
    // The size must be set before adopt, which derives its lengths from these fields.
    width = static_cast<std::uint64_t>(image.width());
    height = static_cast<std::uint64_t>(image.height());
    adopt(image.data(), image.bytesPerRow());
}

MNMeanShiftImage::MNMeanShiftImage(const std::uint8_t* bgra, std::uint64_t w, std::uint64_t h) : width(w), height(h)
{
    adopt(bgra, static_cast<std::size_t>(w) * 4);
}

void MNMeanShiftImage::adopt(const std::uint8_t* bgra, std::size_t rowBytes)
{
    const std::size_t length = static_cast<std::size_t>(width * height * 4);
    if (length == 0) {
        width = height = 0;
        return;
    }
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: 100 x 100 pixels are 40000 bytes, which is 40960 with pages of
    // 4096. pixelBytesLength then counts the padding as well, so take the pixel count from width
    // and height.
    const std::size_t rounded = (length + page - 1) / page * page;
    void* mapped = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
        pixelBytes = static_cast<std::uint8_t*>(mapped);
        pixelBytesLength = rounded;
        pixelBytesArePageAllocated = true;
    } else {
        pixelBytes = static_cast<std::uint8_t*>(std::malloc(length));
        pixelBytesLength = length;
        pixelBytesArePageAllocated = false;
    }
    // The source may pad its rows; the copy may not, because getPixelPointer computes offsets from
    // the width alone.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (std::uint64_t y = 0; y < height; ++y)
        std::memcpy(pixelBytes + y * row, bgra + y * rowBytes, row);
    sourcePixelBytes.assign(pixelBytes, pixelBytes + length);
    // Channels may differ by up to 2 and still count as gray: (100, 102, 101) passes, (100, 103,
    // 100) ends the scan. Alpha is ignored.
    for (std::size_t i = 0; i < length && isGrayscale; i += 4) {
        const std::uint8_t* p = pixelBytes + i;
        const int largest = std::max({p[0], p[1], p[2]});
        const int smallest = std::min({p[0], p[1], p[2]});
        if (largest - smallest > 2)
            isGrayscale = false;
    }
    // -1 marks a pixel without a label; labelAtIndex answers null for it.
    labelIndexes.assign(static_cast<std::size_t>(width * height), -1);
}

MNMeanShiftImage::~MNMeanShiftImage()
{
    if (!pixelBytes)
        return;
    if (pixelBytesArePageAllocated)
        munmap(pixelBytes, static_cast<std::size_t>(pixelBytesLength));
    else
        std::free(pixelBytes);
}

std::int64_t MNMeanShiftImage::addLabel(std::unique_ptr<MNMeanShiftImageLabel> label)
{
    const std::int64_t index = label->index;
    if (index < 0)
        return index;
    // Index 0 in an empty table makes 100 entries; index 99 then grows it to 199. Growing moves
    // only the owning pointers, so record addresses handed out earlier stay valid.
    if (index + 1 >= labelCapacity) {
        labelCapacity = index + 100;
        labels.resize(static_cast<std::size_t>(labelCapacity));
    }
    highestLabelIndex = std::max(highestLabelIndex, index);
    // With a record already at this index, the new one is destroyed on return and the old one
    // stays.
    if (!labels[static_cast<std::size_t>(index)])
        labels[static_cast<std::size_t>(index)] = std::move(label);
    return index;
}

MNMeanShiftImageLabel* MNMeanShiftImage::labelAtIndex(std::int64_t index) const
{
    if (index < 0 || index >= labelCapacity)
        return nullptr;
    return labels[static_cast<std::size_t>(index)].get();
}

// Each pixel is overwritten where it stands, so a second call would treat Lab bytes as colours.
// sourcePixelBytes keeps the B, G, R, A original.
void MNMeanShiftImage::convertFromBGRtoLAB()
{
    platform::parallelForRange(0, static_cast<std::int64_t>(height), 8, [this](std::int64_t first, std::int64_t last) {
        for (std::int64_t y = first; y < last; ++y)
            for (std::uint64_t x = 0; x < width; ++x) {
                std::uint8_t* p = getPixelPointer(x, static_cast<std::uint64_t>(y));
                meanshift::bgrToLab(p, p);
            }
    });
}

void MNMeanShiftImage::convertFromLABtoBGR()
{
    platform::parallelForRange(0, static_cast<std::int64_t>(height), 8, [this](std::int64_t first, std::int64_t last) {
        for (std::int64_t y = first; y < last; ++y)
            for (std::uint64_t x = 0; x < width; ++x) {
                std::uint8_t* p = getPixelPointer(x, static_cast<std::uint64_t>(y));
                meanshift::labToBgr(p, p);
            }
    });
}

// Takes the bytes as they are: after convertFromBGRtoLAB, call convertFromLABtoBGR first.
std::shared_ptr<MNImageDescriptor> MNMeanShiftImage::createImageDescriptor() const
{
    if (!pixelBytes)
        return nullptr;
    return MNImageDescriptor::initWithCGImageRef(HVImageHelper::createBGRAImageRefFromBytesWithSize(
        pixelBytes, platform::Size(static_cast<double>(width), static_cast<double>(height))));
}
