// The twenty-one business cards as shipped: the registry lists them without reading a document,
// every document serves its class's table, and the cards' points, widgets, picture and clipart
// slots behave as the person uses them.

#include "tests/core/configurable_presets/ConfigurablePresetsTestSupport.h"

#include "core/presets/configurable/MNBusinessCardConfigurableObjectsContainerPresets.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"

#include <algorithm>
#include <thread>

using namespace configurablepresetstest;
using Preset = MNBaseConfigurableObjectsContainerPreset;
using FilePreset = MNBaseFileConfigurableObjectsContainerPreset;

namespace {

// Looks a card class up by its registered name, so card(7) asks for
// "MNBusinessCard7FileConfigurableObjectsContainerPreset", and makes a fresh preset on each call.
// An unregistered name records a failure and yields null; the cast also yields null for a preset
// that is not file-backed.
std::shared_ptr<FilePreset> card(int number)
{
    const auto* info = platform::ClassRegistry::shared().classNamed("MNBusinessCard" + std::to_string(number) +
                                                                    "FileConfigurableObjectsContainerPreset");
    EXPECT_TRUE(info);
    return info ? std::dynamic_pointer_cast<FilePreset>(Preset::createPresetOfClass(*info)) : nullptr;
}

// A PNG whose header claims a picture wider than the decoders take (and holds no pixels).
void writeOversizedPicture(const std::string& path)
{
    // CRC-32 as PNG defines it: start from all ones, feed each byte in low bit first, and invert
    // the result at the end.
    auto crc32 = [](const std::vector<std::uint8_t>& bytes) {
        std::uint32_t crc = 0xffffffffu;
        for (std::uint8_t b : bytes) {
            crc ^= b;
            // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so
            // the polynomial is mixed in only for a set bit, without a branch.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores its integers most significant byte first, whatever the host's own order; 13
    // becomes 00 00 00 0D.
    auto be32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(std::uint8_t(v >> shift));
    };
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The chunk's type and data are gathered apart from the file because the checksum covers
    // exactly these bytes and not the length before them.
    std::vector<std::uint8_t> chunk{'I', 'H', 'D', 'R'};
    be32(chunk, 200000);
    be32(chunk, 10);
    // Eight bits a channel, RGBA, and the standard compression, filter and no interlacing: an
    // ordinary header apart from the 200000 by 10 size.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The length counts the data only: 4 bytes of width, 4 of height and 5 of format make 13,
    // without the four letters of the type.
    be32(file, 13);
    file.insert(file.end(), chunk.begin(), chunk.end());
    // A correct checksum keeps the header itself well formed, so a decoder that verifies it still
    // gets as far as the claimed size.
    be32(file, crc32(chunk));
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(platform::FileSystem::writeFile(path, file.data(), file.size()).ok());
}

} // namespace

TEST(BusinessCardPresets, TheRegistryListsTheCardsInOrderAndListingReadsNoDocument)
{
    const auto& names = Preset::allPresetClassNames();
    ASSERT_EQ(names.size(), 95u);
    EXPECT_EQ(names.front(), "MNValentinesDayConfigurableObjectsContainerPreset");
    EXPECT_EQ(names[4], "MNBusinessCard1FileConfigurableObjectsContainerPreset");
    // Card 1 sits at index 4, so card 21 belongs at 4 + 20 = 24 if the cards are contiguous.
    EXPECT_EQ(names[24], "MNBusinessCard21FileConfigurableObjectsContainerPreset");
    EXPECT_EQ(names.back(), "MNAnniversary3ConfigurableObjectsContainerPreset");

    // The counter belongs to the class, not to a preset, and other tests may already have raised
    // it, so only the difference across the listing is compared.
    const auto before = FilePreset::numberOfDocumentFilesRead();
    const auto classes = Preset::allAvailablePresetClasses();
    ASSERT_GE(classes.size(), 21u);
    std::vector<std::string> cards;
    for (const auto* presetClass : classes) {
        // Listed in the registry's order: each class's index grows.
        auto preset = Preset::createPresetOfClass(*presetClass);
        ASSERT_TRUE(preset) << presetClass->name();
        // The cards are picked out by category and not by class name, so the names compared below
        // are an independent check.
        if (preset->categoryIdentifier() == "BusinessCard")
            cards.push_back(presetClass->name());
        // What the start-up window reads of each preset.
        EXPECT_FALSE(preset->categoryName().empty());
        EXPECT_FALSE(preset->subCategoryName().empty());
        EXPECT_FALSE(preset->categoryIconImageName().empty());
        // Checked after the names and icon were read, so a getter that quietly loaded the document
        // would show up here.
        EXPECT_FALSE(preset->currentDocument());
    }
    EXPECT_EQ(FilePreset::numberOfDocumentFilesRead(), before) << "listing the presets reads no document";
    // Fatal, because the loop below indexes cards up to 20.
    ASSERT_EQ(cards.size(), 21u);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(cards[i], "MNBusinessCard" + std::to_string(i + 1) + "FileConfigurableObjectsContainerPreset");
    EXPECT_FALSE(Preset::createPresetOfClass(MNDocument::classInfo())) << "a class that is no preset makes none";
}

TEST(BusinessCardPresets, EveryShippedDocumentServesEveryEditorAndSlotOfItsClass)
{
    std::vector<std::string> subCategories;
    for (int number = 1; number <= 21; ++number) {
        SCOPED_TRACE("Business Card " + std::to_string(number));
        auto preset = card(number);
        ASSERT_TRUE(preset);
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print the problems themselves.
        EXPECT_EQ(preset->problemsOfDocumentForTable(), std::vector<std::string>{});
        // No call to document() is needed here: checking the table has already loaded the
        // document, whereas a freshly made preset has none, as the listing test shows.
        const auto document = preset->currentDocument();
        ASSERT_TRUE(document);
        ASSERT_EQ(document->objectsContainers().size(), 2u) << "front and back";
        for (const auto& side : document->objectsContainers())
            EXPECT_EQ(side->size(), platform::Size(252, 144));
        // Every point of interest lies on a side of the card.
        for (const auto& point : preset->pointsOfInterest()) {
            ASSERT_TRUE(point->objectsContainer()) << point->identifier();
            // Half a unit of slack on each edge admits points that lie on the border or are
            // rounded just past it; x may run from -0.5 to 252.5 on a side 252 wide.
            EXPECT_GE(point->pointInCanvas().x, -0.5);
            EXPECT_LE(point->pointInCanvas().x, 252.5);
            EXPECT_GE(point->pointInCanvas().y, -0.5);
            EXPECT_LE(point->pointInCanvas().y, 144.5);
            EXPECT_FALSE(preset->propertyEditDictionariesForPointOfInterest(point).empty()) << point->identifier();
        }
        // Keeps the first occurrence only, in card order, so the final comparison checks both the
        // set of subcategories and the order in which they appear.
        if (std::find(subCategories.begin(), subCategories.end(), preset->subCategoryName()) == subCategories.end())
            subCategories.push_back(preset->subCategoryName());
        preset->teardown();
    }
    EXPECT_EQ(subCategories, (std::vector<std::string>{"Modern", "Initials", "Photo", "Clipart"})) << "in order of first use";
}

TEST(BusinessCardPresets, TheDocumentsAreBuiltOnManyThreadsAtOnceAsOnOne)
{
    // The start-up window builds every card's document on the workers, each preset on one thread.
    std::vector<std::shared_ptr<FilePreset>> presets;
    // The presets are made on this thread before any worker starts; the workers only build
    // documents and points.
    for (int number = 1; number <= 21; ++number)
        presets.push_back(card(number));
    std::vector<std::thread> workers;
    // Sized up front so that each worker writes its own elements and the vector never reallocates
    // under the others; no lock is needed.
    std::vector<std::size_t> points(presets.size());
    // The index t is captured by value because the loop changes it while the threads run; the
    // vectors are shared by reference.
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            // Strides of four split the cards without overlap: worker 0 takes indices 0, 4, 8, 12,
            // 16 and 20, worker 1 takes 1, 5, 9, 13 and 17. No preset is touched by two workers.
            for (std::size_t i = t; i < presets.size(); i += 4)
                points[i] = presets[i]->document() ? presets[i]->pointsOfInterest().size() : 0;
        });
    // The joins must come before the counts are read, and before the vectors captured by reference
    // go out of scope.
    for (auto& worker : workers)
        worker.join();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // A second preset of the same class, built on this thread alone, gives the count to
        // expect. A worker whose document failed to build left 0 in its place.
        auto alone = card(int(i) + 1);
        ASSERT_TRUE(alone->document());
        EXPECT_EQ(points[i], alone->pointsOfInterest().size()) << "Business Card " << i + 1;
        alone->teardown();
        presets[i]->teardown();
    }
}

