// The shadow and glow filters as model objects: class answers and defaults, editor rows read
// through key-value coding, undoable setters and what they report, copies and archives (also
// older and broken ones).

#include "tests/core/shadows/ShadowTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNBottomShadowFilter.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientShadowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/filters/shadows/MNInvertedPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNReflectionFilter.h"
#include "core/filters/shadows/MNSeeThroughBottomShadowFilter.h"
#include "core/filters/shadows/MNSeeThroughShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBackgroundObject.h"

#include <cmath>

using namespace shadowtest;
using platform::Rect;

namespace {

// A value that is no string, including the empty value of a missing key, becomes an empty string.
// A comparison then fails with a readable message instead of dereferencing nothing.
std::string stringOf(const platform::Value& value)
{
    auto s = value.asString();
    return s ? *s : std::string();
}

// The handle and its colour must not be null; neither is checked here. Components are returned as
// doubles and compared exactly, so an expected value that was stored as a float must be written as
// one, like double(0.4f).
std::array<double, 4> colorOf(const std::shared_ptr<MNColorHandle>& handle)
{
    const auto& color = handle->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

// The list that most tests below walk through. It is built on the first call and lives until the
// program ends, so the returned reference stays valid. Order and names both carry meaning: the
// editor row test pairs it by index with its expected lists, and valuesFor() picks values by name.
// A new filter needs an entry in both places.
const std::vector<std::pair<const char*, Factory>>& allShadowFilters()
{
    static const std::vector<std::pair<const char*, Factory>> rows = {
        {"MNShadowFilter", factory<MNShadowFilter>()},
        {"MNSeeThroughShadowFilter", factory<MNSeeThroughShadowFilter>()},
        {"MNGlowFilter", factory<MNGlowFilter>()},
        {"MNBlurGlowFilter", factory<MNBlurGlowFilter>()},
        {"MNBottomShadowFilter", factory<MNBottomShadowFilter>()},
        {"MNSeeThroughBottomShadowFilter", factory<MNSeeThroughBottomShadowFilter>()},
        {"MNFlatShadowFilter", factory<MNFlatShadowFilter>()},
    };
    return rows;
}

} // namespace

// --- Answers and defaults -----------------------------------------------------------------------

TEST(ShadowFilters, ClassAnswersAndWhereEachMayGo)
{
    struct Row {
        Factory make;
        const char* nameKey;
        const char* name;
        std::int32_t category;
        const char* categoryKey;
        std::int32_t placement;
        bool onBackground;
        const char* superclass;
    };
    // The superclass column records which filters derive from another shadow: both see-through
    // filters extend the plain filter of their kind, the others come straight from MNBaseFilter.
    // The blur glow is the single row that may go on a background.
    const std::vector<Row> rows = {
        {factory<MNShadowFilter>(), "_ShadowFilter", "Drop Shadow", 2, "_Shadow", 6, false, "MNBaseFilter"},
        {factory<MNSeeThroughShadowFilter>(), "_SeeThroughShadowFilter", "See-Through Shadow", 2, "_Shadow", 6, false,
         "MNShadowFilter"},
        {factory<MNGlowFilter>(), "_GlowFilter", "Glow", 3, "_Glow", 0, false, "MNBaseFilter"},
        {factory<MNBlurGlowFilter>(), "_BlurGlow", "Blur Glow", 3, "_Glow", 0, true, "MNBaseFilter"},
        {factory<MNBottomShadowFilter>(), "_BottomShadow", "Bottom Shadow", 2, "_Shadow", 0, false, "MNBaseFilter"},
        {factory<MNSeeThroughBottomShadowFilter>(), "_SeeThroughBottomShadow", "See-Through Bottom Shadow", 2, "_Shadow",
         0, false, "MNBottomShadowFilter"},
        {factory<MNFlatShadowFilter>(), "_FlatShadow", "Flat Shadow", 2, "_Shadow", 0, false, "MNBaseFilter"},
    };
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    // The background isn't placed by the canvas helper, so the test tears it down itself after the
    // loop. It stays alive through the loop because each filter is asked about it.
    auto background = MNBackgroundObject::create(canvas.container);
    for (const auto& row : rows) {
        auto filter = row.make();
        SCOPED_TRACE(row.nameKey);
        EXPECT_EQ(filter->displayNameKey(), row.nameKey);
        EXPECT_EQ(filter->displayName(), row.name);
        EXPECT_EQ(filter->filterType(), 0);
        EXPECT_TRUE(filter->planesShouldBeOrderedBehindMask());
        EXPECT_EQ(filter->principalCategory(), row.category);
        EXPECT_EQ(filter->categoryNameKey(), row.categoryKey);
        EXPECT_EQ(filter->defaultFilterPlacement(), row.placement);
        EXPECT_TRUE(filter->isValidForObject(*rect));
        EXPECT_EQ(filter->isValidForObject(*background), row.onBackground);
        EXPECT_TRUE(filter->objectClass().supportsSecureCoding());
        // Checked with an assert because the next line dereferences it.
        ASSERT_TRUE(filter->objectClass().superclass());
        EXPECT_EQ(filter->objectClass().superclass()->name(), row.superclass);
    }
    background->teardown();
}

TEST(ShadowFilters, OnlyADropShadowOfRadius0CanBeAPath)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
    auto seeThrough = MNBaseFilter::createNewFilter<MNSeeThroughShadowFilter>();
    // The radii lie on both sides of the limit: 0 and -1 both count as no blur and leave a path
    // possible, while 0.5 already forces an image. The see-through variant inherits from the drop
    // shadow but has to answer true for all three.
    for (float radius : {0.f, -1.f, 0.5f}) {
        shadow->setRadius(radius);
        seeThrough->setRadius(radius);
        // The empty list means that no filters are to be ignored in the check.
        EXPECT_EQ(shadow->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect),
                  radius > 0)
            << radius;
        EXPECT_TRUE(seeThrough->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect))
            << "always an image: " << radius;
    }
    EXPECT_TRUE(shadow->supportsPathPlaneWhenRadiusIsZero());
    EXPECT_FALSE(seeThrough->supportsPathPlaneWhenRadiusIsZero());
    // Selecting by name catches the two glows and the two bottom shadows. They are taken as
    // created, with no radius set, so for them the answer doesn't hang on a blur being chosen
    // first.
    for (const auto& [name, make] : allShadowFilters())
        if (std::string(name).find("Glow") != std::string::npos || std::string(name).find("Bottom") != std::string::npos) {
            EXPECT_TRUE(make()->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect))
                << name;
        }
}

