// The style preset library: folder names, applying (order, validity, class properties), the two
// libraries with their cache and all category, saving and deleting the person's presets, the
// clipboard, thumbnails, and preset files as outside input.

#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNLenseFlareStreakLayer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A filter whose type, validity and requirements the test chooses.
class PresetTestFilter : public MNBaseFilter {
public:
    // The class is registered on the first call, and the function-local static keeps that to one
    // registration however often it is asked for. The archives written by these tests need it, as
    // they hold filters of this class.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<PresetTestFilter>("MNPresetTestFilter", MNBaseFilter::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // The default type 3 puts a filter in the group the ordering test calls \"over\", and by
    // default the filter accepts any object. Most tests only need the tag, to recognise the filter
    // again.
    static std::shared_ptr<PresetTestFilter> make(std::string tag, std::int32_t type = 3, bool valid = true)
    {
        auto filter = std::make_shared<PresetTestFilter>();
        filter->tag = std::move(tag);
        filter->type = type;
        filter->valid = valid;
        return filter;
    }
    std::int32_t filterType() const override { return type; }
    // The answer ignores the object, and the reason string is left untouched, so a refusal comes
    // without an explanation.
    bool isValidForObjectReasonString(const MNBaseObject&, std::string*) const override { return valid; }
    // Applying a preset gives the object copies, so the fields have to travel along. Without these
    // lines a copy would have an empty tag, type 3 and valid true, and a refused filter would turn
    // into an accepted one.
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<PresetTestFilter>(MNBaseFilter::copy());
        made->tag = tag;
        made->type = type;
        made->valid = valid;
        return made;
    }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        coder.encodeString(tag, "tag");
        coder.encodeInt32(type, "type");
        coder.encodeBool(valid, "valid");
    }
    // The keys have to match those written above. A tag that is not in the archive reads as an
    // empty string.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        tag = coder.decodeString("tag").value_or("");
        type = coder.decodeInt32("type");
        valid = coder.decodeBool("valid");
    }

    std::string tag;
    std::int32_t type = 3;
    bool valid = true;
};

// Test filters appear by their tag and real filters by their class name, so one list of strings
// shows the order of a mixed style.
std::vector<std::string> tagsOf(const MNBaseObject& object)
{
    std::vector<std::string> tags;
    for (const auto& filter : object.filterCollection()->filters()) {
        if (auto test = std::dynamic_pointer_cast<PresetTestFilter>(filter))
            tags.push_back(test->tag);
        else
            tags.push_back(filter->objectClass().name());
    }
    return tags;
}

// The default version 2 keeps the stored order of the filters when the preset is applied; versions
// 0 and 1 regroup them by type. A test that isn't about ordering can thus expect its filters back
// as it listed them.
std::shared_ptr<MNStylePreset> presetOf(std::vector<std::shared_ptr<MNBaseFilter>> filters, std::int64_t version = 2)
{
    auto preset = MNStylePreset::create();
    preset->filters() = std::move(filters);
    preset->setFilterPresetVersion(version);
    return preset;
}

// A 4 x 4 picture, opaque or with a transparent half.
platform::Image picture(bool opaque)
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(4, 4));
    context->setFillColor(platform::Color::rgb(0.2, 0.5, 0.8, 1));
    // The opaque picture is filled over all 4 rows, the other over 2, which leaves 8 of its 16
    // pixels transparent. Image objects are sorted into preset categories by this difference.
    context->fillRect(platform::Rect(0, 0, 4, opaque ? 4 : 2));
    return context->makeImageCopy();
}

// The archiver takes a value that holds an object by shared pointer, while the caller has only a
// reference, so a copy is archived.
platform::ValueData bytesOf(const MNStylePreset& preset)
{
    return *platform::KeyedArchiver::archivedData(platform::Value(preset.copy()));
}

