/*
 * Finds strong colour edges in a picture and draws them as white discs on a black mask. The
 * controller runs the Lab conversion and the neighbour differences as compute passes, examines a
 * window around each difference on the CPU, and merges the row and column findings into the mask.
 * Within a window the analysis goes from runs of strong values to weighted run ends, and from
 * those to the chosen edge positions. Each pass is waited for, so the nested completions run
 * before their calls return. A stage that fails hands on null, which the last step turns into a
 * plain black mask.
 */
#include "core/vectorize/MNEdgeDetectionController.h"

#include "core/helpers/HVImageHelper.h"
#include "core/ml/enhance/ImageBytes.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ParallelRange.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/SegmentationKernels.h"
#include "platform/gpu/Texture.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

// --- The window analysis

namespace edgewindow {

namespace {

// The window analysis without allocations (the row stage runs it for every pixel): capacities
// are the window's length for ranges and twice that for candidates.
int rangesInto(const std::uint8_t* window, int length, Range* out)
{
    // Example: the window 0, 30, 50, 0, 40 gives the one range {1, 2, 30, 50}. The 40 starts a run
    // that is still open at the window's end, so it is dropped.
    int count = 0;
    int i = 0;
    auto value = [&](int k) { return window[k] < kSignificance ? 0 : window[k]; };
    while (i < length) {
        if (value(i) == 0) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < length && value(i) != 0)
            ++i;
        if (i >= length)
            break; // a run reaching the window's end is not a range
        // Here i stands on the first weak value after the run, so the run's last entry is i - 1. A
        // run that starts at entry 0 is kept; just the far end of the window disqualifies one.
        // Ranges are at least one weak value apart, so they cannot outnumber the window's entries.
        out[count++] = {first, i - 1, value(first), value(i - 1)};
    }
    return count;
}

// Turns each range into one or two candidates at its ends, so out needs room for twice the range
// count. The longer a run, the lighter its ends: a sharp, narrow peak outweighs a broad slope of
// the same height.
int candidatesInto(const Range* ranges, int rangeCount, Candidate* out)
{
    int count = 0;
    for (int k = 0; k < rangeCount; ++k) {
        const Range& r = ranges[k];
        const auto vs = static_cast<float>(r.firstValue);
        const auto ve = static_cast<float>(r.lastValue);
        if (r.first == r.last) {
            out[count++] = {r.first, vs};
        } else if (r.last == r.first + 1) {
            // Two neighbouring values: a clearly stronger one stands alone at half its weight,
            // while similar ones both count in full. With 100 and 50, 50 * 1.3 = 65 is below 100,
            // so the first remains with weight 50. With 100 and 100 both stay with 100. With 50
            // and 100, 65 does not reach 100, so the last remains with weight 50.
            if (ve * kDominance < vs) {
                out[count++] = {r.first, 0.5f * vs};
            } else if (vs * kDominance >= ve) {
                out[count++] = {r.first, vs};
                out[count++] = {r.last, ve};
            } else {
                out[count++] = {r.last, 0.5f * ve};
            }
        } else {
            // The run has three entries or more here, so the span is at least 2 and never divides
            // by zero. A range from 3 to 7 with end values 60 and 80 has span 4 and gives the
            // weights 15 and 20.
            const auto span = static_cast<float>(r.last - r.first);
            out[count++] = {r.first, vs / span};
            out[count++] = {r.last, ve / span};
        }
    }
    return count;
}

int edgesInto(const Candidate* candidates, int candidateCount, int* out)
{
    // Up to six candidates all pass, in window order and without regard to their weights. Weights
    // matter only when there are more.
    if (candidateCount <= static_cast<int>(kMaximumEdges)) {
        for (int i = 0; i < candidateCount; ++i)
            out[i] = candidates[i].index;
        return candidateCount;
    }
    // The flags sit on the stack for up to 128 candidates, which covers the longest window of the
    // per-pixel path; the heap array stays empty then. Larger counts can come from the
    // vector-based functions, whose windows have no such limit.
    bool takenInPlace[128] = {};
    std::vector<char> takenOnHeap(candidateCount > 128 ? static_cast<std::size_t>(candidateCount) : 0, 0);
    auto taken = [&](int i) -> bool { return candidateCount > 128 ? takenOnHeap[static_cast<std::size_t>(i)] != 0 : takenInPlace[i]; };
    auto take = [&](int i) {
        if (candidateCount > 128)
            takenOnHeap[static_cast<std::size_t>(i)] = 1;
        else
            takenInPlace[i] = true;
    };
    for (std::size_t round = 0; round < kMaximumEdges; ++round) {
        // At least seven candidates are here and at most five are taken before a round starts, so
        // best is always found. The strict comparison lets the earlier candidate win among equal
        // weights.
        int best = -1;
        for (int i = 0; i < candidateCount; ++i)
            if (!taken(i) && (best < 0 || candidates[i].weight > candidates[best].weight))
                best = i;
        take(best);
        out[round] = candidates[best].index;
    }
    return static_cast<int>(kMaximumEdges);
}

// Bounds the stack arrays below. Callers must keep the window's length within it, which the two
// calculate functions do by clamping.
constexpr int kLongestWindow = 64;

// Whether an edge of the window lies at its centre.
bool centreIsEdge(const std::uint8_t* window, int length)
{
    Range ranges[kLongestWindow];
    Candidate candidates[2 * kLongestWindow];
    int edges[2 * kLongestWindow];
    const int rangeCount = rangesInto(window, length, ranges);
    const int candidateCount = candidatesInto(ranges, rangeCount, candidates);
    const int edgeCount = edgesInto(candidates, candidateCount, edges);
    // Entry length / 2 is the pixel the window was filled around: entry 15 of 31, or entry 16 of
    // 32.
    for (int i = 0; i < edgeCount; ++i)
        if (edges[i] == length / 2)
            return true;
    return false;
}

} // namespace

