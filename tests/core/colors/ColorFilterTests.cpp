// The colour, mask and stylise filters as model objects: the colour maths, class answers, editor
// rows, undoable setters, copies and archives (also old and broken ones), and the change magic
// number and immutable states the colour family hands to planes.

#include "tests/core/colors/ColorFilterTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/colors/MNColorModification.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <atomic>
#include <thread>

using namespace colortest;
using platform::Rect;

namespace {

// Colour components as plain doubles, as the modifiers take them, with alpha kept apart.
struct Rgb {
    double r, g, b;
};

// Runs one colour through a modifier and returns the result. The modifier writes through pointers,
// but `in` is taken by value, so the caller's colour stays as it was. Alpha goes in by pointer as
// well, and each use of this helper checks that it comes back exactly the same.
Rgb modified(MNColorModifier& modifier, Rgb in, double alpha = 1)
{
    double a = alpha;
    modifier.colorModifyRedGreenBlueAlpha(&in.r, &in.g, &in.b, &a);
    EXPECT_EQ(a, alpha) << "alpha is never changed";
    return in;
}

// Reads the components as an array so that two colours compare in one EXPECT_EQ, exactly and with
// alpha included.
std::array<double, 4> colorOf(const std::shared_ptr<MNColorHandle>& handle)
{
    const auto& color = handle->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

// Wraps an edit in one undo group, the way a single user action would be recorded. What the edit
// registers is undone together, and an edit that registers nothing must not leave a step behind.
template <class F> void step(Canvas& canvas, F edit)
{
    canvas.undo->beginUndoGrouping();
    edit();
    canvas.undo->endUndoGrouping();
}

} // namespace

// --- Colour maths -------------------------------------------------------------------------------

TEST(ColorModifyingFilters, ColourMaths)
{
    // The parameters are saturation, contrast and brightness, in that order. The filter is itself
    // a colour modifier, so the rows can hold it through that common type.
    auto controls = [](float s, float k, float b) {
        auto f = MNBaseFilter::createNewFilter<MNColorControlFilter>();
        f->setSaturation(s);
        f->setContrast(k);
        f->setBrightness(b);
        return std::static_pointer_cast<MNColorModifier>(f);
    };
    auto hue = [](float angle) {
        auto f = MNBaseFilter::createNewFilter<MNHueAdjustFilter>();
        f->setAngle(angle);
        return std::static_pointer_cast<MNColorModifier>(f);
    };
    auto replace = [](float strength) {
        auto f = MNBaseFilter::createNewFilter<MNReplaceColorFilter>();
        f->setStrength(strength);
        // The colour has an alpha of 0.5 on purpose: replacing must take only red, green and blue
        // from it, and modified() would report a changed alpha.
        f->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0.2, 0.4, 0.6, 0.5, f->colorHandle());
        return std::static_pointer_cast<MNColorModifier>(f);
    };
    // A tolerance of 0 asks for exact equality, used where the maths must hand the input back
    // untouched or land on a bound.
    struct Row {
        const char* what;
        std::shared_ptr<MNColorModifier> modifier;
        Rgb in, expected;
        double tolerance;
    };
    // Mid grey, traced: the weights give a luminance of 0.49995, saturation 1.5 moves 0.5 to
    // 0.49995 + 1.5 x 0.00005 = 0.500025, and contrast 1.5 around 0.5 gives 0.5000375. Contrast 5
    // turns 0.7 into 0.5 + 5 x 0.2 = 1.5, cut to 1. Replacing at one half averages (1, 0, 0) and
    // (0.2, 0.4, 0.6) into (0.6, 0.2, 0.3).
    const std::vector<Row> rows = {
        {"neutral controls, red", controls(1, 1, 0), {1, 0, 0}, {1, 0, 0}, 0},
        {"neutral controls, odd colour", controls(1, 1, 0), {0.13, 0.57, 0.91}, {0.13, 0.57, 0.91}, 0},
        {"initial controls, mid grey (weights sum to 0.9999)", MNBaseFilter::createNewFilter<MNColorControlFilter>(),
         {0.5, 0.5, 0.5}, {0.5000375, 0.5000375, 0.5000375}, 1e-7},
        {"saturation 0, red", controls(0, 1, 0), {1, 0, 0}, {0.2989, 0.2989, 0.2989}, 1e-7},
        {"contrast 5 clamps", controls(1, 5, 0), {0.7, 0.7, 0.7}, {1, 1, 1}, 0},
        {"brightness clamps", controls(1, 1, -1), {0.3, 0.6, 0.9}, {0, 0, 0}, 0},
        {"hue +120, red to green", hue(120), {1, 0, 0}, {0, 1, 6e-8}, 1e-8},
        {"hue keeps grey exactly", hue(77), {0.4, 0.4, 0.4}, {0.4, 0.4, 0.4}, 0},
        {"hue 360 changes nothing", hue(360), {0.2, 0.5, 0.9}, {0.2, 0.5, 0.9}, 1e-6},
        {"hue -120, red to blue", hue(-120), {1, 0, 0}, {0, 0, 1}, 1e-6},
        {"invert", MNBaseFilter::createNewFilter<MNInvertFilter>(), {0.25, 0.5, 1}, {0.75, 0.5, 0}, 0},
        {"replace at 0 changes nothing", replace(0), {0.9, 0.1, 0.3}, {0.9, 0.1, 0.3}, 0},
        {"replace at 1 gives the colour", replace(1), {0.9, 0.1, 0.3}, {0.2, 0.4, 0.6}, 1e-7},
        {"replace halfway", replace(0.5f), {1, 0, 0}, {0.6, 0.2, 0.3}, 1e-7},
    };
    for (const auto& row : rows) {
        // An alpha of 0.25 runs with each row, so a modifier that scaled its colours by alpha
        // would show up as well.
        const Rgb out = modified(*row.modifier, row.in, 0.25);
        EXPECT_NEAR(out.r, row.expected.r, row.tolerance) << row.what;
        EXPECT_NEAR(out.g, row.expected.g, row.tolerance) << row.what;
        EXPECT_NEAR(out.b, row.expected.b, row.tolerance) << row.what;
    }
    // Hue by 120: the blue left over is the single-precision turn, not exactly 0.
    Rgb green = modified(*hue(120), {1, 0, 0});
    // The two bounds pin the leftover blue near 6e-8. Working the turn out in double precision
    // would leave far less and fail here, so the precision of the calculation is part of what is
    // kept.
    EXPECT_GT(green.b, 5e-8);
    EXPECT_LT(green.b, 7e-8);
    // A turn that is not a number leaves the colour alone.
    double r = 0.3, g = 0.6, b = 0.9;
    // The components are changed in place. NAN has to be caught before the maths, as it would
    // otherwise spread into each component it is multiplied with.
    MNColorModification::applyHueAdjust(NAN, r, g, b);
    EXPECT_EQ(r, 0.3);
    EXPECT_EQ(b, 0.9);
}

