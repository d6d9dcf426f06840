/*
 * Fills a preference store with its standard values and reads them back, with and without forcing,
 * and for different device sample counts. Each store is opened on the fixture's temporary file,
 * which is removed after every test. The last test uses no store: it checks the application bundle
 * name and the exact text of two keys.
 */
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Preferences : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time from sharing a file.
    fs::path file = fs::temp_directory_path() / ("mondrel-prefs-" + std::to_string(::getpid()) + ".plist");
    void TearDown() override { fs::remove(file); }
};

TEST_F(Preferences, AStoredValueStaysUnlessForced)
{
    platform::UserDefaults store(file.string());
    store.setBoolForKey(false, "MNAnimateGUI");
    MNPreferenceController::setStandardUserDefaultsInStore(false, store, true, true);
    EXPECT_FALSE(store.boolForKey("MNAnimateGUI"));
    EXPECT_TRUE(store.boolForKey("MNHighlightMouseOverObjects"));
    EXPECT_EQ(store.integerForKey("MNHighlightSelectedObjectsMethod"), 1);
    EXPECT_FLOAT_EQ(store.floatForKey("MNTimelineStepForwardOrBackTime"), 0.25f);
    EXPECT_TRUE(store.boolForKey("MNObjectContainersClipToBoundsByDefault"));
    EXPECT_EQ(store.integerForKey("MNAntiAliasingMethodForRetinaScreens"), 3);
    // This key gets no standard value, not even by the forced call below.
    EXPECT_FALSE(store.hasStoredValueForKey("MNLastSelectedClipartCategory"));

    MNPreferenceController::setStandardUserDefaultsInStore(true, store, true, true);
    EXPECT_TRUE(store.boolForKey("MNAnimateGUI"));
    EXPECT_FALSE(store.hasStoredValueForKey("MNLastSelectedClipartCategory"));
}

TEST_F(Preferences, NonRetinaAntiAliasingFollowsTheDeviceSampleCounts)
{
    struct Case {
        bool two, four;
        std::int64_t expected;
    };
    // Support for four samples decides first and gives 2, whatever is said of two; two alone gives
    // 1 and neither gives 3.
    for (const Case& c : {Case{true, true, 2}, Case{true, false, 1}, Case{false, false, 3}, Case{false, true, 2}}) {
        platform::UserDefaults store(file.string());
        // Forced, because every case opens the same path and a value kept from an earlier case
        // would otherwise stay.
        MNPreferenceController::setStandardUserDefaultsInStore(true, store, c.two, c.four);
        EXPECT_EQ(store.integerForKey("MNAntiAliasingMethodForNonRetinaScreens"), c.expected) << c.two << c.four;
    }
}

TEST_F(Preferences, ApplicationBundleNameDefaultsToMondrel)
{
    EXPECT_EQ(MNPreferenceController::applicationBundleName(), "Mondrel");
    MNPreferenceController::setApplicationBundleName("MondrelBeta");
    EXPECT_EQ(MNPreferenceController::applicationBundleName(), "MondrelBeta");
    // The name outlives the test, so it is put back for whatever runs later in this process.
    MNPreferenceController::setApplicationBundleName("Mondrel");
    EXPECT_STREQ(MondrelCorePreference_CopyPropertiesFromRecentOjectsToNewlyCreatedObjects,
                 "MNCopyPropertiesFromRecentOjectsToNewlyCreatedObjects");
    EXPECT_STREQ(MondrelPreference_ScrollSelectedObjectsToVisible, "MondrelPreferenceScrollSelectedObjectsToVisible");
}

} // namespace
