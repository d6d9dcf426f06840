// The configurable preset base: when the document is made and how often it is regenerated, the
// file it comes from and what happens when that file is not a preset document, points of interest
// and where they lie, markers, and the clipart and picture slots' hand-over.

#include "tests/core/configurable_presets/ConfigurablePresetsTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewPointOfInterestExternalCustomLayer.h"
#include "core/presets/configurable/MNBusinessCardConfigurableObjectsContainerPresets.h"
#include "platform/foundation/KeyedArchiver.h"

using namespace configurablepresetstest;

namespace {

// Each test gets a fixture of its own, so the folder holds just what SetUp and that test wrote
// into it. The preset helper's default name "Editors" matches writeEditorsDocument's default file
// "Editors.mondrel"; change one and the other has to follow.
class ConfigurablePresetBase : public ::testing::Test {
protected:
    // A fatal failure while the document is written counts as a failure of SetUp, and gtest then
    // skips the test body, so no test goes on to read a file that was not written.
    void SetUp() override { writeEditorsDocument(folder.path()); }
    std::shared_ptr<TestPreset> preset(std::vector<TestPreset::Editor> editors = {}, std::optional<std::string> name = "Editors")
    {
        return TestPreset::create(folder.path(), std::move(name), std::move(editors));
    }
    TemporaryFolder folder;
};

} // namespace

TEST_F(ConfigurablePresetBase, TheDocumentIsMadeOnFirstRequestAndKeptWithoutRegenerating)
{
    auto p = preset({{MNBaseConfigurableObjectsContainerPreset::kTextEditor, keyPathFor("Company"), {}}});
    // The counter is static and shared by the presets of the process, so reads made by other tests
    // are already in it. Comparing with the value taken here keeps the test independent of the
    // order tests run in.
    const auto before = MNBaseFileConfigurableObjectsContainerPreset::numberOfDocumentFilesRead();
    // currentDocument() only looks, while document() makes the document when there is none. The
    // check has to use the former, or it would trigger the very load it says has not happened.
    EXPECT_FALSE(p->currentDocument());
    EXPECT_EQ(p->regenerations, 0);
    EXPECT_EQ(MNBaseFileConfigurableObjectsContainerPreset::numberOfDocumentFilesRead(), before) << "made with nothing read";

    const auto document = p->document();
    ASSERT_TRUE(document);
    EXPECT_EQ(MNBaseFileConfigurableObjectsContainerPreset::numberOfDocumentFilesRead(), before + 1);
    EXPECT_EQ(p->loads, 1);
    EXPECT_EQ(p->registrations, 1);
    EXPECT_EQ(p->regenerations, 1);
    EXPECT_EQ(p->standardEditorDescriptions().size(), 1u);
    EXPECT_TRUE(p->originalDocumentFromFile());
    EXPECT_NE(p->originalDocumentFromFile(), document) << "the untouched copy is a document of its own";

    EXPECT_EQ(p->document(), document);
    EXPECT_EQ(p->regenerations, 1) << "a second request returns the same document without regenerating";
    // Regenerating by hand is not held back the way a repeated document() is: the count goes from
    // 1 to 3, while registrations stays at 1 and the description list does not grow. Registering
    // again on each run would leave three descriptions of the one editor.
    p->regenerate();
    p->regenerate();
    EXPECT_EQ(p->registrations, 1) << "editors are registered once per preset";
    EXPECT_EQ(p->regenerations, 3);
    EXPECT_EQ(p->standardEditorDescriptions().size(), 1u);
    p->teardown();
}

TEST_F(ConfigurablePresetBase, ADocumentRequestDuringTheRegenerationAnswersTheDocumentBeingBuilt)
{
    // Registering editors and the load hooks evaluate key paths that begin with "document".
    auto p = preset({{MNBaseConfigurableObjectsContainerPreset::kTextEditor, keyPathFor("Company"), {}}});
    // The probe below captures both locals by reference and runs inside the p->document() call, so
    // they are declared first and read once that call has returned.
    std::shared_ptr<MNDocument> seen;
    bool wasRegenerating = false;
    p->duringRegistration = [&](TestPreset& self) {
        wasRegenerating = self.isRegenerating();
        // This request comes while the outer document() has not returned yet. It has to answer the
        // document under construction: starting another load here would register the editors
        // again, run the probe again and never come to an end.
        seen = self.document();
    };
    const auto document = p->document();
    ASSERT_TRUE(document);
    EXPECT_TRUE(wasRegenerating);
    EXPECT_EQ(seen, document);
    EXPECT_EQ(p->regenerations, 1) << "no second regeneration started from inside the first";
    EXPECT_EQ(p->registrations, 1);
    p->teardown();
}