// --- Answers and editors -------------------------------------------------------------------------

TEST(ColorMaskStyliseFilters, ClassAnswers)
{
    // One row holds the answers of a class. The three numbers are the filter type, the principal
    // category and the default placement; the two flags tell whether the filter forces bitmap
    // planes and whether its planes still serve as the object's outline.
    struct Row {
        Factory make;
        std::int32_t type, principal, placement;
        const char* category;
        const char* nameKey;
        const char* name;
        bool bitmapOnly, outline;
        const char* superclass;
    };
    // The rows fall into three groups. The four colour filters allow paths and keep the outline;
    // posterize and the stylise filters need bitmaps and lose it; the rubber stamp needs bitmaps
    // and keeps it, and alone has type 1, category 5 and placement 3.
    const std::vector<Row> rows = {
        {factory<MNColorControlFilter>(), 4, 4, 0, "_Color", "_ColorControls", "Color Controls", false, true, "MNBaseColorModifyingFilter"},
        {factory<MNHueAdjustFilter>(), 4, 4, 0, "_Color", "_HueAdjust", "Hue Adjust", false, true, "MNBaseColorModifyingFilter"},
        {factory<MNInvertFilter>(), 4, 4, 0, "_Color", "_Invert", "Invert", false, true, "MNBaseColorModifyingFilter"},
        {factory<MNReplaceColorFilter>(), 4, 4, 0, "_Color", "_ReplaceColor", "Replace Color", false, true, "MNBaseColorModifyingFilter"},
        {factory<MNPosterizeFilter>(), 4, 4, 0, "_Other", "_Posterize", "Posterize", true, false, "MNBaseFilter"},
        {factory<MNRubberStampMaskFilter>(), 1, 5, 3, "_Generator_Masking", "_RubberStamp", "Rubber Stamp", true, true, "MNBaseMaskModifyingFilter"},
        {factory<MNPixellateFilter>(), 4, 4, 0, "_Pixelate", "_PixelateFilter", "Pixelate", true, false, "MNBaseFilter"},
        {factory<MNHexagonalPixellateFilter>(), 4, 4, 0, "_Pixelate", "_HexagonalPixallate", "Hexagonal Pixelate", true, false, "MNBaseFilter"},
        {factory<MNHalftoneFilter>(), 4, 4, 0, "_Halftone", "_CMYKHalftone", "CMYK Halftone", true, false, "MNBaseFilter"},
        {factory<MNDotScreenFilter>(), 4, 4, 0, "_Halftone", "_BWHalftone", "Dot Screen", true, false, "MNBaseFilter"},
        {factory<MNPageCurlFilter>(), 4, 4, 0, "_Other", "_PageCurl", "Page Curl", true, false, "MNBaseFilter"},
    };
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    // The catalogue's rows agree with every class.
    const auto& catalogue = MNBaseFilter::filterCatalogueRows();
    for (const auto& row : rows) {
        auto filter = row.make();
        const std::string name = filter->objectClass().name();
        EXPECT_EQ(filter->filterType(), row.type) << name;
        EXPECT_EQ(filter->principalCategory(), row.principal) << name;
        EXPECT_EQ(filter->defaultFilterPlacement(), row.placement) << name;
        EXPECT_EQ(filter->categoryNameKey(), row.category) << name;
        EXPECT_EQ(filter->displayNameKey(), row.nameKey) << name;
        EXPECT_EQ(filter->displayName(), row.name) << name;
        // The text must differ from its key, which shows that a name was found for it; a lookup
        // that just handed the key back would fail.
        EXPECT_NE(filter->categoryName(), filter->categoryNameKey()) << name << ": the category has a text";
        EXPECT_EQ(filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect),
                  row.bitmapOnly)
            << name;
        EXPECT_EQ(filter->resultsInPlanesStillSuitableForObjectOutline(), row.outline) << name;
        EXPECT_TRUE(filter->objectClass().supportsSecureCoding()) << name;
        ASSERT_TRUE(filter->objectClass().superclass()) << name;
        EXPECT_EQ(filter->objectClass().superclass()->name(), row.superclass) << name;
        // The catalogue describes filters by class name without creating them, so its type,
        // category and key can drift from what the class answers. Matching them here means a
        // change to one has to be made to the other.
        const auto found = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& r) { return r.className == name; });
        ASSERT_NE(found, catalogue.end()) << name;
        EXPECT_EQ(found->filterType, row.type) << name;
        EXPECT_EQ(found->principalCategory, row.principal) << name;
        EXPECT_EQ(found->categoryNameKey, row.category) << name;
        // The class must also be found by its name, as adding a filter by name depends on it.
        EXPECT_TRUE(MNFilterClass::named(name)) << name << " can be added";
    }
    EXPECT_TRUE(MNBaseFilter::createNewFilter<MNRubberStampMaskFilter>()->isCompletelyOpaqueMaskReplaceFilter());
}

