/*
 * Wraps one template file as an object that remembers a path and opens the file only when its
 * design is wanted. The document accessor, the canvas accessor and the canvas copy share one
 * cached read result guarded by a mutex, and the thumbnail goes through the canvas copy, so
 * drawing works on objects of its own. Reading goes through a single static gate that tears down
 * whatever it refuses. Teardown takes the same mutex, so it waits for a copy in progress.
 */
#include "core/presets/MNObjectTemplate.h"

#include "core/compositor/MNCompositor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNObjectTemplate::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNObjectTemplate>("MNObjectTemplate", platform::Object::classInfo()).registerClass();
    return info;
}

// Stores the path without touching the disk, so a whole folder can be listed cheaply and a bad
// file shows up only when its document is asked for.
std::shared_ptr<MNObjectTemplate> MNObjectTemplate::create(const std::string& path)
{
    auto made = std::make_shared<MNObjectTemplate>();
    made->initWithURL(path);
    return made;
}

// `reason` may be null and is written only on refusal. On success the caller holds a live document
// and has to tear it down.
std::shared_ptr<MNDocument> MNObjectTemplate::readTemplateDocumentFromPath(const std::string& path, std::string* reason)
{
    auto fail = [reason](std::string why) -> std::shared_ptr<MNDocument> {
        if (reason)
            *reason = std::move(why);
        return nullptr;
    };
    auto read = MNDocument::readDocumentFromPath(path);
    if (!read)
        return fail(read.error().localizedDescription);
    auto document = std::dynamic_pointer_cast<MNDocument>(*read);
    if (!document) {
        // A style preset or a bare value is not a design to copy.
        if (*read)
            (*read)->teardown();
        return fail("not a document");
    }
    if (document->isDamaged()) {
        document->teardown();
        return fail("damaged");
    }
    std::size_t count = 0;
    for (const auto& container : document->objectsContainers())
        if (container)
            count += container->allObjectsIncludingSubObjects().size();
    // The limit itself passes: 10000 objects over all canvases are accepted, 10001 are refused.
    // Sub-objects count one by one, so a group does not hide its contents.
    if (count > kMaximumObjectCount) {
        document->teardown();
        return fail("more than " + std::to_string(kMaximumObjectCount) + " objects");
    }
    return document;
}

std::shared_ptr<MNDocument> MNObjectTemplate::document() const
{
    std::lock_guard lock(m_lock);
    // Two levels of emptiness: no optional value means not tried yet, while a stored null pointer
    // means tried and refused, which keeps a bad file from being read again.
    if (!m_document)
        m_document = readTemplateDocumentFromPath(m_url);
    return *m_document;
}

std::shared_ptr<MNObjectsContainer> MNObjectTemplate::objectsContainer() const
{
    auto shown = document();
    return shown ? shown->primaryObjectsContainer() : nullptr;
}

std::shared_ptr<MNObjectsContainer> MNObjectTemplate::copyOfObjectsContainer() const
{
    // Under the lock: copying walks the template's objects, which two threads could be asking
    // for at once, and a template dropped from its list meanwhile tears its document down.
    std::lock_guard lock(m_lock);
    // The read is repeated here because document() takes the same non-recursive mutex and would
    // deadlock if called from this point.
    if (!m_document)
        m_document = readTemplateDocumentFromPath(m_url);
    const auto container = *m_document ? (*m_document)->primaryObjectsContainer() : nullptr;
    return container ? std::dynamic_pointer_cast<MNObjectsContainer>(container->copy()) : nullptr;
}

platform::Image MNObjectTemplate::createThumbnailWithMaximumSizeAndContentsScaleFactorAndColorSpace(
    platform::Size maximumSize, double contentsScaleFactor, const std::optional<std::string>& colorSpace) const
{
    const auto container = copyOfObjectsContainer();
    if (!container)
        return {};
    platform::Image image;
    if (container->objects().empty()) {
        container->teardown();
        return image;
    }
    if (const auto descriptor = MNCompositor::
            imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                container, maximumSize, contentsScaleFactor, false, false, colorSpace)) {
        // The image is taken before the descriptor and then the canvas copy are torn down.
        image = descriptor->createCGImageRef();
        descriptor->teardown();
    }
    container->teardown();
    return image;
}

void MNObjectTemplate::teardown()
{
    {
        std::lock_guard lock(m_lock);
        if (m_document && *m_document)
            (*m_document)->teardown();
        // Asked again, the file is read again.
        m_document.reset();
    }
    platform::Object::teardown();
}
