#pragma once

// One object template: a small document file holding a ready-made design. The document is read
// from the file the first time it is asked for and then kept; a file that cannot be read gives
// no document (and is not read again).
//
// Main thread.

#include "platform/foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

class MNDocument;
class MNObjectsContainer;

class MNObjectTemplate : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectTemplate> create(const std::string& path);
    void initWithURL(const std::string& path) { m_url = path; }

    // The template's document file.
    const std::string& url() const { return m_url; }
    // Read on first access; none when the file cannot be read as a document.
    std::shared_ptr<MNDocument> document() const;
    // The document's first canvas, or none.
    std::shared_ptr<MNObjectsContainer> objectsContainer() const;
    bool isUserTemplate() const { return m_isUserTemplate; }
    void setIsUserTemplate(bool user) { m_isUserTemplate = user; }

    void teardown() override;

private:
    std::string m_url;
    mutable std::optional<std::shared_ptr<MNDocument>> m_document;
    bool m_isUserTemplate = false;
};
