// The logos, photo designs and greeting cards as shipped: all ninety-five presets of the registry
// read their documents, which serve every editor and slot of their classes; the circle logo's
// own text and twin cliparts, the clipart logos' buttons, the photo slots (the mirrored blurred
// background among them) and the cards' editors behave as the person uses them.

#include "tests/core/configurable_presets/ConfigurablePresetsTestSupport.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradientStep.h"
#include "core/presets/configurable/MNCircleClipartLogoConfigurableObjectsContainerPreset.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/SourceTree.h"

#include <algorithm>

using namespace configurablepresetstest;
using Preset = MNBaseConfigurableObjectsContainerPreset;
using FilePreset = MNBaseFileConfigurableObjectsContainerPreset;

namespace {

// An unknown name records a failure and gives null. A class that exists but is not backed by a
// file also gives null, through the cast, this time without a failure of its own, so callers check
// the result before using it.
std::shared_ptr<FilePreset> presetNamed(const std::string& className)
{
    const auto* info = platform::ClassRegistry::shared().classNamed(className);
    // EXPECT rather than ASSERT, because the fatal GoogleTest macros return without a value and so
    // do not compile in a function that returns one.
    EXPECT_TRUE(info) << className;
    return info ? std::dynamic_pointer_cast<FilePreset>(Preset::createPresetOfClass(*info)) : nullptr;
}

// Takes the middle part of the class name, so "Metal" looks up
// "MNMetalConfigurableObjectsContainerPreset".
std::shared_ptr<FilePreset> shipped(const std::string& name)
{
    return presetNamed("MN" + name + "ConfigurableObjectsContainerPreset");
}

// Keeps the order of the points, so a comparison with a literal list checks the order as well as
// the names.
std::vector<std::string> identifiers(const Preset::PointOfInterestList& points)
{
    std::vector<std::string> names;
    for (const auto& point : points)
        names.push_back(point->identifier());
    return names;
}

// Reads the text through the object's key path. A missing object gives an empty string, so a
// comparison with a real text fails instead of dereferencing null.
std::string textOf(Preset& preset, const std::string& name)
{
    const auto object = preset.objectInObjectsContainerWithUserName(name);
    return object ? object->valueForKeyPath("textContainer.text").stringValue() : std::string();
}

// The side makes each outline distinct, which lets a test tell one pick from another: side 10
// gives the corners (0, 0), (10, 0) and (5, 9), side 20 gives (0, 0), (20, 0) and (10, 18).
platform::Path trianglePath(double side)
{
    platform::MutablePath path;
    path.moveTo(Point(0, 0));
    path.lineTo(Point(side, 0));
    path.lineTo(Point(side / 2, side * 0.9));
    path.close();
    return path.path();
}

// Answers the image open panel with the paths in turn.
class PanelAnswers {
public:
    // The handler is set on the class, not on one preset, so it serves whichever preset opens the
    // panel while this object lives. It captures this, so the object has to stay in place until
    // its destructor has removed the handler.
    PanelAnswers()
    {
        Preset::setImageOpenPanel([this](auto completion) {
            // Stays empty when no answer is left, so a panel opened once too often completes
            // without a path instead of reusing the last one.
            std::optional<std::string> answer;
            if (!m_answers.empty()) {
                answer = m_answers.front();
                // Removed before the completion runs, so a panel opened from inside the completion
                // would get the next answer and not the same one.
                m_answers.erase(m_answers.begin());
            }
            completion(answer);
        });
    }
    // Without this the class would keep a handler that points to a destroyed object, and a later
    // test that opens the panel would call into it.
    ~PanelAnswers() { Preset::setImageOpenPanel({}); }
    // Replaces whatever is still waiting instead of adding to it, so each step of a test starts
    // from exactly the paths it names.
    void answer(std::vector<std::string> paths) { m_answers = std::move(paths); }

private:
    std::vector<std::string> m_answers;
};

// Gives (-1, -1) for null and for an object that is not an image. No picture has that size, so a
// comparison with an expected size fails cleanly.
std::pair<int, int> sizeOf(const std::shared_ptr<MNBaseObject>& object)
{
    const auto image = std::dynamic_pointer_cast<MNImageObject>(object);
    return image ? std::make_pair(image->imageRef().width(), image->imageRef().height()) : std::make_pair(-1, -1);
}

} // namespace

