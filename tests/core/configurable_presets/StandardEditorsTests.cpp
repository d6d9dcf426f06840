// The standard editors: what each type stores at registration, the widget editors it offers, what
// it writes into the document, the hue shifts that never accumulate, and the points of interest
// the editors give.

#include "tests/core/configurable_presets/ConfigurablePresetsTestSupport.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradientStep.h"

#include <cmath>

using namespace configurablepresetstest;
using Preset = MNBaseConfigurableObjectsContainerPreset;
using platform::Value;

namespace {

// Each test starts from a freshly written document in its own temporary folder. The usual path is
// to register editors through preset(), write a value by key path on the preset, then read the
// filter or object to see what arrived. Tests call teardown() on the preset themselves at the end;
// the fixture doesn't do it.
class StandardEditors : public ::testing::Test {
protected:
    void SetUp() override { writeEditorsDocument(folder.path()); }
    // Registration may itself count as a regeneration, so the counter is zeroed last and the tests
    // count just their own edits. EXPECT is used because ASSERT can't return from a function that
    // has a result.
    std::shared_ptr<TestPreset> preset(std::vector<TestPreset::Editor> editors)
    {
        auto made = TestPreset::create(folder.path(), "Editors", std::move(editors));
        EXPECT_TRUE(made->document());
        made->regenerations = 0;
        return made;
    }
    // The index follows the order in which the editors were handed to preset(). The returned key
    // already starts with "standardEditorValues.", so it can be passed to setValueForKeyPath as it
    // stands.
    static std::string keyOf(Preset& preset, std::size_t index)
    {
        return preset.standardValuesKeyForEditorDict(*preset.standardEditorDescriptions().at(index).asDictionary());
    }
    // Takes the object name before the class name, the reverse of the preset's own method. It
    // yields the first match, so a test object should hold one filter of the class it asks for.
    static std::shared_ptr<MNBaseFilter> filterOf(Preset& preset, const char* name, const char* className)
    {
        return preset.firstFilterOfClassOfObjectWithUserName(className, name);
    }
    TemporaryFolder folder;
};

// Builds the dictionary key by hand, so that a change in the preset's own key format shows up as a
// failure. For type 7 it reads "Values_7___", the object identifier, "___", then the container
// identifier. The named object must exist, because it is dereferenced unchecked.
std::string objectKey(Preset& preset, int type, const char* name)
{
    const auto object = preset.objectInObjectsContainerWithUserName(name);
    return "Values_" + std::to_string(type) + "___" + object->uniqueIdentifier() + "___" + object->objectsContainer()->uniqueIdentifier();
}

// One expected widget. The range counts for sliders alone; text and colour rows carry 0, 0 as
// filler.
struct Widget {
    std::string editorClass;
    // Empty when the editor stores a single value; otherwise a dot and the entry's name, such as
    // ".radius", because the value is a dictionary.
    std::string key;  // after the current value key
    float minimum = 0, maximum = 0;
    const char* label;
};

} // namespace

