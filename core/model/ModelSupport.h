#pragma once

// Small services the document model needs before their own homes exist: the colour archive
// form (a colour string under "<key>_ColorString", older archives the colour itself under
// the key) and undo groups opened by context label.

#include "platform/graphics/Color.h"

#include <memory>
#include <optional>
#include <string_view>

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
class UndoManager;
} // namespace platform

class ModelSupport {
public:
    static void archivePlatformColorForKeyWithCoder(const platform::Color& color, std::string_view key,
                                                    platform::KeyedArchiver& coder);
    // The colour under the key, else the one parsed from "<key>_ColorString", else none.
    static std::optional<platform::Color> unarchivePlatformColorForKeyWithCoder(std::string_view key,
                                                                               platform::KeyedUnarchiver& coder);
    static bool archiverContainsColorForKey(platform::KeyedUnarchiver& coder, std::string_view key);

    // Without an undo manager these do nothing (the label only names the group for logs).
    static void beginUndoGroupInUndoManagerWithContextLabel(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                            std::string_view label);
    static void endUndoGroupInUndoManagerWithContextLabel(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                          std::string_view label);
};
