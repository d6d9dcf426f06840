/*
 * Supplies the outline snapshot, the decoding help and the inspector rows for objects that draw
 * through a text container. LettersSnapshot gathers a container's outline and frames into one
 * value and swaps it in under a mutex, so that a reader gets a matching set. The remaining
 * functions keep no state: one pushes archived text values into a container, the sanitizers bring
 * decoded stroke values into range, and two converters carry strings between UTF-8 and UTF-16 for
 * the archive reader and the display name.
 */
#include "core/paths_text/MNTextObjectSharedParts.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/paths_text/MNTextContainer.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

namespace MNTextObjectSharedParts {

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;

platform::ValueArray names(std::initializer_list<const char*> list)
{
    platform::ValueArray array;
    for (const char* name : list)
        array.emplace_back(name);
    return array;
}
} // namespace

// The new content is built in a local and the mutex is held just for the move, so a reader in
// content() waits for an assignment and not for the outline being made. A null container leaves
// the defaults: textIsEmpty true and alignment 0.
void LettersSnapshot::takeFrom(const MNTextContainer* container)
{
    Content made;
    if (container) {
        made.path = container->createPathForAllLetters();
        made.transformedFrame = container->frameForTransformedLetters();
        made.untransformedFrame = container->frameForUntransformedLetters();
        made.textIsEmpty = container->text().empty();
        made.alignment = container->textAlignment();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_content = std::move(made);
}

// The copy is made under the lock, so path, frames and alignment come from the same takeFrom call
// even when another one follows at once.
LettersSnapshot::Content LettersSnapshot::content() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_content;
}

// A value is set only when the archive yields it; a missing key leaves what the container already
// holds.
void applyRetiredTextKeys(platform::KeyedUnarchiver& coder, MNTextContainer& container)
{
    if (auto text = coder.decodeString("text"))
        container.setText(utf16FromUTF8(*text));
    // The decoded font passes through the container's size limits before it is set.
    if (auto font = platform::decodeFont(coder, "font"))
        container.setFont(MNTextContainer::fontWithinSizeLimits(*font));
    if (coder.containsValueForKey("lineHeightMultiple"))
        container.setLineHeightMultiple(coder.decodeFloat("lineHeightMultiple"));
    if (coder.containsValueForKey("kerning"))
        container.setKerning(coder.decodeFloat("kerning"));
    if (coder.containsValueForKey("textAlignment")) {
        // Checked at 64 bits, before the narrowing: 4294967296 would turn into 0 in a 32-bit cast
        // and could then pass for a stored alignment. A number outside the range centres the text.
        const std::int64_t alignment = coder.decodeInt64("textAlignment");
        container.setTextAlignment(alignment >= MNTextContainer::kAlignmentLeft &&
                                           alignment <= MNTextContainer::kAlignmentJustified
                                       ? static_cast<std::int32_t>(alignment)
                                       : MNTextContainer::kAlignmentCenter);
    }
}

// In brush mode the descriptor keeps the mode, join, width and dash it came with.
void dressMaskDescriptor(MNPathDescriptor& descriptor, bool inBrushMode, std::int32_t pathMode,
                         std::int32_t lineJoin, float strokeLineWidth,
                         const std::shared_ptr<MNLineDashDescriptor>& dash)
{
    if (inBrushMode)
        return;
    descriptor.setPathMode(pathMode);
    descriptor.setLineJoin(lineJoin);
    descriptor.setStrokeLineWidth(strokeLineWidth);
    descriptor.setStrokeLineDashDescriptor(dash);
}

