/*
 * Writes colours, vectors and normals with a keyed archiver, reads them back and checks both the
 * stored keys and the returned values. The colour cases write their keys through a callback and
 * read them inside ColorReader, an archivable class that fills its fields in initWithCoder. The
 * undo case opens and closes groups with and without a manager and collects the log messages.
 * Tests that replace the log sink must put the previous one back before they end.
 */
#include "ArchiveTestSupport.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVNormalValue.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/HelperLog.h"

#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using archive_test::KeyWriter;

// Reads colours back inside an object's initWithCoder, as model classes do.
class ColorReader : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // A function-local static, so the class is built and registered once, on the first call,
        // and later calls return the same entry.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<ColorReader>("HelperArchivingTestsColorReader", platform::Object::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        // The two answers are kept apart because a key can be present while its text gives no
        // colour.
        contains = HVColorHelper::archiverContainsColorForKey(coder, "tint");
        color = HVColorHelper::unarchivePlatformColorForKeyWithCoder("tint", coder);
    }
    bool contains = false;
    std::optional<platform::Color> color;
};

std::shared_ptr<ColorReader> readColor(std::function<void(platform::KeyedArchiver&)> write)
{
    return archive_test::readRoot<ColorReader>(archive_test::archiveWithKeys<ColorReader>(std::move(write)));
}

TEST(ColorArchiving, StringFormRoundTripsAndDirectValuesWin)
{
    auto bytes = archive_test::archiveWithKeys<ColorReader>([](platform::KeyedArchiver& coder) {
        HVColorHelper::archivePlatformColorForKeyWithCoder(platform::Color::rgb(1, 0, 0, 0.5), "tint", coder);
    });
    // Looks up the stored object by the string key, then checks that nothing was written under the
    // plain key.
    auto keys = archive_test::keysOfObjectHolding(bytes, "tint_ColorString");
    ASSERT_TRUE(keys.count("tint_ColorString"));
    EXPECT_FALSE(keys.count("tint"));
    auto read = archive_test::readRoot<ColorReader>(bytes);
    ASSERT_TRUE(read && read->color);
    EXPECT_TRUE(read->contains);
    EXPECT_NEAR(read->color->components[0], 1, 1e-6);
    EXPECT_NEAR(read->color->components[3], 0.5, 1e-6);

    // An older archive with the colour itself under the key, and a string too: the colour wins.
    read = readColor([](platform::KeyedArchiver& coder) {
        // Blue as a direct object and red as a string, so the components tell which of the two was
        // read.
        coder.encodeObject(platform::Value(platform::Color::rgb(0, 0, 1)), "tint");
        coder.encodeString("1;0;0", "tint_ColorString");
    });
    ASSERT_TRUE(read && read->color);
    EXPECT_NEAR(read->color->components[2], 1, 1e-6);
    EXPECT_NEAR(read->color->components[0], 0, 1e-6);

    // No colour at all, and none written: four zero components.
    read = readColor([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->contains);
    EXPECT_FALSE(read->color);
    // An explicitly archived missing colour reads back as a colour with alpha 0, unlike an archive
    // without the key, which gives no colour at all.
    read = readColor([](platform::KeyedArchiver& coder) {
        HVColorHelper::archivePlatformColorForKeyWithCoder(std::nullopt, "tint", coder);
    });
    ASSERT_TRUE(read && read->color);
    EXPECT_EQ(read->color->components[3], 0);

    // A string that cannot be parsed reads as no colour (and is logged).
    auto previous = HelperLog::setSink([](auto, auto, auto, auto) {});
    read = readColor([](platform::KeyedArchiver& coder) { coder.encodeString("1;2", "tint_ColorString"); });
    // Restored ahead of the assertion: a failing ASSERT leaves the test at once and would keep the
    // silent sink for the tests after it.
    HelperLog::setSink(previous);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->contains);
    EXPECT_FALSE(read->color);
}

TEST(VectorValueArchiving, RoundTripKeepsClassAndComponents)
{
    auto vector = HVVectorValue::create(1.5f, -2, 3);
    auto read = archive_test::roundTrip(vector);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*vector));
    // Archives the vector directly and inspects the raw property list, since a round trip alone
    // would not reveal the stored number type.
    auto keys = archive_test::keysOfObjectHolding(*platform::KeyedArchiver::archivedData(
                                                      platform::Value(std::shared_ptr<platform::Object>(vector))),
                                                  "x");
    EXPECT_EQ(keys["x"].type, platform::PropertyListObject::Type::Real32);

    // The length of (0, 3, 4) is 5, so z becomes 4 / 5 = 0.8 once normalised.
    auto normal = HVNormalValue::create(0, 3, 4);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(normal)));
    ASSERT_TRUE(bytes);
    auto readNormal = archive_test::readRoot<HVNormalValue>(*bytes);
    ASSERT_TRUE(readNormal);
    EXPECT_EQ(readNormal->className(), "HVNormalValue");
    readNormal->normalize();
    EXPECT_NEAR(readNormal->z(), 0.8f, 2e-3); // one Newton step of the fast square root
    // A normal is a vector for readers that allow vectors.
    EXPECT_TRUE(archive_test::readRoot<HVVectorValue>(*bytes));

    // Absent keys read as 0; copies are independent.
    auto empty = archive_test::readRoot<HVVectorValue>(archive_test::archiveWithKeys<HVVectorValue>([](auto&) {}));
    // The archive has no component keys, yet the object is still created.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->x() + empty->y() + empty->z(), 0);
    auto copy = platform::copyAs<HVNormalValue>(normal);
    ASSERT_TRUE(copy);
    copy->setX(9);
    EXPECT_EQ(normal->x(), 0);
}

TEST(UndoManagerHelper, GroupsWithAManagerAndLogsWithoutOne)
{
    std::vector<std::string> messages;
    auto previous = HelperLog::setSink([&](HelperLog::Channel channel, std::string_view origin, int type,
                                           std::string_view message) {
        // Keeps just the messages of this helper with this channel and type, so other log output
        // cannot disturb the comparison at the end.
        if (channel == HelperLog::Channel::LoggingEntryPoint && origin == "HVUndoManagerHelper" && type == 1)
            messages.emplace_back(message);
    });
    // A null manager is allowed: both calls return after logging and open no group.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(nullptr, "Gradient Tools Mode Handles");
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(nullptr, "Gradient Tools Mode Handles");

    auto manager = platform::UndoManager::create();
    manager->setGroupsByEvent(false); // only the helper's groups count here
    // Two begins with the same label nest and are not merged, so the level reaches 2 and needs two
    // ends.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(manager, "Pattern Tools Mode");
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(manager, "Pattern Tools Mode");
    EXPECT_EQ(manager->groupingLevel(), 2);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(manager, "Pattern Tools Mode");
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(manager, "Pattern Tools Mode");
    EXPECT_EQ(manager->groupingLevel(), 0);
    // The sink refers to messages, a local variable, and so must be gone before the test returns.
    HelperLog::setSink(previous);

    // Exactly two entries, in call order; the four calls with a manager added none.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Begin Undo Group called without undo manager Gradient Tools Mode Handles",
                            "End Undo Group called without undo manager Gradient Tools Mode Handles"}));
}

} // namespace
