#include "core/presets/MNObjectTemplate.h"

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNObjectTemplate::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNObjectTemplate>("MNObjectTemplate", platform::Object::classInfo()).registerClass();
    return info;
}

std::shared_ptr<MNObjectTemplate> MNObjectTemplate::create(const std::string& path)
{
    auto made = std::make_shared<MNObjectTemplate>();
    made->initWithURL(path);
    return made;
}

std::shared_ptr<MNDocument> MNObjectTemplate::document() const
{
    if (!m_document) {
        auto read = MNDocument::readDocumentFromPath(m_url);
        std::shared_ptr<MNDocument> document;
        if (read.ok())
            document = std::dynamic_pointer_cast<MNDocument>(*read);
        // A style preset or a damaged file is not a design to copy.
        if (document && document->isDamaged()) {
            document->teardown();
            document.reset();
        } else if (!document && read.ok() && *read) {
            (*read)->teardown();
        }
        m_document = document;
    }
    return *m_document;
}

std::shared_ptr<MNObjectsContainer> MNObjectTemplate::objectsContainer() const
{
    auto shown = document();
    return shown ? shown->primaryObjectsContainer() : nullptr;
}

void MNObjectTemplate::teardown()
{
    if (m_document && *m_document)
        (*m_document)->teardown();
    m_document.reset();
    platform::Object::teardown();
}
