/*
 * Checks a settings store kept in a property list file, with a fresh temporary folder for each
 * test. Registered defaults lie beneath stored values: they answer for missing keys but do not
 * reach the file. Results are checked through the same store, through a second store opened on the
 * same path, and through libplist directly, so that the file is also judged without the class
 * under test. The folder is declared before the store, so the store is destroyed first and the
 * folder removed afterwards.
 */
#include "TemporaryFolder.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// The keys the settings file holds, read with libplist directly.
std::vector<std::string> keysInFile(const std::string& path)
{
    // A missing file, an unparsable one and an empty dictionary all give an empty list, so an
    // empty result alone does not tell them apart.
    auto bytes = FileSystem::readFile(path);
    if (!bytes)
        return {};
    plist_t root = nullptr;
    // On failure the root stays null, which is what the check below relies on.
    plist_from_memory(reinterpret_cast<const char*>(bytes->data()), static_cast<uint32_t>(bytes->size()), &root);
    std::vector<std::string> keys;
    if (!root)
        return keys;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root, &it);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        // The key is a fresh allocation that the caller frees; the item stays part of the tree and
        // goes with it. A null item marks the end.
        plist_dict_next_item(root, it, &key, &item);
        if (!item) {
            free(key);
            break;
        }
        keys.emplace_back(key);
        free(key);
    }
    // The iterator is plain allocated memory and takes free(), while the tree needs plist_free().
    free(it);
    plist_free(root);
    return keys;
}

} // namespace

// Follows one key through the layers: 500 registered, 800 ignored at the second registration, 640
// stored over it, 500 again after removal, and 800 once registration is forced.
TEST(UserDefaults, RegisteredDefaultsFillOnlyMissingKeysAndStayOutOfTheFile)
{
    TemporaryFolder folder;
    // The two folders in this path do not exist yet, so storing the first value has to create
    // them.
    const std::string path = folder.file("config/Mondrel/UserDefaults.plist");
    UserDefaults defaults(path);
    defaults.registerDefaults({{"DefaultCanvasWidth", Value(int64_t(500))}, {"MNAnimateGUI", Value(true)}});
    // A second registration does not replace what is registered, unless forced.
    defaults.registerDefaults({{"DefaultCanvasWidth", Value(int64_t(800))}, {"CopyToClipboardResolution", Value(72)}});
    EXPECT_EQ(defaults.integerForKey("DefaultCanvasWidth"), 500);
    EXPECT_EQ(defaults.integerForKey("CopyToClipboardResolution"), 72);
    EXPECT_FALSE(defaults.hasStoredValueForKey("DefaultCanvasWidth"));

    defaults.setIntegerForKey(640, "DefaultCanvasWidth");
    EXPECT_EQ(defaults.integerForKey("DefaultCanvasWidth"), 640);
    // Read without a synchronize() call: the setter alone must have brought the file up to date.
    // The other two registered keys must not appear in it.
    EXPECT_EQ(keysInFile(path), (std::vector<std::string> {"DefaultCanvasWidth"}));

    defaults.removeObjectForKey("DefaultCanvasWidth");
    EXPECT_EQ(defaults.integerForKey("DefaultCanvasWidth"), 500); // back to the registered value
    EXPECT_TRUE(keysInFile(path).empty());

    defaults.registerDefaults({{"DefaultCanvasWidth", Value(int64_t(800))}}, true);
    EXPECT_EQ(defaults.integerForKey("DefaultCanvasWidth"), 800);
    EXPECT_TRUE(defaults.objectForKey("Unknown").isNull());
}