platform::ValueDictionary pathGroup()
{
    platform::ValueArray rows;
    platform::ValueDictionary mode = editor(Editors::kPopUpValueEditor, "pathMode", "_PathMode");
    // Titles and icons are parallel lists in the order of the stored number, 0 for fill and 1 for
    // stroke, so a new entry has to go into both at the same place.
    mode[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_PathMode_Fill", "_PathMode_Stroke"}));
    mode[Keys::kPopUpMenuIconImages] = platform::Value(names({"PathModeFill", "PathModeStroke"}));
    mode[Keys::kIsAnimateable] = false;
    mode[Keys::kValueEnabledKey] = "isNotInBrushMode";
    rows.emplace_back(std::move(mode));

    // The slider starts at 0.1, while a decoded width may go down to 0.
    platform::ValueDictionary width = slider("strokeLineWidth", "_StrokeWidth", 0.1, 50);
    width[Keys::kValueEnabledKey] = "isInStrokePathMode";
    rows.emplace_back(std::move(width));

    platform::ValueDictionary join = editor(Editors::kPopUpValueEditor, "lineJoin", "_LineJoin");
    join[Keys::kPopUpMenuTitles] =
        platform::Value(localizedTitles({"_LineJoin_Miter", "_LineJoin_Round", "_LineJoin_Bevel"}));
    join[Keys::kPopUpMenuIconImages] =
        platform::Value(names({"LineJoinMiter", "LineJoinRound", "LineJoinBevel"}));
    join[Keys::kIsAnimateable] = false;
    join[Keys::kValueEnabledKey] = "isInStrokePathMode";
    rows.emplace_back(std::move(join));

    rows.emplace_back(
        platform::ValueDictionary{{Keys::kPlaceholderType, Editors::kEditLineDashButtonPlaceholder}});
    return group("_PathHeadline", "Path", -100, std::move(rows));
}

// Empty text gives the prefix alone, without brackets. Line breaks are replaced one for one, so
// "a", CR, LF, "b" ends up with two blanks between the letters.
std::string displayNameWithPrefixForText(const char* prefixKey, const std::u16string& text)
{
    std::string name = localized(prefixKey);
    if (text.empty())
        return name;
    std::u16string flat = text;
    std::replace(flat.begin(), flat.end(), u'\r', u' ');
    std::replace(flat.begin(), flat.end(), u'\n', u' ');
    return name + " (" + utf8FromUTF16(flat) + ")";
}

// Anything but 1 falls back to fill: 2 and -1 both give 0.
std::int32_t sanitizedPathMode(std::int32_t mode)
{
    return mode == 1 ? 1 : 0;
}

// Limits instead of resetting: -3 gives 0 and 7 gives 2, the last of the three joins offered in
// pathGroup.
std::int32_t sanitizedLineJoin(std::int32_t join)
{
    return std::clamp(join, 0, 2);
}

float sanitizedStrokeLineWidth(float width)
{
    // This test has to precede the clamp, since a NaN compares false with both limits and would
    // come through it. Infinity gives 0 here too, not the maximum.
    if (!std::isfinite(width))
        return 0.0f;
    return std::clamp(width, 0.0f, MNPathDescriptor::kMaximumDecodedStrokeLineWidth);
}

std::string utf8FromUTF16(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra ++i then steps over the low half, which would otherwise
            // be encoded a second time.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // The first byte's high bits tell the length and each following byte carries six bits:
        // U+00E9 is written as C3 A9, U+1F600 as F0 9F 98 80.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string utf16FromUTF8(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // These defaults stand when no branch below takes the byte, as with a stray continuation
        // byte or a sequence cut off by the end of the text. The loop then moves on by one byte,
        // so E2 82 at the end gives two U+FFFD.
        char32_t c = 0xFFFD;
        std::size_t length = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b >> 5) == 0x6 && i + 1 < text.size()) {
            c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F);
            length = 2;
        } else if ((b >> 4) == 0xE && i + 2 < text.size()) {
            c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            length = 3;
        } else if ((b >> 3) == 0x1E && i + 3 < text.size()) {
            c = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) |
                (text[i + 3] & 0x3F);
            length = 4;
        }
        i += length;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // The reverse of the joining in utf8FromUTF16: 0x1F600 leaves 0xF600, whose upper bits
            // give D83D and whose lower ten give DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

} // namespace MNTextObjectSharedParts