TEST(LogoPhotoCardPresets, AllNinetyFiveAreListedInOrderUnderFourCategoriesWithoutReadingADocument)
{
    // The counter is shared by the whole class and tests that ran earlier in the process may have
    // raised it, so only the difference is meaningful, not the absolute value.
    const auto before = FilePreset::numberOfDocumentFilesRead();
    const auto classes = Preset::allAvailablePresetClasses();
    ASSERT_EQ(classes.size(), 95u) << "every class of the registry is part of this build";
    std::vector<std::string> categories;
    // A vector of pairs instead of a map, because the order of first appearance is part of what is
    // checked at the end and a map would sort it by name.
    std::vector<std::pair<std::string, std::vector<std::string>>> subCategories;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i]->name(), Preset::allPresetClassNames()[i]);
        auto preset = Preset::createPresetOfClass(*classes[i]);
        ASSERT_TRUE(preset);
        const std::string category = preset->categoryName();
        // Both lists grow together, so an index means the same category in each: subCategories[2]
        // holds the entries of categories[2], "Logos".
        if (std::find(categories.begin(), categories.end(), category) == categories.end()) {
            categories.push_back(category);
            subCategories.push_back({category, {}});
        }
        // The search cannot come back empty, since a new category has just been added above. The
        // result is a reference, so the push below changes the stored list and not a copy.
        auto& subs = std::find_if(subCategories.begin(), subCategories.end(), [&](auto& e) { return e.first == category; })->second;
        if (std::find(subs.begin(), subs.end(), preset->subCategoryName()) == subs.end())
            subs.push_back(preset->subCategoryName());
        EXPECT_EQ(preset->categoryIconImageName(), "StartupWindow_PresetCategory_" + preset->categoryIdentifier());
        // currentDocument() only reports what is already loaded, whereas the other tests call
        // document() to have one. Using document() here would defeat the read count checked after
        // the loop.
        EXPECT_FALSE(preset->currentDocument());
    }
    EXPECT_EQ(FilePreset::numberOfDocumentFilesRead(), before) << "listing the presets reads no document";
    EXPECT_EQ(categories, (std::vector<std::string>{"Cards", "Business Cards", "Logos", "Photos"}));
    EXPECT_EQ(subCategories[2].second, (std::vector<std::string>{"Lettering", "Clipart"}));
    EXPECT_EQ(subCategories[3].second, (std::vector<std::string>{"Compositions", "Effects", "Borders"}));
    EXPECT_EQ(subCategories[0].second,
              (std::vector<std::string>{"Valentine's Day", "Anniversary", "Birthday", "Holidays", "Halloween", "Baby", "Engagement",
                                        "Wedding", "Thanksgiving", "Barbecue", "Graduation"}));
}

// Runs over the registry instead of a written list, so a newly registered preset is covered
// without touching this test. A failed ASSERT ends the whole test, not just the current round, so
// presets after the failing one are then not examined.
TEST(LogoPhotoCardPresets, EveryShippedDocumentServesEveryEditorAndSlotOfItsClass)
{
    for (const auto* presetClass : Preset::allAvailablePresetClasses()) {
        SCOPED_TRACE(presetClass->name());
        auto preset = std::dynamic_pointer_cast<FilePreset>(Preset::createPresetOfClass(*presetClass));
        ASSERT_TRUE(preset && preset->presetTable());
        // Compared with an empty list instead of asking empty(), so that a failure prints the
        // problems themselves. The check also leaves the document loaded, which the next line
        // relies on, as nothing here calls document().
        EXPECT_EQ(preset->problemsOfDocumentForTable(), std::vector<std::string>{});
        ASSERT_TRUE(preset->currentDocument());
        for (const auto& point : preset->pointsOfInterest()) {
            ASSERT_TRUE(point->objectsContainer()) << point->identifier() << " lies on a canvas";
            const auto size = point->objectsContainer()->size();
            // Half a unit of tolerance on each side lets a point that sits exactly on the edge
            // pass in spite of rounding. On a canvas 400 wide, x may run from -0.5 to 400.5.
            EXPECT_GE(point->pointInCanvas().x, -0.5);
            EXPECT_LE(point->pointInCanvas().x, size.width + 0.5);
            EXPECT_GE(point->pointInCanvas().y, -0.5);
            EXPECT_LE(point->pointInCanvas().y, size.height + 0.5);
            EXPECT_FALSE(preset->propertyEditDictionariesForPointOfInterest(point).empty()) << point->identifier();
        }
        // Every action a button names is the class's own.
        for (const auto& slot : preset->presetTable()->slotEntries)
            EXPECT_TRUE(preset->respondsToAction(slot.action)) << slot.action;
        preset->teardown();
    }
}