// Radii and offsets depend on the object's size, so the same filter is added to a 100 x 300 and a
// 2000 x 2000 rectangle. The canvas of 3000 points gives both room. The opacity, colour and blend
// mode have to come out the same for both.
TEST(ShadowFilters, DefaultsOfANewFilterSuitTheObject)
{
    Canvas canvas(platform::Size{3000, 3000});
    auto tall = canvas.place<MNRectObject>({0, 0, 100, 300});
    auto huge = canvas.place<MNRectObject>({0, 0, 2000, 2000});

    struct Sizes {
        std::shared_ptr<MNBaseObject> object;
        float radius, offset;
    };
    // Expected for the smaller object are a radius of 1.5 and offsets of 10, for the larger one 20
    // and 30. The offsets are equal in x and y.
    for (const auto& [object, radius, offset] : {Sizes{tall, 1.5f, 10}, Sizes{huge, 20, 30}}) {
        auto shadow = added<MNShadowFilter>(object);
        EXPECT_FLOAT_EQ(shadow->radius(), radius);
        EXPECT_FLOAT_EQ(shadow->xOffset(), offset);
        EXPECT_FLOAT_EQ(shadow->yOffset(), offset);
        EXPECT_FLOAT_EQ(shadow->opacity(), 0.6f);
        EXPECT_EQ(shadow->blendMode(), 0);
        EXPECT_TRUE(shadow->enabled());
        ASSERT_TRUE(shadow->colorHandle());
        EXPECT_EQ(colorOf(shadow->colorHandle()), (std::array<double, 4>{0, 0, 0, 1}));
        // The handle made for the default colour has to belong to the colours container of the
        // object's own canvas, or the colour would be managed outside its document.
        EXPECT_EQ(shadow->colorHandle()->colorsContainer(), canvas.container->colorsContainer());
    }
    auto seeThrough = added<MNSeeThroughShadowFilter>(tall);
    EXPECT_FLOAT_EQ(seeThrough->radius(), 1.5f);
    EXPECT_EQ(seeThrough->seeThroughFactor(), 0.5);

    auto glow = added<MNGlowFilter>(tall);
    // The smaller side of 100 x 300 decides: 100 x 10 / 200 = 5. The long side would give 15.
    EXPECT_FLOAT_EQ(glow->radius(), 5) << "10 at 200 points of the smaller side";
    EXPECT_EQ(glow->opacity(), 1);
    EXPECT_EQ(glow->blendMode(), 0);
    ASSERT_TRUE(glow->colorHandle());
    // The green part is a 32-bit 0.4 widened to a double, 0.4000000059..., which is not equal to
    // the double 0.4. An exact comparison needs the same widening.
    EXPECT_EQ(colorOf(glow->colorHandle()), (std::array<double, 4>{1, double(0.4f), 0, 1})) << "orange";
    auto blurGlow = added<MNBlurGlowFilter>(huge);
    // The same rule gives 2000 x 10 / 200 = 100 here, which just meets the upper limit.
    EXPECT_FLOAT_EQ(blurGlow->radius(), 100) << "the largest radius";
    EXPECT_EQ(blurGlow->opacity(), 1);

    auto bottom = added<MNBottomShadowFilter>(tall);
    EXPECT_DOUBLE_EQ(bottom->xBlurRadius(), 2.5);
    EXPECT_DOUBLE_EQ(bottom->yBlurRadius(), 1.5);
    EXPECT_EQ(bottom->xOffset(), 0);
    EXPECT_EQ(bottom->yOffset(), 0);
    // These long decimals are the 32-bit numbers 0.3 and 0.7 widened to doubles. The properties
    // are doubles, so comparing with plain 0.3 or 0.7 would fail.
    EXPECT_EQ(bottom->heightFactor(), 0.30000001192092896);
    EXPECT_EQ(bottom->opacity(), 0.699999988079071);
    EXPECT_EQ(colorOf(bottom->colorHandle()), (std::array<double, 4>{0, 0, 0, 1}));
    EXPECT_EQ(added<MNSeeThroughBottomShadowFilter>(tall)->seeThroughFactor(), 0.5);
    // The factor must be there straight after creation because this filter is never added to an
    // object, and adding is the step that assigns defaults.
    EXPECT_EQ(MNBaseFilter::createNewFilter<MNSeeThroughBottomShadowFilter>()->seeThroughFactor(), 0.5)
        << "a new one has its factor before any defaults";
}