// Built-in folders of the test's own, the person's folder of the test process, and a canvas.
class StylePresetLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name are part of the folder name, so tests running side by
        // side in several processes do not write into each other's presets.
        const fs::path base = fs::temp_directory_path() / fs::path("mondrel-presets-" + std::to_string(::getpid()) + "-" +
                                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        builtIn = base / "FilterPresets";
        fs::create_directories(builtIn);
        root = base;
        // From here on listings take the built-in presets from the test's own folder and see just
        // what the test writes. The person's folder is emptied as well, since one test's saved
        // presets would show up in the next one's listing.
        MNStylePreset::setBuiltInFilterPresetsFolderForTesting(builtIn.string());
        fs::remove_all(MNStylePreset::urlForUserSavedFilterPresets());
        canvas = MNObjectsContainer::create();
    }
    void TearDown() override
    {
        canvas->teardown();
        // The override lasts beyond the fixture, so it has to be taken back: a later test that
        // lists the shipped presets would otherwise look into a folder that is removed two lines
        // further down.
        MNStylePreset::setBuiltInFilterPresetsFolderForTesting(std::nullopt);
        fs::remove_all(MNStylePreset::urlForUserSavedFilterPresets());
        fs::remove_all(root);
    }

    void writePreset(const fs::path& folder, const std::string& name, const MNStylePreset& preset)
    {
        writeBytes(folder, name, bytesOf(preset));
    }
    void writeBytes(const fs::path& folder, const std::string& name, const platform::ValueData& bytes)
    {
        fs::create_directories(folder);
        // A fatal assertion inside a helper leaves only the helper. The test itself goes on after
        // a failed write, and its later checks may then fail as well.
        ASSERT_TRUE(platform::FileSystem::writeFile((folder / name).string(), bytes));
    }
    template <class T> std::shared_ptr<T> add(double w = 100, double h = 100)
    {
        auto object = std::make_shared<T>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Object types without a setter that takes a size keep the size they start with. The
        // requires expression decides this at compile time, so such types can use the same helper.
        if constexpr (requires { object->setScale(platform::Size(w, h)); })
            object->setScale(platform::Size(w, h));
        canvas->addObject(object);
        return object;
    }
    // The all category has no key and is shown as \"<all>\", which lets a test check its presence
    // and its place in the list.
    static std::vector<std::string> namesOf(const MNStylePresetCategoryList& categories)
    {
        std::vector<std::string> names;
        for (const auto& category : categories)
            names.push_back(category->categoryKey.value_or("<all>"));
        return names;
    }
    static std::vector<std::string> filesOf(const std::vector<std::shared_ptr<MNStylePreset>>& presets)
    {
        std::vector<std::string> names;
        for (const auto& preset : presets)
            names.push_back(preset->fileIdentifier().value_or("?"));
        return names;
    }
    // The pointer leads into the given list, so the list has to stay alive while it is used. The
    // all category has no key and therefore matches no text; an unknown key gives null.
    static const MNStylePresetCategory* categoryWithKey(const MNStylePresetCategoryList& categories, const std::string& key)
    {
        for (const auto& category : categories)
            if (category->categoryKey == key)
                return category.get();
        return nullptr;
    }
    // The presets the listing offers the objects in the category (a failure when it offers no
    // such category).
    static std::vector<std::shared_ptr<MNStylePreset>> offered(const std::vector<std::shared_ptr<MNBaseObject>>& objects,
                                                               const std::string& key)
    {
        // The list is held in a local because the category found in it is only pointed to; the
        // presets are copied out on return. The all category is not asked for, as its presets
        // would only repeat those of the others.
        const auto categories = MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory(objects, false);
        if (const auto* category = categoryWithKey(categories, key))
            return category->filterPresets;
        ADD_FAILURE() << "no category " << key;
        return {};
    }

    // The built-in folder lies inside this one, so removing the root at the end clears both, along
    // with any file a test put beside the built-in folder.
    fs::path root;
    fs::path builtIn;
    std::shared_ptr<MNObjectsContainer> canvas;
};

// The cases agree with one rule: the key ends at the first hyphen, and the whole number at the
// start of the rest is the order, or 0 when there is none. \"Glass-7-2\" gives Glass and 7, since
// reading stops at the second hyphen; \"Neg--4\" gives Neg and -4, since the second hyphen is the
// sign.
TEST(StylePresetFolderNames, GiveKeyAndSortingOrder)
{
    struct Case {
        const char* folder;
        const char* key;
        std::int64_t order;
    } cases[] = {
        {"Glow-3", "Glow", 3},       {"Lens Flares-12", "Lens Flares", 12}, {"Plain", "Plain", 0},
        {"Shadows-x", "Shadows", 0}, {"Borders-", "Borders", 0},            {"Glass-7-2", "Glass", 7},
        {"Neg--4", "Neg", -4},
    };
    for (const auto& c : cases) {
        const auto key = MNStylePreset::categoryKeyAndSortingOrderForFolderName(c.folder);
        EXPECT_EQ(key.key, c.key) << c.folder;
        EXPECT_EQ(key.sortingOrder, c.order) << c.folder;
    }
}

TEST_F(StylePresetLibrary, EarlyPresetsApplyInStyleOrderAndCurrentOnesKeepTheirs)
{
    auto rect = add<MNRectObject>();
    auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    // The expected orders below rest on these two types, so they are checked first. The preset
    // stores the shadow (0) before the fill (2), and the early versions have to turn that round.
    ASSERT_EQ(shadow->filterType(), 0);
    ASSERT_EQ(fill->filterType(), 2);
    struct Case {
        std::int64_t version;
        std::vector<std::string> order;
    } cases[] = {
        {0, {"MNFillWithColorFilter", "MNShadowFilter"}},
        {1, {"MNFillWithColorFilter", "MNShadowFilter"}},
        {2, {"MNShadowFilter", "MNFillWithColorFilter"}},
    };
    for (const auto& c : cases) {
        // The same two filters can serve all three versions, because applying gives the object
        // copies and replaces the style left by the round before.
        presetOf({shadow, fill}, c.version)->applyToObject(rect);
        EXPECT_EQ(tagsOf(*rect), c.order) << "version " << c.version;
    }
    // The full regrouping: path, fill, over, behind, colour, each in stored order.
    presetOf({PresetTestFilter::make("behind1", 0), PresetTestFilter::make("colour", 4), PresetTestFilter::make("over", 3),
              PresetTestFilter::make("behind2", 0), PresetTestFilter::make("fill", 2), PresetTestFilter::make("path", 1)},
             1)
        ->applyToObject(rect);
    // The types now run 1, 2, 3, 0, 0, 4, so this is not a sort by number: type 0 lies between 3
    // and 4. Within a group the stored order holds, which is why behind1 stays ahead of behind2
    // although another filter stood between them.
    EXPECT_EQ(tagsOf(*rect), (std::vector<std::string>{"path", "fill", "over", "behind1", "behind2", "colour"}));
}

TEST_F(StylePresetLibrary, ApplyingReplacesTheStyleWithCopiesAndSkipsFiltersNotValidForTheObject)
{
    auto rect = add<MNRectObject>();
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(PresetTestFilter::make("old"));
    auto kept = PresetTestFilter::make("a");
    // The refused filter stands in the middle, so the result shows that it is passed over without
    // ending the work: \"b\", which follows it, still arrives.
    auto preset = presetOf({kept, PresetTestFilter::make("refused", 3, false), PresetTestFilter::make("b")});
    preset->applyToObject(rect);
    EXPECT_EQ(tagsOf(*rect), (std::vector<std::string>{"a", "b"}));
    // Compared by address. If the object took the preset's own filters, editing the object would
    // change the preset, and so each object it is applied to later.
    EXPECT_NE(rect->filterCollection()->filters().front(), kept) << "the object gets copies";
    EXPECT_EQ(preset->filters().size(), 3u) << "the preset is unchanged";
}