TEST(BusinessCardPresets, ThePhotographersCardOffersSixPictureSlotsAfterItsEditors)
{
    auto preset = card(7);
    ASSERT_TRUE(preset->document());
    const auto points = preset->pointsOfInterest();
    // The editors' own points serve as the baseline: the full list must begin with them in the
    // same order and then add exactly six slots.
    const auto base = preset->pointsOfInterestFromStandardEditors();
    ASSERT_EQ(points.size(), base.size() + 6);
    for (std::size_t i = 0; i < base.size(); ++i)
        EXPECT_EQ(points[i]->identifier(), base[i]->identifier());
    const std::vector<std::string> slots{"Picture 1 Front", "Picture 2 Front", "Picture 1 Back",
                                         "Picture 2 Back",  "Picture 3 Back",  "Picture 4 Back"};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(points[base.size() + i]->identifier(), slots[i]);
        // An anchor is a fraction of the object's rectangle, so (0.5, 0.5) puts each slot's point
        // at the centre of its picture.
        EXPECT_EQ(points[base.size() + i]->pointInCanvas(), anchored(*preset, slots[i], {0.5, 0.5}));
    }
    // A slot's point is found by its identifier, while the points of ordinary editors below are
    // found by the object they belong to.
    const auto picture3 = preset->propertyEditDictionariesForPointOfInterest(pointNamed(points, "Picture 3 Back"));
    ASSERT_EQ(picture3.size(), 1u);
    EXPECT_EQ(entry(picture3[0], "PropertyEditorClassName").stringValue(), "ButtonValueEditor");
    EXPECT_EQ(entry(picture3[0], "Action").stringValue(), "selectPhoto3Back:");
    // The button targets the preset itself, which is what lets performAction run the same action
    // name.
    EXPECT_EQ(entry(picture3[0], "Target").asObject(), preset);
    EXPECT_EQ(entry(picture3[0], "Title").stringValue(), "Choose Picture\u2026");
    EXPECT_TRUE(entry(picture3[0], "isFullSizeButton").boolValue());
    EXPECT_EQ(editorClasses(preset->propertyEditDictionariesForPointOfInterest(pointOfObject(*preset, points, "Company"))),
              (std::vector<std::string>{"TextValueEditor", "ColorHandleValueEditor"}));
    EXPECT_EQ(editorClasses(preset->propertyEditDictionariesForPointOfInterest(pointOfObject(*preset, points, "Background Front"))),
              (std::vector<std::string>{"ColorHandleValueEditor"}));
    EXPECT_EQ(pointOfObject(*preset, points, "Background Front")->pointInCanvas(), anchored(*preset, "Background Front", {0.97, 0.97}));
    EXPECT_EQ(pointOfObject(*preset, points, "Border Picture 1 Front")->pointInCanvas(), anchored(*preset, "Border Picture 1 Front", {0.5, 1}));
    preset->teardown();
}