TEST(ShadowFilters, ApproximateFilterRectsGrowByThreeRadiiAndFollowTheOffsets)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 100, 100});
    const Rect current(0, 0, 100, 100);
    // Calls the filter with the current rectangle as both inputs. The mask output starts with the
    // odd value (1, 2, 3, 4), so a filter that wrote to it would be noticed; the result output
    // starts as the current rectangle, which the filter then enlarges.
    const auto approximate = [&](const MNBaseFilter& filter) {
        Rect mask = Rect(1, 2, 3, 4);
        Rect result = current;
        filter.approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
            current, current, mask, result, *rect);
        EXPECT_EQ(mask, Rect(1, 2, 3, 4)) << "the mask rectangle stays";
        return result;
    };
    auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
    shadow->setRadius(2);
    shadow->setXOffset(3);
    shadow->setYOffset(4);
    // Three radii are 6, so the size grows by 12 to 112. The origin is 0 - 6 + 3 = -3 in x and 0 -
    // 6 - 4 = -10 in y: a positive y offset moves the shadow down, towards smaller y.
    EXPECT_EQ(approximate(*shadow), Rect(-3, -10, 112, 112));
    auto glow = MNBaseFilter::createNewFilter<MNBlurGlowFilter>();
    glow->setRadius(5);
    // With no offsets the growth is even on all sides: 3 x 5 = 15, and 100 + 30 = 130.
    EXPECT_EQ(approximate(*glow), Rect(-15, -15, 130, 130));
    auto bottom = MNBaseFilter::createNewFilter<MNBottomShadowFilter>();
    bottom->setXBlurRadius(2);
    bottom->setYBlurRadius(1);
    bottom->setXOffset(5);
    bottom->setYOffset(10);
    // The two blur radii count separately: 6 in x and 3 in y. That gives 0 - 6 + 5 = -1 and 0 - 3
    // - 10 = -13, with a size of 112 x 106. The height grows from the full 100, so the estimate is
    // not reduced by the height factor.
    EXPECT_EQ(approximate(*bottom), Rect(-1, -13, 112, 106));
}

// --- Editor rows ---------------------------------------------------------------------------------------

TEST(ShadowFilters, EditorRowsResolveThroughKeyValueCodingInTheirOrder)
{
    namespace Keys = MNPropertyDescriptionKeys;
    // What one editor row must say. An empty order means that the row carries no order entry at
    // all, which is different from an order of 0.
    struct Editor {
        const char* key;
        const char* text;
        std::optional<std::int64_t> order;
    };
    // The sequence in the list and the order number are separate things, and both are checked. The
    // blend mode sits between opacity and colour but has no number.
    const std::vector<Editor> shadowRows = {{"radius", "Radius", 1000}, {"xOffset", "X Offset", 900},
                                            {"yOffset", "Y Offset", 800}, {"opacity", "Opacity", 700},
                                            {"blendMode", "Blend Mode", std::nullopt}, {"colorHandle", "Color", 600}};
    auto seeThroughRows = shadowRows;
    // The subclass appends its row after the inherited ones. Its order of 650 still puts it
    // between opacity (700) and colour (600), so the position in the list doesn't tell where the
    // number places it.
    seeThroughRows.push_back({"seeThroughFactor", "See-Through", 650});
    const std::vector<Editor> glowRows = {{"radius", "Radius", std::nullopt}, {"opacity", "Opacity", std::nullopt},
                                          {"blendMode", "Blend Mode", std::nullopt}, {"colorHandle", "Color", std::nullopt}};
    // Drops the last glow row, the colour: the blur glow has no colour handle. The colour
    // therefore has to remain the last entry of glowRows.
    const std::vector<Editor> blurGlowRows(glowRows.begin(), glowRows.end() - 1);
    const std::vector<Editor> bottomRows = {
        {"xBlurRadius", "X Blur Radius", 800}, {"yBlurRadius", "Y Blur Radius", 700}, {"xOffset", "X Offset", 600},
        {"yOffset", "Y Offset", 500},         {"heightFactor", "Height", 400},       {"opacity", "Opacity", 300},
        {"blendMode", "Blend Mode", std::nullopt}, {"colorHandle", "Color", 200}};
    auto seeThroughBottomRows = bottomRows;
    // Here the appended row has an explicit order of 0, below the 200 of the colour. It must be
    // found as the number 0 and not as a missing entry.
    seeThroughBottomRows.push_back({"seeThroughFactor", "See-Through", 0});
    const std::vector<Editor> flatRows = {
        {"shadowLength", "Length", std::nullopt},          {"shadowAngle", "Angle", std::nullopt},
        {"opacity", "Opacity", std::nullopt},              {"blendMode", "Blend Mode", std::nullopt},
        {"colorHandle", "Color", std::nullopt},            {"colorEndFadingStrength", "Fading", std::nullopt},
        {"startFadingOffset", "Fade Start", std::nullopt}, {"endFadingOffset", "Fade End", std::nullopt}};
    // The sequence has to match allShadowFilters(), because the loop pairs both by index. With
    // fewer lists than filters, expected[f] would read past the end.
    const std::vector<std::vector<Editor>> expected = {shadowRows, seeThroughRows, glowRows,        blurGlowRows,
                                                       bottomRows, seeThroughBottomRows, flatRows};

    // The rows of the base class come first in every filter's list. Counting them at run time
    // keeps this test valid when the base class gains or loses a row.
    const std::size_t baseRows = MNBaseFilter::create()->propertyEditDictionaries().size();
    for (std::size_t f = 0; f < allShadowFilters().size(); ++f) {
        auto filter = allShadowFilters()[f].second();
        SCOPED_TRACE(allShadowFilters()[f].first);
        // Keeps the list alive for the loop: the dictionary pointers taken below point into it.
        const auto dictionaries = filter->propertyEditDictionaries();
        ASSERT_EQ(dictionaries.size(), baseRows + expected[f].size());
        for (std::size_t i = 0; i < expected[f].size(); ++i) {
            const Editor& editor = expected[f][i];
            const auto* d = dictionaries[baseRows + i].asDictionary();
            ASSERT_TRUE(d);
            // Looks a key up without failing when it is absent; an empty value stands for a
            // missing entry. The order check relies on this, since several rows have none.
            const auto value = [&](const char* key) {
                auto found = d->find(key);
                return found == d->end() ? platform::Value() : found->second;
            };
            EXPECT_EQ(stringOf(value(Keys::kValueTargetKey)), editor.key);
            EXPECT_EQ(stringOf(value(Keys::kTextDescription)), editor.text) << editor.key;
            // The key in the row is what the editor later uses to read and write the value, so the
            // filter has to answer to it by that exact name.
            EXPECT_TRUE(filter->respondsToKey(editor.key)) << editor.key;
            const platform::Value orderValue = value(Keys::kOrder);
            const std::optional<std::int64_t> order =
                orderValue.asInt64() ? std::optional<std::int64_t>(*orderValue.asInt64()) : std::nullopt;
            EXPECT_EQ(order, editor.order) << editor.key;
        }
    }
}

