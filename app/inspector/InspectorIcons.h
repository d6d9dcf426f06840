#pragma once

// Icons of the inspector's menus: label swatches fitted to 14 x 14 points, canvas thumbnails,
// and the dash that marks an item in the mixed state.

#include "core/helpers/PlatformImage.h"

#include <QIcon>
#include <QImage>

class InspectorIcons {
public:
    static constexpr double kMenuIconSize = 14;

    // The image at the largest size of its aspect ratio that fits the box when it is wider or
    // higher than the box, else at its own size; null for a null image.
    static QIcon iconFittingInto(const PlatformImage& image, double box = kMenuIconSize);
    // Pixels at `scale` per point as an icon of their size in points.
    static QIcon iconFromImage(const QImage& image, double scale);
    // The icon with a dash across it (a dash alone without icon).
    static QIcon mixedStateIcon(const QIcon& icon);
};
