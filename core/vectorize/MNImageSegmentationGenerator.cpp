/*
 * Prepares a private copy of one picture on a worker queue, makes mean-shift images from it and
 * has them segmented and converted back, with overridable hooks supplying the parameters. The
 * completion and the progress reports are posted to the main queue, the latter for a weakly held
 * delegate. The prepared and the enhanced picture stay in members, so that a later run can pick
 * them up again. Cancelling is cooperative: a flag is read between the steps, and a mutex guards
 * the enhancement task that a cancel from another thread has to reach.
 */
#include "core/vectorize/MNImageSegmentationGenerator.h"

#include "core/ml/enhance/MNWaifuImageEnhanceMachineLearning.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imaging/ContrastStretch.h"

#include <cmath>

std::shared_ptr<MNImageSegmentationGenerator>
MNImageSegmentationGenerator::initWithImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image)
{
    auto generator = std::make_shared<MNImageSegmentationGenerator>();
    generator->setUpWithImageDescriptor(image);
    return generator;
}

void MNImageSegmentationGenerator::setUpWithImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image)
{
    // A null image is accepted and leaves the member null; a run then makes no mean-shift images
    // but still reaches its completion.
    m_imageDescriptor = image ? std::dynamic_pointer_cast<MNImageDescriptor>(image->copy()) : nullptr;
}

MNImageSegmentationGenerator::~MNImageSegmentationGenerator() = default;

void MNImageSegmentationGenerator::teardown()
{
    m_contrastEnhancedImageDescriptor.reset();
    m_waifuEnhancedImageDescriptorBeforeSegmentation.reset();
    m_imageDescriptor.reset();
    teardownMeanShiftImages();
    platform::Object::teardown();
}

void MNImageSegmentationGenerator::teardownMeanShiftImages()
{
    // The vector owns the images, so pointers taken from generatedMeanShiftImagePointerValues()
    // dangle after this. run() calls it first, which means results last until the next run or
    // teardown.
    m_generatedMeanShiftImagePointerValues.clear();
}

void MNImageSegmentationGenerator::resultHasBeenChanged()
{
    // The delegate is held weakly and locked for the duration of the call. Unlike progress, this
    // is delivered directly on the calling thread.
    if (auto delegate = this->delegate())
        delegate->imageSegmentationGeneratorDidUpdateResult(*this);
}

void MNImageSegmentationGenerator::renderProgressHasChangedTo(double progress)
{
    // Nothing new is posted once the run is cancelled, though reports queued before that still
    // arrive.
    if (isCanceled())
        return;
    // The block owns the generator, so it outlives the hop to the main queue. This needs a
    // generator held by a shared_ptr; otherwise shared_from_this() throws.
    auto self = std::static_pointer_cast<MNImageSegmentationGenerator>(shared_from_this());
    platform::Dispatch::mainQueue().async([self, progress] {
        if (auto delegate = self->delegate())
            delegate->imageSegmentationGeneratorRenderProgressChangedTo(*self, progress);
    });
}

void MNImageSegmentationGenerator::cancel()
{
    // Without a run in progress the call has no effect, so no stale flag is left behind for a
    // later start.
    if (!m_isRunning)
        return;
    // The flag is set under the same lock with which run() registers its task. Whichever side
    // comes first, the cancel arrives: either the task is found here, or run() sees the flag right
    // after registering.
    std::lock_guard<std::mutex> lock(m_taskMutex);
    if (m_currentEnhanceML)
        m_currentEnhanceML->cancel();
    m_isCanceled = true;
}

void MNImageSegmentationGenerator::machineLearningDidUpdateProgress(MNBaseMachineLearning& task)
{
    // Fits the task's progress into the span between preparation and segmentation: a task progress
    // of 0.5 is reported as 0.1 + 0.4 * 0.5 = 0.3.
    renderProgressHasChangedTo(0.1 + 0.4 * task.progress());
}

void MNImageSegmentationGenerator::startWithCompletionBlock(std::function<void()> completion)
{
    // Both flags are set before the work is queued, so a cancel() that follows immediately is
    // already honoured by the worker.
    m_isRunning = true;
    m_isCanceled = false;
    auto self = std::static_pointer_cast<MNImageSegmentationGenerator>(shared_from_this());
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive).async([self, completion] {
        self->run();
        platform::Dispatch::mainQueue().async([self, completion] {
            // The completion runs before the flags are cleared, so it can still ask isCanceled()
            // how the run ended. isRunning() is also still true in there, so the next start has to
            // wait until this block is over.
            if (completion)
                completion();
            self->m_isRunning = false;
            self->m_isCanceled = false;
        });
    });
}

