#pragma once

// A thumbnail of an image browser: its image (rendered on demand by the browser's delegate),
// and the name shown in a badge under it. Without a display name there is no badge and the
// image takes the whole cell.
//
// The browser sets the image on the main thread; the delegate reads the other fields from
// worker threads while it renders, so clients change an item only while it is not listed.

#include "core/canvas/ImageBrowserBaseItem.h"

#include "platform/graphics/Image.h"

#include <memory>
#include <optional>
#include <string>

class ImageBrowserItem : public ImageBrowserBaseItem
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<ImageBrowserItem> create(std::optional<std::string> displayName = std::nullopt,
                                                    std::optional<std::string> identifier = std::nullopt);

    // The null image while it is missing.
    const platform::Image& imageRef() const { return m_imageRef; }
    void setImageRef(platform::Image image) { m_imageRef = std::move(image); }
    const std::optional<std::string>& displayName() const { return m_displayName; }
    void setDisplayName(std::optional<std::string> name) { m_displayName = std::move(name); }
    // Kept for clients that cache rendered thumbnails; the browser does not read it.
    bool canCacheImage() const { return m_canCacheImage; }
    void setCanCacheImage(bool flag) { m_canCacheImage = flag; }

private:
    platform::Image m_imageRef;
    std::optional<std::string> m_displayName;
    bool m_canCacheImage = true;
};
