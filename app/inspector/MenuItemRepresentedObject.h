#pragma once

// What a menu item stands for (an object, a label, a canvas, a dictionary) travels as the
// action's data; an item without one answers the null value.

#include "platform/foundation/Value.h"

#include <QMetaType>

class QAction;

Q_DECLARE_METATYPE(platform::Value)

namespace MenuItemRepresentedObject {

void set(QAction& item, const platform::Value& representedObject);
platform::Value get(const QAction& item);

} // namespace MenuItemRepresentedObject