std::vector<Range> createRangesFromBytes(const std::uint8_t* window, int length)
{
    // The buffer has at least one element, even for a length of zero, and is then cut to the
    // number of ranges found.
    std::vector<Range> ranges(static_cast<std::size_t>(std::max(length, 1)));
    ranges.resize(static_cast<std::size_t>(rangesInto(window, length, ranges.data())));
    return ranges;
}

std::vector<Candidate> candidatesForRanges(const std::uint8_t*, const std::vector<Range>& ranges)
{
    // Two candidates per range is the most that can come out; the extra element keeps the buffer
    // from being empty when there are no ranges. The window is not read, because the ranges
    // already carry their end values.
    std::vector<Candidate> candidates(2 * ranges.size() + 1);
    candidates.resize(static_cast<std::size_t>(candidatesInto(ranges.data(), static_cast<int>(ranges.size()), candidates.data())));
    return candidates;
}

std::vector<int> createEdgesForRanges(const std::uint8_t* window, const std::vector<Range>& ranges)
{
    const std::vector<Candidate> candidates = candidatesForRanges(window, ranges);
    // Sized for every candidate, then cut to the number chosen, which is at most six.
    std::vector<int> edges(candidates.size() + 1);
    edges.resize(static_cast<std::size_t>(edgesInto(candidates.data(), static_cast<int>(candidates.size()), edges.data())));
    return edges;
}

void fillXValuesAroundPositionForBytes(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c,
                                       std::uint8_t* window)
{
    // Puts the pixel itself at entry length / 2. For x = 0 and a length of 31 the window starts at
    // -15, so entries 0 to 14 are 0 and entry 15 is the pixel. These zeros count as weak values,
    // so a run that touches the picture's border can still end inside the window.
    const int start = x - length / 2;
    for (int k = 0; k < length; ++k) {
        const int px = start + k;
        window[k] = (px < 0 || px >= width || y < 0 || y >= height)
                        ? 0
                        : bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * static_cast<std::size_t>(c)];
    }
}

void fillYValuesAroundPositionForBytes(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c,
                                       std::uint8_t* window)
{
    // An even length reaches one pixel further up than down: with 32 entries the window runs from
    // y - 16 to y + 15.
    const int start = y - length / 2;
    for (int k = 0; k < length; ++k) {
        const int py = start + k;
        window[k] = (py < 0 || py >= height || x < 0 || x >= width)
                        ? 0
                        : bytes[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * static_cast<std::size_t>(c)];
    }
}

