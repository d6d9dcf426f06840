/*
 * Runs HVKeyPathHelper's bracketed key paths, for reading and for writing, against a small object
 * graph. The graph's classes register their properties by name through ClassBuilder, so the helper
 * can reach them from strings alone. Paths start at the fixture's root, step through its document
 * property to a second document, and from there into an array of shapes or a settings dictionary.
 * Each test builds its own Fixture, so a write in one test can't show in another. The test class
 * also swaps the runtime diagnostic handler while a test runs.
 */
#include "core/helpers/HVKeyPathHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/RuntimeDiagnostics.h"

#include <gtest/gtest.h>

using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

namespace {

// End point of the longest paths. "text" is registered with both a getter and a setter, so a path
// ending in it can be read and written.
class KPTextBox : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // A function-local static, so the class is registered once, on the first call, and later
        // calls return the same ClassInfo. The other classes here follow the same pattern.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<KPTextBox>("KPTextBox", Object::classInfo())
                .property("text", &KPTextBox::text, &KPTextBox::setText)
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::string text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

class KPShape : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // textContainer has a getter only. A path can still write the text below it, because the
        // getter hands out the shared box itself and not a copy of its contents.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<KPShape>("KPShape", Object::classInfo())
                .property("userName", &KPShape::userName, &KPShape::setUserName)
                .property("textContainer", &KPShape::textContainer)
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Gives the shape its text box. A shape made directly with make_shared, as the fixture's glows
    // are, has an empty name and a null textContainer.
    static std::shared_ptr<KPShape> create(std::string name)
    {
        auto shape = std::make_shared<KPShape>();
        shape->m_userName = std::move(name);
        shape->m_textContainer = std::make_shared<KPTextBox>();
        return shape;
    }
    std::string userName() const { return m_userName; }
    void setUserName(std::string name) { m_userName = std::move(name); }
    std::shared_ptr<KPTextBox> textContainer() const { return m_textContainer; }

private:
    std::string m_userName;
    std::shared_ptr<KPTextBox> m_textContainer;
};

class KPGlow : public KPShape {
public:
    static const platform::ClassInfo& classInfo()
    {
        // Naming KPShape's info as the parent is what lets a glow answer to "userName" although it
        // registers no property of its own.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<KPGlow>("KPGlow", KPShape::classInfo()).registerClass();
        return info;
    }
    // Without this override a glow would report KPShape as its class, and the className=KPGlow
    // filter would have nothing to find.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};

class KPDocument : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<KPDocument>("KPDocument", Object::classInfo())
                .property("objects", &KPDocument::objects)
                .property("settings", &KPDocument::settings)
                .property("document", &KPDocument::document)
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Returns a copy of the array, but its elements still point at the same shapes, so a write
    // through "objects[3].userName" reaches the original object.
    ValueArray objects() const { return m_objects; }
    ValueDictionary settings() const { return m_settings; }
    std::shared_ptr<KPDocument> document() const { return m_document; }

    // Public because the class has no setters: Fixture fills these fields directly.
    ValueArray m_objects;
    ValueDictionary m_settings;
    // Set for the root only; the inner document leaves it null, which ends the chain.
    std::shared_ptr<KPDocument> m_document;
};

struct Fixture {
    std::shared_ptr<KPDocument> root = std::make_shared<KPDocument>();
    std::shared_ptr<KPDocument> inner = std::make_shared<KPDocument>();
    std::shared_ptr<KPShape> title = KPShape::create("Title");
    std::shared_ptr<KPShape> text = KPShape::create("Text");
    // Shares its name with the shape before it, so a userName=Text filter has two candidates and
    // must settle on one.
    std::shared_ptr<KPShape> secondText = KPShape::create("Text");
    std::shared_ptr<KPGlow> glow1 = std::make_shared<KPGlow>();
    std::shared_ptr<KPGlow> glow2 = std::make_shared<KPGlow>();

    Fixture()
    {
        root->m_document = inner;
        // The order is part of the tests: 0 is Title, 1 and 2 are both named Text, 3 and 4 are the
        // glows. Index 5 is therefore the first one past the end.
        inner->m_objects = {Value(title), Value(text), Value(secondText), Value(glow1), Value(glow2)};
        inner->m_settings = {{"mode=dark", Value("night")}, {"size", Value(12)}};
        title->textContainer()->setText("Hello");
        // secondText's box stays empty, so reading "World" proves that the first Text was chosen.
        text->textContainer()->setText("World");
    }
};

class KeyPathHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = platform::setRuntimeDiagnosticHandler([this](const std::string&) { ++m_reports; });
    }
    // The installed lambda holds this, so the earlier handler must be back before the test object
    // is destroyed; a later report would otherwise use a dangling pointer.
    void TearDown() override { platform::setRuntimeDiagnosticHandler(m_previous); }
    int m_reports = 0;

private:
    platform::RuntimeDiagnosticHandler m_previous;
};

} // namespace

TEST_F(KeyPathHelper, ReadsThroughEveryKindOfComponent)
{
    Fixture f;
    struct Case {
        const char* path;
        Value expected;
    } cases[] = {
        {"document.objects[userName=Text].textContainer.text", Value("World")},
        {"document.objects[userName=Title].textContainer.text", Value("Hello")},
        {"document.objects[0].userName", Value("Title")},
        {"document.objects[1].textContainer.text", Value("World")},
        {"document.settings[size]", Value(12)},
        // A dictionary takes the bracket text as its key, "=" and all.
        {"document.settings[mode=dark]", Value("night")},
    };
    // For "document.objects[userName=Text].textContainer.text", document gives the inner document,
    // the filter stops at element 1 and its box holds "World". Taking the last match instead would
    // give an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(HVKeyPathHelper::valueForComplexKeyPath(*f.root, c.path), c.expected) << c.path;
    // The class filter picks the first element of that class.
    EXPECT_EQ(HVKeyPathHelper::valueForComplexKeyPath(*f.root, "document.objects[**className=KPGlow]").asObject(), f.glow1);
    EXPECT_EQ(HVKeyPathHelper::valueForComplexKeyPath(*f.root, "document.objects[**className=KPShape]").asObject(), f.title);
    // A Value receiver works the same.
    EXPECT_EQ(HVKeyPathHelper::valueForComplexKeyPath(Value(f.root), "document.objects[2]").asObject(), f.secondText);
}

TEST_F(KeyPathHelper, MissingMatchesAnswerNothingWithoutCrashing)
{
    Fixture f;
    const char* paths[] = {
        "document.objects[userName=Nobody].textContainer.text",
        "document.objects[userName=Text=Other]",   // two "=": nothing
        "document.objects[**other=KPGlow]",        // other "**" names never match
        "document.objects[**className=KPMissing]",
        "document.objects[5]",                     // index past the end
        "document.objects[-1]",
        "document.objects[userName=Te.xt]",        // the dot splits the component
        "document.userName[0]",                    // not a collection
        "document.settings[nothing]",
        "document.noSuchKey.text",
        "document.objects[0",                      // no closing bracket: an unknown key
        "document.objects0]",                      // no opening bracket
        "",
    };
    // A path that breaks at any step must give a null Value, not the last object it reached. For
    // instance, "objects[userName=Te.xt]" becomes the components "objects[userName=Te" and "xt]",
    // and neither is a complete bracket expression.
    for (const char* path : paths)
        EXPECT_TRUE(HVKeyPathHelper::valueForComplexKeyPath(*f.root, path).isNull()) << path;
}

TEST_F(KeyPathHelper, WritesThroughTheSamePaths)
{
    Fixture f;
    EXPECT_TRUE(HVKeyPathHelper::setValueForComplexKeyPath(*f.root, Value("Changed"),
                                                           "document.objects[userName=Text].textContainer.text"));
    EXPECT_EQ(f.text->textContainer()->text(), "Changed");
    EXPECT_EQ(f.secondText->textContainer()->text(), "");
    // Element 3 is a glow with an empty name, so this also covers a write through an inherited
    // property.
    EXPECT_TRUE(HVKeyPathHelper::setValueForComplexKeyPath(*f.root, Value("Renamed"), "document.objects[3].userName"));
    EXPECT_EQ(f.glow1->userName(), "Renamed");
    // Nothing reached, nothing written.
    EXPECT_FALSE(HVKeyPathHelper::setValueForComplexKeyPath(*f.root, Value("x"), "document.objects[userName=None].userName"));
    EXPECT_FALSE(HVKeyPathHelper::setValueForComplexKeyPath(*f.root, Value("x"), "document.objects[9].userName"));
    // An empty path names no property, and "document." resolves its first component but leaves an
    // empty last key. Both must be refused with false.
    EXPECT_FALSE(HVKeyPathHelper::setValueForComplexKeyPath(*f.root, Value("x"), ""));
    EXPECT_FALSE(HVKeyPathHelper::setValueForComplexKeyPath(*f.root, Value("x"), "document."));
}