TEST_F(StandardEditors, EachTypeOffersItsEditorsOnTheCurrentValueKey)
{
    // The expected outcome for one editor type, tried on an object of the test document that suits
    // it.
    struct Case {
        int type;
        const char* object;
        std::vector<Widget> widgets;
    };
    // Row order inside a case matters, as widgets are compared by index. The last case, type 42,
    // has no widgets: such an editor still gives a point of interest and a key, but an empty list
    // of descriptions.
    const std::vector<Case> cases = {
        {0, "Box", {{"SliderValueEditor", "", 0, 1, "Opacity"}}},
        {1, "Company", {{"TextValueEditor", "", 0, 0, "Text"}}},
        {2, "Box", {{"ColorHandleValueEditor", "", 0, 0, "Color"}}},
        {3, "Gradient", {{"SliderValueEditor", "", 0, 360, "Hue"}}},
        {7, "HDR", {{"SliderValueEditor", ".focusPercentage", 0, 1, "Focus"}, {"SliderValueEditor", ".radius", 1, 30, "Radius"},
                    {"SliderValueEditor", ".strength", 0.1f, 20, "Strength"}}},
        {8, "BlurGlow", {{"SliderValueEditor", ".radius", 0, 30, "Radius"}, {"SliderValueEditor", ".opacity", 0, 5, "Opacity"}}},
        {9, "BackgroundBlur", {{"SliderValueEditor", "", 0, 30, "Radius"}}},
        {10, "Extrude", {{"ColorHandleValueEditor", ".highlightColor", 0, 0, "Highlight Color"},
                         {"ColorHandleValueEditor", ".shadowColor", 0, 0, "Shadow Color"}}},
        {11, "Glow", {{"ColorHandleValueEditor", ".color", 0, 0, "Glow Color"}, {"SliderValueEditor", ".radius", 0, 30, "Glow Radius"}}},
        {12, "Blur", {{"SliderValueEditor", "", 0, 30, "Radius"}}},
        {13, "Hue", {{"SliderValueEditor", "", -180, 180, "Hue"}}},
        {42, "Box", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // A new preset for each type keeps the expected count at exactly one point and makes index
        // 0 the editor under test.
        auto p = preset({{c.type, keyPathFor(c.object), {}}});
        const auto points = p->pointsOfInterest();
        // Must stop here on failure, since front() on an empty list is undefined.
        ASSERT_EQ(points.size(), 1u);
        const auto descriptions = p->propertyEditDictionariesForPointOfInterest(points.front());
        // The loop below indexes the descriptions by the expected widgets, so a differing count
        // has to end the test first.
        ASSERT_EQ(descriptions.size(), c.widgets.size());
        // With the suffix added, the HDR radius slider targets
        // "standardEditorValues.Values_7___...___....radius": a path through the preset, into the
        // dictionary of current values, then into the entry of that editor.
        const std::string key = "standardEditorValues." + objectKey(*p, c.type, c.object);
        EXPECT_EQ(keyOf(*p, 0), key);
        for (std::size_t i = 0; i < c.widgets.size(); ++i) {
            const auto& w = c.widgets[i];
            EXPECT_EQ(entry(descriptions[i], "PropertyEditorClassName").stringValue(), w.editorClass);
            EXPECT_EQ(entry(descriptions[i], "ValueTargetKey").stringValue(), key + w.key);
            EXPECT_TRUE(entry(descriptions[i], "ValueTarget").isNull()) << "the widget makes the preset the target";
            if (w.editorClass == "SliderValueEditor") {
                EXPECT_FLOAT_EQ(entry(descriptions[i], "MinValue").floatValue(), w.minimum);
                EXPECT_FLOAT_EQ(entry(descriptions[i], "MaxValue").floatValue(), w.maximum);
            }
            if (w.editorClass == "ColorHandleValueEditor") {
                EXPECT_TRUE(entry(descriptions[i], "DisableColorsFromCanvas").boolValue());
            }
            EXPECT_EQ(entry(descriptions[i], "TextDescription").stringValue(), w.label);
            // Every key the widget edits answers a value on the preset.
            EXPECT_FALSE(p->valueForKeyPath(key + w.key).isNull()) << key + w.key;
        }
        p->teardown();
    }
}

// Two dictionaries share one set of keys: the current values that widgets edit, and the initial
// ones. Right after registration both must agree with the document.
TEST_F(StandardEditors, RegistrationStoresTheDocumentsOwnValuesUnderBothKeys)
{
    auto p = preset({{Preset::kTextEditor, keyPathFor("Company"), {}},
                     {Preset::kFillColorEditor, keyPathFor("Box"), {}},
                     {Preset::kHDRGlowEditor, keyPathFor("HDR"), {}},
                     {Preset::kBlurEditor, keyPathFor("Blur"), {}},
                     {Preset::kHueAdjustEditor, keyPathFor("Hue"), {}},
                     {Preset::kGlowEditor, keyPathFor("Glow"), {}}});
    const auto& current = p->standardEditorValues();
    const auto& initial = p->originalStandardEditorValues();
    // A missing key gives a null Value instead of an exception, so a value that was never stored
    // shows up as a failed comparison with its line.
    auto at = [](const platform::ValueDictionary& d, const std::string& k) {
        auto it = d.find(k);
        return it == d.end() ? Value() : it->second;
    };
    const std::string text = objectKey(*p, 1, "Company");
    EXPECT_EQ(at(current, text).stringValue(), "Acme Corp");
    EXPECT_EQ(at(initial, text).stringValue(), "Acme Corp");
    // The colour is the document's own handle, under both keys.
    const auto handle = filterOf(*p, "Box", "MNFillWithColorFilter")->valueForKey("colorHandle").objectAs<MNColorHandle>();
    // These compare pointers, not colours: an equal colour in a new handle would fail. Unlike the
    // HDR dictionary further down, the handle is shared between both keys and the filter.
    EXPECT_EQ(at(current, objectKey(*p, 2, "Box")).objectAs<MNColorHandle>(), handle);
    EXPECT_EQ(at(initial, objectKey(*p, 2, "Box")).objectAs<MNColorHandle>(), handle);
    const auto* hdr = at(current, objectKey(*p, 7, "HDR")).asDictionary();
    // A null pointer here means that the entry is absent or is not a dictionary, and the lines
    // below would dereference it.
    ASSERT_TRUE(hdr);
    EXPECT_FLOAT_EQ(hdr->at("strength").floatValue(), 2);
    EXPECT_FLOAT_EQ(hdr->at("focusPercentage").floatValue(), 0.5f);
    EXPECT_FLOAT_EQ(hdr->at("radius").floatValue(), 8);
    EXPECT_FLOAT_EQ(at(current, objectKey(*p, 12, "Blur")).floatValue(), 3);
    EXPECT_FLOAT_EQ(at(current, objectKey(*p, 13, "Hue")).floatValue(), 30);
    EXPECT_FLOAT_EQ(at(current, objectKey(*p, 11, "Glow")).asDictionary()->at("radius").floatValue(), 4);

    // The current dictionary is a copy: a widget's slider changes it, never the initial one.
    ASSERT_TRUE(p->setValueForKeyPath(Value(5.0f), "standardEditorValues." + objectKey(*p, 7, "HDR") + ".strength"));
    // After the edit the same key gives 5 in the current values and 2 in the initial ones. If both
    // held one shared dictionary, the second check would read 5 as well.
    EXPECT_FLOAT_EQ(p->standardEditorValues().at(objectKey(*p, 7, "HDR")).asDictionary()->at("strength").floatValue(), 5);
    EXPECT_FLOAT_EQ(p->originalStandardEditorValues().at(objectKey(*p, 7, "HDR")).asDictionary()->at("strength").floatValue(), 2);
    p->teardown();
}

// Editors are grouped by object: three registrations on two objects give two points, in the order
// in which the objects first appear.
TEST_F(StandardEditors, TwoEditorsOnOneObjectGiveOnePointWithBothEditorsInOrder)
{
    auto p = preset({{Preset::kTextEditor, keyPathFor("Company"), {}}, {Preset::kFillColorEditor, keyPathFor("Company"), {0.9, 0.1}},
                     {Preset::kFillColorEditor, keyPathFor("Box"), {}}});
    const auto points = p->pointsOfInterest();
    // Both points are used by index below, so the count is checked with ASSERT.
    ASSERT_EQ(points.size(), 2u);
    const auto company = p->objectInObjectsContainerWithUserName("Company");
    // A point carries the identifier of its object, which is how the editors belonging to it are
    // found again.
    EXPECT_EQ(points[0]->identifier(), company->uniqueIdentifier());
    // The text editor has no anchor and comes first, so the point sits at the centre of the
    // object. The colour editor's (0.9, 0.1) would put it near a corner, which is how the checks
    // tell the two apart.
    const auto rect = company->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(points[0]->pointInCanvas().x, platform::rectMidX(rect), 1e-9) << "placed by the first editor's anchor";
    EXPECT_NEAR(points[0]->pointInCanvas().y, platform::rectMidY(rect), 1e-9);
    EXPECT_EQ(editorClasses(p->propertyEditDictionariesForPointOfInterest(points[0])),
              (std::vector<std::string>{"TextValueEditor", "ColorHandleValueEditor"}));
    // A point of another canvas with the same identifier matches nothing.
    const auto elsewhere = MNBaseConfigurableObjectsContainerPresetPointOfInterest::
        pointOfInterestWithPointInCanvasAndIdentifierInObjectsContainer({0, 0}, company->uniqueIdentifier(),
                                                                        p->currentDocument()->objectsContainers()[1]);
    // The identifier alone is not enough: the container must match too, and a mismatch gives an
    // empty list. The test document therefore needs a second canvas.
    EXPECT_TRUE(p->propertyEditDictionariesForPointOfInterest(elsewhere).empty());
    p->teardown();
}

// The origin doubles as "no anchor given". An editor can't ask for the corner at (0, 0); it gets
// the centre. One coordinate other than zero is enough to keep an anchor, as (0, 0.5) shows.
TEST_F(StandardEditors, AnAnchorIsKeptOnlyWhenItIsNotTheOrigin)
{
    auto p = preset({{Preset::kFillColorEditor, keyPathFor("Box"), {0, 0}}, {Preset::kFillColorEditor, keyPathFor("HDR"), {0, 0.5}}});
    const auto& descriptions = p->standardEditorDescriptions();
    EXPECT_TRUE(entry(descriptions[0], "anchorPoint").isNull());
    // asPoint() gives a pointer that is null when the value is not a point, and the next line
    // dereferences it.
    ASSERT_TRUE(entry(descriptions[1], "anchorPoint").asPoint());
    EXPECT_EQ(*entry(descriptions[1], "anchorPoint").asPoint(), Point(0, 0.5));
    const auto points = p->pointsOfInterest();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->pointInCanvas(), Point(60, 45)) << "no anchor: the centre";
    // An anchor is a fraction of the object's rectangle: x is the left edge, 10, plus 0 times the
    // width, and y lies half the height down, at 30.
    EXPECT_EQ(points[1]->pointInCanvas(), Point(10, 30)) << "(0, 0.5): the left edge, half-way up";
    p->teardown();
}

