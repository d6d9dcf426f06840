/*
 * Stores a platform value in an action's QVariant data and reads it back.
 */
#include "app/inspector/MenuItemRepresentedObject.h"

#include <QAction>

namespace MenuItemRepresentedObject {

void set(QAction& item, const platform::Value& representedObject)
{
    item.setData(QVariant::fromValue(representedObject));
}

platform::Value get(const QAction& item)
{
    const QVariant data = item.data();
    // An action whose data was never set holds an invalid QVariant, which cannot be converted.
    return data.canConvert<platform::Value>() ? data.value<platform::Value>() : platform::Value();
}

} // namespace MenuItemRepresentedObject