// Returns positions within the window, not picture columns: edge e stands for column x - length /
// 2 + e. The length must not be negative, since it sizes a vector.
std::vector<int> xEdgesForWindow(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c,
                                 std::vector<std::uint8_t>* window)
{
    std::vector<std::uint8_t> values(static_cast<std::size_t>(length));
    fillXValuesAroundPositionForBytes(x, y, bytes, width, height, length, c, values.data());
    auto edges = createEdgesForRanges(values.data(), createRangesFromBytes(values.data(), length));
    // The values are moved out last, because the edges are computed from them.
    if (window)
        *window = std::move(values);
    return edges;
}

// The column counterpart: edge e stands for row y - length / 2 + e. Here too the window is handed
// over only after the edges are known.
std::vector<int> yEdgesForWindow(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c,
                                 std::vector<std::uint8_t>* window)
{
    std::vector<std::uint8_t> values(static_cast<std::size_t>(length));
    fillYValuesAroundPositionForBytes(x, y, bytes, width, height, length, c, values.data());
    auto edges = createEdgesForRanges(values.data(), createRangesFromBytes(values.data(), length));
    if (window)
        *window = std::move(values);
    return edges;
}

float calculateXEdgeValue(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c)
{
    std::uint8_t window[kLongestWindow];
    // Keeps the length within the stack array and above zero, so there is always a centre entry to
    // read.
    length = std::clamp(length, 1, kLongestWindow);
    fillXValuesAroundPositionForBytes(x, y, bytes, width, height, length, c, window);
    // Run ends are never weaker than 21, so a centre that is an edge gives 21 or more, and 0 can
    // only mean "no edge".
    return centreIsEdge(window, length) ? static_cast<float>(window[length / 2]) : 0.0f;
}

float calculateYEdgeValue(int x, int y, const std::uint8_t* bytes, int width, int height, int length, int c)
{
    std::uint8_t window[kLongestWindow];
    length = std::clamp(length, 1, kLongestWindow);
    // Same test down the column; the window's centre is again the pixel at x, y, whatever the
    // clamped length.
    fillYValuesAroundPositionForBytes(x, y, bytes, width, height, length, c, window);
    return centreIsEdge(window, length) ? static_cast<float>(window[length / 2]) : 0.0f;
}

float slopeCorrectedSigmaForBytes(const std::uint8_t* bytes, int first, int last, float* intercept, float* slope)
{
    const int count = last - first + 1;
    // A range with last before first holds no bytes. The sigma of 0 alone would look like a
    // perfect fit; the NaN slope is what tells the two apart.
    if (count <= 0) {
        if (slope)
            *slope = std::nanf("");
        if (intercept)
            *intercept = 0;
        return 0;
    }
    // Positions are measured from the middle of the range, so the intercept is the line's value
    // there, not at index 0. The bytes 10, 20, 30 at 0 to 2 have centre 1 and give slope 10,
    // intercept 20 and sigma 0.
    const float centre = static_cast<float>(first) + static_cast<float>(last - first) / 2.0f;
    float sumV = 0, sumT = 0, sumTT = 0, sumTV = 0;
    for (int i = first; i <= last; ++i) {
        const float t = static_cast<float>(i) - centre;
        const float v = bytes[i];
        sumV += v;
        sumT += t;
        sumTT += t * t;
        sumTV += t * v;
    }
    const float n = static_cast<float>(count);
    // A single byte has no spread in position, so sumTT is 0 and the slope is set to 0 instead of
    // dividing by zero. The intercept is then the byte itself.
    const float b = sumTT > 0 ? (sumTV - sumT * sumV / n) / (sumTT - sumT * sumT / n) : 0.0f;
    const float a = (sumV - b * sumT) / n;
    if (intercept)
        *intercept = a;
    if (slope)
        *slope = b;
    float squares = 0;
    for (int i = first; i <= last; ++i) {
        const float residual = static_cast<float>(bytes[i]) - (a + b * (static_cast<float>(i) - centre));
        squares += residual * residual;
    }
    return std::sqrt(squares / n);
}

} // namespace edgewindow

