#pragma once

// The entries of the start-up window's sections: a size for a new document, a sample file, a
// configurable preset and a recently used file. Each holds its thumbnail under its own lock, because thumbnails are
// rendered on the worker pool while the tiles read them on the main thread.

#include "platform/foundation/Value.h"

#include <QImage>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class MNBaseConfigurableObjectsContainerPreset;
class QMenu;
class QWidget;

class StartupWindowControllerSectionBaseDocument {
public:
    virtual ~StartupWindowControllerSectionBaseDocument() = default;

    void lockThumbnailAccess() { m_thumbnailLock.lock(); }
    void unlockThumbnailAccess() { m_thumbnailLock.unlock(); }
    // Both take the lock themselves.
    bool hasThumbnailImage() const;
    QImage thumbnailImage() const;
    void forceRemoveThumbnailImage();

    // Renders and stores the thumbnail (any thread); a file that cannot be read leaves none.
    virtual void generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale) = 0;
    virtual bool thumbnailImageShouldHaveShadow() const { return true; }
    // Opens the entry; completion runs on the main thread when opening is over, also after a
    // failure, so the tile can restore its look.
    virtual void openWithCompletionHandler(std::function<void()> completion) = 0;
    // The menu of a secondary click (none for most kinds); parent owns it.
    virtual QMenu* contextualMenu(QWidget* parent) { (void)parent; return nullptr; }
    // The line the tile writes under the thumbnail (files name themselves; the size previews
    // carry their name in the picture).
    virtual QString caption() const { return {}; }
    // The tile's room for the caption, taken from the thumbnail's height.
    static constexpr int kCaptionHeight = 18;

protected:
    void setThumbnail(QImage image);

private:
    mutable std::mutex m_thumbnailLock;
    QImage m_thumbnail;
};

class StartupWindowControllerSectionSizeSuggestionDocument : public StartupWindowControllerSectionBaseDocument {
public:
    explicit StartupWindowControllerSectionSizeSuggestionDocument(platform::ValueDictionary dictionary)
        : m_sizeSuggestionDictionary(std::move(dictionary)) {}
    const platform::ValueDictionary& sizeSuggestionDictionary() const { return m_sizeSuggestionDictionary; }
    void generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale) override;
    bool thumbnailImageShouldHaveShadow() const override { return false; }
    void openWithCompletionHandler(std::function<void()> completion) override;
    // Makes the document at once (the tile's call waits a moment first).
    static void openNewDocumentForSizeSuggestion(const platform::ValueDictionary& dictionary);

private:
    platform::ValueDictionary m_sizeSuggestionDictionary;
};

class StartupWindowControllerSectionSampleDocument : public StartupWindowControllerSectionBaseDocument {
public:
    explicit StartupWindowControllerSectionSampleDocument(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    void generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale) override;
    void openWithCompletionHandler(std::function<void()> completion) override;
    QString caption() const override;

private:
    std::string m_path;
};

// A ready-made design: its thumbnail is the front of the preset's document, which the preset
// builds on the worker that asks (each preset on one thread); opening shows the preset window of
// its class a moment later. A preset whose document cannot be read has no thumbnail, and
// opening it shows an alert on the window `alertWindow` answers instead of an empty window.
class StartupWindowControllerSectionPresetDocument : public StartupWindowControllerSectionBaseDocument {
public:
    explicit StartupWindowControllerSectionPresetDocument(std::shared_ptr<MNBaseConfigurableObjectsContainerPreset> preset,
                                                          std::function<QWidget*()> alertWindow = {})
        : m_preset(std::move(preset)), m_alertWindow(std::move(alertWindow)) {}
    const std::shared_ptr<MNBaseConfigurableObjectsContainerPreset>& preset() const { return m_preset; }
    void generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale) override;
    void openWithCompletionHandler(std::function<void()> completion) override;
    static constexpr double kOpenDelay = 0.1;

private:
    std::shared_ptr<MNBaseConfigurableObjectsContainerPreset> m_preset;
    std::function<QWidget*()> m_alertWindow;
};

class StartupWindowControllerSectionRecentDocument : public StartupWindowControllerSectionBaseDocument {
public:
    explicit StartupWindowControllerSectionRecentDocument(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    std::optional<qint64> currentFileChangeDate() const;
    void removeThumbnailIfOutdated();
    void generateThumbnailWithSizeAndContentsScale(QSize size, double contentsScale) override;
    void openWithCompletionHandler(std::function<void()> completion) override;
    QMenu* contextualMenu(QWidget* parent) override;
    QString caption() const override;
    void revealInFinder();

private:
    std::string m_path;
    std::optional<qint64> m_fileChangeDateWhenThumbnailWasGenerated; // under the thumbnail lock
    std::mutex m_dateLock;
};

// A file's name without its extension.
QString startupWindowCaptionForPath(const std::string& path);

// The primary canvas of a document file rendered to fit size, or a null image when the file
// cannot be read (broken, newer, not a document).
QImage startupWindowRenderDocumentFile(const std::string& path, QSize size, double contentsScale);
