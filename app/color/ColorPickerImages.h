#pragma once

// The colour picker's button images: template masks of the application bundle (one file and its
// "@2x" partner), drawn in the line-artwork colour of the current appearance as every template
// image is.

#include <QIcon>

namespace ColorPickerImages {

// Null when the bundle has no image of that name.
QIcon templateIcon(const char* name);

} // namespace ColorPickerImages