TEST(ColorMaskStyliseFilters, EditorRowsFollowTheBaseRowsAndResolveThroughKeyValueCoding)
{
    namespace Keys = MNPropertyDescriptionKeys;
    // What one editor row should say. `length` expects the usage identifier "Length", and
    // `spacing` expects the key for extra room above the row to be present.
    struct Editor {
        const char* key;
        float minimum, maximum;
        const char* text;
        bool length = false;
        bool spacing = false;
    };
    struct Row {
        Factory make;
        std::vector<Editor> editors;
    };
    // The editors are matched by position, so their order here is the order in which a user sees
    // them. The colour handle's range of 0 to 0 is a filler that is not compared.
    const std::vector<Row> rows = {
        {factory<MNColorControlFilter>(),
         {{"brightness", -1, 1, "Brightness"}, {"saturation", 0, 3, "Saturation"}, {"contrast", 0, 5, "Contrast"}}},
        {factory<MNHueAdjustFilter>(), {{"angle", -180, 180, "Color"}}},
        {factory<MNInvertFilter>(), {}},
        {factory<MNReplaceColorFilter>(), {{"colorHandle", 0, 0, "Color"}, {"strength", 0, 1, "Strength"}}},
        {factory<MNPosterizeFilter>(), {{"levels", 2, 10, "Levels"}}},
        {factory<MNRubberStampMaskFilter>(),
         {{"frequency", 0.1f, 50, "Frequency"},
          {"octaves", 1, 4, "Octaves"},
          {"strength", 1, 10, "Strength", false, true},
          {"pressure", 0, 1, "Pressure"},
          {"bias", 1, 20, "Bias"}}},
        {factory<MNPixellateFilter>(), {{"scale", 1, 50, "Size", true}}},
        {factory<MNHexagonalPixellateFilter>(), {{"scale", 1, 50, "Scale", true}}},
        {factory<MNHalftoneFilter>(), {{"width", 1, 30, "Size", true}, {"sharpness", 0, 1, "Sharpness"}}},
        {factory<MNDotScreenFilter>(), {{"width", 1, 30, "Size", true}, {"sharpness", 0, 1, "Sharpness"}}},
        {factory<MNPageCurlFilter>(), {{"angle", 0, 360, "Angle"}, {"radius", 0.05f, 1, "Radius"}, {"time", 0, 0.5f, "Strength"}}},
    };
    // The base filter's own rows come first in each list. Counting them here instead of writing a
    // number keeps the test valid when the base gains a row.
    const std::size_t baseRows = MNBaseFilter::create()->propertyEditDictionaries().size();
    for (const auto& row : rows) {
        auto filter = row.make();
        const auto dictionaries = filter->propertyEditDictionaries();
        // An assertion and not an expectation, because the loop below indexes the list by these
        // counts.
        ASSERT_EQ(dictionaries.size(), baseRows + row.editors.size()) << filter->displayNameKey();
        for (std::size_t i = 0; i < row.editors.size(); ++i) {
            const Editor& expected = row.editors[i];
            const auto* d = dictionaries[baseRows + i].asDictionary();
            ASSERT_TRUE(d);
            // A key that is not in the row gives an empty value, which stringOf turns into an
            // empty string. A missing usage identifier can therefore be compared with "" below.
            const auto value = [&](const char* key) {
                auto found = d->find(key);
                return found == d->end() ? platform::Value() : found->second;
            };
            EXPECT_EQ(stringOf(value(Keys::kValueTargetKey)), expected.key);
            EXPECT_EQ(stringOf(value(Keys::kTextDescription)), expected.text) << expected.key;
            // The key in the row is what the editor reads and writes through, so the filter has to
            // answer to it; a misspelt key would give an editor that does nothing.
            EXPECT_TRUE(filter->respondsToKey(expected.key)) << expected.key;
            // A colour has no minimum or maximum, so the checks for slider rows are skipped.
            if (std::string(expected.key) == "colorHandle") {
                EXPECT_EQ(stringOf(value(Keys::kPropertyEditorClassName)), "ColorHandleValueEditor");
                continue;
            }
            EXPECT_EQ(stringOf(value(Keys::kPropertyEditorClassName)), "SliderValueEditor") << expected.key;
            EXPECT_EQ(floatOf(value(Keys::kMinValue)), expected.minimum) << expected.key;
            EXPECT_EQ(floatOf(value(Keys::kMaxValue)), expected.maximum) << expected.key;
            EXPECT_EQ(stringOf(value(Keys::kUsageIdentifier)), expected.length ? "Length" : "") << expected.key;
            // Only the presence of a boolean under this key is compared, not whether it is true.
            EXPECT_EQ(value(Keys::kHasAdditionalSpacingToPrevious).asBool() != nullptr, expected.spacing) << expected.key;
        }
    }
    // The rubber stamp's rows name the filter as their target.
    auto stamp = MNBaseFilter::createNewFilter<MNRubberStampMaskFilter>();
    const auto stampRows = stamp->propertyEditDictionaries();
    // The last row is that of the bias, the final editor in the stamp's list.
    const auto* last = stampRows.back().asDictionary();
    ASSERT_TRUE(last && last->count(Keys::kValueTarget));
    // Compares addresses: the target must be this filter and not a copy or another stamp.
    EXPECT_EQ(last->at(Keys::kValueTarget).asObject().get(), static_cast<platform::Object*>(stamp.get()));
}