// --- The controller

namespace {

// Shared by all calls and read without a lock. 0 means no limit has been set.
std::atomic<std::size_t> gMaximumWorkers {0};

std::size_t workers()
{
    // Loaded once, so the test and the returned value agree even if another thread changes the
    // limit in between. hardware_concurrency may report 0 when the count is unknown, hence the
    // floor of 1.
    const std::size_t limit = gMaximumWorkers.load();
    return limit ? limit : std::max(1u, std::thread::hardware_concurrency());
}

void registerKernelsOnce()
{
    // Calls from several threads wait here until the first has registered the kernels, so none
    // looks up a kernel too early.
    static std::once_flag once;
    std::call_once(once, [] { platform::gpu::registerSegmentationKernels(platform::gpu::Library::defaultLibrary()); });
}

using TexturePointer = std::shared_ptr<platform::gpu::Texture>;

TexturePointer newTexture(std::uint32_t width, std::uint32_t height)
{
    auto device = MNDrawingContextProvider::metalDevice();
    // Null stands for a missing device as well as an empty size, so callers check the texture
    // before binding it.
    if (!device || width == 0 || height == 0)
        return nullptr;
    return device->newTexture(platform::gpu::TextureDescriptor::texture2D(platform::gpu::PixelFormat::BGRA8Unorm, width, height));
}

TexturePointer textureOf(const std::shared_ptr<MNImageDescriptor>& image, int& width, int& height)
{
    // A null image leaves width and height untouched, so callers set them to 0 beforehand.
    if (!image)
        return nullptr;
    // Fractional sizes are rounded up, so 100.2 becomes 101 pixels. The size is reported even when
    // no texture can be made.
    width = static_cast<int>(std::ceil(image->size().width));
    height = static_cast<int>(std::ceil(image->size().height));
    auto bytes = enhance::bgraBytesOfImageDescriptor(*image, width, height);
    auto texture = bytes.empty() ? nullptr : newTexture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    if (texture)
        texture->replaceRegion(platform::gpu::Region::make2D(0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)), 0,
                               bytes.data(), static_cast<std::size_t>(width) * 4);
    return texture;
}

std::shared_ptr<MNImageDescriptor> descriptorOf(const TexturePointer& texture)
{
    if (!texture)
        return nullptr;
    // Reads the pixels back tightly packed, at four bytes each. The pass that writes the texture
    // must have finished by now, which the wait in runPass ensures.
    const std::uint32_t w = texture->width(), h = texture->height();
    std::vector<std::uint8_t> bytes(std::size_t(w) * h * 4);
    texture->getBytes(bytes.data(), std::size_t(w) * 4, platform::gpu::Region::make2D(0, 0, w, h));
    return MNImageDescriptor::initWithCGImageRef(
        HVImageHelper::createBGRAImageRefFromBytesWithSize(bytes.data(), platform::Size(w, h)));
}

// One pass of a kernel over a grid of width x height in 16 x 16 groups, committed and waited for.
void runPass(const char* name, std::uint32_t width, std::uint32_t height,
             const std::function<void(platform::gpu::ComputeCommandEncoder&)>& bind)
{
    // Must come before the lookup by name below, which depends on the kernels being in the
    // library.
    registerKernelsOnce();
    auto device = MNDrawingContextProvider::metalDevice();
    auto queue = MNDrawingContextProvider::sharedMetalCommandQueue();
    auto function = MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(name);
    if (!device || !queue || !function || width == 0 || height == 0)
        return;
    auto commandBuffer = queue->commandBuffer();
    auto encoder = commandBuffer->computeCommandEncoder();
    encoder->setComputePipelineState(device->newComputePipelineState(function));
    bind(*encoder);
    // Set after bind, so these two slots belong to runPass and should not be used by the callers'
    // bindings.
    encoder->setBytes(&width, sizeof width, platform::gpu::kEdgeWidth);
    encoder->setBytes(&height, sizeof height, platform::gpu::kEdgeHeight);
    // Rounds up to whole groups: a width of 100 gives (100 + 15) / 16 = 7 groups, or 112
    // positions. The grid can thus reach past the picture, and the true size goes along in the two
    // slots above.
    encoder->dispatchThreadgroups(platform::gpu::GridSize {(width + 15) / 16, (height + 15) / 16, 1},
                                  platform::gpu::GridSize {16, 16, 1});
    encoder->endEncoding();
    commandBuffer->commit();
    // Callers read the outputs as soon as this returns, and their completions rely on that too.
    commandBuffer->waitUntilCompleted();
}

