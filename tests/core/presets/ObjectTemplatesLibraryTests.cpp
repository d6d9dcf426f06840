// The object templates library: its folders and lists, the one-time copy of the shipped set,
// saving, dropping (fit and centre) and removing templates, and template files that are not
// what they claim to be.

#include "tests/core/presets/PresetsTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"

#include "platform/foundation/UndoManager.h"

#include <cmath>
#include <map>
#include <unistd.h>

using namespace presetstest;
using platform::Rect;
using platform::Size;

namespace {

using ObjectTemplates = TemplateLibrary;

// Returns the last tail.size() characters of path, not a yes or no, so that a failing EXPECT_EQ
// prints the ending that was really there. For "/a/bc" and "bc" it takes substr(5 - 2), which is
// "bc".
std::string endsWith(const std::string& path, const std::string& tail)
{
    // Sizes are unsigned: without the length check a path shorter than tail would wrap the
    // subtraction to a huge number and substr would throw. Such a path comes back whole and so
    // can't equal tail.
    return path.size() >= tail.size() ? path.substr(path.size() - tail.size()) : path;
}

// Goes through writeDesign and adds one rectangle per frame, in the order given, so frames.front()
// is the design's first object. A failed write ends writeDesign by its ASSERT but not the calling
// test, which is marked failed and runs on.
void writeRectangles(const std::string& path, Size canvas, const std::vector<Rect>& frames)
{
    // The lambda holds frames by reference. That works because writeDesign calls it before
    // returning and doesn't keep it.
    writeDesign(path, canvas, [&frames](const std::shared_ptr<MNObjectsContainer>& container) {
        for (const Rect& frame : frames)
            placeShape<MNRectObject>(container, frame);
    });
}

// The object's frame as its own mask transform gives it, with no extra transform on top. Sizes and
// centres in the tests below are measured with it, for single objects and groups alike.
Rect maskRect(const std::shared_ptr<MNBaseObject>& object)
{
    return object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
}

} // namespace

// --- Folders and lists ------------------------------------------------------------------------------

TEST_F(ObjectTemplates, TheFourFoldersLieInTheSupportFolderUnderTheirOwnNames)
{
    // The expected paths are spelled out from the temporary root, not put together from other
    // manager calls, so a change to either folder level or its name fails here.
    const std::string library = root.file("Library");
    EXPECT_EQ(manager().userObjectTemplatesDirectoryURL(), library + "/Object Templates/My Object Templates");
    EXPECT_EQ(manager().predefinedObjectTemplatesDirectoryURL(), library + "/Object Templates/Predefined Object Templates");
    EXPECT_EQ(manager().userFillAndBorderObjectTemplatesDirectoryURL(),
              library + "/Fill And Border Object Templates/My Object Templates");
    EXPECT_EQ(manager().predefinedFillAndBorderObjectTemplatesDirectoryURL(),
              library + "/Fill And Border Object Templates/Predefined Object Templates");
    // A matching path says nothing about the disk, so each folder must also exist as a directory.
    for (const std::string& folder :
         {manager().userObjectTemplatesDirectoryURL(), manager().predefinedObjectTemplatesDirectoryURL(),
          manager().userFillAndBorderObjectTemplatesDirectoryURL(), manager().predefinedFillAndBorderObjectTemplatesDirectoryURL()})
        EXPECT_TRUE(FileSystem::isDirectory(folder)) << folder;
    // A type that is no set gives an empty path, not the folder of one of the known sets.
    EXPECT_EQ(manager().userFolderForType("Elsewhere"), "");

    // Without a folder of the test's own they lie in the application's support folder.
    manager().setLibraryFolder("");
    // The front part of the path depends on the machine, so just the ending is compared here.
    EXPECT_EQ(endsWith(manager().userObjectTemplatesDirectoryURL(), "/Object Templates/My Object Templates"),
              "/Object Templates/My Object Templates");
    // rfind with start position 0 can match at index 0 and nowhere else. The result is 0 when the
    // path begins with the support folder and npos otherwise.
    EXPECT_EQ(manager().userObjectTemplatesDirectoryURL().rfind(
                  FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName()), 0),
              0u);
}