// --- Defaults ----------------------------------------------------------------------------------------

TEST(ColorMaskStyliseFilters, InitialValuesAndDefaultsOfANewFilter)
{
    Canvas canvas;
    // Sides of 400 and 800 let the tests below tell a size taken from the smaller side from one
    // taken from the larger or the average.
    auto wide = canvas.place<MNRectObject>({0, 0, 400, 800});
    // The colour family and the page curl start with their values, whatever they are added to.
    auto controls = MNBaseFilter::createNewFilter<MNColorControlFilter>();
    EXPECT_EQ(controls->saturation(), 1.5f);
    EXPECT_EQ(controls->contrast(), 1.5f);
    EXPECT_EQ(controls->brightness(), 0.f);
    EXPECT_EQ(MNBaseFilter::createNewFilter<MNHueAdjustFilter>()->angle(), 90.f);
    auto replace = MNBaseFilter::createNewFilter<MNReplaceColorFilter>();
    EXPECT_EQ(replace->strength(), 0.5f);
    ASSERT_TRUE(replace->colorHandle());
    // The start colour is opaque red; the render test that replaces colours counts on it without
    // setting one.
    EXPECT_EQ(colorOf(replace->colorHandle()), (std::array<double, 4>{1, 0, 0, 1}));
    EXPECT_EQ(MNBaseFilter::createNewFilter<MNPosterizeFilter>()->levels(), 3.f);
    auto curl = MNBaseFilter::createNewFilter<MNPageCurlFilter>();
    EXPECT_EQ(curl->radius(), 0.1f);
    EXPECT_EQ(curl->time(), 0.25f);
    EXPECT_EQ(curl->angle(), 225.f);

    // Added to a canvas, the replace colour's colour joins the canvas's palette.
    auto placed = added<MNReplaceColorFilter>(wide);
    // A filter made on its own has a colour outside any canvas. Adding it must move the handle
    // into the canvas's container, or edits to the palette would not belong to the same document.
    EXPECT_EQ(placed->colorHandle()->colorsContainer(), canvas.container->colorsContainer());

    // Sizes suit the object (smaller side 400).
    EXPECT_FLOAT_EQ(added<MNPixellateFilter>(wide)->scale(), 10.f);
    EXPECT_FLOAT_EQ(added<MNHexagonalPixellateFilter>(wide)->scale(), 10.f);
    auto halftone = added<MNHalftoneFilter>(wide);
    EXPECT_FLOAT_EQ(halftone->width(), 20.f);
    EXPECT_EQ(halftone->sharpness(), 0.66f);
    EXPECT_FLOAT_EQ(added<MNDotScreenFilter>(wide)->width(), 20.f);

    // The rubber stamp: all 0 until the style gives defaults; the frequency falls as the object
    // grows, within 0.1 ... 50.
    auto bare = MNBaseFilter::createNewFilter<MNRubberStampMaskFilter>();
    // These are read before any object is known. The values depend on the object's size, so they
    // are given only when the filter is added.
    EXPECT_EQ(bare->frequency(), 0.f);
    EXPECT_EQ(bare->octaves(), 0.f);
    EXPECT_EQ(bare->bias(), 0.f);
    // The rows agree with 2000 divided by the smaller side: 400 gives 5, 20 would give 100 and is
    // held at 50, and 40000 would give 0.05 and is raised to 0.1.
    const std::vector<std::pair<double, float>> sides = {{400, 5.f}, {20, 50.f}, {40000, 0.1f}};
    for (const auto& [side, frequency] : sides) {
        Canvas big(platform::Size(50000, 50000));
        // The height is twice the width, so the side named in the row is the smaller one.
        auto object = big.place<MNRectObject>({0, 0, side, side * 2});
        big.undo->removeAllActions();
        auto stamp = added<MNRubberStampMaskFilter>(object);
        EXPECT_FLOAT_EQ(stamp->frequency(), frequency) << side;
        EXPECT_EQ(stamp->octaves(), 4.f);
        EXPECT_EQ(stamp->strength(), 2.5f);
        EXPECT_EQ(stamp->pressure(), 1.f);
        EXPECT_EQ(stamp->bias(), 4.f);
    }
}