TEST_F(ConfigurablePresetBase, EditsRegenerateOnceAndOnlyOutsideARegeneration)
{
    auto p = preset({{MNBaseConfigurableObjectsContainerPreset::kTextEditor, keyPathFor("Company"), {}}});
    ASSERT_TRUE(p->document());
    // The description exists only once the document has been made, since registration happens
    // during that first request. The key derived from it is the one under which the editor's value
    // is stored, so setting it acts as the user's edit would.
    const std::string key = p->standardValuesKeyForEditorDict(*p->standardEditorDescriptions().front().asDictionary());

    ASSERT_TRUE(p->setValueForKeyPath(platform::Value("Ada Lovelace"), key));
    // One regeneration came from making the document and one from the edit, which gives 2. A count
    // of 3 would mean that storing the value and reporting the change each started a run.
    EXPECT_EQ(p->regenerations, 2) << "an editor's value regenerates once";
    EXPECT_EQ(p->objectInObjectsContainerWithUserName("Company")->valueForKeyPath("textContainer.text").stringValue(), "Ada Lovelace");

    // The same edit while a regeneration runs adds none.
    p->duringRegistration = nullptr;
    // Starting at -1 tells a probe that never ran from one that ran and saw no regeneration, which
    // gives 0.
    int nested = -1;
    p->editors.clear();
    auto q = preset();
    q->duringRegistration = [&](TestPreset& self) {
        // Registration takes place inside the first regeneration but before
        // generateObjectsInDocument counts it, so the probe expects 0 right after its edit. The
        // total of 1 afterwards shows that the edit was not put off to a second run either.
        self.setValueForKeyPath(platform::Value(std::string("x")), "standardEditorValues.Anything");
        nested = self.regenerations;
    };
    ASSERT_TRUE(q->document());
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(q->regenerations, 1);

    // A key path of the preset's own: only its change report regenerates.
    ASSERT_TRUE(p->setValueForKeyPath(platform::Value(std::string("Own")), "text"));
    // The key path "text" reaches this field through the property registered in
    // TestPreset::classInfo. It belongs to no editor, so the rise from 2 to 3 comes from the
    // change report alone.
    EXPECT_EQ(p->text, "Own");
    EXPECT_EQ(p->regenerations, 3);
    // No property has this name. The preset does not look at which key changed, so the report
    // still takes the count from 3 to 4.
    p->didChangeValueForKey("anything");
    EXPECT_EQ(p->regenerations, 4) << "every change report regenerates";
    p->teardown();
    q->teardown();
}

TEST_F(ConfigurablePresetBase, UnknownKeyPathsAndIndicesAnswerNothing)
{
    // Four ways for a key path to fail: no object of that name, no such collection although
    // "Company" does exist, an index past the end of the list, and a condition with two equals
    // signs that cannot be split into one name and one value.
    auto p = preset({{MNBaseConfigurableObjectsContainerPreset::kTextEditor, keyPathFor("Nobody"), {}},
                     {MNBaseConfigurableObjectsContainerPreset::kFillColorEditor, "document.noSuchKey[userName=Company]", {}},
                     {MNBaseConfigurableObjectsContainerPreset::kFillColorEditor, "document.allObjectsFromObjectsContainersIncludingSubObjects[99]", {}},
                     {MNBaseConfigurableObjectsContainerPreset::kFillColorEditor, "document.allObjectsFromObjectsContainersIncludingSubObjects[a=b=c]", {}}});
    ASSERT_TRUE(p->document());
    // Registration does not depend on the object being there, so the four descriptions remain,
    // while values and points, which need a resolved object, stay empty.
    EXPECT_EQ(p->standardEditorDescriptions().size(), 4u) << "editors on missing objects stay registered";
    EXPECT_TRUE(p->standardEditorValues().empty());
    EXPECT_TRUE(p->pointsOfInterest().empty());
    // The bracketed part does find the text object here. It is the rest of the path, "x.y", that
    // leads nowhere, and the whole lookup then has to answer nothing instead of the object it got
    // as far as.
    EXPECT_FALSE(p->objectForComplexKeyPath("document.allObjectsFromObjectsContainersIncludingSubObjects[userName=Company].x.y"));
    EXPECT_TRUE(p->objectForComplexKeyPath(keyPathFor("Inside"))) << "sub-objects of groups are found";
    // Nothing is compared after this. The point is that a regeneration gets through the four
    // unresolved editors without failing.
    p->regenerate();
    p->teardown();
}

