#pragma once

// What point text and text boxes do alike: reading the text keys of older files into the
// container, dressing the mask descriptor with the stroke settings, the "Path" inspector
// group and the display name.

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class MNLineDashDescriptor;
class MNPathDescriptor;
class MNTextContainer;
namespace platform {
class KeyedUnarchiver;
class Object;
} // namespace platform

namespace MNTextObjectSharedParts {

// What the rendering threads read of a text: the combined letter outline and the frames,
// taken on the main thread after every layout, so that a background rebuild never walks the
// letter list while an edit replaces it.
class LettersSnapshot
{
public:
    struct Content
    {
        platform::Path path;
        platform::Rect transformedFrame;
        platform::Rect untransformedFrame;
        bool textIsEmpty = true;
        std::int32_t alignment = 0;
    };
    // Main thread. No container: an empty text.
    void takeFrom(const MNTextContainer* container);
    Content content() const;

private:
    mutable std::mutex m_mutex;
    Content m_content;
};

// Files in which the text belonged to the object itself: "text", "font",
// "lineHeightMultiple", "kerning" and "textAlignment" override the container's values.
void applyRetiredTextKeys(platform::KeyedUnarchiver& coder, MNTextContainer& container);

// The stroke settings go onto the descriptor unless a brush draws the outline.
void dressMaskDescriptor(MNPathDescriptor& descriptor, bool inBrushMode, std::int32_t pathMode,
                         std::int32_t lineJoin, float strokeLineWidth,
                         const std::shared_ptr<MNLineDashDescriptor>& dash);

// The "Path" group: path mode, stroke width, line join and the line-dash placeholder.
platform::ValueDictionary pathGroup();

// The localised prefix, then " (text)" with line breaks turned into blanks.
std::string displayNameWithPrefixForText(const char* prefixKey, const std::u16string& text);

// Decoded stroke values kept within what the objects can draw.
std::int32_t sanitizedPathMode(std::int32_t mode);
std::int32_t sanitizedLineJoin(std::int32_t join);
float sanitizedStrokeLineWidth(float width);

std::string utf8FromUTF16(const std::u16string& text);
std::u16string utf16FromUTF8(const std::string& text);

} // namespace MNTextObjectSharedParts
