// The clipart library over a library of the test's own: listings by name, loading by bare
// file and category names, and random picks that fall back when the stored category is gone.

#include "core/paths_text/MNPathClipartObject.h"
#include "core/presets/MNClipartManager.h"
#include "platform/foundation/FileSystem.h"
#include "tests/support/ClipartLibraryOfItsOwn.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::FileSystem;

namespace {

// The two outlines differ only in width, 100 against 300, so a test can tell from the bounding box
// which file was loaded.
const std::string kSquare = "MOVE:0;0\rLINE:100;0\rLINE:100;100\rLINE:0;100\rCLOS:\r";
const std::string kWide = "MOVE:0;0\rLINE:300;0\rLINE:300;100\rLINE:0;100\rCLOS:\r";

class ClipartLibrary : public ::testing::Test {
protected:
    // Creates the category folder if needed and returns the full path of the file, which tests
    // compare with the paths the manager hands back. The two steps use EXPECT, so a failed write
    // is reported here but does not stop the test.
    std::string write(const std::string& category, const std::string& name, const std::string& text)
    {
        const std::string folder = FileSystem::appendingPathComponent(library.path(), category);
        EXPECT_TRUE(FileSystem::createDirectories(folder).ok());
        const std::string path = FileSystem::appendingPathComponent(folder, name);
        EXPECT_TRUE(FileSystem::writeFile(path, text.data(), text.size()).ok());
        return path;
    }
    // Stored categories are named by a prefixed key, not by the bare folder name, so the random
    // picks must be asked with this form.
    static std::string key(const std::string& category) { return MNClipartManager::kCategoryNameKeyPrefix + category; }

    // googletest builds a new fixture for each test, so files written by one test are not in the
    // library of the next.
    cliparttest::ClipartLibraryOfItsOwn library;
};

} // namespace

TEST_F(ClipartLibrary, CategoriesAndFilesAreListedByNameWithoutHiddenEntries)
{
    // Written out of alphabetical order on purpose: a listing that merely followed creation order
    // would give Zebras first and b before a.
    write("Zebras", "a.mondrelClipart", kSquare);
    write("Arrows", "b.mondrelClipart", kSquare);
    write("Arrows", "a.mondrelClipart", kSquare);
    write("Arrows", ".hidden.mondrelClipart", kSquare);
    write("Arrows", "notes.txt", "not a clipart");
    write(".Hidden", "a.mondrelClipart", kSquare);
    write("Middle", "a.mondrelClipart", kSquare);
    ASSERT_TRUE(FileSystem::writeFile(library.path() + "/stray.mondrelClipart", kSquare.data(), kSquare.size()).ok());

    std::vector<std::string> categories;
    for (const auto& path : MNClipartManager::allClipartPresetCategoryPaths())
        categories.push_back(FileSystem::lastPathComponent(path));
    EXPECT_EQ(categories, (std::vector<std::string>{"Arrows", "Middle", "Zebras"})) << "a file at the top is no category";

    std::vector<std::string> files;
    for (const auto& path : MNClipartManager::allClipartPathsInCategoryPath(library.path() + "/Arrows"))
        files.push_back(FileSystem::lastPathComponent(path));
    // A file that is no clipart is listed, and yields no clipart.
    EXPECT_EQ(files, (std::vector<std::string>{"a.mondrelClipart", "b.mondrelClipart", "notes.txt"}));
    EXPECT_TRUE(MNClipartManager::objectsForClipartFile(library.path() + "/Arrows/notes.txt").empty());
    EXPECT_EQ(MNClipartManager::objectsForClipartFile(library.path() + "/Arrows/a.mondrelClipart").size(), 1u);

    const auto browser = MNClipartManager::allAvailableClipartsAsMNObjects();
    // Three visible categories remain: .Hidden and the stray file at the top do not count.
    ASSERT_EQ(browser.size(), 3u);
    EXPECT_EQ(browser[0].nameKey, key("Arrows"));
    // Arrows lists three files but offers two presets, because notes.txt yields no clipart and the
    // hidden file is not listed.
    EXPECT_EQ(browser[0].clipartPresets.size(), 2u);
}