TEST_F(ConfigurablePresetBase, TheFileIsTheNameInTheFolderWithTheDocumentExtensionWhenItHasNone)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // Any extension counts, not just the document's own: "Card.v2" is left alone because ".v2" is
    // taken for one, while "Business Card 1" has none and gains ".mondrel".
    for (const Case& c : {Case{"Business Card 1", "Business Card 1.mondrel"}, Case{"Card.mondrel", "Card.mondrel"},
                          Case{"Card.v2", "Card.v2"}}) {
        SCOPED_TRACE(c.name);
        // Only the path is worked out and nothing is opened, so "/presets" need not exist.
        EXPECT_EQ(MNBaseFileConfigurableObjectsContainerPreset::documentPathForNameInFolder(c.name, "/presets"),
                  std::string("/presets/") + c.expected);
    }
    // Read through that path: "Editors" finds "Editors.mondrel".
    auto p = preset({}, "Editors");
    EXPECT_TRUE(p->document());
    p->teardown();
}

TEST_F(ConfigurablePresetBase, APresetWithoutAReadableDocumentHasNoneAndSaysSoOnlyForAnUnreadableFile)
{
    // A document of a newer version than this build reads.
    auto newer = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // Taken relative to the constant, the version stays one step too new when the constant is
    // raised. It has to be set before archiving, because the bytes hold the document as it is at
    // that moment.
    newer->setDocumentVersion(currentDocumentVersion + 1);
    auto bytes = platform::KeyedArchiver::archivedData(newer);
    ASSERT_TRUE(bytes.ok());
    ASSERT_TRUE(platform::FileSystem::writeFile(folder.file("Newer.mondrel"), *bytes, false).ok());
    newer->teardown();
    const std::string garbage = "not a document at all";
    ASSERT_TRUE(platform::FileSystem::writeFile(folder.file("Garbage.mondrel"), garbage.data(), garbage.size()).ok());

    // The strings are held by value because the paths are built on the spot, and the name is
    // optional so that no name and an empty name stay two separate cases.
    struct Case {
        const char* what;
        std::string folder;
        std::optional<std::string> name;
        bool logs;
    };
    // Only a folder that exists together with a name that has no file in it leads to a log line. A
    // missing name, a missing folder and a file that is there but cannot be used as a document
    // stay silent.
    const Case cases[] = {
        {"no name", folder.path(), std::nullopt, false},
        {"an empty name", folder.path(), std::string(), false},
        {"no folder", folder.file("missing folder"), std::string("Editors"), false},
        {"no file", folder.path(), std::string("Missing"), true},
        {"bytes that are no document", folder.path(), std::string("Garbage"), false},
        {"a newer version", folder.path(), std::string("Newer"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case and ahead of the preset, so the lines belong to this case
        // alone and include whatever making the preset might log.
        SystemLogCapture log;
        // An editor is listed so that the empty points below result from the missing document and
        // not from a preset that has no editors.
        auto p = TestPreset::create(c.folder, c.name,
                                    {{MNBaseConfigurableObjectsContainerPreset::kTextEditor, keyPathFor("Company"), {}}});
        EXPECT_FALSE(p->document());
        EXPECT_FALSE(p->document()) << "asked again";
        EXPECT_TRUE(p->pointsOfInterest().empty());
        EXPECT_EQ(p->loads, 0);
        const auto lines = log.lines();
        if (c.logs) {
            // Comparing the whole list checks the wording and also that the second request added
            // no line. Reading the name is fine here because the one case that logs has a name.
            EXPECT_EQ(lines, std::vector<std::string>{"ERROR LOADING CONFIGURABLE PRESET " + *c.name}) << "once, not at every request";
        } else {
            EXPECT_TRUE(lines.empty());
        }
        p->teardown();
    }
}

TEST_F(ConfigurablePresetBase, ResetPutsTheUntouchedDocumentBack)
{
    auto p = preset({{MNBaseConfigurableObjectsContainerPreset::kTextEditor, keyPathFor("Company"), {}}});
    const auto document = p->document();
    ASSERT_TRUE(document);
    const std::string key = p->standardValuesKeyForEditorDict(*p->standardEditorDescriptions().front().asDictionary());
    p->setValueForKeyPath(platform::Value(std::string("Changed")), key);
    p->resetObjectsContainer();
    // Asked through currentDocument(), which makes nothing, so the check shows that the reset
    // itself put a document in place. With document() a reset that merely dropped the old one
    // would pass as well.
    ASSERT_TRUE(p->currentDocument());
    EXPECT_NE(p->currentDocument(), document);
    // "Acme Corp" is the text writeEditorsDocument gave the object, so the edit to "Changed" is
    // gone along with the old document.
    EXPECT_EQ(p->objectInObjectsContainerWithUserName("Company")->valueForKeyPath("textContainer.text").stringValue(), "Acme Corp");
    EXPECT_EQ(p->registrations, 1) << "nothing is registered again";
    p->teardown();
}

TEST_F(ConfigurablePresetBase, WhatABusinessCardIs)
{
    // Made directly and never asked for a document, so no folder or file plays a part: these
    // answers come from the class alone.
    MNBusinessCard3FileConfigurableObjectsContainerPreset card;
    EXPECT_EQ(card.categoryIdentifier(), "BusinessCard");
    EXPECT_EQ(card.categoryIconImageName(), "StartupWindow_PresetCategory_BusinessCard");
    EXPECT_EQ(card.categoryName(), "Business Cards");
    EXPECT_EQ(card.subCategoryName(), "Modern");
    EXPECT_EQ(card.title(), "Modern");
    EXPECT_EQ(card.documentFileNameForPreset(), std::optional<std::string>("Business Card 3"));
    MNBaseConfigurableObjectsContainerPreset base;
    EXPECT_EQ(base.categoryIdentifier(), "NO CATEGORY IDENTIFIER");
    EXPECT_EQ(base.categoryName(), "NO CATEGORY");
    EXPECT_EQ(base.subCategoryName(), "NO SUBCATEGORY");
    // The icon name is a fixed prefix followed by the category identifier, which is why the base's
    // placeholder identifier, spaces included, shows up in it.
    EXPECT_EQ(base.categoryIconImageName(), "StartupWindow_PresetCategory_NO CATEGORY IDENTIFIER");
}

TEST_F(ConfigurablePresetBase, APointLiesAtItsAnchorOnTheObjectsMaskRectangle)
{
    auto p = preset();
    ASSERT_TRUE(p->document());
    const auto box = p->objectInObjectsContainerWithUserName("Box");
    ASSERT_TRUE(box);
    struct Case {
        Point anchor;
        Point expected;
    };
    // Box covers 100 by 50 from (10, 20), and a point is the origin plus the anchor times the
    // size. For (0.97, 0.03) that is 10 + 97 = 107 and 20 + 1.5 = 21.5; (1, 1) gives the far
    // corner (110, 70).
    for (const Case& c : {Case{{0.5, 0.5}, {60, 45}}, Case{{0.97, 0.03}, {107, 21.5}}, Case{{0, 0}, {10, 20}}, Case{{1, 1}, {110, 70}}}) {
        // The x of the anchor is enough to name the case, since it differs in the four of them.
        SCOPED_TRACE(c.anchor.x);
        const auto point =
            MNBaseConfigurableObjectsContainerPresetPointOfInterest::pointOfInterestWithPointOnObjectWithAnchorPointOnObjectAndIdentifier(
                box, c.anchor, "Box");
        EXPECT_NEAR(point->pointInCanvas().x, c.expected.x, 1e-9);
        EXPECT_NEAR(point->pointInCanvas().y, c.expected.y, 1e-9);
        EXPECT_EQ(point->objectsContainer(), p->currentDocument()->primaryObjectsContainer());
        EXPECT_EQ(point->identifier(), "Box");
    }
    // A point can be made without an object. It then lies at the origin and belongs to no canvas,
    // and making it must not fail.
    const auto nowhere =
        MNBaseConfigurableObjectsContainerPresetPointOfInterest::pointOfInterestWithPointOnObjectWithAnchorPointOnObjectAndIdentifier(
            nullptr, {0.5, 0.5}, "Missing");
    EXPECT_EQ(nowhere->pointInCanvas(), Point(0, 0));
    EXPECT_FALSE(nowhere->objectsContainer());
    p->teardown();
}

TEST_F(ConfigurablePresetBase, MarkersSitOnThePointsAndTellTheDelegate)
{
    // One editor works on an object of the front and one on an object of the back, so the loop
    // below also shows that a marker takes the canvas of its own object.
    auto p = preset({{MNBaseConfigurableObjectsContainerPreset::kFillColorEditor, keyPathFor("Box"), {}},
                     {MNBaseConfigurableObjectsContainerPreset::kFillColorEditor, keyPathFor("HDR"), {0.1, 0.9}}});
    ASSERT_TRUE(p->document());
    auto view = MNDocumentCanvasView::create(platform::Size(600, 400));
    view->setDocument(p->currentDocument());
    p->addPointsOfInterestToCanvas(view);
    const auto& layers = view->customExternalLayers();
    // Fatal on purpose: the loop and the later clicks index both layers. Layers and points are
    // compared by the same index, so markers have to be added in the order of the points.
    ASSERT_EQ(layers.size(), 2u);
    const auto points = p->pointsOfInterest();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        auto marker = std::dynamic_pointer_cast<MNDocumentCanvasViewPointOfInterestExternalCustomLayer>(layers[i]);
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->size(), platform::Size(24, 24));
        EXPECT_EQ(marker->positionInObjectsContainer(), points[i]->pointInCanvas());
        EXPECT_EQ(marker->associatedObjectsContainer(), points[i]->objectsContainer());
        EXPECT_EQ(marker->target(), p);
    }
    EXPECT_EQ(points[1]->objectsContainer(), p->currentDocument()->objectsContainers()[1]) << "the back's point is on the back";

    // Without a delegate a click does nothing; with one it hears of the point.
    layers[1]->mouseDownInLayerAtCanvasPoint(Point(5, 5));
    auto delegate = std::make_shared<RecordingDelegate>();
    p->setDelegate(delegate);
    layers[1]->mouseDownInLayerAtCanvasPoint(Point(5, 5));
    // Two clicks were made and one is recorded, so the click before the delegate was set is not
    // kept and delivered later.
    ASSERT_EQ(delegate->clicked.size(), 1u);
    // A point is identified by the object's unique identifier, not by the user name the key path
    // was written with; pointOfObject in the support header relies on the same rule.
    EXPECT_EQ(delegate->clicked.front()->identifier(), p->objectInObjectsContainerWithUserName("HDR")->uniqueIdentifier());
    // The markers have p as their target, so they leave the view, and the view lets go of the
    // document, before p is torn down.
    view->removeAllCustomExternalLayers();
    view->setDocument(nullptr);
    p->teardown();
}

