#pragma once

// One copy of a bitmap for segmentation: its pixels first as B, G, R, A bytes, then as 8-bit Lab
// (L, a, b, alpha), a label number per pixel and a table of label records. The pixel storage is
// page-aligned with a page-multiple length, so the device's buffers wrap it without a copy.
//
// Lab bytes: L = 2.55 L*, a = a* + 128, b = b* + 128 (D65 white, sRGB transfer). The Lab scale
// every colour distance uses is (L x 100 / 255, a - 128, b - 128, alpha); the distance is the
// Euclidean length of (dL, da, db, dalpha / 3) in single precision.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MNImageDescriptor;

struct MNMeanShiftImageLabel {
    explicit MNMeanShiftImageLabel(std::int64_t labelIndex) : index(labelIndex) {}
    std::int64_t index;
    std::uint8_t color[4] = {0, 0, 0, 0}; // L, a, b, alpha as the Lab bytes
    std::int64_t pixelCount = 0;
};

struct MNMeanShiftPoint5D {
    float x = 0, y = 0, l = 0, a = 0, b = 0, alpha = 0;

    // Byte scale to Lab scale and back.
    void PointLab();
    void PointRGB();
    void MSPoint5DAccum(const MNMeanShiftPoint5D& point);
    void MSPoint5DCopy(const MNMeanShiftPoint5D& point);
    void MSPoint5DScale(float factor);
};

namespace meanshift {
// The colour distance of two colours on the Lab scale (L, a, b, alpha), squared and not.
float squaredColorDistance(const float* first, const float* second);
float colorDistance(const float* first, const float* second);
// A Lab pixel's bytes on the Lab scale.
void labScaleOfBytes(const std::uint8_t* bytes, float* lab);
// One pixel's conversions (B, G, R, A bytes to L, a, b, A bytes and back).
void bgrToLab(const std::uint8_t* bgra, std::uint8_t* lab);
void labToBgr(const std::uint8_t* lab, std::uint8_t* bgra);
} // namespace meanshift

class MNMeanShiftImage {
public:
    // The descriptor's pixels in B, G, R, A order; a descriptor without pixels gives an image
    // of 0 x 0.
    explicit MNMeanShiftImage(MNImageDescriptor& descriptor);
    // Straight from bytes (4 x width x height, B G R A), for the tests and benchmarks.
    MNMeanShiftImage(const std::uint8_t* bgra, std::uint64_t width, std::uint64_t height);
    ~MNMeanShiftImage();
    MNMeanShiftImage(const MNMeanShiftImage&) = delete;
    MNMeanShiftImage& operator=(const MNMeanShiftImage&) = delete;

    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bytesPerPixel = 4;
    std::uint8_t* pixelBytes = nullptr;
    std::uint64_t pixelBytesLength = 0;
    bool pixelBytesArePageAllocated = false;
    std::vector<std::uint8_t> sourcePixelBytes;
    std::vector<std::int64_t> labelIndexes;
    std::vector<std::unique_ptr<MNMeanShiftImageLabel>> labels;
    std::int64_t highestLabelIndex = -1;
    std::int64_t labelCapacity = 0;
    bool isGrayscale = true;

    std::uint8_t* getPixelPointer(std::uint64_t x, std::uint64_t y) const { return pixelBytes + (x + y * width) * 4; }
    std::uint8_t get(std::uint64_t x, std::uint64_t y, int channel) const { return getPixelPointer(x, y)[channel]; }
    void set(std::uint64_t x, std::uint64_t y, int channel, std::uint8_t value) { getPixelPointer(x, y)[channel] = value; }
    std::int64_t getLabelIndex(std::uint64_t x, std::uint64_t y) const { return labelIndexes[x + y * width]; }
    void setLabelIndex(std::uint64_t x, std::uint64_t y, std::int64_t label) { labelIndexes[x + y * width] = label; }

    // Stores the record under its index unless one is there; grows the table to index + 100
    // entries when index + 1 reaches its capacity. Returns the index.
    std::int64_t addLabel(std::unique_ptr<MNMeanShiftImageLabel> label);
    // Null beyond the table or without a record.
    MNMeanShiftImageLabel* labelAtIndex(std::int64_t index) const;

    // Every pixel, rows in parallel.
    void convertFromBGRtoLAB();
    void convertFromLABtoBGR();
    // A new descriptor of the pixels as B, G, R, A.
    std::shared_ptr<MNImageDescriptor> createImageDescriptor() const;

private:
    void adopt(const std::uint8_t* bgra, std::size_t rowBytes);
};
