/*
 * Registers the group header class once, on top of its base class, and builds shared header items.
 */
#include "core/canvas/ImageBrowserGroupItem.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& ImageBrowserGroupItem::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<ImageBrowserGroupItem>("ImageBrowserGroupItem", ImageBrowserBaseItem::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<ImageBrowserGroupItem> ImageBrowserGroupItem::create(std::optional<std::string> groupTitle)
{
    // Only the title is set; the other fields keep their defaults, so a new header is left-aligned
    // and 24 points high.
    auto item = std::make_shared<ImageBrowserGroupItem>();
    item->setGroupTitle(std::move(groupTitle));
    return item;
}
