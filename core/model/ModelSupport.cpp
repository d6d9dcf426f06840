/*
 * Stores colours in keyed archives and brackets undo groups. Colours are written as text under a
 * suffixed key, while reading also accepts a colour object under the plain key. The undo calls go
 * straight to the manager, so each begin needs a matching end.
 */
#include "core/model/ModelSupport.h"

#include "core/helpers/HVColorHelper.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <string>

namespace {
// Writing, reading and the presence check share this key, so "fill" becomes "fill_ColorString" in
// all three.
std::string colorStringKey(std::string_view key)
{
    return std::string(key) + "_ColorString";
}
} // namespace

void ModelSupport::archivePlatformColorForKeyWithCoder(const platform::Color& color, std::string_view key,
                                                       platform::KeyedArchiver& coder)
{
    coder.encodeString(HVColorHelper::stringFromPlatformColor(color), colorStringKey(key));
}

std::optional<platform::Color> ModelSupport::unarchivePlatformColorForKeyWithCoder(std::string_view key,
                                                                                  platform::KeyedUnarchiver& coder)
{
    // The plain key wins when both are present; a value there that is not a colour falls through
    // to the text.
    if (coder.containsValueForKey(key)) {
        platform::Value value = coder.decodeObjectOfClasses({platform::ArchiveClass::Color}, key);
        if (const platform::Color* color = value.asColor())
            return *color;
    }
    if (auto text = coder.decodeString(colorStringKey(key)))
        return HVColorHelper::platformColorFromString(*text);
    return std::nullopt;
}

bool ModelSupport::archiverContainsColorForKey(platform::KeyedUnarchiver& coder, std::string_view key)
{
    // Tests presence without decoding, so it can answer true where unarchiving yields no colour.
    return coder.containsValueForKey(key) || coder.containsValueForKey(colorStringKey(key));
}

void ModelSupport::beginUndoGroupInUndoManagerWithContextLabel(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                               std::string_view)
{
    if (undoManager)
        undoManager->beginUndoGrouping();
}

void ModelSupport::endUndoGroupInUndoManagerWithContextLabel(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                             std::string_view)
{
    if (undoManager)
        undoManager->endUndoGrouping();
}