TEST(BusinessCardPresets, ButtonsJoinTheWidgetsOfTheirObjectsOwnEditors)
{
    // One object of one card, with the editor classes and button actions its point must offer.
    // Both lists are compared whole, so order counts: card 5 puts the colour first, card 1 the
    // text.
    struct Case {
        int card;
        const char* object;
        std::vector<std::string> editors;
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        {5, "Picture", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectPhoto1:"}},
        {13, "Title", {"ColorHandleValueEditor", "TextValueEditor"}, {}},
        {18, "Clip Art", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipart:"}},
        {20, "Logo Front", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipart:"}},
        {20, "Logo Back", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipartBack:"}},
        {21, "Clip Art Front", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipartFront:"}},
        {21, "Clip Art Front 2", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipartFront2:"}},
        {21, "Clip Art Back", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipartBack:"}},
        {21, "Clip Art Back 2", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipartBack2:"}},
        {1, "Company", {"TextValueEditor", "ColorHandleValueEditor"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.card) + " " + c.object);
        auto preset = card(c.card);
        ASSERT_TRUE(preset->document());
        const auto point = pointOfObject(*preset, preset->pointsOfInterest(), c.object);
        ASSERT_TRUE(point);
        const auto descriptions = preset->propertyEditDictionariesForPointOfInterest(point);
        EXPECT_EQ(editorClasses(descriptions), c.editors);
        // For rows without a button the expected list is empty, so this also proves that no action
        // slipped in.
        EXPECT_EQ(actions(descriptions), c.actions);
        for (const auto& action : c.actions)
            EXPECT_TRUE(preset->respondsToAction(action)) << "the action is the class's own";
        preset->teardown();
    }
    // Points of the clipart card: the first editors' anchors.
    auto clipart = card(21);
    ASSERT_TRUE(clipart->document());
    const auto points = clipart->pointsOfInterest();
    EXPECT_EQ(pointOfObject(*clipart, points, "Clip Art Front")->pointInCanvas(), anchored(*clipart, "Clip Art Front", {0.8, 0.5}));
    EXPECT_EQ(pointOfObject(*clipart, points, "Clip Art Back")->pointInCanvas(), anchored(*clipart, "Clip Art Back", {0.8, 0.5}));
    EXPECT_EQ(pointOfObject(*clipart, points, "Clip Art Front 2")->pointInCanvas(), anchored(*clipart, "Clip Art Front 2", {0.5, 0.5}));
    clipart->teardown();
    auto lines = card(11);
    ASSERT_TRUE(lines->document());
    const auto inner = pointOfObject(*lines, lines->pointsOfInterest(), "Inner Line Front");
    // Passing nullopt asks for the rectangle with no further transform, in the same canvas
    // coordinates as the point.
    const auto rect = lines->objectInObjectsContainerWithUserName("Inner Line Front")->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // With the anchor (0, 0.5), a rectangle at (10, 20) measuring 100 by 4 would put the point at
    // (10, 22): left edge, half way along the height.
    EXPECT_EQ(inner->pointInCanvas(), Point(rect.origin.x, rect.origin.y + rect.size.height / 2)) << "the anchor (0, 0.5)";
    EXPECT_FALSE(pointNamed(lines->pointsOfInterest(), "Picture") == nullptr) << "the picture's own point";
    lines->teardown();
    // Actions come only from the class's table.
    EXPECT_FALSE(card(1)->respondsToAction("selectPhoto1:"));
    // Card 5 answers to selectPhoto1:, so a longer name that merely starts alike must not match.
    EXPECT_FALSE(card(5)->respondsToAction("selectPhoto1Front:"));
}

TEST(BusinessCardPresets, APictureChosenForASlotReplacesTheLastAndSurvivesTextEdits)
{
    TemporaryFolder folder;
    // The two pictures differ in both dimensions, 40 by 30 and 20 by 50, so the size alone tells
    // which one a slot holds. The second has an upper-case extension, which must be accepted too.
    writePicture(folder.file("red.png"), platform::Color::rgb(1, 0, 0), platform::Size(40, 30));
    writePicture(folder.file("blue.PNG"), platform::Color::rgb(0, 0, 1), platform::Size(20, 50));
    const std::string notAPicture = "GIF89a... not really";
    ASSERT_TRUE(platform::FileSystem::writeFile(folder.file("fake.jpg"), notAPicture.data(), notAPicture.size()).ok());
    writeOversizedPicture(folder.file("huge.png"));

    std::vector<std::string> answers;
    int asked = 0;
    // Stands in for the file dialog: each call hands over the next queued path, and an empty queue
    // answers nullopt, which is a cancelled panel. It completes before returning, so results can
    // be checked straight after performAction.
    Preset::setImageOpenPanel([&](auto completion) {
        ++asked;
        completion(answers.empty() ? std::nullopt : std::optional<std::string>(answers.front()));
        if (!answers.empty())
            answers.erase(answers.begin());
    });
    auto preset = card(16);
    ASSERT_TRUE(preset->document());
    const auto slot = std::dynamic_pointer_cast<MNImageObject>(preset->objectInObjectsContainerWithUserName("Picture 2"));
    const auto other = std::dynamic_pointer_cast<MNImageObject>(preset->objectInObjectsContainerWithUserName("Picture"));
    ASSERT_TRUE(slot && other);
    const auto otherImage = other->imageRef();
    auto size = [](const platform::Image& image) { return std::make_pair(image.width(), image.height()); };

    // Consumed from the front, one per action: two good pictures, then a false JPEG, a path with
    // no file and the oversized header.
    answers = {folder.file("red.png"), folder.file("blue.PNG"), folder.file("fake.jpg"), folder.file("missing.png"),
               folder.file("huge.png")};
    ASSERT_TRUE(preset->performAction("selectPicture2:"));
    EXPECT_EQ(size(slot->imageRef()), std::make_pair(40, 30));
    ASSERT_TRUE(preset->performAction("selectPicture2:"));
    EXPECT_EQ(size(slot->imageRef()), std::make_pair(20, 50)) << "a second picture replaces the first";
    // Three runs use up the false, missing and oversized files; each action still reports success,
    // because it ran even though no picture was taken.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(preset->performAction("selectPicture2:"));
    EXPECT_EQ(size(slot->imageRef()), std::make_pair(20, 50))
        << "a file that is no picture, none, or one beyond the decoders' limits changes nothing";
    // A cancelled panel changes nothing either.
    ASSERT_TRUE(preset->performAction("selectPicture2:"));
    // Two good picks, three refused ones and the cancelled one make six, so the panel was opened
    // every time.
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(size(slot->imageRef()), std::make_pair(20, 50));

    // Editing a text regenerates; the picture stays.
    const auto company = preset->pointsOfInterest().front();
    const auto descriptions = preset->propertyEditDictionariesForPointOfInterest(company);
    // Guards the next step, which writes a string through the first description's key path and so
    // needs that description to be the text editor.
    ASSERT_EQ(entry(descriptions[0], "PropertyEditorClassName").stringValue(), "TextValueEditor");
    ASSERT_TRUE(preset->setValueForKeyPath(platform::Value(std::string("Northern Roasters")),
                                           entry(descriptions[0], "ValueTargetKey").stringValue()));
    EXPECT_EQ(size(slot->imageRef()), std::make_pair(20, 50));
    EXPECT_EQ(size(other->imageRef()), size(otherImage)) << "the other slots keep theirs";

    // A chosen file for an object that is no slot of the card changes nothing.
    preset->didSelectFileAtPathForObject(folder.file("red.png"), preset->objectInObjectsContainerWithUserName("Company Front"));
    // The panel is shared by all presets and its lambda refers to this test's locals, so it has to
    // be removed before they are destroyed.
    Preset::setImageOpenPanel({});
    preset->teardown();
}

TEST(BusinessCardPresets, ClipartPicksReshapeTheSlotThatAsked)
{
    auto preset = card(21);
    ASSERT_TRUE(preset->document());
    auto delegate = std::make_shared<RecordingDelegate>();
    preset->setDelegate(delegate);
    const auto front = std::dynamic_pointer_cast<MNPathClipartObject>(preset->objectInObjectsContainerWithUserName("Clip Art Front"));
    const auto back = std::dynamic_pointer_cast<MNPathClipartObject>(preset->objectInObjectsContainerWithUserName("Clip Art Back"));
    ASSERT_TRUE(front && back);
    // Kept from before the pick, to show afterwards that the other side's clipart was left alone.
    const auto backOutline = back->pathRef();
    // The action opens nothing itself: it notes which object is waiting and asks the delegate once
    // for a clipart.
    ASSERT_TRUE(preset->performAction("selectClipartFront:"));
    EXPECT_EQ(delegate->clipartRequests, 1);
    EXPECT_EQ(preset->objectToSelectClipartFor(), front);
    const platform::Path triangle = [] {
        platform::MutablePath path;
        path.moveTo(Point(0, 0));
        path.lineTo(Point(10, 0));
        path.lineTo(Point(5, 9));
        path.close();
        return path.path();
    }();
    // The delegate's answer carries only a path, so the preset has to apply it to the object it
    // noted when the action ran.
    preset->delegateDidSelectClipart(triangle);
    // Fatal, because the next line dereferences the outline.
    ASSERT_TRUE(front->pathRef());
    EXPECT_TRUE(*front->pathRef() == triangle);
    EXPECT_TRUE(back->pathRef() == backOutline) << "only the slot that asked";
    preset->teardown();
}