TEST_F(ObjectTemplates, ListsHoldUserTemplatesFirstEachPartByNameAndOnlyDocumentFiles)
{
    // Written out of order, so the listing has to sort. Three of the five must not appear: a
    // foreign extension, a hidden file and an extension in capitals, which shows that the match is
    // case-sensitive.
    for (const char* name : {"b.mondrel", "a.mondrel", "notes.txt", ".hidden.mondrel", "x.MONDREL"})
        writeRectangles(userFolder() + "/" + name, {100, 100}, {Rect(10, 10, 50, 50)});
    for (const char* name : {"d.mondrel", "c.mondrel"})
        writeRectangles(predefinedFolder() + "/" + name, {100, 100}, {Rect(10, 10, 50, 50)});
    // A directory with the template extension must not be listed either; the name alone doesn't
    // make it a document file.
    ASSERT_TRUE(FileSystem::createDirectories(predefinedFolder() + "/folder.mondrel").ok());

    const auto all = manager().allObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    EXPECT_EQ(names(all), (std::vector<std::string>{"a.mondrel", "b.mondrel", "c.mondrel", "d.mondrel"}));
    EXPECT_EQ(names(manager().userObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates)),
              (std::vector<std::string>{"a.mondrel", "b.mondrel"}));
    EXPECT_EQ(names(manager().predefinedObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates)),
              (std::vector<std::string>{"c.mondrel", "d.mondrel"}));
    // ASSERT, not EXPECT: the lines below index up to all[3], which would read past the end of a
    // shorter list.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(all[0]->isUserTemplate());
    // Index 2 is c.mondrel, the first entry after the two user templates.
    EXPECT_FALSE(all[2]->isUserTemplate());
    // Looking up by path must hand back the entry that the list holds, not a second template for
    // the same file.
    EXPECT_EQ(manager().templateForURL(all[3]->url()), all[3]);
    // The other set has its own folders and nothing in them.
    EXPECT_TRUE(manager().allObjectTemplatesForType(MNObjectTemplatesManager::kFillAndBorderObjectTemplates).empty());
    // A type that is no set answers nothing, and no list is made for it.
    EXPECT_TRUE(manager().allObjectTemplatesForType("Elsewhere").empty());
    EXPECT_TRUE(manager().userObjectTemplatesForType("Elsewhere").empty());
    EXPECT_TRUE(manager().predefinedObjectTemplatesForType("").empty());
}