TEST_F(StylePresetLibrary, CategoryCompatibilityAsksTheClassAndTheObject)
{
    auto rect = add<MNRectObject>();
    auto background = add<MNBackgroundObject>();
    auto flare = add<MNLenseFlareObject>();
    auto photo = add<MNImageObject>();
    // The two image objects differ only in their picture. The opaque one counts as a photo and
    // takes Images but not Glow; the one with transparent parts is treated like a shape and takes
    // Glow but not Images.
    photo->setImageRef(picture(true));
    auto image = add<MNImageObject>();
    image->setImageRef(picture(false));
    using Objects = std::vector<std::shared_ptr<MNBaseObject>>;
    // An empty list stands for no selection: Glow is offered, while Backgrounds and Lens Flares
    // need an object of their kind. With several objects each has to accept the category, so a
    // rectangle together with a background loses Glow, which the rectangle alone would take.
    struct Case {
        const char* key;
        Objects objects;
        bool compatible;
    } cases[] = {
        {"Glow", {}, true},
        {"Backgrounds", {}, false},
        {"Lens Flares", {}, false},
        {"Glow", {rect}, true},
        {"Extrude", {rect}, true},
        {"Backgrounds", {background}, true},
        {"Glow", {background}, false},
        {"My Presets", {background}, true},
        {"Lens Flares", {flare}, true},
        {"Glow", {flare}, false},
        {"My Presets", {flare}, true},
        {"Images", {photo}, true},
        {"Glow", {photo}, false},
        {"Images", {image}, false},
        {"Glow", {image}, true},
        {"Backgrounds", {image}, false},
        {"Glow", {rect, background}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MNStylePreset::isFilterPresetCategoryNameCompatibleToObjects(c.key, c.objects), c.compatible)
            << c.key << " for " << c.objects.size() << " objects";
    // The counterpart of the row that offers Extrude to a rectangle: the same key is refused once
    // the object is a background.
    EXPECT_FALSE(MNStylePreset::isFilterPresetCategoryNameCompatibleToObjects("Extrude", {background}))
        << "a background takes only its own categories";
}

TEST_F(StylePresetLibrary, ListingFollowsFolderNamesAndTheAllCategoryFollowsSortingOrder)
{
    // Written out of order: the listing sorts folders and files by name.
    writePreset(builtIn / "Shadows-1", "s2.mondrelFilterPreset", *presetOf({PresetTestFilter::make("s2")}));
    writePreset(builtIn / "Shadows-1", "s1.mondrelFilterPreset", *presetOf({PresetTestFilter::make("s1")}));
    writePreset(builtIn / "Glow-3", "g1.mondrelFilterPreset", *presetOf({PresetTestFilter::make("g1")}));
    writePreset(builtIn / "Backgrounds-2", "b1.mondrelFilterPreset", *presetOf({PresetTestFilter::make("b1")}));
    // A file with another extension in a category folder must neither be listed nor get in the way
    // of the presets beside it.
    writeBytes(builtIn / "Glow-3", "notes.txt", {'h', 'i'});
    auto rect = add<MNRectObject>();

    const auto categories = MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({rect}, true);
    // Backgrounds exists on disk but is left out, because a rectangle does not take it. Glow
    // stands before Shadows although its number is higher: categories follow the name, and the
    // numbers only order the presets inside the all category.
    EXPECT_EQ(namesOf(categories), (std::vector<std::string>{"<all>", "Glow", "Shadows", "My Presets"}));
    EXPECT_EQ(categories.front()->name, "All");
    EXPECT_FALSE(categories.front()->sortingOrder);
    // Shadows (1) before Glow (3); the person's (0) would come first.
    EXPECT_EQ(filesOf(categories.front()->filterPresets),
              (std::vector<std::string>{"s1.mondrelFilterPreset", "s2.mondrelFilterPreset", "g1.mondrelFilterPreset"}));
    const auto* glow = categoryWithKey(categories, "Glow");
    ASSERT_TRUE(glow);
    // The number comes from the folder name \"Glow-3\", and the key is what stands before the
    // hyphen.
    EXPECT_EQ(glow->sortingOrder, 3);
    EXPECT_EQ(glow->name, MNStylePreset::localizedNameForCategoryKey("Glow"));
    ASSERT_EQ(glow->filterPresets.size(), 1u);
    const auto& preset = *glow->filterPresets.front();
    EXPECT_EQ(preset.categoryName(), "Glow");
    EXPECT_EQ(preset.localizedCategoryName(), glow->name);
    EXPECT_FALSE(preset.isUserPreset());
    const auto* mine = categoryWithKey(categories, "My Presets");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->sortingOrder, 0);
    EXPECT_TRUE(mine->filterPresets.empty()) << "an empty category stays listed";

    // The same objects on the next listing, and no file read again.
    const auto reads = MNStylePreset::numberOfPresetFilesReadByListings();
    const auto again = MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({rect}, true);
    EXPECT_EQ(MNStylePreset::numberOfPresetFilesReadByListings(), reads);
    // The first listing is still held, so its preset is alive and the equal address can only mean
    // the same object, not a new one in a reused place.
    EXPECT_EQ(categoryWithKey(again, "Glow")->filterPresets.front().get(), &preset);
}

