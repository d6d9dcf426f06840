#pragma once

// The path-mode and dash setters every stroked kind shares (paths, clipart, lines, text, the
// configurable shapes). They differ only in which undo manager takes the inverse, so that is
// passed in. Both announce the change, so a panel bound to the key follows an undo as well.

#include "core/helpers/MNLineDashDescriptor.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>

namespace MNStrokeSettingSetters {

// Returns whether anything changed, so a kind can refresh what depends on the mode.
template <class Self>
bool setPathMode(Self& self, const std::shared_ptr<platform::UndoManager>& undo, std::int32_t& field,
                 std::int32_t mode)
{
    if (mode == field)
        return false;
    const std::int32_t old = field;
    if (undo)
        undo->registerUndo(self, [old](Self& o) { o.setPathMode(old); });
    {
        platform::ChangeAnnouncement stroke(&self, "isInStrokePathMode");
        platform::ChangeAnnouncement announce(&self, "pathMode");
        field = mode;
    }
    self.markContentAsDirty();
    return true;
}

// The object keeps a copy of its own, and the undo step a copy of the old one, so a caller
// that goes on editing the descriptor it passed changes neither.
template <class Self>
void setLineDashDescriptor(Self& self, const std::shared_ptr<platform::UndoManager>& undo,
                           std::shared_ptr<MNLineDashDescriptor>& field,
                           const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    if (descriptor == field)
        return;
    if (undo) {
        auto old = field ? platform::copyAs<MNLineDashDescriptor>(field) : nullptr;
        undo->registerUndo(self, [old](Self& o) { o.setLineDashDescriptor(old); });
    }
    {
        platform::ChangeAnnouncement announce(&self, "lineDashDescriptor");
        field = descriptor ? platform::copyAs<MNLineDashDescriptor>(descriptor) : nullptr;
    }
    self.markContentAsDirty();
}

// The dash as a property by name: a descriptor or none; any other value is refused.
template <class Self> platform::Value lineDashDescriptorValue(const Self& self)
{
    return platform::Value(std::static_pointer_cast<platform::Object>(self.lineDashDescriptor()));
}
template <class Self> bool setLineDashDescriptorValue(Self& self, const platform::Value& value)
{
    auto dash = value.objectAs<MNLineDashDescriptor>();
    if (!dash && !value.isNull())
        return false;
    self.setLineDashDescriptor(dash);
    return true;
}

} // namespace MNStrokeSettingSetters
