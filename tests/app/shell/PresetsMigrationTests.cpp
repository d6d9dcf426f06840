// The launch step that copies versions 2, 3 and 4's own filter presets and object templates
// once, over a home folder of the test's own.

#include "app/shell/MyDocumentController.h"
#include "core/filters/MNStylePreset.h"
#include "core/presets/MNObjectTemplatesManager.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/platform/foundation/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using platform::FileSystem;

namespace {

// Gives each test an empty home folder and its own defaults file, so neither the real user's
// presets nor flags from another test play a part. The older versions' folders and the folders
// copied to both lie under that home.
class PresetsMigration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string straight away, since setenv() below may invalidate the pointer from
        // getenv(). The optional keeps "was not set" apart from "was set to nothing", and TearDown
        // restores either state.
        if (const char* home = std::getenv("MONDREL_HOME"))
            m_savedHome = home;
        // The user folders the copies go to lie in this home as well.
        setenv("MONDREL_HOME", home.path().c_str(), 1);
        defaults = std::make_unique<platform::UserDefaults>(home.file("defaults.plist"));
        MNObjectTemplatesManager::sharedObjectsTemplatesManager().setLibraryFolder("");
    }
    void TearDown() override
    {
        if (m_savedHome)
            setenv("MONDREL_HOME", m_savedHome->c_str(), 1);
        else
            unsetenv("MONDREL_HOME");
    }
    // Writes one file where the given older version would have kept it, making the folder when
    // needed. A failed ASSERT leaves only this helper: the test is marked as failed but its next
    // lines still run.
    void olderFile(int version, bool preset, const std::string& name, const std::string& text)
    {
        const std::string folder = preset ? MyDocumentController::olderVersionFilterPresetsFolder(home.path(), version)
                                          : MyDocumentController::olderVersionObjectTemplatesFolder(home.path(), version);
        ASSERT_TRUE(FileSystem::createDirectories(folder).ok());
        ASSERT_TRUE(FileSystem::writeFile(FileSystem::appendingPathComponent(folder, name), text.data(), text.size()).ok());
    }
    // A file that can't be read gives nullopt, so a comparison with expected text also fails for a
    // missing file, and an empty file remains distinct from it.
    static std::optional<std::string> text(const std::string& path)
    {
        auto bytes = FileSystem::readFile(path);
        return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    }
    // Asked for at each call rather than stored, because the path depends on the MONDREL_HOME that
    // SetUp sets.
    static std::string presets() { return MNStylePreset::urlForUserSavedFilterPresets(); }
    static std::string templates() { return MNObjectTemplatesManager::sharedObjectsTemplatesManager().userObjectTemplatesDirectoryURL(); }
    void migrate() { MyDocumentController::migrateDataFromMondrel2And3And4IfNecessary(home.path(), *defaults); }

    // Declared before defaults and so destroyed after it; the folder outlives the object whose
    // file lies inside.
    TemporaryFolder home;
    std::unique_ptr<platform::UserDefaults> defaults;

private:
    std::optional<std::string> m_savedHome;
};

} // namespace

TEST_F(PresetsMigration, TheOlderVersionsFoldersLieWhereTheyKeptThem)
{
    // The version appears twice, in the container's name and in the support folder's, so both have
    // to change together.
    EXPECT_EQ(MyDocumentController::olderVersionFilterPresetsFolder("/home/someone", 3),
              "/home/someone/Library/Containers/com.quillonsoftware.mondrel3/Data/Library/Application Support/Mondrel 3/"
              "Filter Presets/My Presets/");
    EXPECT_EQ(MyDocumentController::olderVersionObjectTemplatesFolder("/home/someone", 4),
              "/home/someone/Library/Containers/com.quillonsoftware.mondrel4/Data/Library/Application Support/Mondrel 4/"
              "Object Templates/My Object Templates/");
    EXPECT_EQ(MyDocumentController::migrationFlagForVersion(2), "didMigrateMondrel2PresetsAndTemplates");
}