// The all category gathers the presets of several categories and would only repeat the list when
// there is just one. The flare is offered one category and gets no all category; the rectangle is
// offered two and gets it when it is asked for.
TEST_F(StylePresetLibrary, TheAllCategoryNeedsTwoCategories)
{
    writePreset(builtIn / "Backgrounds-2", "b1.mondrelFilterPreset", *presetOf({PresetTestFilter::make("b1")}));
    writePreset(builtIn / "Glow-3", "g1.mondrelFilterPreset", *presetOf({PresetTestFilter::make("g1")}));
    auto rect = add<MNRectObject>();
    auto flare = add<MNLenseFlareObject>();
    // A lens flare is offered only its own category and the person's.
    EXPECT_EQ(namesOf(MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({flare}, true)),
              (std::vector<std::string>{"My Presets"}));
    EXPECT_EQ(namesOf(MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({rect}, true)),
              (std::vector<std::string>{"<all>", "Glow", "My Presets"}));
    // The same objects with the all category switched off: the two categories stay and their order
    // does not change.
    EXPECT_EQ(namesOf(MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({rect}, false)),
              (std::vector<std::string>{"Glow", "My Presets"}));
    EXPECT_EQ(namesOf(MNStylePreset::allFilterPresets()), (std::vector<std::string>{"<all>", "Glow", "My Presets"}))
        << "no objects: what the base class accepts";
}

TEST_F(StylePresetLibrary, PresetsThatCannotWorkOnTheObjectsAreLeftOut)
{
    auto wave = MNBaseFilter::createNewFilter<MNWavePathDistorterFilter>();
    // Checked first because the image case rests on it. If the distorter did not insist on path
    // planes, its preset would be offered to the image too.
    ASSERT_TRUE(wave->filterRequiresPathPlanesOnly());
    writePreset(builtIn / "Glow-3", "a-wave.mondrelFilterPreset", *presetOf({wave}));
    writePreset(builtIn / "Glow-3", "b-plain.mondrelFilterPreset", *presetOf({PresetTestFilter::make("plain")}));
    auto flarePreset = presetOf({PresetTestFilter::make("flare")});
    // The map names the lens flare class alone, and its dictionary is empty. The class name is
    // enough to keep the preset from the rectangle and the image, although its one filter would be
    // valid for both.
    flarePreset->setObjectClassNameToObjectPropertiesDictionaryMap(
        {{"MNLenseFlareObject", platform::Value(platform::ValueDictionary{})}});
    writePreset(builtIn / "Glow-3", "c-flare.mondrelFilterPreset", *flarePreset);
    auto rect = add<MNRectObject>();
    auto image = add<MNImageObject>();
    image->setImageRef(picture(false));

    EXPECT_EQ(filesOf(offered({rect}, "Glow")),
              (std::vector<std::string>{"a-wave.mondrelFilterPreset", "b-plain.mondrelFilterPreset"}));
    EXPECT_EQ(filesOf(offered({image}, "Glow")), (std::vector<std::string>{"b-plain.mondrelFilterPreset"}))
        << "a distorter needs path planes, which an image does not give";
}

TEST_F(StylePresetLibrary, SavedPresetsAreListedNextTimeAndDeletedOnesAreGone)
{
    int changes = 0;
    // Counts how often the library announces a change of the person's presets. The count is read
    // straight after each save and delete, so the announcement has to be made before those calls
    // return.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MNStylePreset_UserFilterPresetsChangedNotification, nullptr, [&](const platform::Notification&) { ++changes; });
    auto rect = add<MNRectObject>();
    // Each call lists the presets afresh. A cache that did not notice the saved or the deleted
    // file would still give the old answer here.
    const auto mineIn = [&] { return offered({rect}, "My Presets"); };
    EXPECT_TRUE(mineIn().empty());

    const auto path = MNStylePreset::saveFilterPresetToUserPresets(*presetOf({PresetTestFilter::make("mine")}));
    ASSERT_TRUE(path);
    EXPECT_EQ(changes, 1);
    auto listed = mineIn();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed.front()->isUserPreset());
    // The identifier is the bare file name, not the path. Deleting relies on that, as it looks for
    // the name inside the person's folder.
    EXPECT_EQ(listed.front()->fileIdentifier(), platform::FileSystem::lastPathComponent(*path));
    EXPECT_EQ(listed.front()->categoryName(), "My Presets");

    // Without a file identifier nothing is removed and nobody is told.
    MNStylePreset::deleteUserPreset(*presetOf({}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mineIn().size(), 1u);

    // The preset from the listing carries its file name, unlike the empty one above, so this time
    // the file goes, the change is announced and the next listing no longer shows it.
    MNStylePreset::deleteUserPreset(*listed.front());
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(fs::exists(*path));
    EXPECT_TRUE(mineIn().empty());
}

TEST_F(StylePresetLibrary, DeletingRemovesOnlyABareFileOfThePersonsFolder)
{
    const fs::path user = MNStylePreset::urlForUserSavedFilterPresets();
    // A folder that carries the extension of a preset. Its name alone looks like a valid
    // identifier, so deleting also has to see that it is not a file.
    fs::create_directories(user / "inner.mondrelFilterPreset");
    writeBytes(root, "outside.mondrelFilterPreset", {1});
    // The path from the person's folder to a file outside it. The check for \"..\" confirms that
    // it really climbs out; without it the case might name something inside the folder and prove
    // nothing.
    const std::string escape = fs::relative(root / "outside.mondrelFilterPreset", user).string();
    ASSERT_NE(escape.find(".."), std::string::npos);
    // The identifiers are a relative way out, the parent folder, the folder itself, a folder
    // inside it and an absolute path. None of them is the bare name of a file in the person's
    // folder, so each call has to leave the disk as it was.
    for (const std::string& identifier : {escape, std::string(".."), std::string("."), std::string("inner.mondrelFilterPreset"),
                                          (root / "outside.mondrelFilterPreset").string()}) {
        auto preset = presetOf({});
        preset->setFileIdentifier(identifier);
        MNStylePreset::deleteUserPreset(*preset);
    }
    EXPECT_TRUE(fs::exists(root / "outside.mondrelFilterPreset"));
    EXPECT_TRUE(fs::is_directory(user / "inner.mondrelFilterPreset"));
    EXPECT_TRUE(fs::exists(user));
}

