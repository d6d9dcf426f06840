/*
 * Holds the mask bytes of one image through their whole life: taken from a mask image or filled
 * opaque, then changed, tried out in a preview, undone and redone. Changes run between
 * startManipulatingMaskBytes and doneManipulatingMaskBytes, which share one counter. The outermost
 * start creates the bytes if needed and saves an undo copy; the outermost done recomputes the
 * opacity flag and reports the change. Reset, undo, redo and preview mode go through the same
 * pair. When the segmentation has ended, one such pair runs on the main queue so that the bytes
 * exist before the first edit.
 */
#include "core/vectorize/MNImageSegmentationMaskGenerator.h"

#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A mask image's grey value per pixel, scaled to width x height by the nearest pixel. Grey
// images give their bytes; any other layout its luminance.
std::vector<std::uint8_t> maskBytesOfImage(const std::shared_ptr<MNImageDescriptor>& mask, int width, int height)
{
    if (!mask || width <= 0 || height <= 0)
        return {};
    const platform::Image image = mask->createCGImageRef();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const int sw = image.width(), sh = image.height();
    std::vector<std::uint8_t> grey(std::size_t(sw) * std::size_t(sh));
    if (image.format() == platform::ImageFormat::gray8()) {
        for (int y = 0; y < sh; ++y)
            std::memcpy(grey.data() + std::size_t(y) * sw, image.data() + std::size_t(y) * image.bytesPerRow(), std::size_t(sw));
    } else {
        const platform::Image bgra = image.convertedToBGRA();
        if (bgra.isNull())
            return {};
        for (int y = 0; y < sh; ++y) {
            const std::uint8_t* row = bgra.data() + std::size_t(y) * bgra.bytesPerRow();
            for (int x = 0; x < sw; ++x) {
                const std::uint8_t* p = row + 4 * x;
                // The weights add up to 1000 and the 500 rounds to nearest: white gives 255, pure
                // red (255 * 299 + 500) / 1000 = 76. In BGRA order p[2] is red; alpha plays no
                // part.
                grey[std::size_t(y) * sw + x] = static_cast<std::uint8_t>((p[2] * 299 + p[1] * 587 + p[0] * 114 + 500) / 1000);
            }
        }
    }
    if (sw == width && sh == height)
        return grey;
    std::vector<std::uint8_t> scaled(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // Adding half the source size samples near the middle of the target row: 2 source rows on
        // 4 target rows give 0, 0, 1, 1, and 4 on 2 give 1 and 3. The product is 64-bit so that
        // large images don't overflow it.
        const int sy = std::min(sh - 1, static_cast<int>((std::int64_t(y) * sh + sh / 2) / height));
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(sw - 1, static_cast<int>((std::int64_t(x) * sw + sw / 2) / width));
            scaled[std::size_t(y) * width + x] = grey[std::size_t(sy) * sw + sx];
        }
    }
    return scaled;
}

} // namespace

std::shared_ptr<MNImageSegmentationMaskGenerator>
MNImageSegmentationMaskGenerator::initWithImageDescriptorAndMaskImageDescriptorAndDetailLevels(
    const std::shared_ptr<MNImageDescriptor>& image, const std::shared_ptr<MNImageDescriptor>& mask, std::int64_t detailLevels)
{
    auto generator = std::make_shared<MNImageSegmentationMaskGenerator>();
    generator->setUpWithImageDescriptor(image);
    generator->m_detailLevels = std::max<std::int64_t>(0, detailLevels);
    // The size must be known before the mask is read, as maskBytesOfImage scales to it. Fractions
    // are cut off (100.7 becomes 100); without an image descriptor both sides stay 0 and no mask
    // bytes are made.
    if (const auto& own = generator->imageDescriptor()) {
        const platform::Size size = own->size();
        generator->m_width = static_cast<int>(std::max(0.0, std::trunc(size.width)));
        generator->m_height = static_cast<int>(std::max(0.0, std::trunc(size.height)));
    }
    generator->m_initialMaskBytes = maskBytesOfImage(mask, generator->m_width, generator->m_height);
    // Built from the scaled bytes, so this descriptor has the image's pixel size even if the given
    // mask did not.
    if (!generator->m_initialMaskBytes.empty())
        generator->m_maskImageDescriptor = MNImageDescriptor::initWithCGImageRef(platform::Image::createGrayFromBytes(
            generator->m_initialMaskBytes.data(), generator->m_width, generator->m_height));
    return generator;
}

void MNImageSegmentationMaskGenerator::teardown()
{
    m_currentMaskBytes = {};
    m_initialMaskBytes = {};
    m_maskBytesAtStartOfPreviewMode = {};
    if (m_maskImageDescriptor)
        m_maskImageDescriptor->teardown();
    m_maskImageDescriptor.reset();
    m_history.clear();
    MNImageSegmentationGenerator::teardown();
}

// --- Hooks