TEST(LogoPhotoCardPresets, TheCircleLogoWritesItsTextIntoBothRingsInOneRegenerationAndKeepsTheHue)
{
    // Cast to the concrete class because text() is called on it below. The call to document() in
    // the next line loads the document, and the text is expected to be filled in from then on.
    auto logo = std::dynamic_pointer_cast<MNCircleClipartLogoConfigurableObjectsContainerPreset>(shipped("CircleClipartLogo"));
    ASSERT_TRUE(logo && logo->document());
    EXPECT_EQ(logo->text(), "Blue Harbour") << "read from the document once it is loaded";

    const auto points = logo->pointsOfInterest();
    const auto background = logo->objectInObjectsContainerWithUserName("Background");
    const auto mark = logo->objectInObjectsContainerWithUserName("Logo");
    // Fatal, because the lines below index the points up to 3.
    ASSERT_EQ(points.size(), 4u);
    // The first two points are identified by the unique identifier of their object, the last two
    // by the plain names "Text" and "Clipart". Code that looks up a point has to expect both
    // kinds.
    EXPECT_EQ(points[0]->identifier(), background->uniqueIdentifier());
    // The pair is a position relative to the object, with {0.5, 0.5} as its centre, so the
    // expected place follows the object and does not have to be written in canvas units.
    EXPECT_EQ(points[0]->pointInCanvas(), anchored(*logo, "Background", {0.9, 0.75}));
    EXPECT_EQ(points[1]->identifier(), mark->uniqueIdentifier());
    EXPECT_EQ(points[1]->pointInCanvas(), anchored(*logo, "Logo", {0.5, 0.5}));
    EXPECT_EQ(points[2]->identifier(), "Text");
    EXPECT_EQ(points[2]->pointInCanvas(), anchored(*logo, "Text", {0.5, 0.5}));
    EXPECT_EQ(points[3]->identifier(), "Clipart");
    EXPECT_EQ(points[3]->pointInCanvas(), anchored(*logo, "Clipart", {0.5, 0.5}));

    const auto textEditors = logo->propertyEditDictionariesForPointOfInterest(points[2]);
    ASSERT_EQ(textEditors.size(), 1u);
    EXPECT_EQ(entry(textEditors[0], "PropertyEditorClassName").stringValue(), "TextValueEditor");
    EXPECT_EQ(entry(textEditors[0], "ValueTargetKey").stringValue(), "text");
    EXPECT_EQ(entry(textEditors[0], "TextDescription").stringValue(), "Text");
    const auto clipartEditors = logo->propertyEditDictionariesForPointOfInterest(points[3]);
    EXPECT_EQ(actions(clipartEditors), std::vector<std::string>{"selectClipart:"});
    EXPECT_EQ(entry(clipartEditors[0], "Title").stringValue(), "Choose Clipart\u2026");

    // The background's hue first, then the text: one regeneration writes both rings, the hue stays.
    const auto hueEditors = logo->propertyEditDictionariesForPointOfInterest(points[0]);
    ASSERT_FALSE(hueEditors.empty());
    // The key path is taken from the editor's own description, so the value travels the same way
    // as when the person moves that slider.
    ASSERT_TRUE(logo->setValueForKeyPath(platform::Value(120.0f), entry(hueEditors[0], "ValueTargetKey").stringValue()));
    const auto gradient = filterIn<MNFillWithGradientFilter>(background)->gradient();
    // Recorded after the hue change, so it holds the shifted colour. If the text change rebuilt
    // the gradient from the document and lost the hue, the comparison at the end would fail.
    const auto shifted = gradient->gradientSteps().front()->colorHandle()->color()->platformColor();
    // Counted after the hue change, so that only the text change falls between the two readings.
    // Writing the rings one by one, each with its own regeneration, would give 2 more instead of
    // 1.
    const auto regenerations = logo->numberOfRegenerations();
    ASSERT_TRUE(logo->setValueForKeyPath(platform::Value(std::string("Sun Rise")), "text"));
    EXPECT_EQ(logo->numberOfRegenerations(), regenerations + 1);
    EXPECT_EQ(textOf(*logo, "Text"), "Sun Rise");
    EXPECT_EQ(textOf(*logo, "SubText"), "Sun Rise");
    // Fetched again through the filter instead of reusing the gradient held above, so a gradient
    // that was exchanged during the regeneration is the one compared.
    EXPECT_EQ(filterIn<MNFillWithGradientFilter>(background)->gradient()->gradientSteps().front()->colorHandle()->color()->platformColor(),
              shifted);
    logo->teardown();
}