TEST_F(ConfigurablePresetBase, ClipartPicksGoToTheObjectOfTheLastRequest)
{
    // The override records the hand-over in place of acting on it. Only the path's element count
    // is kept, as the checks are about which object receives a pick.
    struct Picks : TestPreset {
        void didSelectClipartForObject(const platform::Path& path, const std::shared_ptr<MNBaseObject>& object) override
        {
            received.emplace_back(path.elementCount(), object);
        }
        std::vector<std::pair<std::size_t, std::shared_ptr<MNBaseObject>>> received;
    };
    // TestPreset::create would make a plain TestPreset, so the fields are filled in by hand,
    // before the first document request reads them.
    auto p = std::make_shared<Picks>();
    p->folder = folder.path();
    p->name = "Editors";
    ASSERT_TRUE(p->document());
    const auto box = p->objectInObjectsContainerWithUserName("Box");
    const auto glow = p->objectInObjectsContainerWithUserName("Glow");
    const platform::Path square = platform::Path::fromRect(Rect(0, 0, 10, 10));

    // Without a delegate (or one that shows no chooser) no object waits.
    p->selectClipartForObject(box);
    EXPECT_FALSE(p->objectToSelectClipartFor());
    // A delegate is set this time but answers that it does not take clipart requests, which must
    // leave the slot as empty as having no delegate does.
    auto silent = std::make_shared<RecordingDelegate>(false);
    p->setDelegate(silent);
    p->selectClipartForObject(box);
    EXPECT_FALSE(p->objectToSelectClipartFor());

    auto delegate = std::make_shared<RecordingDelegate>();
    p->setDelegate(delegate);
    p->selectClipartForObject(box);
    EXPECT_EQ(delegate->clipartRequests, 1);
    // The object stays in the slot after a pick, so the user can try several cliparts in a row:
    // three answers, one of them empty, make two records, both for Box. The file slot in the next
    // test is released after a single answer.
    p->delegateDidSelectClipart(square);
    p->delegateDidSelectClipart(std::nullopt);
    p->delegateDidSelectClipart(square);
    ASSERT_EQ(p->received.size(), 2u) << "two picks, a missing one ignored";
    EXPECT_EQ(p->received[0].second, box);
    EXPECT_EQ(p->received[1].second, box);
    p->selectClipartForObject(glow);
    p->delegateDidSelectClipart(square);
    ASSERT_EQ(p->received.size(), 3u);
    EXPECT_EQ(p->received[2].second, glow) << "a new request redirects later picks";
    p->teardown();
}