namespace {

// Ends-in stretch of the copy's pixels, drawn into a premultiplied B, G, R, A bitmap first.
std::shared_ptr<MNImageDescriptor> stretched(const std::shared_ptr<MNImageDescriptor>& image)
{
    const platform::Image pixels = image->createCGImageRef().convertedToBGRA();
    if (pixels.isNull())
        return image;
    // Tightly packed rows of width * 4 bytes. The source may pad its rows to a larger bytesPerRow,
    // which is why the rows are copied one by one and not as a single block.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()) * 4);
    for (int y = 0; y < pixels.height(); ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(y) * pixels.bytesPerRow(), static_cast<std::size_t>(pixels.width()) * 4,
                    bytes.begin() + static_cast<std::ptrdiff_t>(y) * pixels.width() * 4);
    platform::imaging::endsInContrastStretchBGRA(bytes.data(), pixels.width(), pixels.height(),
                                                 static_cast<std::size_t>(pixels.width()) * 4);
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), pixels.width(), pixels.height()));
}

bool withinLimits(platform::Size size)
{
    // Both tests are needed: 16384 x 16384 passes the side limit but has far more than 40,000,000
    // pixels, while 8000 x 5000 is just accepted.
    return size.width <= MNImageSegmentationGenerator::kMaximumSide && size.height <= MNImageSegmentationGenerator::kMaximumSide
           && size.width * size.height <= static_cast<double>(MNImageSegmentationGenerator::kMaximumPixelCount);
}

} // namespace