TEST_F(StylePresetLibrary, UnreadableForeignAndOversizedFilesAreSkipped)
{
    const fs::path user = MNStylePreset::urlForUserSavedFilterPresets();
    // The leading letters fix the order of the listing, so the expected list at the end also shows
    // which of the files were passed over.
    writePreset(user, "a-good.mondrelFilterPreset", *presetOf({PresetTestFilter::make("good")}));
    writeBytes(user, "b-garbage.mondrelFilterPreset", {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3});
    // A canvas is a document root, not a preset.
    auto other = MNObjectsContainer::create();
    // The bytes are a sound archive, but their root is a canvas. Reading without an error is not
    // enough; the root has to be a preset. The canvas is archived before it is torn down.
    writeBytes(user, "c-canvas.mondrelFilterPreset",
               *platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(other))));
    other->teardown();
    std::vector<std::shared_ptr<MNBaseFilter>> many;
    // The loop runs up to and including the maximum, so it makes one filter too many. This list is
    // written first and has to be refused; after one is taken off, the list of exactly the maximum
    // has to be accepted.
    for (std::size_t i = 0; i <= MNStylePreset::kMaximumFilterCount; ++i)
        many.push_back(PresetTestFilter::make("x"));
    writePreset(user, "d-many.mondrelFilterPreset", *presetOf(many));
    many.pop_back();
    writePreset(user, "e-most.mondrelFilterPreset", *presetOf(many));
    // Numbers have no place in the class map.
    auto numbers = presetOf({});
    // One number in the properties of one class is enough to have the whole preset skipped, not
    // just that entry.
    numbers->setObjectClassNameToObjectPropertiesDictionaryMap(
        {{"MNRectObject", platform::Value(platform::ValueDictionary{{"n", platform::Value(3)}})}});
    writePreset(user, "f-numbers.mondrelFilterPreset", *numbers);
    // A filter list may hold filters only.
    auto notAFilter = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(
        presetOf({}))));
    // This preset holds no filters at all. It is listed all the same: an empty list is a valid
    // one.
    writeBytes(user, "g-empty.mondrelFilterPreset", *notAFilter);
    // The content is a sound preset and only the extension is wrong, so the name alone decides
    // that it is left out.
    writeBytes(user, "h-wrong-extension.preset", bytesOf(*presetOf({PresetTestFilter::make("x")})));

    auto rect = add<MNRectObject>();
    EXPECT_EQ(filesOf(offered({rect}, "My Presets")), (std::vector<std::string>{"a-good.mondrelFilterPreset", "e-most.mondrelFilterPreset",
                                                                      "g-empty.mondrelFilterPreset"}));
}

TEST_F(StylePresetLibrary, CopyAndPasteStyleCarryFiltersAndTheClassPropertiesOfTheSameClass)
{
    auto from = add<MNLenseFlareObject>();
    from->filterCollection()->addFilterWithoutAssigningNewDefaultValues(PresetTestFilter::make("copied"));
    ASSERT_FALSE(from->streakLayers().empty());
    // 0.125 has an exact binary form, so it comes through the archive unchanged in single or
    // double precision. The check on the second flare below makes sure that the value is not the
    // default, which would let the test pass without anything being carried over.
    from->streakLayers().front()->setRadius(0.125);
    auto flare = add<MNLenseFlareObject>();
    auto rect = add<MNRectObject>();
    ASSERT_NE(flare->streakLayers().front()->radius(), 0.125);

    MNStylePreset::copyFilterPresetToPasteboardFromObject(*from);
    ASSERT_TRUE(MNStylePreset::canApplyFiltersFromPasteboard());
    MNStylePreset::applyFilterPresetFromPasteboardFromObject(flare);
    // The rectangle gets the filter from the same clipboard content. The lens flare properties
    // that travel with it belong to another class and must not stand in the way.
    MNStylePreset::applyFilterPresetFromPasteboardFromObject(rect);
    EXPECT_EQ(tagsOf(*flare), std::vector<std::string>{"copied"});
    EXPECT_EQ(tagsOf(*rect), std::vector<std::string>{"copied"});
    EXPECT_DOUBLE_EQ(flare->streakLayers().front()->radius(), 0.125);

    // Data from elsewhere that is no preset leaves the object as it was.
    for (const platform::ValueData& bytes :
         {platform::ValueData{1, 2, 3}, platform::ValueData{},
          *platform::KeyedArchiver::archivedData(platform::Value(std::string("a string")))}) {
        // The three contents are bytes that are no archive, no bytes at all, and a sound archive
        // of a plain string. Each time the rectangle has to keep its filter, so the old style may
        // not be cleared before the content has been read as a preset.
        platform::Clipboard::general()->setDataForType(bytes, MNStylePreset::kPasteboardType);
        MNStylePreset::applyFilterPresetFromPasteboardFromObject(rect);
        EXPECT_EQ(tagsOf(*rect), std::vector<std::string>{"copied"});
    }
}

