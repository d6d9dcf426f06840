#pragma once

// Marks the dominant edges of a picture in a mask: the picture in Lab on the device, the colour
// differences of horizontal and vertical neighbours normalised to bytes, then per pixel a
// window of 31 (rows) or 32 (columns) differences around it: the pixel is an edge when it
// bounds a run of strong differences that stands out in its window. Every edge gets a white
// disc of 3 pixels on the black mask. No state: several calls may run at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MNImageDescriptor;

namespace edgewindow {

inline constexpr int kRowWindowLength = 31;
inline constexpr int kColumnWindowLength = 32;
inline constexpr int kSignificance = 21;      // window values below count as 0
inline constexpr float kDominance = 1.3f;
inline constexpr std::size_t kMaximumEdges = 6; // once there are 7 candidates or more
inline constexpr float kMaskDiscSize = 3.0f;

struct Range {
    std::int32_t first, last, firstValue, lastValue;
};
struct Candidate {
    int index;
    float weight;
};

// Runs of values of at least 21 that end before the window does.
std::vector<Range> createRangesFromBytes(const std::uint8_t* window, int length);
// The candidates of the ranges, in order (weights as the ranges' lengths and ends say).
std::vector<Candidate> candidatesForRanges(const std::uint8_t* window, const std::vector<Range>& ranges);
// The edge indices: every candidate, or the 6 heaviest from 7 on (in the order chosen).
std::vector<int> createEdgesForRanges(const std::uint8_t* window, const std::vector<Range>& ranges);
// The window of a pixel's row or column (entry k: the first byte of the pixel k - n/2 away,
// 0 outside the picture); c bytes per pixel.
void fillXValuesAroundPositionForBytes(int x, int y, const std::uint8_t* bytes, int width, int height, int length,
                                       int c, std::uint8_t* window);
void fillYValuesAroundPositionForBytes(int x, int y, const std::uint8_t* bytes, int width, int height, int length,
                                       int c, std::uint8_t* window);
std::vector<int> xEdgesForWindow(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c,
                                 std::vector<std::uint8_t>* window = nullptr);
std::vector<int> yEdgesForWindow(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c,
                                 std::vector<std::uint8_t>* window = nullptr);
// The pixel's own byte when an edge of its window lies at the centre, else 0.
float calculateXEdgeValue(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c);
float calculateYEdgeValue(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c);
// The least-squares line through bytes[first ... last] about the range's centre; the root mean
// squared residual (the slope is NaN for an empty range).
float slopeCorrectedSigmaForBytes(const std::uint8_t* bytes, int first, int last, float* intercept, float* slope);

} // namespace edgewindow

class MNEdgeDetectionController {
public:
    using ImageCompletion = std::function<void(std::shared_ptr<MNImageDescriptor>)>;
    using DifferencesCompletion =
        std::function<void(std::shared_ptr<MNImageDescriptor> horizontal, std::shared_ptr<MNImageDescriptor> vertical,
                           std::shared_ptr<MNImageDescriptor> perPixel, std::shared_ptr<MNImageDescriptor> picture)>;

    // The whole pipeline; the completion gets the mask (black with white discs, the picture's
    // size). A picture below 2 x 2 gives an all-black mask. Each completion is called once,
    // before the call returns.
    static void createEdgeRepresentationForMNImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image,
                                                             const ImageCompletion& completion);
    static std::shared_ptr<MNImageDescriptor> edgeMaskFromXEdgeImageAndYEdgeImage(
        const std::shared_ptr<MNImageDescriptor>& xEdges, const std::shared_ptr<MNImageDescriptor>& yEdges, float radius);
    static std::shared_ptr<MNImageDescriptor> createXEdgeFromImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image);
    static std::shared_ptr<MNImageDescriptor> createYEdgeFromImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image);
    static void createDVXDVYRepresentationForMNImageDescriptor(const std::shared_ptr<MNImageDescriptor>& lab,
                                                               const DifferencesCompletion& completion);
    static void createLABImageDescriptorForMNImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image,
                                                             const ImageCompletion& completion);

    // For the benchmark: at most this many workers for the row stages (0: every core).
    static void setMaximumWorkersForTesting(std::size_t workers);
};