// --- Setters ---------------------------------------------------------------------------------------

TEST(ColorMaskStyliseFilters, EverySetterUndoesAndRedoesAsOneStepAndRerendersTheObject)
{
    // One edit: the filter, the key it is set through and a value unlike the one the filter has at
    // that moment, since setting an equal value would register nothing to undo.
    struct Row {
        Factory make;
        const char* key;
        float value;
    };
    const std::vector<Row> rows = {
        {factory<MNColorControlFilter>(), "saturation", 0.25f}, {factory<MNColorControlFilter>(), "brightness", 0.5f},
        {factory<MNColorControlFilter>(), "contrast", 3},       {factory<MNHueAdjustFilter>(), "angle", -45},
        {factory<MNReplaceColorFilter>(), "strength", 0.75f},   {factory<MNPosterizeFilter>(), "levels", 7},
        {factory<MNRubberStampMaskFilter>(), "frequency", 12},  {factory<MNRubberStampMaskFilter>(), "octaves", 2},
        {factory<MNRubberStampMaskFilter>(), "strength", 6},    {factory<MNRubberStampMaskFilter>(), "pressure", 0.5f},
        {factory<MNRubberStampMaskFilter>(), "bias", 9},        {factory<MNPixellateFilter>(), "scale", 17},
        {factory<MNHexagonalPixellateFilter>(), "scale", 3},    {factory<MNHalftoneFilter>(), "width", 6},
        {factory<MNHalftoneFilter>(), "sharpness", 0.2f},       {factory<MNDotScreenFilter>(), "width", 25},
        {factory<MNDotScreenFilter>(), "sharpness", 1},         {factory<MNPageCurlFilter>(), "radius", 0.5f},
        {factory<MNPageCurlFilter>(), "time", 0.4f},            {factory<MNPageCurlFilter>(), "angle", 30},
    };
    // Each row gets its own canvas, so the undo stack and the dirty number belong to this one
    // edit.
    for (const auto& row : rows) {
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = row.make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // Placing the object and adding the filter register steps too. They are dropped so that
        // the canUndo() check can show that the edit was a single step.
        canvas.undo->removeAllActions();
        // Only the colour family has a change magic number; for other filters the cast gives null
        // and the check further down is left out.
        auto family = std::dynamic_pointer_cast<MNBaseColorModifyingFilter>(filter);
        const std::int64_t number = family ? family->changeMagicNumber() : 0;
        const float before = floatOf(filter->valueForKey(row.key));
        const auto magic = rect->contentIsDirtyMagicNumber();
        // Sets the value through its key, the route the editors take, so the key's link to the
        // setter is tested together with the setter.
        step(canvas, [&] { filter->setValueForKey(platform::Value(row.value), row.key); });
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), row.value) << row.key;
        // A new number is what tells the compositor that the object's content has changed; with
        // the old one the edit would not be drawn.
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << row.key;
        if (family) {
            EXPECT_NE(family->changeMagicNumber(), number) << row.key << ": a new change magic number";
        }
        // The same value again registers nothing.
        step(canvas, [&] { filter->setValueForKey(platform::Value(row.value), row.key); });
        // One undo must bring back the value from before the first edit. Had setting the same
        // value again left a step, this undo would only have taken that step back and the value
        // would still be the new one.
        ASSERT_TRUE(canvas.undo->undo()) << row.key;
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), before) << row.key;
        EXPECT_FALSE(canvas.undo->canUndo()) << row.key << ": one step";
        ASSERT_TRUE(canvas.undo->redo()) << row.key;
        // Redo has to go through the same change and end on the edited value, so undoing must
        // itself register the way forward.
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), row.value) << row.key;
    }
}