std::shared_ptr<MNImageDescriptor> normalized(const std::shared_ptr<platform::gpu::Buffer>& buffer, std::uint32_t width,
                                              std::uint32_t height)
{
    if (!buffer || width == 0 || height == 0)
        return nullptr;
    const auto* values = static_cast<const float*>(buffer->contents());
    const std::size_t count = std::size_t(width) * height;
    // The size check leaves at least one value, so the first can seed both bounds. Starting from 0
    // instead would give a wrong lowest value whenever all the values lie above it.
    float lowest = values[0], highest = values[0];
    for (std::size_t i = 1; i < count; ++i) {
        lowest = std::min(lowest, values[i]);
        highest = std::max(highest, values[i]);
    }
    auto texture = newTexture(width, height);
    if (!texture)
        return nullptr;
    const float parameters[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    runPass("intensityBufferToNormalizedTexture", width, height, [&](platform::gpu::ComputeCommandEncoder& encoder) {
        encoder.setBuffer(buffer, 0, 0);
        encoder.setTexture(texture, 1);
        // The four floats go into consecutive slots starting at kEdgeInputMinimum, so those slot
        // numbers must stay next to each other.
        for (int i = 0; i < 4; ++i)
            encoder.setBytes(&parameters[i], sizeof(float), platform::gpu::kEdgeInputMinimum + i);
        encoder.setBytes(&lowest, sizeof lowest, platform::gpu::kEdgeBufferLowest);
        encoder.setBytes(&highest, sizeof highest, platform::gpu::kEdgeBufferHighest);
    });
    return descriptorOf(texture);
}

std::shared_ptr<MNImageDescriptor> blackMask(int width, int height)
{
    // Sizes below 1 are raised to 1, so even a missing picture yields a 1 x 1 mask. Colours stay
    // 0, and the loop sets each fourth byte, the alpha, to opaque.
    std::vector<std::uint8_t> bytes(std::size_t(std::max(width, 1)) * std::size_t(std::max(height, 1)) * 4, 0);
    for (std::size_t i = 3; i < bytes.size(); i += 4)
        bytes[i] = 255;
    return MNImageDescriptor::initWithCGImageRef(HVImageHelper::createBGRAImageRefFromBytesWithSize(
        bytes.data(), platform::Size(std::max(width, 1), std::max(height, 1))));
}

// The edge value of every pixel of a difference image (rows in parallel), as 0, 0, value, 255.
std::shared_ptr<MNImageDescriptor>
edgeImage(const std::shared_ptr<MNImageDescriptor>& image, bool alongRows)
{
    // Passes a failed earlier stage on as null, so the mask step can see it.
    if (!image)
        return nullptr;
    const int width = static_cast<int>(image->size().width);
    const int height = static_cast<int>(image->size().height);
    const auto bytes = enhance::bgraBytesOfImageDescriptor(*image, width, height);
    if (bytes.empty())
        return nullptr;
    std::vector<std::uint8_t> out(bytes.size(), 0);
    const int length = alongRows ? edgewindow::kRowWindowLength : edgewindow::kColumnWindowLength;
    // Each row writes only its own part of out, and the input is just read, so the lanes need no
    // lock. The worker count is taken once, at the start of the stage.
    platform::parallelForIndexOnLanes(static_cast<std::size_t>(height), workers(), [&](std::size_t row) {
        const int y = static_cast<int>(row);
        for (int x = 0; x < width; ++x) {
            const float value = alongRows ? edgewindow::calculateXEdgeValue(x, y, bytes.data(), width, height, length, 4)
                                          : edgewindow::calculateYEdgeValue(x, y, bytes.data(), width, height, length, 4);
            std::uint8_t* p = out.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            // The value goes into byte 2, red in BGRA order, and that is the byte the mask step
            // tests. The windows read byte 0 of the input, so an edge image is not a fit input for
            // another round.
            p[2] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
            p[3] = 255;
        }
    });
    return MNImageDescriptor::initWithCGImageRef(
        HVImageHelper::createBGRAImageRefFromBytesWithSize(out.data(), platform::Size(width, height)));
}

} // namespace

