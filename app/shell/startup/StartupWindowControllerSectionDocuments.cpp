/*
 * Turns the entries of the start-up window into thumbnails and opens them on request. Each kind
 * renders a QImage first and then hands it to setThumbnail, which swaps it in under the base
 * class's lock, so no rendering happens while that lock is held. Sample and recent files are read
 * from disk for each rendering, while a preset supplies its own document; all three draw the
 * document's first container. Opening goes through ApplicationDocuments or the preset window, and
 * the completion tells the tile when it can drop its busy look.
 */
#include "app/shell/startup/StartupWindowControllerSectionDocuments.h"

#include "app/inspector/ApplicationDocuments.h"
#include "app/sheets/ConfigurableObjectsContainerPresetWindowController.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QUrl>

namespace {

QImage qImageFromPlatformImage(const platform::Image& image)
{
    if (image.isNull())
        return {};
    const platform::Image bgra = image.convertedToBGRA();
    if (bgra.isNull())
        return {};
    // This QImage constructor only borrows the pixel buffer, which dies with bgra at the end of
    // the function. The deep copy gives the result pixels of its own.
    return QImage(bgra.data(), bgra.width(), bgra.height(), static_cast<qsizetype>(bgra.bytesPerRow()),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

std::shared_ptr<MNDocument> readDocument(const std::string& path)
{
    // Broken files and files of a newer version both come back as nothing.
    return std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
}

} // namespace

QString startupWindowCaptionForPath(const std::string& path)
{
    return QString::fromStdString(platform::FileSystem::deletingPathExtension(platform::FileSystem::lastPathComponent(path)));
}

namespace {

// The document must have at least one container, because front() on an empty list is undefined;
// both callers check this first.
QImage renderPrimaryCanvas(const MNDocument& document, QSize size, double contentsScale)
{
    auto descriptor =
        MNCompositor::imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            document.objectsContainers().front(), platform::Size(size.width(), size.height()), contentsScale, true,
            false, std::nullopt);
    QImage image = descriptor ? qImageFromPlatformImage(descriptor->createCGImageRef()) : QImage();
    // The ratio lets the tile measure in points: 284 pixels at a scale of 2 count as 142 points
    // wide.
    if (!image.isNull())
        image.setDevicePixelRatio(contentsScale);
    return image;
}

} // namespace

QImage startupWindowRenderDocumentFile(const std::string& path, QSize size, double contentsScale)
{
    auto document = readDocument(path);
    if (!document || document->objectsContainers().empty())
        return {};
    QImage image = renderPrimaryCanvas(*document, size, contentsScale);
    // The document was read for this one rendering, so it is torn down here. The image holds its
    // own pixels and outlives it.
    document->teardown();
    return image;
}

// --- Base

bool StartupWindowControllerSectionBaseDocument::hasThumbnailImage() const
{
    // The mutex is not recursive, so a thread that holds it through lockThumbnailAccess must
    // unlock before it calls this or the other thumbnail accessors.
    std::lock_guard lock(m_thumbnailLock);
    return !m_thumbnail.isNull();
}

QImage StartupWindowControllerSectionBaseDocument::thumbnailImage() const
{
    std::lock_guard lock(m_thumbnailLock);
    // The returned QImage shares its pixels with the stored one, so the copy is cheap and stays
    // valid after a worker replaces the thumbnail.
    return m_thumbnail;
}

void StartupWindowControllerSectionBaseDocument::forceRemoveThumbnailImage()
{
    setThumbnail({});
}

void StartupWindowControllerSectionBaseDocument::setThumbnail(QImage image)
{
    std::lock_guard lock(m_thumbnailLock);
    m_thumbnail = std::move(image);
}

// --- Size suggestion

void StartupWindowControllerSectionSizeSuggestionDocument::generateThumbnailWithSizeAndContentsScale(QSize size,
                                                                                                   double contentsScale)
{
    QImage image = qImageFromPlatformImage(MNObjectsContainer::imageForSizeSuggestionDictionaryWithImageSizeAndContentsScale(
        m_sizeSuggestionDictionary, platform::Size(size.width(), size.height()), contentsScale));
    if (!image.isNull())
        image.setDevicePixelRatio(contentsScale);
    // A null image is stored too and clears the former thumbnail, whereas the sample, preset and
    // recent entries keep theirs when a rendering fails.
    setThumbnail(std::move(image));
}

void StartupWindowControllerSectionSizeSuggestionDocument::openNewDocumentForSizeSuggestion(
    const platform::ValueDictionary& dictionary)
{
    ApplicationDocuments::shared().openNewDocumentForSizeSuggestion(dictionary);
}

void StartupWindowControllerSectionSizeSuggestionDocument::openWithCompletionHandler(std::function<void()> completion)
{
    // The dictionary is captured by value, so the delayed block does not depend on this entry
    // still existing.
    platform::DispatchQueue::main().after(0.1, [dictionary = m_sizeSuggestionDictionary, completion = std::move(completion)] {
        openNewDocumentForSizeSuggestion(dictionary);
        if (completion)
            platform::RunLoop::main().post(completion);
    });
}

// --- Sample

void StartupWindowControllerSectionSampleDocument::generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale)
{
    // The caption's strip comes off the height before rendering: a request of 154 x 114 renders
    // into 154 x 96.
    QImage image = startupWindowRenderDocumentFile(m_path, size - QSize(0, kCaptionHeight), contentsScale);
    if (!image.isNull())
        setThumbnail(std::move(image));
}