TEST(ReplaceColorFilter, TheColourHandleSwapsWithUndoAndRenewsTheModification)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto replace = added<MNReplaceColorFilter>(rect);
    // At full strength the result is exactly the handle's colour, which lets the checks below read
    // off which colour is in use.
    replace->setStrength(1);
    canvas.undo->removeAllActions();
    const auto original = replace->colorHandle();
    auto green = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, platform::Color::rgb(0, 1, 0, 1));
    // A second handle that shares the green colour, so the colour has another user while the
    // filter takes its handle and lets it go again.
    auto elsewhere = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
    elsewhere->setColor(green->color());
    // Creating handles may have registered steps of their own; clearing them makes the undo below
    // take back the swap.
    canvas.undo->removeAllActions();
    const auto number = replace->changeMagicNumber();
    const auto magic = rect->contentIsDirtyMagicNumber();
    // A swap has to do two things at once: renew the change magic number, so cached recoloured
    // pictures are not used again, and mark the object's content as changed, so it is drawn anew.
    step(canvas, [&] { replace->setColorHandle(green); });
    EXPECT_NE(replace->changeMagicNumber(), number);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic);
    Rgb out = modified(*replace, {0.3, 0.3, 0.3});
    EXPECT_NEAR(out.g, 1, 1e-7);
    ASSERT_TRUE(canvas.undo->undo());
    // Undo must return the same handle object, not an equal one, because later edits to the
    // palette reach the filter through it.
    EXPECT_EQ(replace->colorHandle(), original);
    out = modified(*replace, {0.3, 0.3, 0.3});
    EXPECT_NEAR(out.r, 1, 1e-7) << "red again";

    // Editing the palette colour renews the number and re-renders the object.
    const auto beforeEdit = replace->changeMagicNumber();
    const auto dirty = rect->contentIsDirtyMagicNumber();
    // The handle stays the same and only its colour changes, so no setter of the filter runs. The
    // filter must hear of the edit through its handle and renew its state, otherwise it would go
    // on giving red.
    original->color()->setRAndGAndBAndAFromColorHandle(0, 0, 1, 1, original);
    EXPECT_NE(replace->changeMagicNumber(), beforeEdit);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), dirty);
    EXPECT_NEAR(modified(*replace, {0.3, 0.3, 0.3}).b, 1, 1e-7);
    elsewhere->teardown();
}

// --- The states planes hold ---------------------------------------------------------------------

TEST(ColorModifyingFilters, AStateKeepsItsValuesWhileTheFilterIsEditedOnAnotherThread)
{
    auto hue = MNBaseFilter::createNewFilter<MNHueAdjustFilter>();
    hue->setAngle(120);
    // The state is taken at 120 degrees and held for the whole test, as a plane would hold it
    // while rendering.
    const auto state = hue->colorModifierState();
    EXPECT_EQ(state->changeMagicNumberForCaches(), hue->changeMagicNumber());
    // Many threads recolour through the held state (and through the filter) while the main
    // thread turns the angle: the state always gives green, the filter one of the angles' colours.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    // Four readers run against one writer. Each has its own colour variables; what they share is
    // the held state, the filter and the two atomics.
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop.load()) {
                double r = 1, g = 0, b = 0, a = 1;
                state->colorModifyRedGreenBlueAlpha(&r, &g, &b, &a);
                // Red turned by 120 degrees has no red left and full green. If an edit reached the
                // held state, readers would see blue from 240 degrees instead.
                if (std::abs(g - 1) > 1e-6 || r > 1e-6)
                    ++wrong;
                double fr = 1, fg = 0, fb = 0, fa = 1;
                hue->colorModifyRedGreenBlueAlpha(&fr, &fg, &fb, &fa);
                // Red becomes green at 120 degrees and blue at 240, and both add up to 1, so the
                // sum holds whichever angle is current. Values mixed from two edits would break
                // it. The comparison is written negated so that a NAN counts as wrong.
                if (!(std::abs(fr + fg + fb - 1) < 1e-6))
                    ++wrong;
            }
        });
    // The writer starts with 240 and, after 2000 rounds, ends on 120, the angle the held state was
    // taken at.
    for (int i = 0; i < 2000; ++i)
        hue->setAngle(i % 2 ? 120.f : 240.f);
    // Has to come before the joins, since the readers loop until they see it; joining first would
    // wait for ever.
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // The last angle equals the first, so the states would colour alike and still must be
    // different objects with different numbers. A new state marks an edit, not a new value.
    EXPECT_NE(hue->colorModifierState(), state) << "every edit makes a new state";
    EXPECT_NE(hue->colorModifierState()->changeMagicNumberForCaches(), state->changeMagicNumberForCaches());
}

// --- Copies and archives -----------------------------------------------------------------------------