TEST_F(StylePresetLibrary, TheCacheKeepsEachPresetOnceAndForgetsAFolderWhole)
{
    auto preset = presetOf({});
    // The name has to equal that of the file written further down: it is how the listing can tell
    // that the file is already in the cache.
    preset->setFileIdentifier("one.mondrelFilterPreset");
    MNStylePreset::addFilterPresetToCacheWithFolder(preset, "Glow-3");
    MNStylePreset::addFilterPresetToCacheWithFolder(preset, "Glow-3");
    ASSERT_TRUE(MNStylePreset::cachedFilterPresetsForFolder("Glow-3"));
    EXPECT_EQ(MNStylePreset::cachedFilterPresetsForFolder("Glow-3")->size(), 1u);
    // A cached file is not read again: the folder's file is skipped while the cache holds it.
    writePreset(builtIn / "Glow-3", "one.mondrelFilterPreset", *presetOf({PresetTestFilter::make("x")}));
    // The file on disk holds a filter, the cached preset none. The equal read count and the equal
    // address below together show that the listing took the cached object and did not open the
    // file.
    const auto reads = MNStylePreset::numberOfPresetFilesReadByListings();
    auto listed = offered({}, "Glow");
    EXPECT_EQ(MNStylePreset::numberOfPresetFilesReadByListings(), reads);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front(), preset);
    MNStylePreset::removeAllCachedFilterPresetsForFolder("Glow-3");
    // A forgotten folder has no entry at all, which is different from an entry with an empty list.
    // The next listing therefore reads the folder again, and the count rises by exactly one, for
    // its one file.
    EXPECT_FALSE(MNStylePreset::cachedFilterPresetsForFolder("Glow-3"));
    listed = offered({}, "Glow");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed.front(), preset) << "read from its file once the folder was forgotten";
    EXPECT_EQ(MNStylePreset::numberOfPresetFilesReadByListings(), reads + 1);
}

TEST_F(StylePresetLibrary, PresetsAreFoundByFileNameAndCategoryKey)
{
    auto preset = presetOf({PresetTestFilter::make("found")});
    writePreset(builtIn / "Glow-3", "Named.mondrelFilterPreset", *preset);
    // This key begins with the one searched for, and the file has the same name. A comparison by
    // beginning could return the filter tagged \"other\"; the key has to match as a whole.
    writePreset(builtIn / "GlowRings-1", "Named.mondrelFilterPreset", *presetOf({PresetTestFilter::make("other")}));
    for (const char* name : {"Named", "Named.mondrelFilterPreset"}) {
        auto found = MNStylePreset::presetWithFileNameAndCategoryName(name, "Glow");
        ASSERT_TRUE(found) << name;
        ASSERT_EQ(found->filters().size(), 1u);
        EXPECT_EQ(std::dynamic_pointer_cast<PresetTestFilter>(found->filters().front())->tag, "found");
        // A preset fetched by name comes without file name and category, unlike one from a
        // listing, so code that needs these has to take the preset from a listing.
        EXPECT_FALSE(found->fileIdentifier());
        EXPECT_FALSE(found->categoryName());
        EXPECT_TRUE(found->hasBeenPostProcessed());
    }
    EXPECT_FALSE(MNStylePreset::presetWithFileNameAndCategoryName("Missing", "Glow"));
    EXPECT_FALSE(MNStylePreset::presetWithFileNameAndCategoryName("Named", "Nothing"));
    // The file this path leads to does exist, one folder further along. An empty result therefore
    // means that a name with a path in it is refused, not that the file was not found.
    EXPECT_FALSE(MNStylePreset::presetWithFileNameAndCategoryName("../Glow-3/Named", "GlowRings"));
}

TEST_F(StylePresetLibrary, ALensFlareThumbnailSitsOnABlackRoundedCardOthersOnNothing)
{
    constexpr double kScale = 2;
    const platform::Size size(60, 60);
    auto flare = add<MNLenseFlareObject>();
    // Both switches are on, so the preset carries the filters as well as the properties of the
    // flare.
    auto flarePreset = MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*flare, true, true);
    const platform::Image card = flarePreset->thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(
        platform::copyAs<MNBaseObject>(flare), kScale, size, std::nullopt);
    ASSERT_FALSE(card.isNull());
    const platform::Image pixels = card.convertedToBGRA();
    // After the conversion a pixel takes four bytes with alpha last, hence x * 4 + 3. Rows are
    // reached through bytesPerRow, which may be larger than width * 4.
    const auto alphaAt = [&pixels](int x, int y) { return pixels.data()[y * pixels.bytesPerRow() + x * 4 + 3]; };
    // Taken halfway along and one row in from the edge, where the rounding of the corners does not
    // reach. The card fills the whole height, so the same holds for the second row from the
    // bottom.
    EXPECT_EQ(alphaAt(pixels.width() / 2, 1), 255) << "the card's edge";
    EXPECT_EQ(alphaAt(pixels.width() / 2, pixels.height() - 2), 255);
    // Only less than fully opaque is asked for, since smoothing may leave the corner pixel partly
    // covered.
    EXPECT_LT(alphaAt(0, 0), 255) << "a rounded corner";

    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    fill->setEnabled(true);
    const platform::Image circle =
        presetOf({fill})->circleThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(kScale, size, std::nullopt).convertedToBGRA();
    ASSERT_FALSE(circle.isNull());
    // Byte 3 is the alpha of the first pixel, in a corner the circle does not reach. The centre
    // pixel below has to be opaque, so an entirely empty picture would not pass.
    EXPECT_EQ(circle.data()[3], 0) << "a circle's corner shows what lies behind";
    EXPECT_EQ(circle.data()[(circle.height() / 2) * circle.bytesPerRow() + (circle.width() / 2) * 4 + 3], 255);
    // The size is given in points and the picture is counted in pixels: 60 at scale 2 allows at
    // most 120.
    EXPECT_LE(circle.width(), size.width * kScale);
}