TEST_F(StandardEditors, TextAndOpacityEditsReachTheDocument)
{
    auto p = preset({{Preset::kTextEditor, keyPathFor("Company"), {}}, {Preset::kOpacityEditor, keyPathFor("Box"), {}}});
    const auto company = p->objectInObjectsContainerWithUserName("Company");
    const std::string longText(2000, 'x');
    // Covers plain text, an empty string, characters outside ASCII and 2000 characters. The empty
    // string must clear the text; it does not mean "no value, keep the old one".
    for (const std::string& typed : {std::string("Ada Lovelace"), std::string(), std::string("Zo\u00eb \u2014 \u65e5\u672c"), longText}) {
        ASSERT_TRUE(p->setValueForKeyPath(Value(typed), keyOf(*p, 0)));
        EXPECT_EQ(company->valueForKeyPath("textContainer.text").stringValue(), typed) << "typed text goes in as typed";
    }
    // Index 1 is the opacity editor, the second one registered.
    ASSERT_TRUE(p->setValueForKeyPath(Value(0.25f), keyOf(*p, 1)));
    EXPECT_FLOAT_EQ(p->objectInObjectsContainerWithUserName("Box")->opacity(), 0.25f);
    // Four texts and one opacity: each edit regenerates the document once, and preset() had set
    // the counter to zero.
    EXPECT_EQ(p->regenerations, 5);
    p->teardown();
}