TEST(ColorMaskStyliseFilters, ACopyEqualsItsOriginalAndStaysIndependent)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    // The values differ from those a new filter starts with, so a copy that fell back to its
    // defaults would be noticed.
    const std::vector<std::pair<Factory, std::vector<std::pair<const char*, float>>>> rows = {
        {factory<MNColorControlFilter>(), {{"saturation", 0.5f}, {"brightness", 0.25f}, {"contrast", 2}}},
        {factory<MNHueAdjustFilter>(), {{"angle", 33}}},
        {factory<MNInvertFilter>(), {}},
        {factory<MNReplaceColorFilter>(), {{"strength", 0.8f}}},
        {factory<MNPosterizeFilter>(), {{"levels", 5}}},
        {factory<MNRubberStampMaskFilter>(), {{"frequency", 3}, {"octaves", 2}, {"strength", 4}, {"pressure", 0.3f}, {"bias", 7}}},
        {factory<MNPixellateFilter>(), {{"scale", 9}}},
        {factory<MNHexagonalPixellateFilter>(), {{"scale", 4}}},
        {factory<MNHalftoneFilter>(), {{"width", 7}, {"sharpness", 0.9f}}},
        {factory<MNDotScreenFilter>(), {{"width", 3}, {"sharpness", 0.1f}}},
        {factory<MNPageCurlFilter>(), {{"angle", 45}, {"time", 0.1f}, {"radius", 0.3f}}},
    };
    for (const auto& [make, values] : rows) {
        auto filter = make();
        // Adding assigns the defaults, so it has to come before the values of the row are set.
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // Turned off because filters start out enabled; only the other setting shows that the copy
        // took it over.
        filter->setEnabled(false);
        for (const auto& [key, value] : values)
            filter->setValueForKey(platform::Value(value), key);
        auto copy = platform::copyAs<MNBaseFilter>(filter);
        ASSERT_TRUE(copy);
        const std::string name = filter->objectClass().name();
        // Compares the class objects by address: copying through the base type must still give the
        // filter's own class.
        EXPECT_EQ(&copy->objectClass(), &filter->objectClass());
        EXPECT_FALSE(copy->enabled());
        if (auto family = std::dynamic_pointer_cast<MNBaseColorModifyingFilter>(filter)) {
            auto copied = std::dynamic_pointer_cast<MNBaseColorModifyingFilter>(copy);
            // The number stands for how colours are modified, so an equal copy may keep it and
            // cached pictures remain usable. A decoded filter, by contrast, draws a new one, as
            // the archive test shows.
            EXPECT_EQ(copied->changeMagicNumber(), family->changeMagicNumber()) << name << ": modifies the same way";
            const Rgb a = modified(*family, {0.2, 0.5, 0.7}), b = modified(*copied, {0.2, 0.5, 0.7});
            EXPECT_EQ(a.r, b.r) << name;
            EXPECT_EQ(a.b, b.b) << name;
        }
        for (const auto& [key, value] : values) {
            EXPECT_EQ(floatOf(copy->valueForKey(key)), value) << name << " " << key;
            // One more than the row's value is sure to differ. It may lie outside the editor's
            // range, which does not matter, as only the original is read afterwards.
            copy->setValueForKey(platform::Value(value + 1), key);
            EXPECT_EQ(floatOf(filter->valueForKey(key)), value) << name << " " << key << ": independent";
        }
        const auto handles = filter->collectAllUsedColorHandles();
        const auto copiedHandles = copy->collectAllUsedColorHandles();
        ASSERT_EQ(handles.size(), copiedHandles.size());
        for (std::size_t i = 0; i < handles.size(); ++i) {
            // The copy must own its colour handles: they are different objects with equal colours,
            // so recolouring one filter leaves the other alone. Filters without colours give two
            // empty lists and skip the loop.
            EXPECT_NE(handles[i], copiedHandles[i]);
            EXPECT_EQ(colorOf(handles[i]), colorOf(copiedHandles[i]));
        }
        copy->teardown();
    }
}

TEST(ColorMaskStyliseFilters, ArchivesKeepEveryParameter)
{
    auto controls = MNBaseFilter::createNewFilter<MNColorControlFilter>();
    // These values have exact binary forms and differ from the initial 1.5, 1.5 and 0, so a lost
    // key cannot pass unnoticed.
    controls->setSaturation(0.75f);
    controls->setContrast(2.5f);
    controls->setBrightness(-0.25f);
    auto readControls = archive_test::roundTrip(controls);
    ASSERT_TRUE(readControls);
    EXPECT_EQ(readControls->saturation(), 0.75f);
    EXPECT_EQ(readControls->contrast(), 2.5f);
    EXPECT_EQ(readControls->brightness(), -0.25f);
    EXPECT_NE(readControls->changeMagicNumber(), controls->changeMagicNumber()) << "decoding draws a new number";

    auto replace = MNBaseFilter::createNewFilter<MNReplaceColorFilter>();
    replace->setStrength(0.3f);
    replace->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0.1, 0.2, 0.9, 1, replace->colorHandle());
    auto readReplace = archive_test::roundTrip(replace);
    ASSERT_TRUE(readReplace);
    EXPECT_EQ(readReplace->strength(), 0.3f);
    ASSERT_TRUE(readReplace->colorHandle());
    EXPECT_EQ(colorOf(readReplace->colorHandle()), (std::array<double, 4>{0.1, 0.2, 0.9, 1}));
    // At full strength the result shows the decoded colour by itself; at the stored 0.3 it would
    // be mixed with the white put in.
    readReplace->setStrength(1);
    EXPECT_NEAR(modified(*readReplace, {1, 1, 1}).b, 0.9, 1e-6) << "the decoded colour modifies";

    auto stamp = MNBaseFilter::createNewFilter<MNRubberStampMaskFilter>();
    // The defaults can be asked for without an object. The frequency then does not come from a
    // size known here, so the check below compares it with the original and not with a fixed
    // number.
    stamp->assignDefaultValuesForNewlyCreatedFilterForObject(nullptr);
    // The default is 4, so 3 shows that the value was read and not assigned again.
    stamp->setOctaves(3);
    auto readStamp = archive_test::roundTrip(stamp);
    ASSERT_TRUE(readStamp);
    EXPECT_EQ(readStamp->octaves(), 3.f);
    EXPECT_EQ(readStamp->bias(), 4.f);
    EXPECT_EQ(readStamp->frequency(), stamp->frequency());

    auto curl = MNBaseFilter::createNewFilter<MNPageCurlFilter>();
    // Only the angle is changed. Time and radius keep their initial values and must come back as
    // such, next to the changed one.
    curl->setAngle(10);
    auto readCurl = archive_test::roundTrip(curl);
    ASSERT_TRUE(readCurl);
    EXPECT_EQ(readCurl->angle(), 10.f);
    EXPECT_EQ(readCurl->time(), 0.25f);
    EXPECT_EQ(readCurl->radius(), 0.1f);
}