TEST_F(StylePresetLibrary, SampleObjectsAreTheLettersACircleASquareAndTheSampleImage)
{
    auto letters = MNStylePreset::newSampleObject(MNStylePreset::SampleObject::Letters);
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->className(), "MNTextObject");
    // The text container is reached by key, so the test needs nothing of the text classes but the
    // names of their values. A value that is not there turns into an empty string or 0 and fails
    // the comparison.
    const auto container = letters->valueForKey("textContainer").asObject();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->valueForKey("text").asString() ? *container->valueForKey("text").asString() : "", "Aa");
    EXPECT_DOUBLE_EQ(container->valueForKey("fontSize").toDouble().value_or(0), 100);
    for (const auto kind : {MNStylePreset::SampleObject::Circle, MNStylePreset::SampleObject::Rect,
                            MNStylePreset::SampleObject::SampleImage}) {
        auto sample = MNStylePreset::newSampleObject(kind);
        ASSERT_TRUE(sample);
        const auto rect = sample->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // The samples share the width of 100, measured after their transform. The height is only
        // required to be positive, because the image may have other proportions than the circle
        // and the square.
        EXPECT_DOUBLE_EQ(rect.size.width, 100) << sample->className();
        EXPECT_GT(rect.size.height, 0) << sample->className();
    }
    auto image = std::dynamic_pointer_cast<MNImageObject>(MNStylePreset::newSampleObject(MNStylePreset::SampleObject::SampleImage));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->imageRef().isNull()) << "the framework's sample image";
}

} // namespace

namespace {

// The presets that come with the application, as a fresh process lists them.
class ShippedStylePresets : public ::testing::Test {
protected:
    // Puts the library back on the shipped presets, whatever folder an earlier test in the same
    // process had chosen.
    void SetUp() override { MNStylePreset::setBuiltInFilterPresetsFolderForTesting(std::nullopt); }
};

TEST_F(ShippedStylePresets, TheSixteenNamedPresetsAreFoundWithTheFiltersTheirVariantsAdjust)
{
    // The last field names a filter class that the preset has to contain. With null only the
    // common checks apply: the preset is found, has filters and carries version 2, so its filters
    // apply in stored order.
    struct Named {
        const char* file;
        const char* category;
        const char* mustHold;
    } named[] = {
        {"294B2E93-BFA7-4D9B-8E2D-ACC8269724EC-13510-00000CA5421533FB", "Complex", "MNShadedMaterialFilter"},
        {"8B035F75-13FB-4001-BCB4-E3062B187307-32730-00004137A1134914", "Complex", "MNShadedMaterialFilter"},
        {"75FD9A5F-FC8C-45DE-98EE-667053EFB758-52995-000132FA21F07A2C", "Glass", "MNShadedMaterialFilter"},
        {"6E254250-AFFE-4040-BE38-DC9B89505676-7827-00000BF41D920E82", "Generators", "MNSnowPathGeneratorFilter"},
        {"FDD03FA8-77FA-48A4-AD55-9B366CAB3959-38802-000042729452EA8F", "Complex", "MNInnerBevelFilter"},
        {"FAB02C69-B9D4-4F58-BEB6-16FC97047792-11489-0000053FE9FF19DE", "Glass", nullptr},
        {"7E344CFC-5D36-4DAC-B495-8C292C5F951E-22403-0000A409C0E62FAA", "Glow", nullptr},
        {"CFB571BC-ED1F-4702-A953-AADF41F9D7CD-22403-0000A401F362B9CA", "Glow", nullptr},
        {"91F796E8-2438-4E60-8704-4059C3A310CA-80581-0001F10CD9C52ABD", "Plastic", nullptr},
        {"DD028EBA-E68D-41F1-A8E1-9426DEB9CFC3-73322-0001DF0FF90ACF23", "Plastic", nullptr},
        {"10569E57-27D2-47F0-8652-A3A77318F5DD-43068-00011622D1AD75F0", "Glow", nullptr},
        {"0719CF60-2DEC-46EB-B9A8-9DB99F0033BA-12039-00000CBF2B89DBC4", "Generators", nullptr},
        {"A1DA7B90-8A80-4F56-AA3F-ED2FDCB3B6D0-7827-00000C421D0485AD", "Generators", nullptr},
        {"D81BCD84-BE7D-436D-A688-516F834D90DF-7827-00000C7E6966FD9D", "Generators", nullptr},
        {"AE477FE1-0117-4584-870C-FF367F0D63C0-16662-00000D87A907A9F3", "Generators", nullptr},
        {"5C0B45F5-BC73-4DD1-ACA2-9C8515DF421B-13630-00000CCE173A443B", "Complex", nullptr},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.file);
        const auto preset = MNStylePreset::presetWithFileNameAndCategoryName(n.file, n.category);
        ASSERT_TRUE(preset);
        EXPECT_FALSE(preset->filters().empty());
        EXPECT_EQ(preset->filterPresetVersion(), 2);
        if (n.mustHold) {
            EXPECT_TRUE(std::any_of(preset->filters().begin(), preset->filters().end(),
                                    [&](const auto& filter) { return filter->objectClass().name() == n.mustHold; }));
        }
    }
}

