#pragma once

// The start-up window's section model: sections hold sub-sections of document entries; the
// typography section holds the assistant's input instead.

#include "app/shell/startup/StartupWindowControllerSectionDocuments.h"

#include "platform/foundation/DispatchGroup.h"

#include <QIcon>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class MNObjectsContainerNameTypographySuggestionsGeneratorInput;

using StartupDocumentPointer = std::shared_ptr<StartupWindowControllerSectionBaseDocument>;

class StartupWindowControllerSubSection {
public:
    explicit StartupWindowControllerSubSection(QString title = {}) : m_title(std::move(title)) {}
    const QString& title() const { return m_title; }
    const std::vector<StartupDocumentPointer>& documents() const { return m_documents; }
    void addDocument(StartupDocumentPointer document) { m_documents.push_back(std::move(document)); }
    void removeDocument(const StartupDocumentPointer& document);
    void removeAllDocuments() { m_documents.clear(); }

private:
    QString m_title;
    std::vector<StartupDocumentPointer> m_documents;
};

class StartupWindowControllerBaseSection {
public:
    enum class ViewKind { Documents, TypographySuggestions };
    StartupWindowControllerBaseSection(QString title, QIcon icon) : m_title(std::move(title)), m_icon(std::move(icon)) {}
    virtual ~StartupWindowControllerBaseSection() = default;
    const QString& title() const { return m_title; }
    const QIcon& icon() const { return m_icon; }
    virtual ViewKind viewClass() const = 0;
    // Whether the section's feature is part of this build: the left bar disables the button of
    // a section that is not, and the window never opens on it.
    virtual bool isAvailable() const { return true; }

private:
    QString m_title;
    QIcon m_icon;
};

class StartupWindowControllerSection : public StartupWindowControllerBaseSection {
public:
    using StartupWindowControllerBaseSection::StartupWindowControllerBaseSection;
    // Waits for the thumbnail being rendered: a worker must not draw for a section that is
    // gone, nor into an application that is shutting down.
    ~StartupWindowControllerSection() override;
    ViewKind viewClass() const override { return ViewKind::Documents; }
    const std::vector<std::shared_ptr<StartupWindowControllerSubSection>>& subSections() const { return m_subSections; }
    void addSubSection(std::shared_ptr<StartupWindowControllerSubSection> subSection) { m_subSections.push_back(std::move(subSection)); }
    const QString& noDocumentsPlaceholderString() const { return m_placeholder; }
    void setNoDocumentsPlaceholderString(QString text) { m_placeholder = std::move(text); }
    bool hasDocuments() const;

    // Renders the missing thumbnails on the worker pool, one pass at a time per section;
    // onEachThumbnail runs on the main thread after each entry.
    void startQueryingImages(std::function<void()> onEachThumbnail);
    bool isQueryingThumbnails() const { return m_isQueryingThumbnails->load(); }
    // Entries not yet started are skipped (they stay without a thumbnail, so the next pass
    // renders them); returns once no worker renders for this section.
    void cancelQueryingImagesAndWait();
    static QSize sizeToRequestThumbnail() { return {154, 114}; }

private:
    std::vector<std::shared_ptr<StartupWindowControllerSubSection>> m_subSections;
    QString m_placeholder;
    std::shared_ptr<std::atomic<bool>> m_isQueryingThumbnails = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_thumbnailsCancelled = std::make_shared<std::atomic<bool>>(false);
    platform::DispatchGroup m_thumbnailTasks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The name-typography assistant. Its input is made with the section and kept while the
// process runs: every view made for the section edits the same name, initials and tagline.
class StartupWindowControllerTypographySuggestionsSection : public StartupWindowControllerBaseSection {
public:
    StartupWindowControllerTypographySuggestionsSection(QString title, QIcon icon);
    ViewKind viewClass() const override { return ViewKind::TypographySuggestions; }
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& input() const { return m_input; }

private:
    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput> m_input;
};

// Names sorted as a person reads them: digits compare by value ("2" before "10").
std::vector<std::string> startupWindowSortedNaturally(std::vector<std::string> names);