TEST(ShadowFilters, BlendModePopUpsStoreTheirTags)
{
    namespace Keys = MNPropertyDescriptionKeys;
    struct Row {
        Factory make;
        std::vector<std::pair<std::string, std::int64_t>> entries;
    };
    // Shadows and glows offer different modes. The tags have gaps (0, 2, 27), so an entry's
    // position in the menu can't stand in for its tag.
    const std::vector<std::pair<std::string, std::int64_t>> shadowEntries{{"Normal", 0}, {"Multiply", 1}};
    const std::vector<std::pair<std::string, std::int64_t>> glowEntries{{"Normal", 0}, {"Screen", 2}, {"Add", 27}};
    const std::vector<Row> rows = {{factory<MNShadowFilter>(), shadowEntries},    {factory<MNGlowFilter>(), glowEntries},
                                   {factory<MNBlurGlowFilter>(), glowEntries},    {factory<MNBottomShadowFilter>(), shadowEntries},
                                   {factory<MNFlatShadowFilter>(), shadowEntries}};
    for (const auto& row : rows) {
        auto filter = row.make();
        SCOPED_TRACE(filter->displayNameKey());
        const platform::ValueDictionary* popUp = nullptr;
        // Held in a local because popUp points into it and is used after the search loop ends.
        // Looping over the returned temporary directly would leave that pointer dangling.
        const auto dictionaries = filter->propertyEditDictionaries();
        for (const auto& d : dictionaries)
            if (auto* dict = d.asDictionary(); dict && stringOf(dict->at(Keys::kValueTargetKey)) == "blendMode")
                popUp = dict;
        // Fails here when no row targets the blend mode, before the pointer is used.
        ASSERT_TRUE(popUp);
        EXPECT_EQ(stringOf(popUp->at(Keys::kPropertyEditorClassName)), "PopUpValueEditor");
        const auto* titles = popUp->at(Keys::kPopUpMenuTitles).asArray();
        const auto* tags = popUp->at(Keys::kPopUpMenuTags).asArray();
        ASSERT_TRUE(titles && tags);
        // Titles and tags are parallel lists joined by index, so both have to be as long as the
        // expected entries before either is indexed.
        ASSERT_EQ(titles->size(), row.entries.size());
        ASSERT_EQ(tags->size(), row.entries.size());
        for (std::size_t i = 0; i < row.entries.size(); ++i) {
            EXPECT_EQ(stringOf((*titles)[i]), row.entries[i].first);
            ASSERT_TRUE((*tags)[i].asInt64());
            // The editor writes the chosen entry's tag through key-value coding.
            filter->setValueForKey(platform::Value(std::int32_t(*(*tags)[i].asInt64())), "blendMode");
            // The fallback of -1 is not a tag in any of the menus, so a value that isn't a 32-bit
            // integer fails the comparison instead of dereferencing an empty optional.
            EXPECT_EQ(filter->valueForKey("blendMode").asInt32() ? *filter->valueForKey("blendMode").asInt32() : -1,
                      row.entries[i].second)
                << row.entries[i].first;
        }
    }
}