TEST_F(ShippedStylePresets, EveryCategoryIsNamedAndListedOnceAndReadOnce)
{
    // Asked for without the all category, which would count each preset a second time. It also
    // means that each category here has a key.
    const auto all = MNStylePreset::allFilterPresetsWithAllCategory(false);
    std::size_t presets = 0;
    std::size_t categories = 0;
    for (const auto& category : all) {
        // The person's own presets are left out, as their number depends on what was saved before
        // and says nothing about the shipped ones.
        if (category->categoryKey == MNStylePreset::kUserFolderName)
            continue;
        ++categories;
        // Searching backwards from position 0 can only match at the very start. A name that begins
        // this way is the lookup key itself, so the category has no readable name.
        EXPECT_EQ(category->name.rfind("_FilterPresetCategory_", 0), std::string::npos) << *category->categoryKey;
        presets += category->filterPresets.size();
    }
    // Backgrounds, images and lens flares are not listed for no objects; count them through their objects.
    auto canvas = MNObjectsContainer::create();
    auto background = std::make_shared<MNBackgroundObject>();
    background->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    auto flare = std::make_shared<MNLenseFlareObject>();
    flare->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    auto photo = std::dynamic_pointer_cast<MNImageObject>(MNStylePreset::newSampleObject(MNStylePreset::SampleObject::SampleImage));
    ASSERT_TRUE(photo);
    photo->setImageRef(photo->imageRef());
    // Each object is asked about on its own. Given together they would be offered only what all
    // three accept, and the categories made for one kind of object would drop out.
    for (const std::shared_ptr<MNBaseObject>& object : std::vector<std::shared_ptr<MNBaseObject>>{background, flare, photo})
        for (const auto& category : MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({object}, false))
            if (category->categoryKey != MNStylePreset::kUserFolderName) {
                ++categories;
                presets += category->filterPresets.size();
            }
    canvas->teardown();
    // Lower bounds, so presets and categories can be added without changing the test, while a
    // folder that is no longer found still shows.
    EXPECT_GE(categories, 11u);
    EXPECT_GE(presets, 80u);

    // Read after the listings above have filled the cache. The listing that follows is made for
    // its effect on this count alone, and its result is dropped.
    const auto reads = MNStylePreset::numberOfPresetFilesReadByListings();
    MNStylePreset::allFilterPresetsWithAllCategory(true);
    EXPECT_EQ(MNStylePreset::numberOfPresetFilesReadByListings(), reads) << "a second listing reads no built-in file";
}

} // namespace

namespace {

// What the presets panel and lab do: the preview object is a copy of the selected object made on
// the main thread; every cell's worker copies it again and puts a preset on that copy. Meanwhile
// the main thread goes on editing the selected object, its colours in the canvas's palette
// included. The copies share nothing with it: the pictures come out, and a ThreadSanitizer build
// reports no race.
TEST(StylePresetPreviews, DrawnOnWorkersFromCopiesWhileTheOriginalIsEdited)
{
    MNStylePreset::setBuiltInFilterPresetsFolderForTesting(std::nullopt);
    auto canvas = MNObjectsContainer::create();
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    rect->setScale(platform::Size(180, 90));
    canvas->addObject(rect);
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    // The filters stay in locals after they are added, so the loop at the end can edit the ones
    // the selected object draws with.
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    fill->setColor(platform::Color::rgb(0.2, 0.4, 0.9, 1));
    auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, rect);

    std::vector<std::shared_ptr<MNStylePreset>> presets;
    for (const auto& category : MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({rect}, false))
        for (const auto& preset : category->filterPresets)
            if (presets.size() < 12)
                presets.push_back(preset);
    // The loop stops adding at twelve, so this check fails only when fewer are on offer. The share
    // of each worker and the final count rest on this number.
    ASSERT_EQ(presets.size(), 12u);
    // The preview object, as the panel prepares it on the main thread.
    const auto preview = platform::copyAs<MNBaseObject>(rect);
    ASSERT_TRUE(preview);
    // 100 / 180 brings the preview from 180 by 90 down to 100 by 50 and keeps its proportions.
    preview->scaleByDelta(100.0 / 180, 100.0 / 180);

    std::atomic<int> finished{0};
    std::atomic<int> drawn{0};
    std::vector<std::thread> workers;
    // The worker's number is captured by value, because the loop changes it while the threads are
    // starting. Everything else is captured by reference and has to outlive the threads, which the
    // joins below make sure of.
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&, w] {
            // Worker 0 takes presets 0, 3, 6 and 9, worker 1 takes 1, 4, 7 and 10, and worker 2
            // the rest. No preset is drawn by two threads, but all three copy the one preview, so
            // copying must not change what it copies from.
            for (std::size_t i = std::size_t(w); i < presets.size(); i += 3) {
                auto copy = platform::copyAs<MNBaseObject>(preview);
                copy->setOpacity(1);
                copy->setEnabled(true);
                const auto picture = presets[i]->thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(
                    copy, 2, platform::Size(60, 30), std::nullopt);
                if (!picture.isNull())
                    drawn.fetch_add(1);
            }
            // Raised once a worker is through with its presets. The main thread goes on editing
            // until all three have done so, which keeps the edits running alongside the drawing
            // from beginning to end.
            finished.fetch_add(1);
        });
    // The person keeps editing the selected object.
    for (int step = 0; finished.load() < 3; ++step) {
        // The values change from step to step, so an edit is not a repeat of the one before: red
        // goes between 0.1 and 0.9, the width runs from 180 to 186 and the shadow radius from 1 to
        // 5.
        fill->setColor(platform::Color::rgb(step % 2 ? 0.9 : 0.1, 0.3, 0.5, 1));
        rect->setScale(platform::Size(180 + step % 7, 90));
        shadow->setRadius(float(1 + step % 5));
        // A short rest after every fifty edits leaves the workers time to draw, also on a machine
        // with few cores.
        if (step % 50 == 49)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Joining comes before the count is read and the canvas is torn down. It is also required by
    // the language: destroying a thread that is still joinable ends the program.
    for (auto& worker : workers)
        worker.join();
    // Three workers with four presets each make twelve. A preset that gives an empty picture is
    // not counted, so a single failure shows here.
    EXPECT_EQ(drawn.load(), 12);
    canvas->teardown();
}

} // namespace