// Stores one value of each supported kind and reads them back through a new store, which shares
// nothing with the first but the file.
TEST(UserDefaults, StoredValuesSurviveAReload)
{
    TemporaryFolder folder;
    const std::string path = folder.file("UserDefaults.plist");
    const Date launch = Date(700000000.25);
    {
        // The inner scope destroys this store before the file is read again.
        UserDefaults defaults(path);
        defaults.setBoolForKey(true, "didExitUngracefully");
        defaults.setIntegerForKey(-3, "Offset");
        // 2^40 does not fit in 32 bits, so a narrowed integer would show up here.
        defaults.setIntegerForKey(int64_t(1) << 40, "Big");
        defaults.setDoubleForKey(0.7, "mainWindowLeftSideSplitViewRelativeHeight");
        defaults.setFloatForKey(0.25f, "MNTimelineStepForwardOrBackTime");
        defaults.setStringForKey("Ünïcode ✓", "Name");
        defaults.setDateForKey(launch, "firstLaunchDate");
        // Checked below only against 2000000000 seconds, which is less than 2^31 - 1 = 2147483647,
        // so a date limited to signed 32-bit seconds still passes.
        defaults.setDateForKey(Date::distantFuture(), "NewsletterDate");
        // The leading zero byte and the 255 would be lost or changed if the data were handled as
        // text.
        defaults.setDataForKey({0, 1, 2, 255}, "Image");
        defaults.setObjectForKey(Value(ValueArray {Value(1), Value("two")}), "List");
        defaults.setObjectForKey(Value(ValueDictionary {{"Layers", Value(0)}, {"Inspector", Value(2)}}), "Placement");
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults reloaded(path);
    EXPECT_FALSE(reloaded.loadError());
    EXPECT_TRUE(reloaded.boolForKey("didExitUngracefully"));
    EXPECT_EQ(reloaded.integerForKey("Offset"), -3);
    EXPECT_EQ(reloaded.integerForKey("Big"), int64_t(1) << 40);
    EXPECT_DOUBLE_EQ(reloaded.doubleForKey("mainWindowLeftSideSplitViewRelativeHeight"), 0.7);
    EXPECT_FLOAT_EQ(reloaded.floatForKey("MNTimelineStepForwardOrBackTime"), 0.25f);
    EXPECT_EQ(reloaded.stringForKey("Name"), "Ünïcode ✓");
    ASSERT_TRUE(reloaded.dateForKey("firstLaunchDate"));
    EXPECT_NEAR(reloaded.dateForKey("firstLaunchDate")->timeIntervalSinceReferenceDate(), 700000000.25, 1e-6);
    // The file holds 32-bit seconds: the far future stays far in the future.
    EXPECT_TRUE(reloaded.dateForKey("NewsletterDate")->isLaterThan(Date(2000000000.0)));
    EXPECT_EQ(reloaded.dataForKey("Image"), (ValueData {0, 1, 2, 255}));
    ASSERT_TRUE(reloaded.arrayForKey("List"));
    EXPECT_EQ(reloaded.arrayForKey("List")->at(1).stringValue(), "two");
    EXPECT_EQ(reloaded.dictionaryForKey("Placement")->at("Inspector").int64Value(), 2);
    // What a key reads in this session, it reads after a restart.
    UserDefaults again(path);
    EXPECT_TRUE(again.objectForKey("MNTimelineStepForwardOrBackTime")
                    .sameKindAndValue(reloaded.objectForKey("MNTimelineStepForwardOrBackTime")));
}

TEST(UserDefaults, ValuesAPropertyListCannotHoldAreRefused)
{
    TemporaryFolder folder;
    UserDefaults defaults(folder.file("UserDefaults.plist"));
    EXPECT_FALSE(defaults.setObjectForKey(Value(Point {1, 2}), "Origin"));
    // One unsuitable element is enough to refuse the whole array, even though the 1 beside it
    // could be stored.
    EXPECT_FALSE(defaults.setObjectForKey(Value(ValueArray {Value(1), Value(Rect {})}), "Rects"));
    EXPECT_FALSE(defaults.setObjectForKey(Value(std::make_shared<Object>()), "Object"));
    EXPECT_TRUE(defaults.persistentValues().empty());
    // A refused value must not even cause an empty file to be written.
    EXPECT_FALSE(FileSystem::fileExists(defaults.filePath()));
}

// The values are only registered, never stored, so this also shows that conversion works on the
// registered layer.
TEST(UserDefaults, TypedGettersConvertLikeThePlatform)
{
    TemporaryFolder folder;
    UserDefaults defaults(folder.file("UserDefaults.plist"));
    defaults.registerDefaults({{"Text", Value("12")}, {"Yes", Value("YES")}, {"Number", Value(3.9)}});
    EXPECT_EQ(defaults.integerForKey("Text"), 12);
    EXPECT_TRUE(defaults.boolForKey("Yes"));
    // Converted by cutting off the fraction: 3.9 gives 3, not 4.
    EXPECT_EQ(defaults.integerForKey("Number"), 3);
    EXPECT_EQ(defaults.stringForKey("Number"), "3.9");
    EXPECT_FALSE(defaults.boolForKey("Missing"));
    EXPECT_EQ(defaults.integerForKey("Missing"), 0);
    // A missing string or date gives an empty optional, while a missing number or flag gives 0 or
    // false. Text that is no date gives an empty optional too.
    EXPECT_FALSE(defaults.stringForKey("Missing"));
    EXPECT_FALSE(defaults.dateForKey("Text"));
}

TEST(UserDefaults, KeyObserverIsCalledOncePerChangeOnTheMainThread)
{
    TemporaryFolder folder;
    UserDefaults defaults(folder.file("UserDefaults.plist"));
    defaults.registerDefaults({{"ShowOtherColorsOnColorWheel", Value(true)}});
    // Filled without a lock, which relies on the rule under test that observers run on the main
    // thread. The flag is atomic so that a call from a wrong thread could still record itself.
    std::vector<Value> seen;
    std::atomic<bool> allOnMain {true};
    auto token = defaults.addObserverForKey("ShowOtherColorsOnColorWheel", [&](const Value& v) {
        if (!isMainThread())
            allOnMain = false;
        seen.push_back(v);
    });
    // Must stay silent: a call for the wrong key would add an entry and break the counts below.
    auto other = defaults.addObserverForKey("Other", [&](const Value&) { seen.push_back(Value("wrong key")); });

    defaults.setBoolForKey(false, "ShowOtherColorsOnColorWheel");
    defaults.setBoolForKey(false, "ShowOtherColorsOnColorWheel"); // no change
    defaults.removeObjectForKey("ShowOtherColorsOnColorWheel");   // back to the registered YES
    // Checked without running the loop, so changes made on the main thread must be delivered
    // before the setter returns. Three calls give two entries: false, then the registered true.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].boolValue());
    EXPECT_TRUE(seen[1].boolValue());

    // A write from another thread reaches the observer on the main thread.
    std::thread([&] { defaults.setBoolForKey(false, "ShowOtherColorsOnColorWheel"); }).join();
    // The writer has already been joined; running the loop lets its change arrive here. The 30
    // seconds are only an upper limit, as the wait ends with the third entry.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return seen.size() == 3; }, 30.0));
    EXPECT_TRUE(allOnMain.load());

    token.remove();
    // A real change, since the other thread stored false: silence here shows that the removed
    // observer is gone, not that the value was equal.
    defaults.setBoolForKey(true, "ShowOtherColorsOnColorWheel");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(seen.size(), 3u);
}

// Four threads write 25 keys each, all different, which makes 100. A lost update in memory or an
// older state written over a newer one would lower one of the two counts.
TEST(UserDefaults, WritesFromManyThreadsAllLand)
{
    TemporaryFolder folder;
    const std::string path = folder.file("UserDefaults.plist");
    {
        UserDefaults defaults(path);
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&, t] {
                for (int i = 0; i < 25; ++i)
                    defaults.setIntegerForKey(i, "Writer" + std::to_string(t) + "_" + std::to_string(i));
            });
        for (auto& writer : writers)
            writer.join();
        EXPECT_EQ(defaults.persistentValues().size(), 100u);
    }
    UserDefaults reloaded(path);
    EXPECT_EQ(reloaded.persistentValues().size(), 100u); // the newest state won on disk
    EXPECT_EQ(reloaded.integerForKey("Writer3_24"), 24);
    // Lets work that the writer threads queued for the main thread finish here rather than in a
    // later test.
    RunLoop::main().runUntilIdle();
}