// --- Setters -----------------------------------------------------------------------------------------------

TEST(ShadowFilters, EverySetterUndoesRerendersAndReportsAsTheTimelineNeeds)
{
    // One property of one filter: the key, a value to set, and whether the change must be reported
    // to the change manager. The value has to differ from the default that the filter gets on an
    // 80 x 80 rectangle, otherwise the setter would change nothing.
    struct Row {
        Factory make;
        const char* key;
        float value;
        bool reported;
    };
    // The values also show which ranges are accepted unchanged: opacities above 1 (2, 3 and 4),
    // negative offsets, a negative angle and a negative inset. Each is read back exactly as set,
    // so a setter that began to clamp them would fail here.
    const std::vector<Row> rows = {
        {factory<MNShadowFilter>(), "radius", 7, true},
        {factory<MNShadowFilter>(), "xOffset", -12, true},
        {factory<MNShadowFilter>(), "yOffset", 14, true},
        {factory<MNShadowFilter>(), "opacity", 2, true},
        {factory<MNSeeThroughShadowFilter>(), "seeThroughFactor", 0.25f, true},
        {factory<MNGlowFilter>(), "radius", 30, true},
        {factory<MNGlowFilter>(), "opacity", 4, true},
        {factory<MNBlurGlowFilter>(), "radius", 3, true},
        {factory<MNBlurGlowFilter>(), "opacity", 0.5f, true},
        // Blur radii and the bottom shadow's see-through make no keyframe.
        {factory<MNBottomShadowFilter>(), "xBlurRadius", 9, false},
        {factory<MNBottomShadowFilter>(), "yBlurRadius", 0.5f, false},
        {factory<MNBottomShadowFilter>(), "xOffset", 6, true},
        {factory<MNBottomShadowFilter>(), "yOffset", -20, true},
        {factory<MNBottomShadowFilter>(), "heightFactor", 0.75f, true},
        {factory<MNBottomShadowFilter>(), "opacity", 1.5f, true},
        {factory<MNSeeThroughBottomShadowFilter>(), "seeThroughFactor", 0.9f, false},
        // Nothing of the flat shadow but its blend mode makes a keyframe.
        {factory<MNFlatShadowFilter>(), "shadowLength", 42, false},
        {factory<MNFlatShadowFilter>(), "shadowAngle", -45, false},
        {factory<MNFlatShadowFilter>(), "opacity", 0.25f, false},
        {factory<MNFlatShadowFilter>(), "colorEndFadingStrength", 0.5f, false},
        {factory<MNFlatShadowFilter>(), "startFadingOffset", 0.75f, false},
        {factory<MNFlatShadowFilter>(), "endFadingOffset", 0.125f, false},
        {factory<MNPerspectiveShadowFilter>(), "height", 0.75f, true},
        {factory<MNPerspectiveShadowFilter>(), "inset", -0.25f, true},
        {factory<MNPerspectiveShadowFilter>(), "fading", 0.125f, true},
        {factory<MNInvertedPerspectiveShadowFilter>(), "expand", 12, true},
        {factory<MNInvertedPerspectiveShadowFilter>(), "yOffset", -6, true},
        {factory<MNReflectionFilter>(), "startOpacity", 0.5f, true},
        {factory<MNReflectionFilter>(), "height", 0.25f, true},
        {factory<MNReflectionFilter>(), "endBlur", 6, true},
        {factory<MNReflectionFilter>(), "waveDistortionStrength", 2, true},
        {factory<MNReflectionFilter>(), "waveDistortionOffset", 1.5f, true},
        {factory<MNInnerShadowFilter>(), "radius", 7, true},
        {factory<MNInnerShadowFilter>(), "xOffset", -12, true},
        {factory<MNInnerShadowFilter>(), "yOffset", 14, true},
        {factory<MNInnerShadowFilter>(), "opacity", 3, true},
        {factory<MNInnerGlowFilter>(), "radius", 30, true},
        {factory<MNInnerGlowFilter>(), "opacity", 0.5f, true},
        // The inner gradient shadow's radius makes no keyframe; its offsets and opacity do.
        {factory<MNInnerGradientShadowFilter>(), "radius", 3, false},
        {factory<MNInnerGradientShadowFilter>(), "xOffset", 5, true},
        {factory<MNInnerGradientShadowFilter>(), "yOffset", -5, true},
        {factory<MNInnerGradientShadowFilter>(), "opacity", 2, true},
        {factory<MNInnerGradientGlowFilter>(), "radius", 12, true},
        {factory<MNInnerGradientGlowFilter>(), "opacity", 0.25f, true},
        {factory<MNHDRGlowFilter>(), "xRadius", 12, true},
        {factory<MNHDRGlowFilter>(), "yRadius", 7, true},
        {factory<MNHDRGlowFilter>(), "bias", 2.5f, true},
        {factory<MNHDRGlowFilter>(), "focusPercentage", 0.75f, true},
        {factory<MNHDRGlowFilter>(), "strength", 6, true},
        {factory<MNHDRGlowFilter>(), "opacity", 0.5f, true},
    };
    for (const auto& row : rows) {
        // Every row gets its own canvas, so no undo step or report can leak from one property to
        // the next.
        Canvas canvas;
        auto reports = std::make_shared<ChangeReports>();
        canvas.container->changeManager()->addDelegate(reports);
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = row.make();
        SCOPED_TRACE(filter->displayNameKey() + " " + row.key);
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // Adding the filter and assigning its defaults can itself leave undo actions and reports.
        // Both are cleared afterwards, so that what follows counts the setter's own effects.
        canvas.undo->removeAllActions();
        reports->keys.clear();
        const float before = floatOf(filter->valueForKey(row.key));
        // The number is compared for being different, not for a certain value: a change to it is
        // what marks the object's content as needing a new rendering.
        const auto magic = rect->contentIsDirtyMagicNumber();
        // Goes through key-value coding, as the editor does, and not through the typed setter. The
        // step helper wraps the change so that it can be undone as a unit.
        step(canvas, [&] { filter->setValueForKey(platform::Value(row.value), row.key); });
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), row.value);
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << "the object renders again";
        // One reported change leaves its key in the list twice, so {key, key} stands for a single
        // change. A property that makes no keyframe must leave the list empty, although it still
        // undoes and renders again.
        const std::vector<std::string> expectedReports =
            row.reported ? std::vector<std::string>{row.key, row.key} : std::vector<std::string>{};
        EXPECT_EQ(reports->keys, expectedReports);
        // The same value, and a value that is not a number, change nothing.
        step(canvas, [&] { filter->setValueForKey(platform::Value(row.value), row.key); });
        step(canvas, [&] { filter->setValueForKey(platform::Value(NAN), row.key); });
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), row.value);
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), before);
        // Three steps were run, yet nothing is left after one undo. This is what proves that the
        // repeated value and the NaN were ignored.
        EXPECT_FALSE(canvas.undo->canUndo()) << "one step";
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), row.value);
        // Ends the registration before the canvas and the collecting object go out of scope.
        canvas.container->changeManager()->removeDelegate(reports);
    }
}

