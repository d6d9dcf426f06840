/*
 * Registers the base item class on first use and decides when two client values count as the same.
 */
#include "core/canvas/ImageBrowserBaseItem.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& ImageBrowserBaseItem::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<ImageBrowserBaseItem>("ImageBrowserBaseItem", platform::Object::classInfo()).registerClass();
    return info;
}

bool ImageBrowserBaseItem::isSameValue(const platform::Value& a, const platform::Value& b)
{
    // The kinds are compared first, so asObject() runs only on two object values; an object
    // against a plain value is false.
    if (a.kind() == platform::Value::Kind::Object || b.kind() == platform::Value::Kind::Object)
        return a.kind() == b.kind() && a.asObject() == b.asObject();
    return a == b;
}