TEST(UserDefaults, CorruptOrForeignFilesStartEmpty)
{
    TemporaryFolder folder;
    // Covers four ways to fail: no known format, a binary list cut short, a valid list whose root
    // is not a dictionary, and no bytes at all. The explicit length of 11 is the 8 characters of
    // the header plus three bytes.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"garbage", "\x01\x02 not a property list"},
        {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
        {"array root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>"},
        {"empty", ""},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        // The same path serves every round, so each broken file replaces the one recovered in the
        // round before.
        const std::string path = folder.file("broken.plist");
        ASSERT_TRUE(FileSystem::writeFile(path, content.data(), content.size()));
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.persistentValues().empty());
        EXPECT_TRUE(defaults.loadError().has_value());
        // A load error must not block writing: the new value replaces the broken file, and a
        // second store can read it.
        defaults.setBoolForKey(true, "Recovered");
        EXPECT_TRUE(UserDefaults(path).boolForKey("Recovered"));
    }
}

TEST(UserDefaults, StandardFileLivesUnderTheRedirectedHome)
{
    TemporaryFolder folder;
    const char* previous = getenv("MONDREL_HOME");
    // Copied at once, because the text behind a getenv() pointer may change with the setenv()
    // calls below. The pointer itself is used later only to tell an unset variable from an empty
    // one.
    const std::string saved = previous ? previous : "";
    const char* previousConfig = getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = previousConfig ? previousConfig : "";
    setenv("MONDREL_HOME", folder.path().c_str(), 1);
    // A decoy: the expected path shows that the redirected home wins over this variable.
    setenv("XDG_CONFIG_HOME", "/nonexistent-config", 1);
    // A non-fatal check, so the environment is restored below even when it fails.
    EXPECT_EQ(UserDefaults::standardFilePath(), folder.path() + "/.config/Mondrel/UserDefaults.plist");
    // The environment belongs to the whole process, so both variables go back to their earlier
    // state, and one that was unset is unset again rather than left empty.
    if (previous)
        setenv("MONDREL_HOME", saved.c_str(), 1);
    else
        unsetenv("MONDREL_HOME");
    if (previousConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