TEST_F(PresetsMigration, EachVersionIsCopiedOnceWithoutOverwritingOrTakingOtherFiles)
{
    struct Case {
        int version;
        bool preset;
        std::string name, text;
    };
    // Each row tests one rule. "Shared" exists in versions 2 and 4, and the older one, copied
    // first, stays. "Loud" has its extension in capitals and is left out, as are the text file and
    // the preset lying among the templates. Version 3 has no files at all.
    const std::vector<Case> files = {
        {2, true, "Glow.mondrelFilterPreset", "v2 glow"},
        {2, true, "Shared.mondrelFilterPreset", "v2 shared"},
        {4, true, "Shared.mondrelFilterPreset", "v4 shared"},
        {4, true, "Shadow.mondrelFilterPreset", "v4 shadow"},
        {4, true, "Loud.MONDRELFILTERPRESET", "capitals"},
        {4, true, "notes.txt", "not a preset"},
        {2, false, "Badge.mondrel", "v2 badge"},
        {4, false, "Banner.mondrel", "v4 banner"},
        {4, false, "Banner.mondrelFilterPreset", "a preset among the templates"},
    };
    for (const Case& file : files)
        olderFile(file.version, file.preset, file.name, file.text);
    // A link in an older folder is not followed.
    const std::string secret = home.file("secret.mondrelFilterPreset");
    ASSERT_TRUE(FileSystem::writeFile(secret, "secret", 6).ok());
    ASSERT_EQ(::symlink(secret.c_str(),
                        FileSystem::appendingPathComponent(MyDocumentController::olderVersionFilterPresetsFolder(home.path(), 4),
                                                           "Linked.mondrelFilterPreset")
                            .c_str()),
              0);

    migrate();
    // Version 3 gets its flag too, although it had nothing to copy.
    for (int version : {2, 3, 4})
        EXPECT_TRUE(defaults->boolForKey(MyDocumentController::migrationFlagForVersion(version))) << version;
    // The whole listing is compared, so this also proves that Loud, notes.txt and Linked did not
    // arrive.
    EXPECT_EQ(*FileSystem::contentsOfDirectory(presets()),
              (std::vector<std::string>{"Glow.mondrelFilterPreset", "Shadow.mondrelFilterPreset", "Shared.mondrelFilterPreset"}));
    EXPECT_EQ(text(presets() + "/Shared.mondrelFilterPreset"), std::optional<std::string>("v2 shared")) << "version 2's stays";
    EXPECT_EQ(*FileSystem::contentsOfDirectory(templates()), (std::vector<std::string>{"Badge.mondrel", "Banner.mondrel"}));

    // The user removes a migrated preset; the next launch does not bring it back.
    ASSERT_TRUE(FileSystem::removeItem(presets() + "/Glow.mondrelFilterPreset").ok());
    // Glow still lies in version 2's folder, so only the flag set by the first run keeps it from
    // being copied again.
    migrate();
    EXPECT_FALSE(FileSystem::fileExists(presets() + "/Glow.mondrelFilterPreset"));
}

TEST_F(PresetsMigration, WithoutAnOlderVersionOnlyTheFlagsAreSet)
{
    // Two levels up from the presets folder, which allows a check below that its parent "Filter
    // Presets" was not made either.
    const std::string support = FileSystem::deletingLastPathComponent(FileSystem::deletingLastPathComponent(presets()));
    migrate();
    for (int version : {2, 3, 4})
        EXPECT_TRUE(defaults->boolForKey(MyDocumentController::migrationFlagForVersion(version))) << version;
    EXPECT_FALSE(FileSystem::fileExists(presets())) << "no folder is made for nothing";
    EXPECT_FALSE(FileSystem::fileExists(FileSystem::appendingPathComponent(support, "Filter Presets")));
    // An older folder that is there but empty makes nothing either.
    ASSERT_TRUE(FileSystem::createDirectories(MyDocumentController::olderVersionFilterPresetsFolder(home.path(), 3)).ok());
    // The first run has marked version 3 as done; without clearing the flag the second run would
    // skip it and never look at the empty folder.
    defaults->removeObjectForKey(MyDocumentController::migrationFlagForVersion(3));
    migrate();
    EXPECT_FALSE(FileSystem::fileExists(presets()));
}
