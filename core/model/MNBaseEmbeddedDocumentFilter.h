#pragma once

// Minimal form until the embedded-document filters work lands.
// A filter that draws copies of an embedded document; the canvas only asks which document.

#include "core/model/MNBaseFilter.h"

#include <memory>

class MNBaseEmbeddedDocumentFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNBaseEmbeddedDocumentFilter> create() { return std::make_shared<MNBaseEmbeddedDocumentFilter>(); }

    // The document drawn, or none.
    const std::shared_ptr<platform::Object>& embeddedDocument() const { return m_embeddedDocument; }
    void setEmbeddedDocument(const std::shared_ptr<platform::Object>& document) { m_embeddedDocument = document; }

private:
    std::shared_ptr<platform::Object> m_embeddedDocument;
};