TEST_F(ObjectTemplates, ARefreshKeepsKnownTemplatesAddsNewOnesAtTheEndAndTellsOnlyOfChanges)
{
    // Both files are on disk before the observer exists, so the count starts at 0 at the first
    // refresh.
    writeRectangles(userFolder() + "/m.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    writeRectangles(predefinedFolder() + "/p.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    ChangeNotices notices;
    manager().updateTemplatesForChangedFiles();
    // Two new files, one notice: a refresh tells once, not once per file.
    EXPECT_EQ(notices.count, 1);
    const auto before = manager().allObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    ASSERT_EQ(names(before), (std::vector<std::string>{"m.mondrel", "p.mondrel"}));

    manager().updateTemplatesForChangedFiles();
    EXPECT_EQ(notices.count, 1) << "nothing changed, nothing told";

    // A new file sorts first in its folder, but a refresh keeps known templates in their place.
    writeRectangles(userFolder() + "/a.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    manager().updateTemplatesForChangedFiles();
    EXPECT_EQ(notices.count, 2);
    const auto after = manager().allObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    // The user's a.mondrel now stands behind the predefined p.mondrel. After a refresh, position
    // no longer tells the two kinds apart, so code that needs to know must ask isUserTemplate().
    EXPECT_EQ(names(after), (std::vector<std::string>{"m.mondrel", "p.mondrel", "a.mondrel"}));
    EXPECT_EQ(after[0], before[0]) << "the same template object";
    EXPECT_TRUE(after[2]->isUserTemplate());

    ASSERT_TRUE(FileSystem::removeItem(userFolder() + "/m.mondrel").ok());
    // Passing false holds back the notice and nothing else: the list below has already lost
    // m.mondrel.
    manager().updateTemplatesForChangedFilesAndSendChangeNotification(false);
    EXPECT_EQ(notices.count, 2) << "asked not to tell";
    EXPECT_EQ(names(manager().allObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates)),
              (std::vector<std::string>{"p.mondrel", "a.mondrel"}));
}

TEST_F(ObjectTemplates, TheShippedSetIsCopiedOnceAndADeletedPredefinedFileStaysDeleted)
{
    // Seal lies one folder down in the shipped set but is expected directly in the predefined
    // folder below, so the copy has to search subfolders and flatten them.
    ASSERT_TRUE(FileSystem::createDirectories(shipped() + "/Badges").ok());
    writeRectangles(shipped() + "/Badges/Seal.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    writeRectangles(shipped() + "/Banner.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    writeRectangles(shipped() + "/Frame.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    writeBytes(shipped() + "/readme.txt", "not a template");
    // A predefined file of the same name that is there already is never overwritten.
    writeBytes(predefinedFolder() + "/Frame.mondrel", "the user's own");

    manager().copyPredefinedObjectTemplatesIfNecessary();
    // One call handles both sets and sets both flags, though the fixture redirects the shipped
    // folder of just the first one.
    EXPECT_TRUE(defaults().boolForKey(MNObjectTemplatesManager::kDidCopyPredefinedObjectTemplatesFlag));
    EXPECT_TRUE(defaults().boolForKey(MNObjectTemplatesManager::kDidCopyPredefinedFillAndBorderObjectTemplatesFlag));
    EXPECT_EQ(*FileSystem::visibleContentsOfDirectory(predefinedFolder()),
              (std::vector<std::string>{"Banner.mondrel", "Frame.mondrel", "Seal.mondrel"}));
    // Frame.mondrel still holds the text written above. Had the copy replaced it, a document's
    // bytes would be here.
    EXPECT_EQ(*FileSystem::readFile(predefinedFolder() + "/Frame.mondrel"),
              (std::vector<std::uint8_t>{'t', 'h', 'e', ' ', 'u', 's', 'e', 'r', '\'', 's', ' ', 'o', 'w', 'n'}));
    // Frame.mondrel is listed although its content is no document: listing goes by file name and
    // doesn't read the design.
    EXPECT_EQ(names(manager().predefinedObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates)),
              (std::vector<std::string>{"Banner.mondrel", "Frame.mondrel", "Seal.mondrel"}));
    // The shipped fill-and-border designs went to their own set.
    EXPECT_FALSE(manager().predefinedObjectTemplatesForType(MNObjectTemplatesManager::kFillAndBorderObjectTemplates).empty());

    // The user deletes one; the next launch copies nothing back.
    ASSERT_TRUE(FileSystem::removeItem(predefinedFolder() + "/Banner.mondrel").ok());
    // A second call on the same defaults plays the part of the next launch. Both flags are set by
    // now, so the missing Banner must not count as a file still to be copied.
    manager().copyPredefinedObjectTemplatesIfNecessary();
    EXPECT_FALSE(FileSystem::fileExists(predefinedFolder() + "/Banner.mondrel"));
}

// --- Saving ------------------------------------------------------------------------------------------

TEST_F(ObjectTemplates, SavingSelectedObjectsPostsTheNoticeAndEndsTheUserPartOfTheList)
{
    // The name zzz sorts after an identifier made of hexadecimal digits. Sorting by name would
    // therefore put the new template first, and finding it last proves that it was appended.
    writeRectangles(userFolder() + "/zzz.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    writeRectangles(predefinedFolder() + "/p.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    (void)manager().allObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    ViewedDocument viewed({1000, 1000});
    auto star = placeShape<MNStarObject>(viewed.canvas, Rect(100, 100, 200, 200));
    // placeShape puts the ellipse on the canvas itself, so it is taken off again before the group
    // receives it. Otherwise it would be both a canvas object and a member of the group.
    auto inner = placeShape<MNEllipseObject>(viewed.canvas, Rect(400, 100, 100, 100));
    auto group = MNGroupObject::create(viewed.canvas);
    viewed.canvas->addObject(group);
    viewed.canvas->removeObject(inner);
    group->addSubObject(inner);

    // Made after the setup and the first listing, so that just the notice of the save is counted.
    ChangeNotices notices;
    // The group brings its member: the member listed as well is not saved twice.
    const auto made =
        manager().createUserTemplateForObjectsForType({star, group, inner}, MNObjectTemplatesManager::kObjectTemplates);
    ASSERT_TRUE(made);
    EXPECT_EQ(notices.count, 1);
    EXPECT_TRUE(made->isUserTemplate());
    EXPECT_EQ(FileSystem::deletingLastPathComponent(made->url()), userFolder());
    EXPECT_EQ(FileSystem::pathExtension(made->url()), "mondrel");
    // 36 characters of identifier and 8 of ".mondrel" make 44.
    EXPECT_EQ(FileSystem::lastPathComponent(made->url()).size(), 36u + 8u) << "a new identifier as the name";
    const auto user = manager().userObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    ASSERT_EQ(user.size(), 2u);
    EXPECT_EQ(user.back(), made) << "after the user's other templates";
    const auto canvas = made->objectsContainer();
    ASSERT_TRUE(canvas);
    // Three objects were passed in but two are stored: the star and the group that carries the
    // ellipse.
    ASSERT_EQ(canvas->objects().size(), 2u);
    EXPECT_TRUE(canvas->objects()[1]->isKindOfClass("MNGroupObject"));
    // Fitted to what it holds (the star's points and the ellipse, from x 100 to 500).
    EXPECT_GT(canvas->size().width, 380);
    EXPECT_LE(canvas->size().width, 401);
    EXPECT_GT(canvas->size().height, 180);
    EXPECT_LE(canvas->size().height, 201);

    // Another type makes nothing, and writes nothing.
    EXPECT_FALSE(manager().createUserTemplateForObjectsForType({star}, "Elsewhere"));
    EXPECT_FALSE(manager().createUserTemplateForDocumentForType(viewed.document, "Elsewhere"));
    // The two files are zzz.mondrel and the one saved above; the refused calls left none behind.
    EXPECT_EQ(FileSystem::visibleContentsOfDirectory(userFolder())->size(), 2u);
}

// --- Dropping on a canvas ----------------------------------------------------------------------------

TEST_F(ObjectTemplates, ADroppedTemplateIsScaledIntoNinetyPercentOfTheCanvasAndCentred)
{
    struct Case {
        const char* name;
        std::vector<Rect> frames;
        bool grouped;
        double scale;
    };
    // Worked out: wide 900 / 2000 = 0.45, tall 900 / 3000 = 0.3. Small would allow 4.5 but stays
    // at 1, since a drop never enlarges. Three wide spans 0 to 3000 as a whole, so it gets 0.3,
    // not a scale for each object.
    const std::vector<Case> cases = {
        {"wide", {Rect(0, 0, 2000, 500)}, false, 0.45},
        {"tall", {Rect(0, 0, 300, 3000)}, false, 0.3},
        {"small", {Rect(0, 0, 200, 100)}, false, 1.0},
        {"three", {Rect(0, 0, 100, 100), Rect(150, 0, 100, 100), Rect(300, 0, 100, 100)}, true, 1.0},
        {"three wide", {Rect(0, 0, 1000, 100), Rect(1000, 0, 1000, 100), Rect(2000, 0, 1000, 100)}, true, 0.3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = userFolder() + "/" + test.name + ".mondrel";
        // The design's canvas is 3000 square in each case, while the expected sizes follow from
        // the objects alone. Were the canvas fitted instead, "small" would come out at 0.3.
        writeRectangles(path, {3000, 3000}, test.frames);
        const auto entry = MNObjectTemplate::create(path);
        // Starts from the first frame, so that no default rectangle takes part in the union. For
        // "three" the width grows from 100 to 250 to 400.
        Rect extent = test.frames.front();
        for (const Rect& frame : test.frames)
            extent = platform::rectUnion(extent, frame);

        // A new document for each case, so the object count and the undo history start empty.
        ViewedDocument viewed({1000, 1000});
        const auto added = manager().addTemplateToDocumentCanvasView(entry, *viewed.view);
        ASSERT_TRUE(added);
        ASSERT_EQ(viewed.canvas->objects().size(), 1u);
        EXPECT_EQ(viewed.canvas->objects().front(), added);
        if (test.grouped) {
            auto group = std::dynamic_pointer_cast<MNGroupObject>(added);
            ASSERT_TRUE(group) << "several objects come as one group";
            EXPECT_EQ(group->subObjects().size(), test.frames.size());
        } else {
            EXPECT_TRUE(added->isKindOfClass("MNRectObject")) << "one object comes as itself";
        }
        const Rect rect = maskRect(added);
        // For "wide" this is 2000 * 0.45 = 900, which centred on 500 leaves 50 free on either
        // side.
        EXPECT_NEAR(rect.size.width, extent.size.width * test.scale, 0.01);
        EXPECT_NEAR(rect.size.height, extent.size.height * test.scale, 0.01);
        EXPECT_NEAR(platform::rectMidX(rect), 500, 0.01);
        EXPECT_NEAR(platform::rectMidY(rect), 500, 0.01);

        // One step each way.
        viewed.document->undoManager()->undo();
        // A single undo has to take back adding, grouping, scaling and centring together; a
        // leftover object would mean that the drop was split into several steps.
        EXPECT_TRUE(viewed.canvas->objects().empty());
        viewed.document->undoManager()->redo();
        ASSERT_EQ(viewed.canvas->objects().size(), 1u);
        // The object is fetched from the canvas again, and its centre shows that redo restores the
        // placement too, not just the presence.
        EXPECT_NEAR(platform::rectMidX(maskRect(viewed.canvas->objects().front())), 500, 0.01);
        // The template's own design is untouched.
        EXPECT_NEAR(maskRect(entry->objectsContainer()->objects().front()).origin.x, test.frames.front().origin.x, 1e-6);
        entry->teardown();
    }
}

TEST_F(ObjectTemplates, ADroppedTemplateSavesAndReopensEqual)
{
    const std::string path = userFolder() + "/pair.mondrel";
    // The two shapes span 400 by 200, within 540 (90 percent of 600), so they are moved to the
    // centre but not scaled.
    writeDesign(path, {400, 200}, [](const std::shared_ptr<MNObjectsContainer>& canvas) {
        placeShape<MNStarObject>(canvas, Rect(0, 0, 200, 200), platform::Color::rgb(1, 0.8, 0.1));
        placeShape<MNEllipseObject>(canvas, Rect(200, 50, 200, 100), platform::Color::rgb(0.8, 0.1, 0.2));
    });
    const auto entry = MNObjectTemplate::create(path);
    ViewedDocument viewed({600, 600});
    const auto added = manager().addTemplateToDocumentCanvasView(entry, *viewed.view);
    ASSERT_TRUE(added);
    const std::string saved = root.file("saved.mondrel");
    ASSERT_TRUE(MNDocument::writeDocumentToPath(viewed.document, saved).ok());
    auto read = MNDocument::readDocumentFromPath(saved);
    ASSERT_TRUE(read.ok());
    // The reader's result is cast to MNDocument before its canvas can be asked for; a null here
    // means that another kind of document came back.
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(objects.front());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->subObjects().size(), 2u);
    const auto original = std::dynamic_pointer_cast<MNGroupObject>(added);
    // Members are compared by index, so their stacking order inside the group has to survive
    // saving as well.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(group->subObjects()[i]->objectClass().name(), original->subObjects()[i]->objectClass().name());
        const Rect a = maskRect(group->subObjects()[i]);
        const Rect b = maskRect(original->subObjects()[i]);
        // Transforms are stored in single precision.
        EXPECT_NEAR(a.origin.x, b.origin.x, 1e-3);
        EXPECT_NEAR(a.size.width, b.size.width, 1e-3);
    }
    reopened->teardown();
    entry->teardown();
}

// --- Files that are not templates -------------------------------------------------------------------

TEST_F(ObjectTemplates, ATemplateThatDoesNotReadShowsNoDesignAndAddsNothing)
{
    writeBytes(userFolder() + "/garbage.mondrel", "this is no document at all");
    writeBytes(userFolder() + "/empty.mondrel", "");
    // A well-formed document with no objects: it has nothing to draw or to add, unlike the two
    // files above, which are no documents.
    writeDesign(userFolder() + "/blank.mondrel", {100, 100}, [](const auto&) {});
    // More objects than a template may hold.
    writeDesign(userFolder() + "/crowd.mondrel", {100, 100}, [](const std::shared_ptr<MNObjectsContainer>& canvas) {
        MNBaseObjectList many;
        // The <= makes one object more than the limit, the smallest number that must be refused.
        for (std::size_t i = 0; i <= MNObjectTemplate::kMaximumObjectCount; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            many.push_back(rect);
        }
        canvas->addObjects(many);
    });
    // One document serves all four files, so the undo check at the end covers every failed drop
    // together.
    ViewedDocument viewed({500, 500});
    for (const char* name : {"garbage.mondrel", "empty.mondrel", "blank.mondrel", "crowd.mondrel"}) {
        SCOPED_TRACE(name);
        const auto entry = MNObjectTemplate::create(userFolder() + "/" + name);
        // The blank file is left out of this check, as its trouble is an empty canvas and not a
        // failure to read.
        if (std::string(name) != "blank.mondrel") {
            EXPECT_FALSE(entry->document());
        }
        EXPECT_TRUE(entry->createThumbnailWithMaximumSizeAndContentsScaleFactorAndColorSpace({100, 66}, 2, std::nullopt).isNull());
        EXPECT_FALSE(manager().addTemplateToDocumentCanvasView(entry, *viewed.view));
        EXPECT_TRUE(viewed.canvas->objects().empty());
        entry->teardown();
    }
    std::string reason;
    // Reads the file directly, since the template object above shows that there is no document but
    // not why. The reason has to name the limit.
    EXPECT_FALSE(MNObjectTemplate::readTemplateDocumentFromPath(userFolder() + "/crowd.mondrel", &reason));
    EXPECT_NE(reason.find("10000"), std::string::npos) << reason;
    EXPECT_FALSE(viewed.document->undoManager()->canUndo()) << "no step for what added nothing";
}

TEST_F(ObjectTemplates, RemovingDeletesOnlyAFileThatLiesInATemplateFolder)
{
    writeRectangles(userFolder() + "/mine.mondrel", {100, 100}, {Rect(0, 0, 10, 10)});
    writeRectangles(root.file("outside.mondrel"), {100, 100}, {Rect(0, 0, 10, 10)});
    // The link itself lies in the user folder while its target lies outside, so removal has to act
    // on the link and not on the resolved path.
    ASSERT_EQ(::symlink(root.file("outside.mondrel").c_str(), (userFolder() + "/link.mondrel").c_str()), 0);
    ASSERT_TRUE(FileSystem::createDirectories(userFolder() + "/folder.mondrel").ok());
    // Content inside the folder makes a recursive delete visible.
    writeBytes(userFolder() + "/folder.mondrel/inside", "kept");

    // Names that reach out of the folders, or a folder, are left alone.
    for (const std::string& path : {root.file("outside.mondrel"), userFolder() + "/../../../outside.mondrel",
                                    userFolder() + "/folder.mondrel", std::string("/etc/hostname")}) {
        SCOPED_TRACE(path);
        // The path with three ".." steps climbs from My Object Templates through Object Templates
        // and Library to the root. It begins with the user folder's text, so comparing prefixes
        // without resolving the steps would accept it.
        EXPECT_FALSE(manager().isRemovableTemplateFile(path));
        // Called in spite of the answer above: removeTemplate has to refuse by itself and not rely
        // on its caller to ask first.
        manager().removeTemplate(MNObjectTemplate::create(path));
    }
    EXPECT_TRUE(FileSystem::fileExists(root.file("outside.mondrel")));
    EXPECT_TRUE(FileSystem::fileExists(userFolder() + "/folder.mondrel/inside"));

    // Counting begins after the refused removals, so the 2 expected below belongs to the link and
    // the file.
    ChangeNotices notices;
    auto templates = manager().userObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    ASSERT_EQ(names(templates), (std::vector<std::string>{"link.mondrel", "mine.mondrel"}));
    // A link in the folder goes, what it points at stays.
    manager().removeTemplate(templates[0]);
    // The target still exists, so a false answer here can only mean that the link is gone.
    EXPECT_FALSE(FileSystem::fileExists(userFolder() + "/link.mondrel"));
    EXPECT_TRUE(FileSystem::fileExists(root.file("outside.mondrel")));
    manager().removeTemplate(templates[1]);
    EXPECT_FALSE(FileSystem::fileExists(userFolder() + "/mine.mondrel"));
    EXPECT_EQ(notices.count, 2);
    // No refresh is called in between: removing a template also takes it out of the list.
    EXPECT_TRUE(manager().userObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates).empty());
}

// --- The shipped set ----------------------------------------------------------------------------------

TEST_F(ObjectTemplates, TheShippedTemplatesAreDesignsOfTheirKinds)
{
    // SetUp pointed this set at an empty folder of the test's own. That redirection is lifted
    // first, or there would be no shipped templates to look at.
    manager().setBundledTemplatesFolderForType(MNObjectTemplatesManager::kObjectTemplates, "");
    const auto shipped = manager().bundledObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    ASSERT_GE(shipped.size(), 12u);
    std::map<std::string, int> kinds;
    bool oneObjectSeal = false;
    ViewedDocument viewed({1000, 1000});
    for (const auto& entry : shipped) {
        SCOPED_TRACE(entry->url());
        const std::string name = FileSystem::lastPathComponent(entry->url());
        // The kind is the file name up to its first space, so "Frame Round.mondrel" would count as
        // Frame. A name without a space counts whole, extension included, and matches none of the
        // kinds below.
        ++kinds[name.substr(0, name.find(' '))];
        const auto canvas = entry->objectsContainer();
        ASSERT_TRUE(canvas);
        ASSERT_FALSE(canvas->objects().empty());
        if (name.find("Seal") != std::string::npos)
            oneObjectSeal = canvas->objects().size() == 1;
        EXPECT_FALSE(entry->createThumbnailWithMaximumSizeAndContentsScaleFactorAndColorSpace({101, 62}, 2, std::nullopt).isNull());
        // Every one drops as a whole onto a canvas.
        const auto added = manager().addTemplateToDocumentCanvasView(entry, *viewed.view);
        // The drops pile up on one canvas, so each is judged by the object returned and not by the
        // canvas's object count.
        ASSERT_TRUE(added);
        // The same rule as for the user's own templates: a design of several objects arrives as a
        // group, a single object keeps its class.
        EXPECT_EQ(added->objectClass().name(),
                  canvas->objects().size() > 1 ? std::string("MNGroupObject") : canvas->objects().front()->objectClass().name());
    }
    // Indexing the map gives 0 for a kind that was never counted, so a missing kind fails the
    // comparison and is named in the message.
    for (const char* kind : {"Badge", "Banner", "Frame", "Ribbon", "Arrows"})
        EXPECT_GE(kinds[kind], 1) << kind;
    EXPECT_TRUE(oneObjectSeal);
}