TEST(ShadowFilters, BlendModesUndoAndAreReported)
{
    for (const auto& [name, make] : allShadowFilters()) {
        SCOPED_TRACE(name);
        Canvas canvas;
        auto reports = std::make_shared<ChangeReports>();
        canvas.container->changeManager()->addDelegate(reports);
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        canvas.undo->removeAllActions();
        reports->keys.clear();
        const auto magic = rect->contentIsDirtyMagicNumber();
        // 27 is not in the shadows' menus, which offer 0 and 1. The setter takes it all the same,
        // so the menu is the place that limits the choice, and one value can serve all the
        // filters.
        step(canvas, [&] { filter->setValueForKey(platform::Value(std::int32_t(27)), "blendMode"); });
        EXPECT_EQ(*filter->valueForKey("blendMode").asInt32(), 27);
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic);
        // This holds for the flat shadow and the blurred ones as well: the blend mode is reported
        // for each filter in the list, even where the filter's other numbers are not.
        EXPECT_EQ(reports->keys, (std::vector<std::string>{"blendMode", "blendMode"}));
        ASSERT_TRUE(canvas.undo->undo());
        // Undo returns to 0, the blend mode a new filter starts with.
        EXPECT_EQ(*filter->valueForKey("blendMode").asInt32(), 0);
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_EQ(*filter->valueForKey("blendMode").asInt32(), 27);
        canvas.container->changeManager()->removeDelegate(reports);
    }
}

TEST(ShadowFilters, TheColourHandleSwapsWithUndoAndItsColourRerenders)
{
    for (const auto& [name, make] : allShadowFilters()) {
        // The blur glow has no colour handle, so there is nothing to swap. The name is turned into
        // a std::string because comparing two char pointers would compare addresses, not text.
        if (std::string(name) == "MNBlurGlowFilter")
            continue;
        SCOPED_TRACE(name);
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        const auto original = filter->collectAllUsedColorHandles();
        // Exactly one handle is needed: the test takes front() and later expects the whole list to
        // be replaced by the new handle.
        ASSERT_EQ(original.size(), 1u);
        // Copied as plain numbers before the swap, so that the later comparison doesn't look at
        // the handle it is meant to check.
        const auto originalColor = colorOf(original.front());
        // Created without a delegate. The filter has to make itself the delegate when it takes the
        // handle over, or edits of the colour would not reach it.
        auto red = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, platform::Color::rgb(1, 0, 0, 1));
        // A second handle that is given red's colour and stays in the container during the swap,
        // the undo and the redo. No filter takes it over, so the test tears it down at the end.
        auto elsewhere = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
        elsewhere->setColor(red->color());
        canvas.undo->removeAllActions();
        const auto magic = rect->contentIsDirtyMagicNumber();
        // The handle is cast to the common object type because a value stores objects through that
        // base.
        step(canvas, [&] { filter->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(red)), "colorHandle"); });
        EXPECT_EQ(filter->collectAllUsedColorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{red});
        // The filter is held as a base filter pointer, so it is cast across to its delegate side.
        // The two addresses can be compared only as the same type.
        EXPECT_EQ(red->delegate().get(), dynamic_cast<MNColorHandleDelegate*>(filter.get()));
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic);
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_EQ(filter->collectAllUsedColorHandles(), original);
        EXPECT_EQ(colorOf(original.front()), originalColor) << "the handle comes back with its colour";
        // The redo is needed for the next check as well: the red handle must be the filter's own
        // again before its colour is edited, otherwise the edit would concern a handle that the
        // filter no longer uses.
        ASSERT_TRUE(canvas.undo->redo());
        const auto beforeEdit = rect->contentIsDirtyMagicNumber();
        setColor(red, 0, 1, 0, 1);
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), beforeEdit) << "editing the colour re-renders";
        elsewhere->teardown();
        filter->teardown();
        // Teardown has to let go of the handle; a torn-down filter reports no colours.
        EXPECT_TRUE(filter->collectAllUsedColorHandles().empty());
    }
}