void MNImageSegmentationMaskGenerator::didGenerateShiftImages()
{
    MNImageSegmentationGenerator::didGenerateShiftImages();
    // The captured shared pointer keeps the generator alive until the block has run on the main
    // queue, the one place where mask state may change.
    auto self = std::static_pointer_cast<MNImageSegmentationMaskGenerator>(shared_from_this());
    platform::Dispatch::mainQueue().async([self] {
        // Creates the bytes and the opacity flag without leaving an undo step.
        self->startManipulatingMaskBytes();
        self->discardLastUndoStep();
        self->doneManipulatingMaskBytes(false);
    });
}

std::int64_t MNImageSegmentationMaskGenerator::spatialBandwidthForImageAtIndex(std::int64_t index)
{
    // Three levels have fixed bandwidths; for other counts they shrink with the index: 24, 12, 8,
    // 6, then 24 / 5 = 4.8 rounded up to 5.
    if (m_detailLevels == 3)
        return index <= 0 ? 7 : index == 1 ? 4 : 2;
    return static_cast<std::int64_t>(std::ceil(24.0f / static_cast<float>(index + 1)));
}

std::int64_t MNImageSegmentationMaskGenerator::colorBandwidthForImageAtIndexForColorImage(std::int64_t index, bool colorImage)
{
    // With three levels, grey images get narrower ranges than colour ones from index 1 on (5
    // against 8, then 2 against 6). For other counts colorImage has no effect.
    if (m_detailLevels == 3) {
        if (index <= 0)
            return 10;
        if (index == 1)
            return colorImage ? 8 : 5;
        return colorImage ? 6 : 2;
    }
    return static_cast<std::int64_t>(std::ceil(24.0f / static_cast<float>(index + 1)));
}

std::int64_t MNImageSegmentationMaskGenerator::minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(std::int64_t index)
{
    if (m_detailLevels == 3)
        return index <= 0 ? 300 : index == 1 ? 150 : 50;
    return 200;
}

void MNImageSegmentationMaskGenerator::adoptMeanShiftImagesForTesting(std::vector<std::unique_ptr<MNMeanShiftImage>> images)
{
    m_generatedMeanShiftImagePointerValues = std::move(images);
    startManipulatingMaskBytes();
    discardLastUndoStep();
    doneManipulatingMaskBytes(false);
}

// --- Changes and history

void MNImageSegmentationMaskGenerator::createMaskBytesIfNeeded()
{
    if (!m_currentMaskBytes.empty() || pixelCount() == 0)
        return;
    // The initial bytes are handed over once and then released; if their size does not match, the
    // mask starts fully visible.
    if (m_initialMaskBytes.size() == pixelCount()) {
        m_currentMaskBytes = m_initialMaskBytes;
        m_initialMaskBytes = {};
    } else {
        m_currentMaskBytes.assign(pixelCount(), 255);
        m_maskIsCompletelyOpaque = true;
    }
}

void MNImageSegmentationMaskGenerator::startManipulatingMaskBytes()
{
    // Nested starts just raise the count, so a whole gesture shares the outermost undo copy. The
    // bytes must exist before recordUndoStep, which skips an empty mask. undo and redo move copies
    // between the stacks themselves, so their start must neither push one nor clear the redo side.
    if (m_startManipulatingMaskCallCount == 0) {
        createMaskBytesIfNeeded();
        if (!m_isUndoing && !m_isRedoing) {
            // Any new change ends the redo history; flushed first so the budget counts only
            // what stays.
            flushRedoStack();
            recordUndoStep();
        }
    }
    ++m_startManipulatingMaskCallCount;
}

void MNImageSegmentationMaskGenerator::rebuildMaskImage()
{
    if (m_currentMaskBytes.empty())
        return;
    auto rebuilt = MNImageDescriptor::initWithCGImageRef(platform::Image::createGrayFromBytes(m_currentMaskBytes.data(), m_width, m_height));
    // The previous descriptor is torn down even if a caller still holds it, so maskImageDescriptor
    // has to be fetched again after a change.
    if (m_maskImageDescriptor)
        m_maskImageDescriptor->teardown();
    m_maskImageDescriptor = rebuilt;
}

bool MNImageSegmentationMaskGenerator::everyByteIsOpaque() const
{
    if (!m_maskImageDescriptor)
        return true;
    const std::uint8_t* bytes = currentMaskBytes();
    if (!bytes)
        return true;
    return std::all_of(bytes, bytes + pixelCount(), [](std::uint8_t value) { return value == 255; });
}

// An inner close with rebuild refreshes the image and reports it but leaves the opacity flag
// alone, which spares a scan of the bytes per dab; an inner close without rebuild just counts
// down. Rebuilding comes before the flag update because everyByteIsOpaque answers true while there
// is no mask image.
void MNImageSegmentationMaskGenerator::doneManipulatingMaskBytes(bool rebuild)
{
    if (m_startManipulatingMaskCallCount > 0)
        --m_startManipulatingMaskCallCount;
    if (rebuild) {
        rebuildMaskImage();
        if (m_startManipulatingMaskCallCount > 0) {
            resultHasBeenChanged();
            return;
        }
    } else if (m_startManipulatingMaskCallCount > 0) {
        return;
    }
    m_maskIsCompletelyOpaque = everyByteIsOpaque();
    resultHasBeenChanged();
}

