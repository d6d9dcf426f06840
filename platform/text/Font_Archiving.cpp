/*
 * Carries Font values through keyed archives and reads them back in either of two forms.
 * encodeFont wraps the font in an ArchivedFont object, which stores a name and a size. decodeFont
 * accepts that object or a string of the form name;size, and an absent key gives no font. Both
 * reading paths run the size through usableSize and fall back to the default font when the name is
 * empty.
 */
#include "platform/text/Font.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

constexpr double kFallbackSize = 12.0;

double usableSize(double size)
{
    // Zero, negative, infinite and NaN sizes are replaced: 0, -3 and NaN all give 12, while 9.5
    // stays 9.5.
    return std::isfinite(size) && size > 0 ? size : kFallbackSize;
}

// The boxed form a font takes inside an archive. Fonts are values everywhere else.
class ArchivedFont : public Object {
public:
    static const ClassInfo& classInfo()
    {
        static const ClassInfo& info =
            ClassBuilder<ArchivedFont>(kFontArchiveClassName, Object::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const ClassInfo& objectClass() const override { return classInfo(); }

    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        Object::encodeWithCoder(coder);
        // An empty box writes no name or size, and initWithCoder then reads it back as the default
        // font at 12.
        if (!font)
            return;
        coder.encodeString(font->archiveName(), "NSName");
        coder.encodeDouble(font->archiveSize(), "NSSize");
    }

    void initWithCoder(KeyedUnarchiver& coder) override
    {
        Object::initWithCoder(coder);
        const double size = coder.containsValueForKey("NSSize") ? coder.decodeDouble("NSSize") : kFallbackSize;
        const auto name = coder.decodeString("NSName");
        font = name && !name->empty() ? Font::withNameOrDefault(*name, usableSize(size))
                                      : Font::defaultFont(usableSize(size));
    }

    std::optional<Font> font;
};

// "<name>;<size>": exactly two parts, the size read as its leading number (0 when unreadable).
std::optional<Font> fontFromText(std::string_view text)
{
    const std::size_t separator = text.find(';');
    if (separator == std::string_view::npos || text.find(';', separator + 1) != std::string_view::npos)
        return std::nullopt;
    std::string_view number = text.substr(separator + 1);
    // std::from_chars accepts neither leading blanks nor a plus sign, so they are dropped first.
    // In "Body; +14pt" the number becomes "14pt" and reads as 14; "Body;x" reads as 0, which
    // usableSize turns into 12.
    while (!number.empty() && (number.front() == ' ' || number.front() == '\t' || number.front() == '+'))
        number.remove_prefix(1);
    float size = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), size).ec != std::errc())
        size = 0;
    const std::string_view name = text.substr(0, separator);
    if (name.empty())
        return Font::defaultFont(usableSize(size));
    return Font::withNameOrDefault(name, usableSize(size));
}

} // namespace

void encodeFont(KeyedArchiver& coder, const Font& font, std::string_view key)
{
    auto boxed = std::make_shared<ArchivedFont>();
    boxed->font = font;
    coder.encodeObject(Value(std::shared_ptr<Object>(std::move(boxed))), key);
}

std::optional<Font> decodeFont(KeyedUnarchiver& coder, std::string_view key)
{
    ArchivedFont::classInfo(); // registered before the reader looks the class up by name
    if (!coder.containsValueForKey(key))
        return std::nullopt;
    // Both stored forms are admitted here, and the type of the value then decides which reader
    // runs.
    const Value value = coder.decodeObjectOfClasses({kFontArchiveClassName, ArchiveClass::String}, key);
    if (const std::string* text = value.asString())
        return fontFromText(*text);
    if (auto boxed = value.objectAs<ArchivedFont>())
        return boxed->font;
    return std::nullopt;
}

} // namespace platform