// --- Copies and archives ----------------------------------------------------------------------------------

namespace {

// Values every filter of the row can take, as (key, value).
std::vector<std::pair<const char*, float>> valuesFor(const std::string& name)
{
    // The numbers are sums of powers of two (4.5, 0.375, 0.0625), so they pass through 32-bit
    // storage unchanged and can be compared exactly. They also differ from zero, so a value that
    // was not copied or not stored can't pass by reading 0.
    if (name == "MNShadowFilter")
        return {{"radius", 4.5f}, {"xOffset", -7}, {"yOffset", 9}, {"opacity", 1.25f}};
    if (name == "MNSeeThroughShadowFilter")
        return {{"radius", 2}, {"xOffset", 3}, {"yOffset", -4}, {"opacity", 0.5f}, {"seeThroughFactor", 0.75f}};
    if (name == "MNGlowFilter" || name == "MNBlurGlowFilter")
        return {{"radius", 12}, {"opacity", 3.5f}};
    if (name == "MNFlatShadowFilter")
        return {{"shadowLength", 77.5f}, {"shadowAngle", 200},      {"opacity", 0.375f},
                {"colorEndFadingStrength", 0.25f}, {"startFadingOffset", 0.5f}, {"endFadingOffset", 0.0625f}};
    // The fallback for any name not handled above, which in the list means the two bottom shadows.
    // A filter added to the list without its own branch would get these keys too, whether it has
    // them or not.
    std::vector<std::pair<const char*, float>> bottom = {{"xBlurRadius", 3}, {"yBlurRadius", 1.5f}, {"xOffset", -2},
                                                         {"yOffset", 8},     {"heightFactor", 0.5f}, {"opacity", 2}};
    if (name == "MNSeeThroughBottomShadowFilter")
        bottom.push_back({"seeThroughFactor", 0.125f});
    return bottom;
}

} // namespace

TEST(ShadowFilters, ACopyEqualsItsOriginalAndStaysIndependent)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    for (const auto& [name, make] : allShadowFilters()) {
        SCOPED_TRACE(name);
        auto filter = make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // A new filter is enabled, so switching it off shows that the copy takes the flag from the
        // original instead of starting afresh.
        filter->setEnabled(false);
        // Either value differs from the initial 0. The glow gets 27 from its own menu, and the
        // others get 1.
        filter->setValueForKey(platform::Value(std::int32_t(name == std::string("MNGlowFilter") ? 27 : 1)), "blendMode");
        for (const auto& [key, value] : valuesFor(name))
            filter->setValueForKey(platform::Value(value), key);
        auto copy = platform::copyAs<MNBaseFilter>(filter);
        ASSERT_TRUE(copy);
        // Class objects are compared by address: the copy has to be of the very same class, so a
        // see-through shadow must not become its plain superclass.
        EXPECT_EQ(&copy->objectClass(), &filter->objectClass());
        EXPECT_FALSE(copy->enabled());
        EXPECT_EQ(copy->valueForKey("blendMode").asInt32() ? *copy->valueForKey("blendMode").asInt32() : -1,
                  *filter->valueForKey("blendMode").asInt32());
        for (const auto& [key, value] : valuesFor(name)) {
            EXPECT_EQ(floatOf(copy->valueForKey(key)), value) << key;
            // Changing the copy by 1 and reading the original again shows that they share no
            // storage. This runs per key, so a single shared property would be named in the
            // message.
            copy->setValueForKey(platform::Value(value + 1), key);
            EXPECT_EQ(floatOf(filter->valueForKey(key)), value) << key << ": independent";
        }
        const auto handles = filter->collectAllUsedColorHandles();
        const auto copied = copy->collectAllUsedColorHandles();
        // The blur glow has no handles, so both lists are empty for it and the loop is skipped.
        // For the others the copy must own a different handle object showing the same colour;
        // sharing one would let an edit of the copy recolour the original.
        ASSERT_EQ(handles.size(), copied.size());
        for (std::size_t i = 0; i < handles.size(); ++i) {
            EXPECT_NE(handles[i], copied[i]);
            EXPECT_EQ(colorOf(handles[i]), colorOf(copied[i]));
        }
        // The copy belongs to no object, so nobody else tears it down. The original stays in the
        // rectangle's collection.
        copy->teardown();
    }
}