TEST(ColorMaskStyliseFilters, OlderOrBrokenDocumentsReadSafeValues)
{
    // Missing keys: the colour family and the stylise filters read 0, except that posterize keeps
    // 3 levels, the page curl keeps its time and the rubber stamp reads bias 1.
    auto empty = [](auto tag) {
        using T = typename decltype(tag)::type;
        // Writes an archive of the class with no keys at all and reads it back. The tag carries
        // only the type, so the lambda can be called for each class without an object of it.
        return archive_test::readRoot<T>(archive_test::archiveWithKeys<T>([](platform::KeyedArchiver&) {}));
    };
    auto controls = empty(std::type_identity<MNColorControlFilter>{});
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->saturation(), 0.f);
    EXPECT_EQ(controls->contrast(), 0.f);
    auto posterize = empty(std::type_identity<MNPosterizeFilter>{});
    ASSERT_TRUE(posterize);
    EXPECT_EQ(posterize->levels(), 3.f);
    auto curl = empty(std::type_identity<MNPageCurlFilter>{});
    ASSERT_TRUE(curl);
    // The initial time survives a missing key, while angle and radius fall to 0 and not to their
    // initial 225 and 0.1. A new filter and an old document therefore start from different values.
    EXPECT_EQ(curl->time(), 0.25f);
    EXPECT_EQ(curl->angle(), 0.f);
    EXPECT_EQ(curl->radius(), 0.f);
    auto stamp = empty(std::type_identity<MNRubberStampMaskFilter>{});
    ASSERT_TRUE(stamp);
    // A new stamp has a bias of 0 before its defaults and 4 after them; a document without the key
    // gives neither but 1.
    EXPECT_EQ(stamp->bias(), 1.f);
    EXPECT_EQ(stamp->octaves(), 0.f);
    auto pixellate = empty(std::type_identity<MNPixellateFilter>{});
    ASSERT_TRUE(pixellate);
    EXPECT_EQ(pixellate->scale(), 0.f);

    // Numbers that are not numbers read as absent ones.
    auto notANumber = archive_test::readRoot<MNPosterizeFilter>(
        archive_test::archiveWithKeys<MNPosterizeFilter>([](platform::KeyedArchiver& coder) { coder.encodeFloat(NAN, "levels"); }));
    ASSERT_TRUE(notANumber);
    // NAN is treated as if the key were absent, so each filter falls back to its own value for
    // that case: 3 levels here, an angle of 0 for the hue below.
    EXPECT_EQ(notANumber->levels(), 3.f);
    auto hue = archive_test::readRoot<MNHueAdjustFilter>(
        archive_test::archiveWithKeys<MNHueAdjustFilter>([](platform::KeyedArchiver& coder) { coder.encodeFloat(NAN, "angle"); }));
    ASSERT_TRUE(hue);
    EXPECT_EQ(hue->angle(), 0.f);

    // A replace colour whose colour does not read has none and changes nothing.
    for (bool writeHandle : {true, false}) {
        auto broken = archive_test::readRoot<MNReplaceColorFilter>(
            archive_test::archiveWithKeys<MNReplaceColorFilter>([writeHandle](platform::KeyedArchiver& coder) {
                // Full strength makes the check meaningful: if any colour were used in place of
                // the unreadable one, the result would be wholly that colour.
                coder.encodeFloat(1, "strength");
                // Covers two ways of having no colour: a handle that is written but holds none,
                // and no handle at all. Both must read as a filter without a handle, and not as a
                // failure to read the filter.
                if (writeHandle)
                    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                                       "color");
            }));
        ASSERT_TRUE(broken) << writeHandle;
        EXPECT_FALSE(broken->colorHandle());
        // With no handle the input must come back exactly, so the comparison has no tolerance.
        const Rgb out = modified(*broken, {0.2, 0.4, 0.6});
        EXPECT_EQ(out.r, 0.2);
        EXPECT_EQ(out.b, 0.6);
    }
}
