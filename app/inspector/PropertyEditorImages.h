#pragma once

// Images named in property descriptions (pop-up icons, help-label icons): a name of an image
// of the core or the application bundle ("PathModeFill"), or the bytes of an encoded image.
// Names are looked up only in our bundles, never as paths.

#include "platform/foundation/Value.h"

#include <QImage>
#include <QSizeF>

class PropertyEditorImages {
public:
    // The image with its device pixel ratio set (2 for an "@2x" file); the null image for
    // anything else, a name no bundle has, or bytes that do not decode.
    static QImage imageForValue(const platform::Value& value);
    // The size in points of an image.
    static QSizeF pointSizeOfImage(const QImage& image);
    // The largest size of the same aspect ratio that fits the box, when the size is wider or
    // higher than the box; the size itself otherwise.
    static QSizeF sizeFittingInto(QSizeF size, QSizeF box);
};