TEST(ShadowFilters, ArchivesKeepEveryParameterInTheirKinds)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    for (const auto& [name, make] : allShadowFilters()) {
        SCOPED_TRACE(name);
        auto filter = make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // 2 is neither the initial mode nor a value from the shadows' menus, so the archive has to
        // keep the number as it is, without checking it against the menu.
        filter->setValueForKey(platform::Value(std::int32_t(2)), "blendMode");
        for (const auto& [key, value] : valuesFor(name))
            filter->setValueForKey(platform::Value(value), key);
        auto read = archive_test::roundTrip(filter);
        ASSERT_TRUE(read);
        EXPECT_EQ(&read->objectClass(), &filter->objectClass());
        EXPECT_EQ(*read->valueForKey("blendMode").asInt32(), 2);
        for (const auto& [key, value] : valuesFor(name))
            EXPECT_EQ(floatOf(read->valueForKey(key)), value) << key;
        const auto handles = read->collectAllUsedColorHandles();
        // The count is compared first, so a lost handle is noticed. In the loop below, front() is
        // reached only when handles were read, and for the blur glow, which has none, it is never
        // called on an empty list.
        EXPECT_EQ(handles.size(), filter->collectAllUsedColorHandles().size());
        for (const auto& handle : handles)
            EXPECT_EQ(colorOf(handle), colorOf(filter->collectAllUsedColorHandles().front()));
    }
    // The bottom shadow's doubles are written as 32-bit reals, the see-through shadow's factor as
    // well; only the see-through bottom shadow keeps its factor in 64 bits.
    auto bottom = MNBaseFilter::createNewFilter<MNSeeThroughBottomShadowFilter>();
    // 0.1 has no exact binary form, so it shows the width in which it was stored: through 32 bits
    // it comes back as 0.10000000149..., through 64 bits as the same double. A value like 0.5
    // would look alike in both.
    bottom->setXBlurRadius(0.1);
    bottom->setSeeThroughFactor(0.1);
    auto readBottom = archive_test::roundTrip(bottom);
    ASSERT_TRUE(readBottom);
    EXPECT_EQ(readBottom->xBlurRadius(), double(0.1f));
    EXPECT_EQ(readBottom->seeThroughFactor(), 0.1);
    auto seeThrough = MNBaseFilter::createNewFilter<MNSeeThroughShadowFilter>();
    seeThrough->setSeeThroughFactor(0.1);
    auto readSeeThrough = archive_test::roundTrip(seeThrough);
    ASSERT_TRUE(readSeeThrough);
    // The same property name has two widths in archives, 32 bits here and 64 bits in the bottom
    // shadow. Changing either alters the stored format.
    EXPECT_EQ(readSeeThrough->seeThroughFactor(), double(0.1f));
}

TEST(ShadowFilters, OlderAndIncompleteArchivesReadAsStored)
{
    // One radius of older files sets both blur radii.
    auto older = archive_test::readRoot<MNBottomShadowFilter>(
        archive_test::archiveWithKeys<MNBottomShadowFilter>([](platform::KeyedArchiver& coder) {
            // The old single radius wins over a newer key that is stored beside it: both radii
            // read 4 and the 9 is ignored.
            coder.encodeFloat(4, "blurRadius");
            coder.encodeFloat(9, "xBlurRadius");
        }));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->xBlurRadius(), 4);
    EXPECT_EQ(older->yBlurRadius(), 4);
    // This differs from the reflection, whose white tint stays when the archive has none. Code
    // that uses the colour of a shadow read from an archive has to expect a null handle.
    EXPECT_FALSE(older->colorHandle()) << "no colour stored, no handle";

    // Absent numbers read 0, numbers that are not numbers too; a see-through factor that was
    // never written is 0, not a new filter's 0.5.
    auto empty = archive_test::readRoot<MNSeeThroughBottomShadowFilter>(
        archive_test::archiveWithKeys<MNSeeThroughBottomShadowFilter>([](platform::KeyedArchiver& coder) {
            coder.encodeFloat(NAN, "opacity");
        }));
    ASSERT_TRUE(empty);
    // A filter from createNewFilter has 0.5 here, so reading must set the factor even when its key
    // is absent and must not leave the starting value in place.
    EXPECT_EQ(empty->seeThroughFactor(), 0);
    EXPECT_EQ(empty->opacity(), 0);
    auto shadow = archive_test::readRoot<MNSeeThroughShadowFilter>(
        archive_test::archiveWithKeys<MNSeeThroughShadowFilter>([](platform::KeyedArchiver& coder) {
            // The unusable radius becomes 0 while the offset stored next to it is kept: one bad
            // number does not discard the rest of the archive.
            coder.encodeFloat(NAN, "radius");
            coder.encodeFloat(3, "xOffset");
        }));
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->radius(), 0);
    EXPECT_EQ(shadow->xOffset(), 3);
    EXPECT_EQ(shadow->opacity(), 0) << "a shadow without opacity draws nothing";
    EXPECT_EQ(shadow->seeThroughFactor(), 0);
    // An archive with no keys at all still gives a filter. Its opacity is 0, unlike the 1 that a
    // blur glow gets when it is added to an object.
    auto glow = archive_test::readRoot<MNBlurGlowFilter>(
        archive_test::archiveWithKeys<MNBlurGlowFilter>([](platform::KeyedArchiver&) {}));
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->radius(), 0);
    EXPECT_EQ(glow->opacity(), 0);
}