TEST(LogoPhotoCardPresets, AClipartPickShapesBothCircleLogoCliparts)
{
    auto logo = shipped("CircleClipartLogo");
    ASSERT_TRUE(logo && logo->document());
    auto delegate = std::make_shared<RecordingDelegate>();
    logo->setDelegate(delegate);
    const auto clipart = std::dynamic_pointer_cast<MNPathClipartObject>(logo->objectInObjectsContainerWithUserName("Clipart"));
    const auto sub = std::dynamic_pointer_cast<MNPathClipartObject>(logo->objectInObjectsContainerWithUserName("SubClipart"));
    ASSERT_TRUE(clipart && sub);
    // Has to come before the picks: delegateDidSelectClipart() names no object, so the preset must
    // already know which slot asked.
    ASSERT_TRUE(logo->performAction("selectClipart:"));
    EXPECT_EQ(delegate->clipartRequests, 1);
    // Two picks follow a single request, so the slot that asked must still be remembered after the
    // first one has arrived. The different sides prove that the second pick really took effect.
    for (double side : {10.0, 20.0}) {
        logo->delegateDidSelectClipart(trianglePath(side));
        EXPECT_TRUE(*clipart->pathRef() == trianglePath(side));
        EXPECT_TRUE(*sub->pathRef() == trianglePath(side)) << "a second pick replaces both again";
    }
    // A pick for an object that is no slot changes nothing.
    logo->didSelectClipartForObject(trianglePath(5), sub);
    EXPECT_TRUE(*sub->pathRef() == trianglePath(20));
    logo->teardown();
}