// Each shift is computed from the colours kept at registration, not from those now in the
// gradient. Otherwise moving a slider back and forth would add up.
TEST_F(StandardEditors, GradientHueShiftsAlwaysStartFromTheInitialColours)
{
    auto p = preset({{Preset::kLinearGradientHueEditor, keyPathFor("Gradient"), {}}});
    // The gradient is fetched once and read again after each edit, so the test also relies on the
    // editor changing the steps in place and not swapping in a new gradient.
    const auto gradient = filterOf(*p, "Gradient", "MNFillWithGradientFilter")->valueForKey("gradient").objectAs<MNGradient>();
    ASSERT_TRUE(gradient);
    // Returns plain numbers, not handles, so that the initial list stays as it was when the steps
    // change.
    auto colors = [&] {
        std::vector<std::array<double, 3>> result;
        for (const auto& step : gradient->gradientSteps())
            result.push_back({step->colorHandle()->color()->r(), step->colorHandle()->color()->g(), step->colorHandle()->color()->b()});
        return result;
    };
    const auto initial = colors();
    ASSERT_EQ(initial.size(), 2u);
    struct Case {
        float hue;
        std::vector<std::array<double, 3>> expected;
    };
    // The order of the cases is what reveals accumulation. After 180, a shift of 90 must turn red
    // (hue 0) to hue 90, which is (0.5, 1, 0); added up it would be 270, or (0.5, 0, 1). Blue
    // starts at 240, and 240 + 90 = 330 gives (1, 0, 0.5). 0 and 360 both restore the start.
    for (const Case& c : {Case{180, {{0, 1, 1}, {1, 1, 0}}}, Case{90, {{0.5, 1, 0}, {1, 0, 0.5}}}, Case{0, {{1, 0, 0}, {0, 0, 1}}},
                          Case{360, {{1, 0, 0}, {0, 0, 1}}}}) {
        SCOPED_TRACE(c.hue);
        ASSERT_TRUE(p->setValueForKeyPath(Value(c.hue), keyOf(*p, 0)));
        const auto now = colors();
        // The red step first, the blue one second, as the document holds them.
        const auto& red = initial[0][0] == 1 ? now[0] : now[1];
        // The step is picked by its initial colour, because after a shift red is no longer
        // recognisable: at 180 it reads (0, 1, 1).
        const auto& blue = initial[0][0] == 1 ? now[1] : now[0];
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(red[k], c.expected[0][k], 1e-3);
            EXPECT_NEAR(blue[k], c.expected[1][k], 1e-3);
        }
    }
    p->teardown();
}