QString StartupWindowControllerSectionSampleDocument::caption() const
{
    return startupWindowCaptionForPath(m_path);
}

void StartupWindowControllerSectionSampleDocument::openWithCompletionHandler(std::function<void()> completion)
{
    ApplicationDocuments::shared().openUntitledCopyOfDocumentAtPath(m_path);
    if (completion)
        platform::RunLoop::main().post(std::move(completion));
}

// --- Preset

void StartupWindowControllerSectionPresetDocument::generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale)
{
    // The preset reads and builds its document here, on this worker, the first time.
    const auto document = m_preset ? m_preset->document() : nullptr;
    // No document means no thumbnail. The document belongs to the preset, so unlike a file read
    // for one rendering it is not torn down here.
    if (!document || document->objectsContainers().empty())
        return;
    QImage image = renderPrimaryCanvas(*document, size, contentsScale);
    if (!image.isNull())
        setThumbnail(std::move(image));
}

void StartupWindowControllerSectionPresetDocument::openWithCompletionHandler(std::function<void()> completion)
{
    // The delayed block keeps the address of the class info but not the preset, so the class info
    // has to live through the delay.
    const platform::ClassInfo* presetClass = m_preset ? &m_preset->objectClass() : nullptr;
    platform::DispatchQueue::main().after(kOpenDelay, [presetClass, alertWindow = m_alertWindow, completion = std::move(completion)] {
        if (presetClass) {
            auto controller = ConfigurableObjectsContainerPresetWindowController::initWithPresetClass(*presetClass);
            // The alert window is asked for at the moment of opening, not when the entry is made;
            // without a callback the controller gets null.
            controller->open(alertWindow ? alertWindow() : nullptr);
        }
        // Runs even when there was no preset, since the tile waits for it to take its progress
        // mark away.
        if (completion)
            completion();
    });
}

// --- Recent

std::optional<qint64> StartupWindowControllerSectionRecentDocument::currentFileChangeDate() const
{
    QFileInfo info(QString::fromStdString(m_path));
    if (!info.exists())
        return std::nullopt;
    return info.lastModified().toMSecsSinceEpoch();
}

// Drops the thumbnail when the file's date differs from the one noted at rendering, whether newer
// or older. If either date is unknown, as before the first rendering or after the file was
// deleted, the thumbnail stays.
void StartupWindowControllerSectionRecentDocument::removeThumbnailIfOutdated()
{
    std::optional<qint64> generated;
    {
        // The date is copied out in its own scope, so the lock is free again before the file
        // system is asked and the thumbnail is removed.
        std::lock_guard lock(m_dateLock);
        generated = m_fileChangeDateWhenThumbnailWasGenerated;
    }
    const auto current = currentFileChangeDate();
    if (generated && current && *generated != *current)
        forceRemoveThumbnailImage();
}

void StartupWindowControllerSectionRecentDocument::generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale)
{
    const QImage rendering =
        startupWindowRenderDocumentFile(m_path, size - QSize(0, kCaptionHeight), contentsScale);
    // A failed rendering leaves both the former thumbnail and its noted date as they were.
    if (rendering.isNull())
        return;
    // The name goes under the picture, as the tile's caption, not over the drawing.
    setThumbnail(rendering);
    // setThumbnail has already released the thumbnail lock here, so the two locks are never nested
    // and their order cannot cause a deadlock.
    std::lock_guard lock(m_dateLock);
    m_fileChangeDateWhenThumbnailWasGenerated = currentFileChangeDate();
}

QString StartupWindowControllerSectionRecentDocument::caption() const
{
    return startupWindowCaptionForPath(m_path);
}

void StartupWindowControllerSectionRecentDocument::openWithCompletionHandler(std::function<void()> completion)
{
    ApplicationDocuments::shared().openDocumentAtPath(m_path, std::move(completion));
}

QMenu* StartupWindowControllerSectionRecentDocument::contextualMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* reveal = menu->addAction(
        QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey("_StartupWindow_RevealInFinder")));
    reveal->setObjectName("revealInFinder");
    // The action reaches this entry through a plain pointer, so the entry has to outlive the menu.
    QObject::connect(reveal, &QAction::triggered, [this] { revealInFinder(); });
    return menu;
}

void StartupWindowControllerSectionRecentDocument::revealInFinder()
{
    // absolutePath() is the folder without the file name, so the folder opens and the file itself
    // is not launched.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(m_path)).absolutePath()));
}
