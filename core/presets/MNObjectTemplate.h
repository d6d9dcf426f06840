#pragma once

// One object template: a small document file holding a ready-made design. The document is read
// from the file the first time it is asked for and then kept; a file that cannot be read gives
// no document (and is not read again).
//
// Template files are outside input (anything may lie in a template folder): they go through the
// document reader's version and tree checks, a damaged read is no template, and a design of
// more than kMaximumObjectCount objects is refused, so a crafted file cannot make every drop or
// thumbnail of it a long stall.
//
// Threads: the document is read and kept under a lock, so the template browser's workers may
// ask for thumbnails while the main thread adds the template to a canvas. Nothing edits a
// template's document; whoever wants its objects takes copies (copyOfObjectsContainer).

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class MNDocument;
class MNObjectsContainer;

class MNObjectTemplate : public platform::Object {
public:
    // Objects at every depth of every canvas of a template document.
    static constexpr std::size_t kMaximumObjectCount = 10000;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectTemplate> create(const std::string& path);
    void initWithURL(const std::string& path) { m_url = path; }

    // The template's document file.
    const std::string& url() const { return m_url; }
    // Read on first access; none when the file cannot be read as a template.
    std::shared_ptr<MNDocument> document() const;
    // The document's first canvas, or none.
    std::shared_ptr<MNObjectsContainer> objectsContainer() const;
    // A copy of the first canvas, for rendering or taking objects from on any thread; none
    // without one. The caller tears it down.
    std::shared_ptr<MNObjectsContainer> copyOfObjectsContainer() const;
    bool isUserTemplate() const { return m_isUserTemplate; }
    void setIsUserTemplate(bool user) { m_isUserTemplate = user; }

    // The first canvas rendered into at most `maximumSize` points at the scale factor, without
    // its background colour; the null image for a template without design. Any thread.
    platform::Image createThumbnailWithMaximumSizeAndContentsScaleFactorAndColorSpace(
        platform::Size maximumSize, double contentsScaleFactor, const std::optional<std::string>& colorSpace) const;

    // The document of a template file, or the reason there is none: an unreadable or damaged
    // file, a style preset, a newer version, or a design of too many objects.
    static std::shared_ptr<MNDocument> readTemplateDocumentFromPath(const std::string& path, std::string* reason = nullptr);

    void teardown() override;

private:
    std::string m_url;
    mutable std::mutex m_lock;
    mutable std::optional<std::shared_ptr<MNDocument>> m_document;
    bool m_isUserTemplate = false;
};