void MNImageSegmentationGenerator::run()
{
    // Phase 1: preparation.
    teardownMeanShiftImages();
    // Called on the worker before the other hooks are asked, so a subclass can set up here what
    // they answer from.
    willStart();
    renderProgressHasChangedTo(0);
    const platform::Size size = m_imageDescriptor ? m_imageDescriptor->size() : platform::Size(0, 0);
    const bool enhance = useWaifuImageEnhancement();
    // Enlargement that brings both sides to at least 200 with the proportions kept. For 100 x 50
    // the width gives 2, the height is then still 100, so the factor becomes 200 / 50 = 4 and the
    // target 400 x 200.
    double g = 1;
    if (enhance && size.width > 0 && size.height > 0) {
        if (size.width < 200)
            g = 200 / size.width;
        if (g * size.height < 200)
            g = 200 / size.height;
    }
    // The cast to float drops the last-digit noise of the double product; without it a value a
    // hair above 200 would be rounded up to 201.
    const platform::Size target(std::ceil(static_cast<float>(g * size.width)), std::ceil(static_cast<float>(g * size.height)));
    if (!isCanceled() && m_imageDescriptor) {
        // A copy from an earlier run is reused while its size equals the target. One that was
        // scaled back in phase 2 no longer matches and is rebuilt.
        if (!m_contrastEnhancedImageDescriptor || m_contrastEnhancedImageDescriptor->size() != target) {
            auto copy = std::dynamic_pointer_cast<MNImageDescriptor>(m_imageDescriptor->copy());
            if (copy && g > 1)
                copy->resizeImageUsingVImageToSize(target);
            if (copy && shouldStretchHistogramBeforeSegmentation())
                copy = stretched(copy);
            m_contrastEnhancedImageDescriptor = copy;
        }
    }
    renderProgressHasChangedTo(0.1);
    if (!enhance) {
        // Phase 2 prefers the enhanced picture whenever there is one, so a result from an earlier
        // run has to go when enhancement is now off.
        m_waifuEnhancedImageDescriptorBeforeSegmentation.reset();
    } else if (!m_waifuEnhancedImageDescriptorBeforeSegmentation && !isCanceled() && m_contrastEnhancedImageDescriptor) {
        auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(
            m_contrastEnhancedImageDescriptor, scalingOfFinalSegmenation(), noiseReductionFactor());
        if (!m_enhancementModelsFolder.empty())
            task->setModelsFolder(m_enhancementModelsFolder);
        task->setDelegate(std::static_pointer_cast<MNImageSegmentationGenerator>(shared_from_this()));
        {
            std::lock_guard<std::mutex> lock(m_taskMutex);
            m_currentEnhanceML = task;
            // A cancel that came before the task was known reaches it now.
            if (isCanceled())
                task->cancel();
        }
        if (!isCanceled())
            task->executeWithCompletionBlock([this, task](const std::optional<platform::Error>&) {
                // Without a result the member stays null, and phase 2 falls back on the
                // contrast-stretched or plain copy.
                if (task->resultImageDescriptor())
                    m_waifuEnhancedImageDescriptorBeforeSegmentation = task->resultImageDescriptor();
            });
        std::lock_guard<std::mutex> lock(m_taskMutex);
        m_currentEnhanceML.reset();
    }

    // Phase 2: segmentation.
    if (!isCanceled() && g > 1) {
        // Takes the enlargement back. A 100 x 50 picture with a final scaling of 2 is segmented at
        // 200 x 100 if it was enhanced, and at its own 100 x 50 if not.
        if (m_waifuEnhancedImageDescriptorBeforeSegmentation)
            m_waifuEnhancedImageDescriptorBeforeSegmentation->resizeImageUsingVImageToSize(
                platform::Size(size.width * static_cast<double>(scalingOfFinalSegmenation()),
                               size.height * static_cast<double>(scalingOfFinalSegmenation())));
        else if (m_contrastEnhancedImageDescriptor)
            m_contrastEnhancedImageDescriptor->resizeImageUsingVImageToSize(size);
    }
    std::shared_ptr<MNImageDescriptor> toSegment;
    if (!isCanceled()) {
        if (m_waifuEnhancedImageDescriptorBeforeSegmentation) {
            toSegment = m_waifuEnhancedImageDescriptorBeforeSegmentation;
            m_contrastEnhancedImageDescriptor.reset();
        } else {
            toSegment = m_contrastEnhancedImageDescriptor;
        }
    }
    if (toSegment && !withinLimits(toSegment->size())) {
        if (scalesDownImagesBeyondTheSegmentationLimits()) {
            const platform::Size big = toSegment->size();
            // The tightest of the three limits decides. For 10000 x 10000 the sides would allow
            // 1.6384, but the pixel count gives sqrt(0.4), about 0.632, hence 6324 x 6324.
            // Rounding down keeps the result under the caps, and the lower bound of 1 keeps a very
            // thin picture from losing a side.
            const double factor = std::min({static_cast<double>(kMaximumSide) / big.width, static_cast<double>(kMaximumSide) / big.height,
                                            std::sqrt(static_cast<double>(kMaximumPixelCount) / (big.width * big.height))});
            // Scaling works on a copy, so the picture kept in the member stays at full size.
            auto smaller = std::dynamic_pointer_cast<MNImageDescriptor>(toSegment->copy());
            if (smaller)
                smaller->resizeImageUsingVImageToSize(
                    platform::Size(std::max(1.0, std::floor(big.width * factor)), std::max(1.0, std::floor(big.height * factor))));
            toSegment = smaller && withinLimits(smaller->size()) ? smaller : nullptr;
        } else {
            toSegment = nullptr;
        }
    }
    const std::int64_t n = numberOfMeanShiftImagesToGenerate();
    if (!isCanceled() && n > 0 && toSegment)
        for (std::int64_t i = 0; i < n; ++i) {
            auto image = std::make_unique<MNMeanShiftImage>(*toSegment);
            // A picture without pixels makes no mean-shift image.
            if (image->width == 0 || image->height == 0)
                break;
            m_generatedMeanShiftImagePointerValues.push_back(std::move(image));
        }
    renderProgressHasChangedTo(0.5);
    if (!isCanceled())
        for (auto& image : m_generatedMeanShiftImagePointerValues)
            image->convertFromBGRtoLAB();
    const auto count = static_cast<std::int64_t>(m_generatedMeanShiftImagePointerValues.size());
    if (!isCanceled())
        for (std::int64_t i = 0; i < count; ++i) {
            renderProgressHasChangedTo(0.5 + 0.4 * static_cast<double>(i) / static_cast<double>(count));
            MNMeanShiftImage& image = *m_generatedMeanShiftImagePointerValues[static_cast<std::size_t>(i)];
            // Clamped before narrowing, because a 64-bit answer from the hook could otherwise wrap
            // into an unrelated value. The segmentation narrows the range further.
            const auto spatial = static_cast<std::int32_t>(std::clamp<std::int64_t>(spatialBandwidthForImageAtIndex(i), INT32_MIN, INT32_MAX));
            const auto color = static_cast<float>(colorBandwidthForImageAtIndexForColorImage(i, !image.isGrayscale));
            const std::int64_t minimum = minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(i);
            meanShiftSegmentImage(image, spatial, color, minimum, [this, i, count](double x) {
                // Image i owns an equal slice of the span from 0.5 to 0.9: the second of two
                // images, half done, reports 0.5 + 0.4 * 1.5 / 2 = 0.8.
                renderProgressHasChangedTo(0.5 + 0.4 * (static_cast<double>(i) + x) / static_cast<double>(count));
            });
        }
    renderProgressHasChangedTo(0.95);
    // After a cancel the images stay as they are, possibly still in Lab, and
    // didGenerateShiftImages() is not called. Users of the images should therefore rely on that
    // hook and not on the completion alone.
    if (!isCanceled())
        for (auto& image : m_generatedMeanShiftImagePointerValues)
            image->convertFromLABtoBGR();
    renderProgressHasChangedTo(1.0);
    if (!isCanceled())
        didGenerateShiftImages();
}
