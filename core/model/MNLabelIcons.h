#pragma once

// The swatches that stand for labels in menus and lists: a filled circle of the label's colour
// with a faint dark outline (so that even a transparent colour shows), and a dashed circle for
// "no label". A label's icon is drawn once and kept until the label's colour changes (its icon
// cache generation moves on) or the label goes away. Main thread.

#include "core/helpers/PlatformImage.h"

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <memory>

class MNLabel;

class MNLabelIcons {
public:
    static constexpr platform::Size labelDefaultSize{32, 32};

    // The label's icon; the null image for a null label.
    static platform::Image newLabelIcon(const std::shared_ptr<MNLabel>& label);
    static PlatformImage labelIconPlatformImage(const std::shared_ptr<MNLabel>& label);
    // Drawn afresh on every request.
    static platform::Image newNoLabelIcon();
    static PlatformImage noLabelIconPlatformImage();
    // Drops every cached icon.
    static void invalidateAllIconCaches();
};