void MNEdgeDetectionController::setMaximumWorkersForTesting(std::size_t count)
{
    // Takes effect with the next row stage; one already running has read its count.
    gMaximumWorkers = count;
}

void MNEdgeDetectionController::createLABImageDescriptorForMNImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image,
                                                                           const ImageCompletion& completion)
{
    // Zeros make the output texture null as well when there is no image, so the check below
    // catches both cases.
    int width = 0, height = 0;
    auto input = textureOf(image, width, height);
    auto output = newTexture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    // The completion is called on this path too, so a caller can rely on exactly one call, with
    // null for failure.
    if (!input || !output) {
        completion(nullptr);
        return;
    }
    runPass("rgbToLabImage", static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
            [&](platform::gpu::ComputeCommandEncoder& encoder) {
                encoder.setTexture(input, 0);
                encoder.setTexture(output, 1);
            });
    completion(descriptorOf(output));
}

void MNEdgeDetectionController::createDVXDVYRepresentationForMNImageDescriptor(const std::shared_ptr<MNImageDescriptor>& lab,
                                                                             const DifferencesCompletion& completion)
{
    int width = 0, height = 0;
    auto input = textureOf(lab, width, height);
    auto device = MNDrawingContextProvider::metalDevice();
    // A difference needs two neighbours. With a width or height of 1, one of the buffers below
    // would have no elements.
    if (!input || !device || width < 2 || height < 2) {
        completion(nullptr, nullptr, nullptr, nullptr);
        return;
    }
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    // There is one difference fewer than pixels along the direction compared. A 100 x 80 picture
    // needs 99 x 80 = 7920 horizontal, 100 x 79 = 7900 vertical and 8000 per-pixel values.
    auto horizontal = device->newBufferWithLength(std::size_t(w - 1) * h * sizeof(float), platform::gpu::StorageMode::Private);
    auto vertical = device->newBufferWithLength(std::size_t(w) * (h - 1) * sizeof(float), platform::gpu::StorageMode::Private);
    auto perPixel = device->newBufferWithLength(std::size_t(w) * h * sizeof(float), platform::gpu::StorageMode::Private);
    auto picture = newTexture(w, h);
    if (!horizontal || !vertical || !perPixel || !picture) {
        completion(nullptr, nullptr, nullptr, nullptr);
        return;
    }
    runPass("dVxDVyDVFromImage", w, h, [&](platform::gpu::ComputeCommandEncoder& encoder) {
        encoder.setTexture(input, 0);
        encoder.setTexture(picture, 4);
        encoder.setBuffer(horizontal, 0, 1);
        encoder.setBuffer(vertical, 0, 2);
        encoder.setBuffer(perPixel, 0, 3);
    });
    // Each buffer must be given the same dimensions it was allocated with; the full width for the
    // horizontal one would read beyond its end.
    completion(normalized(horizontal, w - 1, h), normalized(vertical, w, h - 1), normalized(perPixel, w, h),
               descriptorOf(picture));
}

std::shared_ptr<MNImageDescriptor> MNEdgeDetectionController::createXEdgeFromImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image)
{
    // Expects the horizontal differences, where column j lies between the pixels j and j + 1, and
    // runs the window along the row.
    return edgeImage(image, true);
}

std::shared_ptr<MNImageDescriptor> MNEdgeDetectionController::createYEdgeFromImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image)
{
    // Expects the vertical differences, where row i lies between the pixels i and i + 1, and runs
    // the window down the column.
    return edgeImage(image, false);
}