void MNImageSegmentationMaskGenerator::resetMask()
{
    startManipulatingMaskBytes();
    std::fill(m_currentMaskBytes.begin(), m_currentMaskBytes.end(), 255);
    // Set here too, because a nested close leaves the flag untouched and canResetMask reads it.
    m_maskIsCompletelyOpaque = true;
    doneManipulatingMaskBytes(true);
}

void MNImageSegmentationMaskGenerator::recordUndoStep()
{
    if (!m_currentMaskBytes.empty())
        m_history.pushUndo(m_currentMaskBytes.data(), m_currentMaskBytes.size());
}

void MNImageSegmentationMaskGenerator::discardLastUndoStep()
{
    m_history.discardLastUndo();
}

void MNImageSegmentationMaskGenerator::flushRedoStack()
{
    m_history.clearRedo();
}

void MNImageSegmentationMaskGenerator::undo()
{
    m_isUndoing = true;
    if (m_history.undoCount() > 0 && m_startManipulatingMaskCallCount == 0) {
        startManipulatingMaskBytes();
        // The pop writes into m_currentMaskBytes, so the present mask is copied first: it goes to
        // the redo side, or back in place if the pop fails. With A saved and B shown, undo shows A
        // and leaves B to redo.
        const std::vector<std::uint8_t> current = m_currentMaskBytes;
        if (m_history.popUndoInto(m_currentMaskBytes.data(), m_currentMaskBytes.size()))
            m_history.pushRedo(current.data(), current.size());
        else
            m_currentMaskBytes = current;
        doneManipulatingMaskBytes(true);
    }
    m_isUndoing = false;
}

void MNImageSegmentationMaskGenerator::redo()
{
    m_isRedoing = true;
    if (m_history.redoCount() > 0 && m_startManipulatingMaskCallCount == 0) {
        startManipulatingMaskBytes();
        const std::vector<std::uint8_t> current = m_currentMaskBytes;
        if (m_history.popRedoInto(m_currentMaskBytes.data(), m_currentMaskBytes.size()))
            m_history.pushUndo(current.data(), current.size());
        else
            m_currentMaskBytes = current;
        doneManipulatingMaskBytes(true);
    }
    m_isRedoing = false;
}

// --- Preview mode

void MNImageSegmentationMaskGenerator::startPreviewMode()
{
    if (m_isInPreviewMode)
        return;
    // This start stays open until doneWithPreviewModeAndKeepChanges, so trial edits nest inside it
    // and share its undo copy, and canUndo and canRedo are false meanwhile.
    startManipulatingMaskBytes();
    m_isInPreviewMode = true;
    if (m_maskBytesAtStartOfPreviewMode.empty())
        m_maskBytesAtStartOfPreviewMode = m_currentMaskBytes;
    resultHasBeenChanged();
}

void MNImageSegmentationMaskGenerator::resetMaskBytesToStartOfPreviewMode()
{
    // Called between trials, this stops them from adding up: expanding by 3 and then by 5 would
    // otherwise grow the mask by 8 steps. The image is not rebuilt here; the next close with
    // rebuild does that.
    if (m_isInPreviewMode && m_maskBytesAtStartOfPreviewMode.size() == m_currentMaskBytes.size())
        m_currentMaskBytes = m_maskBytesAtStartOfPreviewMode;
}

void MNImageSegmentationMaskGenerator::doneWithPreviewModeAndKeepChanges(bool keep)
{
    // A second call must not get past this point, or it would count down for a start that is not
    // its own.
    if (!m_isInPreviewMode)
        return;
    m_isInPreviewMode = false;
    if (!m_maskBytesAtStartOfPreviewMode.empty()) {
        if (!keep && m_maskBytesAtStartOfPreviewMode.size() == m_currentMaskBytes.size())
            m_currentMaskBytes = m_maskBytesAtStartOfPreviewMode;
        m_maskBytesAtStartOfPreviewMode = {};
    }
    doneManipulatingMaskBytes(true);
}

std::shared_ptr<MNImageDescriptor> MNImageSegmentationMaskGenerator::previewMaskDifferenceMask() const
{
    if (!m_isInPreviewMode || m_currentMaskBytes.empty() || m_maskBytesAtStartOfPreviewMode.size() != m_currentMaskBytes.size())
        return nullptr;
    std::vector<std::uint8_t> difference(m_currentMaskBytes.size());
    bool any = false;
    for (std::size_t i = 0; i < difference.size(); ++i) {
        // The direction is lost: 255 to 55 and 55 to 255 both give 200.
        const int d = std::abs(int(m_maskBytesAtStartOfPreviewMode[i]) - int(m_currentMaskBytes[i]));
        difference[i] = static_cast<std::uint8_t>(d);
        any |= d != 0;
    }
    // No difference, no red layer.
    if (!any)
        return nullptr;
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createGrayFromBytes(difference.data(), m_width, m_height));
}