// Kept colours and steps are paired by position, and the two lists can differ in length when steps
// are added or removed after registration.
TEST_F(StandardEditors, AGradientWithMoreStepsThanColoursKeptLeavesTheExtraStepsAlone)
{
    auto p = preset({{Preset::kLinearGradientHueEditor, keyPathFor("Gradient"), {}}});
    const auto gradient = filterOf(*p, "Gradient", "MNFillWithGradientFilter")->valueForKey("gradient").objectAs<MNGradient>();
    // Added after the preset is made, so two colours are kept but the gradient now has three
    // steps.
    const auto added = gradient->addGradientStep();
    // A colour with unequal components is needed: a hue shift leaves grey as it is, and the test
    // would pass even if the step were written.
    added->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0.2, 0.6, 0.3, 1, added->colorHandle());
    const auto extra = gradient->gradientSteps().back();
    const double r = extra->colorHandle()->color()->r(), g = extra->colorHandle()->color()->g(), b = extra->colorHandle()->color()->b();
    ASSERT_TRUE(p->setValueForKeyPath(Value(120.0f), keyOf(*p, 0)));
    // Compared exactly, without tolerance, because an untouched step has gone through no
    // conversion.
    EXPECT_EQ(extra->colorHandle()->color()->r(), r);
    EXPECT_EQ(extra->colorHandle()->color()->g(), g);
    EXPECT_EQ(extra->colorHandle()->color()->b(), b);
    // Fewer steps than colours: the extra colours are ignored.
    gradient->removeGradientStep(gradient->gradientSteps().back());
    gradient->removeGradientStep(gradient->gradientSteps().back());
    // One step is left against two kept colours, so pairing has to stop at the shorter list.
    EXPECT_NO_FATAL_FAILURE(p->setValueForKeyPath(Value(60.0f), keyOf(*p, 0)));
    p->teardown();
}

TEST_F(StandardEditors, TheHDRGlowReceivesRadiusFocusAndStrengthInThatOrder)
{
    auto p = preset({{Preset::kHDRGlowEditor, keyPathFor("HDR"), {}}});
    // The typed filter gives direct access to radius(), focusPercentage() and strength() instead
    // of values by key.
    auto hdr = std::dynamic_pointer_cast<MNHDRGlowFilter>(filterOf(*p, "HDR", "MNHDRGlowFilter"));
    ASSERT_TRUE(hdr);
    std::vector<std::string> order;
    // A token shared by the three observers, so that one removeObserver call can take them all
    // off.
    auto owner = std::make_shared<int>(0);
    for (const char* key : {"xRadius", "focusPercentage", "strength"})
        hdr->addObserver(owner, key, platform::ObservingOptions::New, [&order, key](const platform::ObservedChange&) { order.push_back(key); });
    // One value at a time through the widget's sliders; each regeneration writes all three.
    const std::string key = keyOf(*p, 0);
    // The whole dictionary is replaced in one call, giving a single regeneration. The editor's
    // "radius" entry arrives at the filter as xRadius.
    ASSERT_TRUE(p->setValueForKeyPath(Value(platform::ValueDictionary{{"radius", Value(12.0f)}, {"focusPercentage", Value(0.8f)},
                                                                      {"strength", Value(7.0f)}}),
                                      key));
    // Exactly three entries: each property was written once, in this order. It is checked before
    // the next edit, which would append more.
    EXPECT_EQ(order, (std::vector<std::string>{"xRadius", "focusPercentage", "strength"}));
    EXPECT_FLOAT_EQ(hdr->radius(), 12);
    EXPECT_FLOAT_EQ(hdr->focusPercentage(), 0.8f);
    EXPECT_FLOAT_EQ(hdr->strength(), 7);
    ASSERT_TRUE(p->setValueForKeyPath(Value(11.0f), key + ".strength"));
    EXPECT_FLOAT_EQ(hdr->strength(), 11);
    // One regeneration for the dictionary and one for the single strength edit.
    EXPECT_EQ(p->regenerations, 2);
    // The callbacks hold a reference to the local list, so they are removed while it still exists
    // and before teardown can cause further changes.
    hdr->removeObserver(owner);
    p->teardown();
}