TEST_F(ClipartLibrary, AClipartIsFoundByBareNamesWithOrWithoutItsEnding)
{
    const std::string star = write("Shapes", "star.mondrelClipart", kWide);
    // Holds a valid outline, so only its ending can be the reason it is refused;
    // broken.mondrelClipart is the reverse case, a right ending over unreadable text.
    write("Shapes", "notes.txt", kWide);
    write("Shapes", "broken.mondrelClipart", "CURV:nonsense");
    // A real clipart just above the category folder. The names with ".." and "." below would reach
    // it if they were joined to the path unchecked, so a null result there is not due to a missing
    // file.
    ASSERT_TRUE(FileSystem::writeFile(library.path() + "/outside.mondrelClipart", kWide.data(), kWide.size()).ok());

    struct Case {
        std::string file, category;
        bool found;
    };
    // The ending may be left out but must match in case when given, hence the refused lower-case
    // spelling. An empty file or category name finds nothing either.
    const std::vector<Case> cases = {
        {"star", "Shapes", true},
        {"star.mondrelClipart", "Shapes", true},
        {"star.mondrelclipart", "Shapes", false},
        {"notes.txt", "Shapes", false},
        {"broken", "Shapes", false},
        {"missing", "Shapes", false},
        {"star", "Nowhere", false},
        // Names that would reach elsewhere name nothing.
        {"../outside", "Shapes", false},
        {"Shapes/star", "..", false},
        {"outside", "..", false},
        {"outside", ".", false},
        {"star", "", false},
        {"", "Shapes", false},
        {"..", "Shapes", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file + " in " + test.category);
        const auto clipart = MNClipartManager::clipartObjectWithFileNameInCategoryName(test.file, test.category);
        EXPECT_EQ(clipart != nullptr, test.found);
        if (clipart) {
            EXPECT_EQ(clipart->tempFilePath(), std::optional<std::string>(star));
            ASSERT_TRUE(clipart->pathRef());
            // Only the wide outline measures 300, so this shows that the file's own path was read.
            EXPECT_NEAR(clipart->pathRef()->pathBoundingBox().size.width, 300, 1e-6);
        }
    }
}

TEST_F(ClipartLibrary, ARandomPickComesFromTheNamedCategoryElseFromOneThatHoldsClipart)
{
    const std::set<std::string> animals = {write("Animals", "cat.mondrelClipart", kSquare),
                                           write("Animals", "dog.mondrelClipart", kWide)};
    // Two kinds of category without clipart: this one holds a file of another type, while Void
    // below holds nothing at all.
    write("Empty", "notes.txt", "no clipart here");
    ASSERT_TRUE(FileSystem::createDirectories(library.path() + "/Void").ok());
    const std::string shape = write("Shapes", "square.mondrelClipart", kSquare);

    // Picks are random, so one round could pass by luck; twenty rounds make a wrong category in
    // the fallback likely to show.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(animals.count(MNClipartManager::randomClipartPresetPathInCategoryWithNameKey(key("Animals"))));
        // With a single clipart in the category the random pick has one possible result, so the
        // exact path can be compared.
        EXPECT_EQ(MNClipartManager::randomClipartPresetPathInCategoryWithNameKey(key("Shapes")), shape);
        // A category that is gone falls back, as does no key: never to one without clipart.
        for (const auto& stored : {std::optional<std::string>(key("Gone")), std::optional<std::string>()}) {
            const std::string path = MNClipartManager::randomClipartPresetPathInCategoryWithNameKey(stored);
            // Either category with clipart will do for the fallback, but an empty path or a file
            // from Empty fails here.
            EXPECT_TRUE(animals.count(path) || path == shape) << path;
        }
        // A category without clipart gives nothing, and so no object.
        EXPECT_EQ(MNClipartManager::randomClipartPresetPathInCategoryWithNameKey(key("Empty")), "");
        // An existing category without clipart does not fall back as a missing one does: the pick
        // is empty, and the object is null.
        EXPECT_FALSE(MNClipartManager::randomClipartMNObjectInCategoryWithNameKey(key("Void")));
    }
    const auto object = MNClipartManager::randomClipartMNObjectInCategoryWithNameKey(key("Shapes"));
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->pathRef());
    EXPECT_TRUE(MNClipartManager::randomClipartMNObject());
    EXPECT_FALSE(MNClipartManager::randomClipartPresetPath().empty());
}

TEST_F(ClipartLibrary, AnEmptyLibraryPicksNothing)
{
    EXPECT_TRUE(MNClipartManager::allClipartPresetCategoryPaths().empty());
    // The fallback has nothing to choose from here, so it must end with an empty path.
    EXPECT_EQ(MNClipartManager::randomClipartPresetPath(), "");
    EXPECT_FALSE(MNClipartManager::randomClipartMNObjectInCategoryWithNameKey(key("Animals")));
    EXPECT_FALSE(MNClipartManager::clipartObjectWithFileNameInCategoryName("star", "Shapes"));
}