TEST_F(ConfigurablePresetBase, AChosenFileReachesTheObjectThatAskedAndACancelReleasesIt)
{
    struct Files : TestPreset {
        void didSelectFileAtPathForObject(const std::string& path, const std::shared_ptr<MNBaseObject>& object) override
        {
            received.emplace_back(path, object);
        }
        std::vector<std::pair<std::string, std::shared_ptr<MNBaseObject>>> received;
    };
    auto p = std::make_shared<Files>();
    p->folder = folder.path();
    p->name = "Editors";
    ASSERT_TRUE(p->document());
    const auto box = p->objectInObjectsContainerWithUserName("Box");

    std::function<void(std::optional<std::string>)> pending;
    MNBaseConfigurableObjectsContainerPreset::setImageOpenPanel([&](auto completion) { pending = std::move(completion); });
    p->selectFileForObject(box);
    EXPECT_EQ(p->objectToSelectFileFor(), box) << "kept while the panel is open";
    ASSERT_TRUE(pending);
    pending(std::nullopt);
    EXPECT_FALSE(p->objectToSelectFileFor());
    EXPECT_TRUE(p->received.empty()) << "a cancelled panel changes nothing";

    // A second request hands over a new completion, which replaces the one already used for the
    // cancel.
    p->selectFileForObject(box);
    pending(std::string("/pictures/photo.JPG"));
    ASSERT_EQ(p->received.size(), 1u);
    EXPECT_EQ(p->received[0], std::make_pair(std::string("/pictures/photo.JPG"), std::shared_ptr<MNBaseObject>(box)));
    EXPECT_FALSE(p->objectToSelectFileFor());
    MNBaseConfigurableObjectsContainerPreset::setImageOpenPanel({});

    // Without an installed panel nothing is asked.
    p->selectFileForObject(box);
    EXPECT_FALSE(p->objectToSelectFileFor());
    p->teardown();

    // Case does not matter, and only the extension of the last path component counts: "png" is a
    // bare name without one, and in "dir.png/a" the dot belongs to the folder.
    for (const auto& [path, allowed] : std::vector<std::pair<std::string, bool>>{
             {"a.png", true}, {"a.PNG", true}, {"a.Jpeg", true}, {"a.jpg", true}, {"a.gif", false}, {"png", false}, {"dir.png/a", false}})
        EXPECT_EQ(MNBaseConfigurableObjectsContainerPreset::isAllowedImageFileExtension(path), allowed) << path;
}
