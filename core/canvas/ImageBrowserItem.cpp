/*
 * Registers the thumbnail class once and builds shared thumbnail items from an optional name and
 * identifier.
 */
#include "core/canvas/ImageBrowserItem.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& ImageBrowserItem::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<ImageBrowserItem>("ImageBrowserItem", ImageBrowserBaseItem::classInfo()).registerClass();
    return info;
}

std::shared_ptr<ImageBrowserItem> ImageBrowserItem::create(std::optional<std::string> displayName,
                                                           std::optional<std::string> identifier)
{
    // The image is not set here, and an absent name or identifier is stored as none, not as an
    // empty string.
    auto item = std::make_shared<ImageBrowserItem>();
    item->setDisplayName(std::move(displayName));
    item->setIdentifier(std::move(identifier));
    return item;
}