std::shared_ptr<MNImageDescriptor> MNEdgeDetectionController::edgeMaskFromXEdgeImageAndYEdgeImage(
    const std::shared_ptr<MNImageDescriptor>& xEdges, const std::shared_ptr<MNImageDescriptor>& yEdges, float radius)
{
    if (!xEdges || !yEdges)
        return nullptr;
    // Each edge image is one short in its own direction, so the picture's height comes from the
    // row edges and its width from the column edges. Images of 99 x 80 and 100 x 79 give a 100 x
    // 80 mask.
    const int height = static_cast<int>(xEdges->size().height);
    const int width = static_cast<int>(yEdges->size().width);
    const int xWidth = static_cast<int>(xEdges->size().width);
    const int yHeight = static_cast<int>(yEdges->size().height);
    const auto rows = enhance::bgraBytesOfImageDescriptor(*xEdges, xWidth, height);
    const auto columns = enhance::bgraBytesOfImageDescriptor(*yEdges, width, yHeight);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(width, height), true);
    if (!context || rows.empty() || columns.empty())
        return blackMask(width, height);
    // Without smoothing, the discs have hard borders and the mask holds plain black and white
    // instead of greys.
    context->setShouldAntialias(false);
    context->setBlendMode(platform::BlendMode::Copy);
    context->setFillColor(platform::Color::rgb(0, 0, 0, 1));
    context->fillRect(platform::Rect(0, 0, width, height));
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    const double r = radius;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            // The disc is centred between pixels j and j + 1. With a size of 3, an edge at j = 10,
            // i = 20 fills the rectangle from 9, 18.5 with sides of 3, centred on 10.5, 20. The
            // parameter named radius is therefore the disc's full width. The test against xWidth
            // keeps the index within its row.
            if (j < width - 1 && j < xWidth && rows[(std::size_t(i) * std::size_t(xWidth) + std::size_t(j)) * 4 + 2] != 0)
                context->fillEllipseInRect(platform::Rect(j + 0.5 - r / 2, i - r / 2, r, r));
            // The same for column edges, shifted half a pixel down: j = 10, i = 20 gives a disc
            // centred on 10, 20.5.
            if (i < height - 1 && i < yHeight && columns[(std::size_t(i) * std::size_t(width) + std::size_t(j)) * 4 + 2] != 0)
                context->fillEllipseInRect(platform::Rect(j - r / 2, i + 0.5 - r / 2, r, r));
        }
    return MNImageDescriptor::initWithCGImageRef(context->takeImage());
}

void MNEdgeDetectionController::createEdgeRepresentationForMNImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image,
                                                                           const ImageCompletion& completion)
{
    // Rounded up in the same way as in textureOf, so the fallback mask matches the size the stages
    // work with. A null image counts as 0 x 0.
    const int width = image ? static_cast<int>(std::ceil(image->size().width)) : 0;
    const int height = image ? static_cast<int>(std::ceil(image->size().height)) : 0;
    if (width < 2 || height < 2) {
        completion(blackMask(width, height));
        return;
    }
    std::shared_ptr<MNImageDescriptor> mask;
    // The lambdas write to the local mask by reference, which works only because both completions
    // run before these calls return. Making a stage asynchronous would break this.
    createLABImageDescriptorForMNImageDescriptor(image, [&](std::shared_ptr<MNImageDescriptor> lab) {
        createDVXDVYRepresentationForMNImageDescriptor(
            lab, [&](std::shared_ptr<MNImageDescriptor> horizontal, std::shared_ptr<MNImageDescriptor> vertical,
                     std::shared_ptr<MNImageDescriptor>, std::shared_ptr<MNImageDescriptor>) {
                // The per-pixel image and the picture are not needed for the mask. If the
                // differences failed, both inputs are null here, and so are both edge images and
                // the mask.
                auto xEdges = createXEdgeFromImageDescriptor(horizontal);
                auto yEdges = createYEdgeFromImageDescriptor(vertical);
                mask = edgeMaskFromXEdgeImageAndYEdgeImage(xEdges, yEdges, edgewindow::kMaskDiscSize);
            });
    });
    // Called outside the nested lambdas, so the caller gets exactly one answer, and never a null
    // where a stage has failed and the black mask can be made.
    completion(mask ? mask : blackMask(width, height));
}
