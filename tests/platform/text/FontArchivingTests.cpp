/*
 * Sends a small holder object through KeyedArchiver and KeyedUnarchiver and checks which fonts
 * come back. The holder writes one font with encodeFont and one as plain text, then reads both
 * with decodeFont, so a single decoder has to accept both forms. The tests cover installed fonts,
 * fonts that are not installed, and values that are absent or malformed.
 */
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/text/Font.h"

#include <gtest/gtest.h>

namespace {

// A model object with a font and an older text form of one.
class FontHolder : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The local static registers the class once, on the first call. The name given here is the
        // one roundTrip lists as allowed, so the two must change together.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<FontHolder>("FAFontHolder", Object::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // An empty font writes no key at all, which is how AbsentAndMalformedValues gets its
        // absent case.
        if (font)
            platform::encodeFont(coder, *font, "font");
        if (!legacyText.empty())
            coder.encodeString(legacyText, "legacyFont");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        font = platform::decodeFont(coder, "font");
        // The key holds a string here, not an encoded font; "LiberationSans;9.000000" has to give
        // that name at 9 points.
        legacy = platform::decodeFont(coder, "legacyFont");
    }
    std::optional<platform::Font> font, legacy;
    std::string legacyText;
};

std::shared_ptr<FontHolder> roundTrip(const std::shared_ptr<FontHolder>& holder)
{
    auto data = platform::KeyedArchiver::archivedData(platform::Value(holder));
    EXPECT_TRUE(data.ok());
    auto back = platform::KeyedUnarchiver::unarchivedObject(*data, {"FAFontHolder"});
    EXPECT_TRUE(back.ok()) << (back.ok() ? "" : back.error().description());
    return back.ok() ? back->objectAs<FontHolder>() : nullptr;
}

} // namespace

TEST(FontArchiving, RoundTripsAsAnNSFontObject)
{
    auto holder = std::make_shared<FontHolder>();
    holder->font = platform::Font::withName("LiberationSerif-Bold", 17.25);
    ASSERT_TRUE(holder->font);
    holder->legacyText = "LiberationSans;9.000000";
    auto back = roundTrip(holder);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->font);
    EXPECT_EQ(*back->font, *holder->font);
    EXPECT_EQ(back->font->archiveName(), "LiberationSerif-Bold");
    ASSERT_TRUE(back->legacy);
    EXPECT_EQ(back->legacy->archiveName(), "LiberationSans");
    EXPECT_DOUBLE_EQ(back->legacy->pointSize(), 9.0);
}

TEST(FontArchiving, MissingFontsFallBackAndKeepTheirName)
{
    auto holder = std::make_shared<FontHolder>();
    holder->font = platform::Font::withNameOrDefault("NoSuchFontAnywhere-Heavy", 30);
    holder->legacyText = "AnotherMissingFont;11";
    auto back = roundTrip(holder);
    // A well-formed name that is not installed still decodes to a font, unlike text without a
    // separator, which gives none.
    ASSERT_TRUE(back && back->font && back->legacy);
    EXPECT_TRUE(back->font->isSubstitute());
    EXPECT_EQ(back->font->archiveName(), "NoSuchFontAnywhere-Heavy");
    EXPECT_DOUBLE_EQ(back->font->pointSize(), 30);
    EXPECT_EQ(back->legacy->archiveName(), "AnotherMissingFont");
    // Written again, the name survives.
    auto again = roundTrip(back);
    // Only font can be checked after the second trip: initWithCoder fills legacy but not
    // legacyText, so back writes no legacyFont value.
    ASSERT_TRUE(again && again->font);
    EXPECT_EQ(again->font->archiveName(), "NoSuchFontAnywhere-Heavy");
}

TEST(FontArchiving, AbsentAndMalformedValues)
{
    auto holder = std::make_shared<FontHolder>();
    holder->legacyText = "no separator here";
    auto back = roundTrip(holder);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->font.has_value());
    EXPECT_FALSE(back->legacy.has_value());
}