TEST_F(StandardEditors, FilterValuesReachTheirFilters)
{
    auto p = preset({{Preset::kBlurGlowEditor, keyPathFor("BlurGlow"), {}},
                     {Preset::kBlurEditor, keyPathFor("Blur"), {}},
                     {Preset::kBackgroundBlurEditor, keyPathFor("BackgroundBlur"), {}},
                     {Preset::kGlowEditor, keyPathFor("Glow"), {}},
                     {Preset::kHueAdjustEditor, keyPathFor("Hue"), {}}});
    p->setValueForKeyPath(Value(4.5f), keyOf(*p, 0) + ".opacity");
    // A second edit in the same dictionary. The opacity of 4.5 set just before must survive it,
    // which the checks below confirm after both edits.
    p->setValueForKeyPath(Value(20.0f), keyOf(*p, 0) + ".radius");
    // Blur, background blur and hue store a single number, so the key is used without a suffix.
    p->setValueForKeyPath(Value(9.0f), keyOf(*p, 1));
    p->setValueForKeyPath(Value(14.0f), keyOf(*p, 2));
    p->setValueForKeyPath(Value(25.0f), keyOf(*p, 3) + ".radius");
    p->setValueForKeyPath(Value(-120.0f), keyOf(*p, 4));
    EXPECT_FLOAT_EQ(filterOf(*p, "BlurGlow", "MNBlurGlowFilter")->valueForKey("opacity").floatValue(), 4.5f) << "the opacity goes past 1";
    EXPECT_FLOAT_EQ(filterOf(*p, "BlurGlow", "MNBlurGlowFilter")->valueForKey("radius").floatValue(), 20);
    EXPECT_FLOAT_EQ(filterOf(*p, "Blur", "MNGaussianBlurFilter")->valueForKey("radius").floatValue(), 9);
    EXPECT_FLOAT_EQ(filterOf(*p, "BackgroundBlur", "MNGaussianBlurBackgroundFilter")->valueForKey("radius").floatValue(), 14);
    EXPECT_FLOAT_EQ(filterOf(*p, "Glow", "MNGlowFilter")->valueForKey("radius").floatValue(), 25);
    // The sign is kept: -120 is not turned into 240.
    EXPECT_FLOAT_EQ(filterOf(*p, "Hue", "MNHueAdjustFilter")->valueForKey("angle").floatValue(), -120);
    p->teardown();
}

TEST_F(StandardEditors, AnObjectWithoutTheFilterOfItsTypeStoresZerosAndChangesNothing)
{
    // "Company" has a colour fill only.
    auto p = preset({{Preset::kBlurEditor, keyPathFor("Company"), {}}, {Preset::kLinearGradientHueEditor, keyPathFor("Company"), {}},
                     {Preset::kFillColorEditor, keyPathFor("Gradient"), {}}});
    // at() throws when the key is missing, so this shows that the zero is really stored and not
    // merely a default. A missing colour handle, by contrast, leaves no entry at all.
    EXPECT_FLOAT_EQ(p->standardEditorValues().at(objectKey(*p, 12, "Company")).floatValue(), 0);
    EXPECT_FLOAT_EQ(p->standardEditorValues().at(objectKey(*p, 3, "Company")).floatValue(), 0);
    EXPECT_EQ(p->originalStandardEditorValues().count(objectKey(*p, 3, "Company")), 0u) << "no colour list without a gradient";
    EXPECT_EQ(p->standardEditorValues().count(objectKey(*p, 2, "Gradient")), 0u) << "no colour handle without a colour fill";
    // An edit with no filter to receive it must still run through. The hue edit after it also has
    // no colour list to start from.
    EXPECT_NO_FATAL_FAILURE(p->setValueForKeyPath(Value(12.0f), keyOf(*p, 0)));
    EXPECT_NO_FATAL_FAILURE(p->setValueForKeyPath(Value(90.0f), keyOf(*p, 1)));
    // The answer converts to true when the object does not suit the type. "Company" has text, so
    // type 1 fits, but it has no blur, so type 12 does not.
    EXPECT_TRUE(Preset::problemOfObjectForStandardEditorType(*p->objectInObjectsContainerWithUserName("Company"), 12));
    EXPECT_FALSE(Preset::problemOfObjectForStandardEditorType(*p->objectInObjectsContainerWithUserName("Company"), 1));
    EXPECT_TRUE(Preset::problemOfObjectForStandardEditorType(*p->objectInObjectsContainerWithUserName("Box"), 1)) << "no text";
    p->teardown();
}