TEST(LogoPhotoCardPresets, LogoPointsCarryTheirEditorsInTableOrder)
{
    // Both lists are compared in order. Only buttons have an action, so a point without a
    // ButtonValueEditor expects an empty list of actions.
    struct Case {
        const char* preset;
        const char* object;
        std::vector<std::string> editors;
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        {"HotelClipartLogo", "Clipart 1", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipart1:"}},
        {"HotelClipartLogo", "Clipart 2", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipart2:"}},
        {"HotelClipartLogo", "Text", {"TextValueEditor", "ColorHandleValueEditor"}, {}},
        {"HotelClipartLogo", "Small Text", {"TextValueEditor", "ColorHandleValueEditor"}, {}},
        {"Metal", "Text", {"TextValueEditor", "SliderValueEditor", "SliderValueEditor", "SliderValueEditor", "SliderValueEditor"}, {}},
        {"StartupClipartLogo", "Clipart", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipart:"}},
        {"PenguinClipartLogo", "Clipart", {"ColorHandleValueEditor", "ButtonValueEditor"}, {"selectClipart:"}},
        {"GlowClipartLogo", "Glow", {"SliderValueEditor", "SliderValueEditor", "SliderValueEditor"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + c.object);
        auto preset = shipped(c.preset);
        ASSERT_TRUE(preset && preset->document());
        const auto point = pointOfObject(*preset, preset->pointsOfInterest(), c.object);
        ASSERT_TRUE(point);
        const auto descriptions = preset->propertyEditDictionariesForPointOfInterest(point);
        EXPECT_EQ(editorClasses(descriptions), c.editors);
        EXPECT_EQ(actions(descriptions), c.actions);
        preset->teardown();
    }
    // Metal: the hue slider from -180 to 180, then focus, radius and strength.
    auto metal = shipped("Metal");
    ASSERT_TRUE(metal->document());
    const auto points = metal->pointsOfInterest();
    ASSERT_EQ(points.size(), 2u) << "the text and the background";
    const auto sliders = metal->propertyEditDictionariesForPointOfInterest(pointOfObject(*metal, points, "Text"));
    // Index 0 is the text editor, which is why the sliders below begin at 1. The size is checked
    // fatally because they reach up to index 4.
    ASSERT_EQ(sliders.size(), 5u);
    EXPECT_EQ(entry(sliders[1], "MinValue").floatValue(), -180.0f);
    EXPECT_EQ(entry(sliders[1], "MaxValue").floatValue(), 180.0f);
    EXPECT_EQ(entry(sliders[2], "MaxValue").floatValue(), 1.0f) << "focus";
    EXPECT_EQ(entry(sliders[3], "MaxValue").floatValue(), 30.0f) << "radius";
    EXPECT_EQ(entry(sliders[4], "MaxValue").floatValue(), 20.0f) << "strength";
    metal->teardown();
    // Rising's text point at its first editor's anchor; Cracks has only its text.
    auto rising = shipped("Rising");
    ASSERT_TRUE(rising->document());
    // The text and its colour or sliders share one point, so its place comes from the editor that
    // is listed first, here a quarter of the way along the object instead of its centre.
    EXPECT_EQ(pointOfObject(*rising, rising->pointsOfInterest(), "Text")->pointInCanvas(), anchored(*rising, "Text", {0.25, 0.5}));
    rising->teardown();
    auto cracks = shipped("Cracks");
    ASSERT_TRUE(cracks->document());
    EXPECT_EQ(cracks->pointsOfInterest().size(), 1u);
    cracks->teardown();
    // Hotel's clipart buttons reach the slot that asked.
    auto hotel = shipped("HotelClipartLogo");
    ASSERT_TRUE(hotel->document());
    auto delegate = std::make_shared<RecordingDelegate>();
    hotel->setDelegate(delegate);
    const auto first = std::dynamic_pointer_cast<MNPathClipartObject>(hotel->objectInObjectsContainerWithUserName("Clipart 1"));
    const auto second = std::dynamic_pointer_cast<MNPathClipartObject>(hotel->objectInObjectsContainerWithUserName("Clipart 2"));
    // A copy of the outline, not the pointer, so a later change to the object's path cannot change
    // the expected value along with it.
    const auto secondOutline = *second->pathRef();
    // The request alone decides the target: the pick below names no slot, yet it must reach
    // "Clipart 1" and leave "Clipart 2" with the outline it was loaded with.
    ASSERT_TRUE(hotel->performAction("selectClipart1:"));
    hotel->delegateDidSelectClipart(trianglePath(12));
    EXPECT_TRUE(*first->pathRef() == trianglePath(12));
    EXPECT_TRUE(*second->pathRef() == secondOutline);
    // With several slots the actions are numbered, and the plain name used by the logos with one
    // clipart must not be answered.
    EXPECT_FALSE(hotel->respondsToAction("selectClipart:"));
    hotel->teardown();
}

// The pictures are recognised by size alone, so each file has its own: 30 by 20, 24 by 36 and 50
// by 10. A new picture added here needs a size that none of the others has.
TEST(LogoPhotoCardPresets, PhotoSlotsTakeTheirPicturesAndTheSecondFillsTheBlurredBackgroundToo)
{
    TemporaryFolder folder;
    writePicture(folder.file("one.png"), platform::Color::rgb(1, 0, 0), platform::Size(30, 20));
    // The capital extension is deliberate input: a file must be accepted whatever the case of its
    // ending.
    writePicture(folder.file("two.PNG"), platform::Color::rgb(0, 1, 0), platform::Size(24, 36));
    writePicture(folder.file("three.png"), platform::Color::rgb(0, 0, 1), platform::Size(50, 10));
    PanelAnswers panel;
    auto composition = shipped("PhotoComposition");
    ASSERT_TRUE(composition && composition->document());
    // Looks the object up by name at each call, so the checks see the current object even if an
    // action has exchanged it.
    auto object = [&](const char* name) { return composition->objectInObjectsContainerWithUserName(name); };
    // Taken before the first pick, because the size in the shipped document is not written down
    // here and slot 1 must leave it as it was.
    const auto backgroundBefore = sizeOf(object("Background Blurry Image"));
    panel.answer({folder.file("one.png")});
    ASSERT_TRUE(composition->performAction("selectPhoto1:"));
    EXPECT_EQ(sizeOf(object("Picture 1")), std::make_pair(30, 20));
    EXPECT_EQ(sizeOf(object("Background Blurry Image")), backgroundBefore) << "slot 1 changes only its own";
    panel.answer({folder.file("two.PNG")});
    ASSERT_TRUE(composition->performAction("selectPhoto2:"));
    EXPECT_EQ(sizeOf(object("Picture 2")), std::make_pair(24, 36));
    EXPECT_EQ(sizeOf(object("Background Blurry Image")), std::make_pair(24, 36)) << "shown sharp and blurred";
    // Two answers for two actions, handed out in order: slot 3 gets the 50 by 10 picture and slot
    // 4 the 30 by 20 one.
    panel.answer({folder.file("three.png"), folder.file("one.png")});
    ASSERT_TRUE(composition->performAction("selectPhoto3:"));
    ASSERT_TRUE(composition->performAction("selectPhoto4:"));
    EXPECT_EQ(sizeOf(object("Picture 3")), std::make_pair(50, 10));
    EXPECT_EQ(sizeOf(object("Picture 4")), std::make_pair(30, 20));
    // Still the picture of slot 2, so neither slot 3 nor slot 4 writes to the background.
    EXPECT_EQ(sizeOf(object("Background Blurry Image")), std::make_pair(24, 36));
    // A second picture for a slot replaces the first; an editor change keeps them all.
    panel.answer({folder.file("three.png")});
    ASSERT_TRUE(composition->performAction("selectPhoto1:"));
    EXPECT_EQ(sizeOf(object("Picture 1")), std::make_pair(50, 10));
    const auto hue = composition->propertyEditDictionariesForPointOfInterest(composition->pointsOfInterest().front());
    // Changing an editor value makes the preset apply its values again. The three sizes below show
    // that this keeps the chosen pictures and does not bring back those of the document.
    ASSERT_TRUE(composition->setValueForKeyPath(platform::Value(90.0f), entry(hue[0], "ValueTargetKey").stringValue()));
    EXPECT_EQ(sizeOf(object("Picture 1")), std::make_pair(50, 10));
    EXPECT_EQ(sizeOf(object("Picture 2")), std::make_pair(24, 36));
    EXPECT_EQ(sizeOf(object("Background Blurry Image")), std::make_pair(24, 36));
    composition->teardown();

    // A JPEG marked as turned is placed as stored.
    auto hdr = shipped("PhotoHDRGlow");
    ASSERT_TRUE(hdr && hdr->document());
    panel.answer({std::string(MONDREL_FIXTURES_DIR) + "/imageio/seeds/jpeg/orientation6.jpg"});
    ASSERT_TRUE(hdr->performAction("selectPhoto1:"));
    // Orientation 6 stands for a quarter turn, so applying it would give 4 by 6. The expected 6 by
    // 4 is the size of the stored pixels.
    EXPECT_EQ(sizeOf(hdr->objectInObjectsContainerWithUserName("Picture 1")), std::make_pair(6, 4));
    hdr->teardown();
}

TEST(LogoPhotoCardPresets, PhotoDesignsOfferTheirSlotsOnTheirOwnPointsOrOnTheEditorsPoint)
{
    // Photo Composition 2: no editors, four points holding only their buttons.
    auto second = shipped("PhotoComposition2");
    ASSERT_TRUE(second && second->document());
    const auto points = second->pointsOfInterest();
    EXPECT_EQ(identifiers(points), (std::vector<std::string>{"Picture 1", "Picture 2", "Picture 3", "Picture 4"}));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto descriptions = second->propertyEditDictionariesForPointOfInterest(points[i]);
        EXPECT_EQ(editorClasses(descriptions), std::vector<std::string>{"ButtonValueEditor"});
        // Points count from 0 and actions from 1, so the point at index 0, "Picture 1", must hold
        // "selectPhoto1:".
        EXPECT_EQ(actions(descriptions), std::vector<std::string>{"selectPhoto" + std::to_string(i + 1) + ":"});
        EXPECT_EQ(points[i]->pointInCanvas(), anchored(*second, points[i]->identifier(), {0.5, 0.5}));
    }
    second->teardown();
    // Photo HDR Glow: one point, its glow's sliders, then the button.
    auto hdr = shipped("PhotoHDRGlow");
    ASSERT_TRUE(hdr && hdr->document());
    ASSERT_EQ(hdr->pointsOfInterest().size(), 1u);
    // The order matters here too: the button of the slot is added after the editors that already
    // belong to the same point.
    EXPECT_EQ(editorClasses(hdr->propertyEditDictionariesForPointOfInterest(hdr->pointsOfInterest().front())),
              (std::vector<std::string>{"SliderValueEditor", "SliderValueEditor", "SliderValueEditor", "ButtonValueEditor"}));
    hdr->teardown();
    // Slots per design; Reflection Photos mirrors none.
    struct Case {
        const char* preset;
        std::size_t slots;
        bool mirrored;
    };
    for (const Case& c : {Case{"PhotoComposition3", 3, false}, Case{"ReflectionPhotos", 4, false}, Case{"PhotoComposition", 4, true},
                          Case{"BlurryPhotos", 4, true}, Case{"PhotoComposition2", 4, true}, Case{"PhotoStarBorder", 1, false}}) {
        SCOPED_TRACE(c.preset);
        auto preset = shipped(c.preset);
        ASSERT_TRUE(preset && preset->document());
        const auto& slotEntries = preset->presetTable()->slotEntries;
        EXPECT_EQ(slotEntries.size(), c.slots);
        // Adds up the button actions over the points, so it does not matter whether a design
        // spreads its slots over several points or puts them on one. A slot that no point offers,
        // or that two points offer, makes the sum differ from the number of slots.
        std::size_t buttons = 0;
        for (const auto& point : preset->pointsOfInterest())
            buttons += actions(preset->propertyEditDictionariesForPointOfInterest(point)).size();
        EXPECT_EQ(buttons, c.slots);
        const bool mirrored = std::any_of(slotEntries.begin(), slotEntries.end(), [](const auto& s) { return s.mirrorUserName; });
        EXPECT_EQ(mirrored, c.mirrored);
        preset->teardown();
    }
}

// The mirror is optional when a picture arrives: if its name finds no object, the slot must still
// take the picture.
TEST(LogoPhotoCardPresets, AMissingMirrorGivesThePictureToTheSlotAlone)
{
    TemporaryFolder folder;
    writePicture(folder.file("one.png"), platform::Color::rgb(1, 0, 0), platform::Size(30, 20));
    auto composition = shipped("PhotoComposition");
    ASSERT_TRUE(composition && composition->document());
    const auto mirror = composition->objectInObjectsContainerWithUserName("Background Blurry Image");
    ASSERT_TRUE(mirror);
    // Renaming hides the object from the lookup by name while the pointer above still reaches it,
    // so the test can check afterwards that it was left alone.
    mirror->setUserName(std::string("Renamed"));
    // Hands over the path and the object directly, so neither the open panel nor a preceding
    // action is needed.
    composition->didSelectFileAtPathForObject(folder.file("one.png"), composition->objectInObjectsContainerWithUserName("Picture 2"));
    EXPECT_EQ(sizeOf(composition->objectInObjectsContainerWithUserName("Picture 2")), std::make_pair(30, 20));
    EXPECT_NE(sizeOf(mirror), std::make_pair(30, 20));
    composition->teardown();
}

TEST(LogoPhotoCardPresets, CardPointsCarryTheirEditorsInTableOrder)
{
    struct Case {
        const char* preset;
        const char* object;
        std::vector<std::string> editors;
        Point anchor;  // (0, 0): the centre
    };
    // Short names for the table below, which must come after them. The order within a case counts:
    // {colour, text} and {text, colour} are different expectations.
    const std::string text = "TextValueEditor", colour = "ColorHandleValueEditor", slider = "SliderValueEditor";
    const Case cases[] = {
        {"ChristmasTree", "Snow Front", {slider, colour}, {0.1, 0.9}},
        {"ChristmasTree", "Background Front", {slider}, {0.9, 0.9}},
        {"HappyNewYear2", "Text Front", {slider}, {}},
        {"Thanksgiving2", "Text Front", {colour}, {}},
        {"ValentinesDay2", "Heading Back", {colour, text}, {}},
        {"ValentinesDay2", "Text Back", {colour, text}, {}},
        {"Halloween2", "Bats Front", {colour, colour, slider}, {}},
        {"Birthday2", "Salutation", {slider, text}, {}},
        {"Anniversary", "Border", {colour}, {1, 0}},
        {"Anniversary", "Border Back", {colour}, {1, 0}},
        {"Wedding", "Text Back", {text, colour}, {0.5, 0.8}},
        {"Graduation3", "Flag 1", {slider}, {}},
        {"Graduation3", "Flag 6", {slider}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + c.object);
        auto preset = shipped(c.preset);
        ASSERT_TRUE(preset && preset->document());
        const auto point = pointOfObject(*preset, preset->pointsOfInterest(), c.object);
        ASSERT_TRUE(point);
        EXPECT_EQ(editorClasses(preset->propertyEditDictionariesForPointOfInterest(point)), c.editors);
        // An omitted anchor arrives as (0, 0) and is turned into the centre, while {1, 0} is used
        // as written. An object really anchored at (0, 0) therefore cannot be expressed in this
        // table.
        const Point anchor = c.anchor == Point() ? Point(0.5, 0.5) : c.anchor;
        EXPECT_EQ(point->pointInCanvas(), anchored(*preset, c.object, anchor));
        preset->teardown();
    }
    // Merry Christmas 2: six points, four texts only and two colours only.
    auto christmas = shipped("MerryChristmas2");
    ASSERT_TRUE(christmas->document());
    const auto points = christmas->pointsOfInterest();
    ASSERT_EQ(points.size(), 6u);
    int texts = 0, colours = 0;
    for (const auto& point : points) {
        const auto classes = editorClasses(christmas->propertyEditDictionariesForPointOfInterest(point));
        // The comparison adds 1 or 0. Only a point whose single editor is the text editor counts,
        // so a point with both a text and a colour would count in neither sum. As 4 and 2 make up
        // all six points, none of them mixes the two.
        texts += classes == std::vector<std::string>{text};
        colours += classes == std::vector<std::string>{colour};
    }
    EXPECT_EQ(texts, 4);
    EXPECT_EQ(colours, 2);
    christmas->teardown();
    // BBQ: eight back texts, one text editor each, no colour.
    auto bbq = shipped("BBQ");
    ASSERT_TRUE(bbq->document());
    // The names are numbered from 1, so the loop asks for "Text 1 Back" up to "Text 8 Back". The
    // name is added to the message because the loop has no trace of its own.
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "Text " + std::to_string(i) + " Back";
        EXPECT_EQ(editorClasses(bbq->propertyEditDictionariesForPointOfInterest(pointOfObject(*bbq, bbq->pointsOfInterest(), name))),
                  std::vector<std::string>{text})
            << name;
    }
    bbq->teardown();
    // Baby: the picture's own point comes last and holds only its button.
    auto baby = shipped("Baby");
    ASSERT_TRUE(baby->document());
    const auto babyPoints = baby->pointsOfInterest();
    // The picture has no other editors to share a point with, so its slot gets a point of its own,
    // named "Image" and placed after those of the editors.
    EXPECT_EQ(babyPoints.back()->identifier(), "Image");
    const auto imageEditors = baby->propertyEditDictionariesForPointOfInterest(babyPoints.back());
    EXPECT_EQ(editorClasses(imageEditors), std::vector<std::string>{"ButtonValueEditor"});
    EXPECT_EQ(actions(imageEditors), std::vector<std::string>{"selectPhoto1:"});
    baby->teardown();
}
