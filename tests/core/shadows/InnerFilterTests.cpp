// The inner shadows and glows and the HDR glow as model objects: class answers and defaults,
// editor rows read through key-value coding, the colour handle's life, copies and archives (also
// older, incomplete and broken ones).

#include "tests/core/shadows/ShadowTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientShadowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

#include <cmath>

using namespace shadowtest;
using platform::Point;
using platform::Rect;

namespace {

namespace Keys = MNPropertyDescriptionKeys;

// Falls back to an empty string when the value holds no string, so a row with a wrongly typed
// entry ends in a failed expectation that names the key and not in a null dereference.
std::string stringOf(const platform::Value& value)
{
    auto s = value.asString();
    return s ? *s : std::string();
}

// Reads through the handle and its colour without a null check, so a caller that is unsure of the
// handle asserts it first. The components come back as doubles and are compared exactly, which
// works for expected values such as 0.25 that a float holds without rounding.
std::array<double, 4> colorOf(const std::shared_ptr<MNColorHandle>& handle)
{
    const auto& color = handle->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

// The bounds-checked at() turns a gradient with too few steps into an exception that fails the
// test, where plain indexing would read past the end.
std::array<double, 4> stepColor(const MNGradient& gradient, std::size_t index)
{
    const auto& color = gradient.gradientSteps().at(index)->colorHandle()->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

// The order of this table matters: the editor-row test looks up its expected keys and blend modes
// by the same index, so a filter added or moved here must be added or moved there too. The name is
// both the trace label and the argument that selects a row in valuesFor.
const std::vector<std::pair<const char*, Factory>>& innerFilters()
{
    static const std::vector<std::pair<const char*, Factory>> rows = {
        {"MNInnerShadowFilter", factory<MNInnerShadowFilter>()},
        {"MNInnerGlowFilter", factory<MNInnerGlowFilter>()},
        {"MNInnerGradientShadowFilter", factory<MNInnerGradientShadowFilter>()},
        {"MNInnerGradientGlowFilter", factory<MNInnerGradientGlowFilter>()},
        {"MNHDRGlowFilter", factory<MNHDRGlowFilter>()},
    };
    return rows;
}

// Values every filter of the row can take, as (key, value).
std::vector<std::pair<const char*, float>> valuesFor(const std::string& name)
{
    // The numbers in these lists are exactly representable as floats, so the tests can compare
    // them with EXPECT_EQ after a copy or an archive round trip. The first key of each list also
    // has a job: the archive test uses it to find the filter's own object among those stored.
    if (name == "MNInnerShadowFilter" || name == "MNInnerGradientShadowFilter")
        return {{"radius", 4.5f}, {"xOffset", -7}, {"yOffset", 9}, {"opacity", 1.25f}};
    // These stay inside the ranges that reading an archive enforces for this filter, for example
    // strength 4 below the limit of 20 and yRadius 2.5 above the minimum of 1. A value outside
    // them would come back changed and break the round trip.
    if (name == "MNHDRGlowFilter")
        return {{"xRadius", 6}, {"yRadius", 2.5f}, {"bias", 0.5f}, {"focusPercentage", 0.25f}, {"strength", 4}, {"opacity", 0.75f}};
    // Any other name ends up here, which for the present table means the two inner glows. A new
    // filter without a branch of its own would be given radius and opacity.
    return {{"radius", 12}, {"opacity", 3.5f}};
}

} // namespace

// --- Answers and defaults -----------------------------------------------------------------------

TEST(InnerFilters, ClassAnswersAndWhereEachMayGo)
{
    // One row per filter class, filled by position, so the order of the fields must match the
    // initialisers below. The last field concerns the canvas background; an ordinary rectangle is
    // expected to accept each of the five filters.
    struct Row {
        Factory make;
        const char* nameKey;
        const char* name;
        std::int32_t category;
        const char* categoryKey;
        std::int32_t placement;
        bool aligns;
        bool onBackground;
    };
    const std::vector<Row> rows = {
        {factory<MNInnerShadowFilter>(), "_InnerShadow", "Inner Shadow", 2, "_Shadow", 6, false, false},
        {factory<MNInnerGlowFilter>(), "_InnerGlow", "Inner Glow", 3, "_Glow", 0, false, false},
        {factory<MNInnerGradientShadowFilter>(), "_InnerGradientShadow", "Inner Gradient Shadow", 2, "_Shadow", 0, false,
         true},
        {factory<MNInnerGradientGlowFilter>(), "_InnerGradientGlow", "Inner Gradient Glow", 3, "_Glow", 0, true, true},
        {factory<MNHDRGlowFilter>(), "_HDRGlow", "HDR Glow", 3, "_Glow", 0, false, true},
    };
    // The rectangle and the background share one container and are the two kinds of object each
    // filter is asked about. The filters are never attached to either; they only answer questions.
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    auto background = MNBackgroundObject::create(canvas.container);
    for (const auto& row : rows) {
        auto filter = row.make();
        SCOPED_TRACE(row.nameKey);
        EXPECT_EQ(filter->displayNameKey(), row.nameKey);
        EXPECT_EQ(filter->displayName(), row.name);
        EXPECT_EQ(filter->filterType(), 3) << "planes over the content";
        EXPECT_FALSE(filter->planesShouldBeOrderedBehindMask());
        EXPECT_EQ(filter->principalCategory(), row.category);
        EXPECT_EQ(filter->categoryNameKey(), row.categoryKey);
        EXPECT_EQ(filter->defaultFilterPlacement(), row.placement);
        EXPECT_EQ(filter->supportsAlignToObjectTransform(), row.aligns);
        EXPECT_TRUE(filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect));
        EXPECT_TRUE(filter->isValidForObject(*rect));
        // This is where the rows differ: the plain inner shadow and inner glow refuse the
        // background, while both gradient filters and the HDR glow accept it.
        EXPECT_EQ(filter->isValidForObject(*background), row.onBackground);
        EXPECT_TRUE(filter->objectClass().supportsSecureCoding());
    }
    // Only the HDR glow may lie behind the object, when its placement says so.
    auto hdr = MNBaseFilter::createNewFilter<MNHDRGlowFilter>();
    // The loop has just shown that a new HDR glow is not ordered behind the mask. Here nothing but
    // the placement changes, so the different answer below must come from it.
    hdr->setPlacement(MNHDRGlowFilter::kPlacementBack);
    EXPECT_TRUE(hdr->planesShouldBeOrderedBehindMask());
    // The background was created directly and not through canvas.place, so the test ends its life
    // itself.
    background->teardown();
}

// Follows the path a user's new filter takes: it is added to an object, which supplies defaults to
// match its size, and the results are compared for three sizes. The last lines build a filter
// without that path to show what it starts from.
TEST(InnerFilters, DefaultsOfANewFilterSuitTheObject)
{
    // Large enough to contain the 2000 by 2000 rectangle below.
    Canvas canvas(platform::Size{3000, 3000});
    auto small = canvas.place<MNRectObject>({0, 0, 20, 300});
    auto tall = canvas.place<MNRectObject>({0, 0, 100, 300});
    auto huge = canvas.place<MNRectObject>({0, 0, 2000, 2000});

    // One object with the numbers expected on it. The horizontal shadow offset equals the vertical
    // one, and the two HDR radii are equal as well, so one field serves both. Both glows share
    // glowRadius.
    struct Sizes {
        std::shared_ptr<MNBaseObject> object;
        float shadowRadius, shadowOffset, glowRadius, gradientShadowRadius, gradientShadowOffset, hdrRadius;
    };
    // The small and tall rectangles have the same height of 300, so their different values follow
    // from the widths 20 and 100. The glow radius fits 5% of the width: 20 gives 1 and 100 gives
    // 5, but 2000 gives 50 where 5% would be 100, so it stops growing. The HDR radius fits the
    // same 5% with a floor: 20 gives 3 and not 1, while 2000 does give 100.
    for (const auto& size : {Sizes{small, 0.5f, 0.25f, 1, 1, 0.4f, 3}, Sizes{tall, 1, 1, 5, 5, 2, 5},
                             Sizes{huge, 20, 20, 50, 30, 30, 100}}) {
        // Labels a failure with the object's width, which tells the three rows apart.
        SCOPED_TRACE(size.object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).size.width);
        auto shadow = added<MNInnerShadowFilter>(size.object);
        EXPECT_FLOAT_EQ(shadow->radius(), size.shadowRadius);
        EXPECT_FLOAT_EQ(shadow->xOffset(), size.shadowOffset);
        EXPECT_FLOAT_EQ(shadow->yOffset(), size.shadowOffset);
        EXPECT_EQ(shadow->opacity(), 1);
        EXPECT_EQ(shadow->blendMode(), 0);
        // An assertion and not an expectation, because the next lines dereference the handle.
        ASSERT_TRUE(shadow->colorHandle());
        EXPECT_EQ(colorOf(shadow->colorHandle()), (std::array<double, 4>{0, 0, 0.25, 1}));
        // The default colour must belong to the palette of the object's container; the handle is
        // created while the filter is being added, when that container is known.
        EXPECT_EQ(shadow->colorHandle()->colorsContainer(), canvas.container->colorsContainer());

        auto glow = added<MNInnerGlowFilter>(size.object);
        EXPECT_FLOAT_EQ(glow->radius(), size.glowRadius);
        EXPECT_EQ(glow->opacity(), 1.5f);
        ASSERT_TRUE(glow->colorHandle());
        // 0.3 and 0.7 have no exact binary form. Widening the float constants gives the same
        // rounded doubles as the stored components, while comparing with a plain 0.3 would fail.
        EXPECT_EQ(colorOf(glow->colorHandle()), (std::array<double, 4>{double(0.3f), double(0.7f), double(0.7f), 1}));

        auto gradientShadow = added<MNInnerGradientShadowFilter>(size.object);
        EXPECT_FLOAT_EQ(gradientShadow->radius(), size.gradientShadowRadius);
        EXPECT_FLOAT_EQ(gradientShadow->xOffset(), size.gradientShadowOffset);
        EXPECT_EQ(gradientShadow->opacity(), 1);
        ASSERT_TRUE(gradientShadow->gradient());
        EXPECT_EQ(stepColor(*gradientShadow->gradient(), 0), (std::array<double, 4>{0, 0, 0.25, 1}));
        EXPECT_EQ(stepColor(*gradientShadow->gradient(), 1), (std::array<double, 4>{0, 0.25, 0.75, 1}));
        // The default gradient runs from the middle of the top edge to the middle of the bottom
        // edge, in coordinates relative to the object with y growing upwards.
        EXPECT_EQ(gradientShadow->gradientRelativeStartPoint(), Point(0.5, 1));
        EXPECT_EQ(gradientShadow->gradientRelativeEndPoint(), Point(0.5, 0));

        auto gradientGlow = added<MNInnerGradientGlowFilter>(size.object);
        EXPECT_FLOAT_EQ(gradientGlow->radius(), size.glowRadius);
        EXPECT_EQ(gradientGlow->opacity(), 1.5f);
        EXPECT_FALSE(gradientGlow->alignWithObjectTransform());
        ASSERT_TRUE(gradientGlow->gradient());
        EXPECT_EQ(stepColor(*gradientGlow->gradient(), 0), (std::array<double, 4>{1, 1, 0, 1}));
        EXPECT_EQ(stepColor(*gradientGlow->gradient(), 1), (std::array<double, 4>{1, 0, 0, 1}));
        // The direction is worked out from the two points and not stored, hence the tolerance. A
        // line straight down from (0.5, 1) to (0.5, 0) counts as 90 degrees.
        EXPECT_NEAR(gradientGlow->direction(), 90, 1e-4);

        auto hdr = added<MNHDRGlowFilter>(size.object);
        EXPECT_FLOAT_EQ(hdr->xRadius(), size.hdrRadius);
        EXPECT_FLOAT_EQ(hdr->yRadius(), size.hdrRadius);
        EXPECT_EQ(hdr->focusPercentage(), 0.5f);
        EXPECT_EQ(hdr->strength(), 1.5f);
        EXPECT_EQ(hdr->bias(), 1);
        EXPECT_EQ(hdr->opacity(), 1);
        EXPECT_EQ(hdr->placement(), 0);
    }
    // A copied or decoded HDR glow starts from its initial values before its keys are read.
    auto bare = std::make_shared<MNHDRGlowFilter>();
    // This instance was constructed directly and never met an object, so its radius is a fixed 10
    // and not one of the 3, 5 or 100 seen above.
    EXPECT_EQ(bare->xRadius(), 10);
    EXPECT_EQ(bare->strength(), 1.5f);
    EXPECT_EQ(bare->bias(), 1);
}

// --- Editor rows ---------------------------------------------------------------------------------------

TEST(InnerFilters, EditorRowsResolveThroughKeyValueCodingInTheirOrder)
{
    // The keys each filter adds, in the order of innerFilters(). "editor" is not a key of the
    // filter: the loop below writes it for the gradient editing row, which has no value target, so
    // that its position is checked too.
    const std::vector<std::vector<std::string>> expected = {
        {"radius", "xOffset", "yOffset", "opacity", "blendMode", "colorHandle"},
        {"radius", "opacity", "blendMode", "colorHandle"},
        {"radius", "xOffset", "yOffset", "opacity", "blendMode", "editor", "direction", "gradientRelativeStartPoint",
         "gradientRelativeEndPoint"},
        {"alignWithObjectTransform", "radius", "opacity", "blendMode", "editor", "direction", "gradientRelativeStartPoint",
         "gradientRelativeEndPoint"},
        {"focusPercentage", "bias", "xRadius", "yRadius", "strength", "opacity", "placement", "blendMode"},
    };
    // Title and tag pairs in the order of innerFilters(). Shadows offer Multiply and glows offer
    // Screen and Add. The tag is the number stored as the blend mode, so it does not follow the
    // position in the menu: Add is third but has tag 27.
    const std::vector<std::vector<std::pair<std::string, std::int64_t>>> blendModes = {
        {{"Normal", 0}, {"Multiply", 1}}, {{"Normal", 0}, {"Screen", 2}, {"Add", 27}}, {{"Normal", 0}, {"Multiply", 1}},
        {{"Normal", 0}, {"Screen", 2}, {"Add", 27}}, {{"Normal", 0}, {"Screen", 2}, {"Add", 27}}};
    // The base filter contributes rows of its own, and these come first. Counting them at run time
    // lets the loop start at the subclass's rows and keeps this test unaffected when the base
    // gains or loses a row.
    const std::size_t baseRows = MNBaseFilter::create()->propertyEditDictionaries().size();
    for (std::size_t f = 0; f < innerFilters().size(); ++f) {
        auto filter = innerFilters()[f].second();
        SCOPED_TRACE(innerFilters()[f].first);
        const auto dictionaries = filter->propertyEditDictionaries();
        ASSERT_GE(dictionaries.size(), baseRows);
        std::vector<std::string> keys;
        for (std::size_t i = baseRows; i < dictionaries.size(); ++i) {
            const auto& d = *dictionaries[i].asDictionary();
            // A row with a value target edits that key through key-value coding. The filter must
            // therefore respond to it, or the inspector would show a control that reads and writes
            // nothing.
            if (auto key = d.find(Keys::kValueTargetKey); key != d.end()) {
                keys.push_back(stringOf(key->second));
                EXPECT_TRUE(filter->respondsToKey(keys.back())) << keys.back();
                EXPECT_FALSE(stringOf(d.at(Keys::kTextDescription)).empty()) << keys.back() << " has a text";
            } else if (d.count(Keys::kObjectForToolsMode)) {
                keys.push_back("editor");
                EXPECT_EQ(stringOf(d.at(Keys::kTitle)), "Edit Gradient");
            }
            if (keys.back() == "direction") {
                EXPECT_EQ(floatOf(d.at(Keys::kMaxValue)), 359.9f) << "the slider stops short of a full turn";
            }
            if (keys.back() == "blendMode") {
                // Titles and tags are two parallel arrays. They are joined entry by entry, so the
                // comparison catches a swapped tag as well as a missing or reordered title.
                const auto* titles = d.at(Keys::kPopUpMenuTitles).asArray();
                const auto* tags = d.at(Keys::kPopUpMenuTags).asArray();
                ASSERT_TRUE(titles && tags);
                std::vector<std::pair<std::string, std::int64_t>> entries;
                for (std::size_t e = 0; e < titles->size(); ++e)
                    entries.emplace_back(stringOf((*titles)[e]), *(*tags)[e].asInt64());
                EXPECT_EQ(entries, blendModes[f]);
            }
            if (keys.back() == "placement") {
                EXPECT_FALSE(d.count(Keys::kPopUpMenuTags)) << "the entry's index is the placement";
                const auto* titles = d.at(Keys::kPopUpMenuTitles).asArray();
                ASSERT_TRUE(titles);
                ASSERT_EQ(titles->size(), 2u);
                EXPECT_EQ(stringOf((*titles)[0]), "In Front");
                EXPECT_EQ(stringOf((*titles)[1]), "Behind");
            }
        }
        // Comparing the whole list checks the order and also catches rows that are missing or
        // unexpected.
        EXPECT_EQ(keys, expected[f]);
    }
}

// --- The colour handle ------------------------------------------------------------------------------

TEST(InnerFilters, BothColouredFiltersLetGoOfTheirHandleWhenTornDown)
{
    // These are the two filters with a single colour handle of their own; the gradient filters
    // reach their colours through a gradient. Each pass uses a fresh canvas, so neither undo steps
    // nor palette colours carry over.
    for (const auto& make : {factory<MNInnerShadowFilter>(), factory<MNInnerGlowFilter>()}) {
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = make();
        SCOPED_TRACE(filter->displayNameKey());
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // This list shares ownership of the handles, which keeps the default handle alive after it
        // has been swapped out and after the filter is torn down, when it is inspected again.
        const auto handles = filter->collectAllUsedColorHandles();
        ASSERT_EQ(handles.size(), 1u);
        // The filter is held here as another base type, whose address may differ from that of its
        // delegate part. The cast yields the delegate's address, so the two pointers can be
        // compared.
        EXPECT_EQ(handles.front()->delegate().get(), dynamic_cast<MNColorHandleDelegate*>(filter.get()));
        // The handle swaps with undo and its colour re-renders.
        auto red = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, platform::Color::rgb(1, 0, 0, 1));
        // Adding the filter may have left undo actions. Clearing them makes sure that the undo
        // below reverts the swap and nothing else.
        canvas.undo->removeAllActions();
        step(canvas, [&] { filter->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(red)), "colorHandle"); });
        EXPECT_EQ(filter->collectAllUsedColorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{red});
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_EQ(filter->collectAllUsedColorHandles(), handles);
        const auto magic = rect->contentIsDirtyMagicNumber();
        // The default handle is back after the undo, and the filter must be listening to it again.
        // If the undo restored the pointer without the delegate, this edit would leave the
        // object's dirty number unchanged.
        setColor(handles.front(), 0, 1, 0, 1);
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << "editing the colour re-renders";

        // Teardown has to cut both directions: the filter drops the handle, and the handle forgets
        // the filter. A handle can outlive its filter, as it does here, and would otherwise keep a
        // link to an object that is finished.
        filter->teardown();
        EXPECT_TRUE(filter->collectAllUsedColorHandles().empty());
        EXPECT_FALSE(handles.front()->delegate()) << "the handle no longer reports to the filter";
    }
}

// --- Copies and archives ----------------------------------------------------------------------------------

TEST(InnerFilters, ACopyEqualsItsOriginalAndStaysIndependent)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    // The five filters pile up on the same rectangle. That does no harm, since each pass looks
    // only at its own filter and the copy made from it.
    for (const auto& [name, make] : innerFilters()) {
        SCOPED_TRACE(name);
        auto filter = make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // 27 differs from the default of 0, so a copy that skipped the blend mode would be
        // noticed. The shadows do not list it in their menu, yet they accept it through key-value
        // coding.
        filter->setValueForKey(platform::Value(std::int32_t(27)), "blendMode");
        for (const auto& [key, value] : valuesFor(name))
            filter->setValueForKey(platform::Value(value), key);
        if (filter->respondsToKey("gradientRelativeStartPoint"))
            filter->setValueForKey(platform::Value(Point(0.25, 0.125)), "gradientRelativeStartPoint");
        auto copy = platform::copyAs<MNBaseFilter>(filter);
        ASSERT_TRUE(copy);
        // Class descriptions are compared by address, so the copy must be of the very same class
        // and not merely of a related one.
        EXPECT_EQ(&copy->objectClass(), &filter->objectClass());
        EXPECT_EQ(*copy->valueForKey("blendMode").asInt32(), 27);
        for (const auto& [key, value] : valuesFor(name)) {
            EXPECT_EQ(floatOf(copy->valueForKey(key)), value) << key;
            // Changing the copy and then reading the original shows that they share no storage.
            // The sum is not checked on the copy, so it does not matter whether it lies within an
            // editor's range.
            copy->setValueForKey(platform::Value(value + 1), key);
            EXPECT_EQ(floatOf(filter->valueForKey(key)), value) << key << ": independent";
        }
        if (filter->respondsToKey("gradient")) {
            EXPECT_EQ(*copy->valueForKey("gradientRelativeStartPoint").asPoint(), Point(0.25, 0.125));
            auto original = filter->valueForKey("gradient").objectAs<MNGradient>();
            auto copied = copy->valueForKey("gradient").objectAs<MNGradient>();
            ASSERT_TRUE(original && copied);
            // With a shared gradient, an edit to the copy's colours would also recolour the
            // original, so the object must be a different one with the same colours.
            EXPECT_NE(original, copied) << "a gradient of its own";
            EXPECT_EQ(stepColor(*copied, 0), stepColor(*original, 0));
        }
        const auto handles = filter->collectAllUsedColorHandles();
        const auto copiedHandles = copy->collectAllUsedColorHandles();
        // The sizes must agree before the loop indexes both lists. For each pair the handles must
        // be separate objects while their colours are equal.
        ASSERT_EQ(handles.size(), copiedHandles.size());
        for (std::size_t i = 0; i < handles.size(); ++i) {
            EXPECT_NE(handles[i], copiedHandles[i]);
            EXPECT_EQ(colorOf(handles[i]), colorOf(copiedHandles[i]));
        }
        copy->teardown();
    }
}

TEST(InnerFilters, ArchivesKeepEveryParameterUnderItsKey)
{
    for (const auto& [name, make] : innerFilters()) {
        SCOPED_TRACE(name);
        // A canvas of its own: the palette archived with the filter's colours holds no others.
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        filter->setValueForKey(platform::Value(std::int32_t(2)), "blendMode");
        for (const auto& [key, value] : valuesFor(name))
            filter->setValueForKey(platform::Value(value), key);
        // 1 is the second placement, titled "Behind" in the editor, and differs from the default
        // of 0, so a lost key would show. Filters without a placement skip this.
        if (filter->respondsToKey("placement"))
            filter->setValueForKey(platform::Value(std::int32_t(1)), "placement");
        // The negative y lies outside the object's unit square on purpose: points beyond the edges
        // must be kept as they are and not pulled back to 0.
        if (filter->respondsToKey("gradientRelativeEndPoint"))
            filter->setValueForKey(platform::Value(Point(0.75, -0.5)), "gradientRelativeEndPoint");
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(filter)));
        ASSERT_TRUE(bytes);
        // The keys as stored: numbers as 32-bit reals, modes as integers.
        const auto stored = archive_test::keysOfObjectHolding(*bytes, valuesFor(name).front().first);
        for (const auto& [key, value] : valuesFor(name)) {
            // An assertion, because at() in the next line would throw on a missing key and end the
            // test without naming it.
            ASSERT_TRUE(stored.count(key)) << key;
            EXPECT_EQ(stored.at(key).type, platform::PropertyListObject::Type::Real32) << key;
        }
        EXPECT_EQ(stored.at("blendMode").type, platform::PropertyListObject::Type::Integer);
        // The colour is stored under "color" although the property is called colorHandle. Renaming
        // either one to match the other would break reading of existing archives.
        EXPECT_EQ(stored.count("color"), filter->respondsToKey("colorHandle") ? 1u : 0u);
        EXPECT_EQ(stored.count("gradient"), filter->respondsToKey("gradient") ? 1u : 0u);
        EXPECT_FALSE(stored.count("direction")) << "the direction is never written";

        // The filter's own class is the only one named here, and its nested colours and gradient
        // must still be read. The checks further down depend on that.
        auto readValue = platform::KeyedUnarchiver::unarchivedObject(*bytes, {filter->objectClass().name()});
        ASSERT_TRUE(readValue) << readValue.error().description();
        auto read = readValue->objectAs<MNBaseFilter>();
        ASSERT_TRUE(read);
        EXPECT_EQ(&read->objectClass(), &filter->objectClass());
        EXPECT_EQ(*read->valueForKey("blendMode").asInt32(), 2);
        for (const auto& [key, value] : valuesFor(name))
            EXPECT_EQ(floatOf(read->valueForKey(key)), value) << key;
        if (filter->respondsToKey("placement")) {
            EXPECT_EQ(*read->valueForKey("placement").asInt32(), 1);
        }
        // The direction is not in the archive, so the points are what carries a gradient's
        // orientation through the round trip.
        if (filter->respondsToKey("gradient")) {
            EXPECT_EQ(*read->valueForKey("gradientRelativeEndPoint").asPoint(), Point(0.75, -0.5));
            ASSERT_TRUE(read->valueForKey("gradient").objectAs<MNGradient>());
        }
        const auto handles = read->collectAllUsedColorHandles();
        ASSERT_EQ(handles.size(), filter->collectAllUsedColorHandles().size());
        for (std::size_t i = 0; i < handles.size(); ++i)
            EXPECT_EQ(colorOf(handles[i]), colorOf(filter->collectAllUsedColorHandles()[i]));
        read->teardown();
    }
}

TEST(InnerFilters, IncompleteAndOddArchivesReadTheAbsentValues)
{
    // Absent numbers read 0, numbers that are not numbers too; no stored colour gives no handle.
    auto shadow = archive_test::readRoot<MNInnerShadowFilter>(
        archive_test::archiveWithKeys<MNInnerShadowFilter>([](platform::KeyedArchiver& coder) {
            // One unusable and one good number, with opacity left out, cover the three cases in a
            // single archive. The absent opacity reads 0 and not the 1 of a new filter: decoding
            // does not apply the defaults that depend on an object.
            coder.encodeFloat(NAN, "radius");
            coder.encodeFloat(3, "xOffset");
        }));
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->radius(), 0);
    EXPECT_EQ(shadow->xOffset(), 3);
    EXPECT_EQ(shadow->opacity(), 0);
    EXPECT_FALSE(shadow->colorHandle());

    // Points that are not finite read (0, 0).
    auto glow = archive_test::readRoot<MNInnerGradientGlowFilter>(
        archive_test::archiveWithKeys<MNInnerGradientGlowFilter>([](platform::KeyedArchiver& coder) {
            coder.encodePoint(Point(NAN, 0.5), "gradientRelativeStartPoint");
            coder.encodePoint(Point(INFINITY, -INFINITY), "gradientRelativeEndPoint");
        }));
    ASSERT_TRUE(glow);
    // Each coordinate is judged by itself: (NaN, 0.5) keeps its valid 0.5 and becomes (0, 0.5),
    // while the end point loses both of its infinite coordinates.
    EXPECT_EQ(glow->gradientRelativeStartPoint(), Point(0, 0.5));
    EXPECT_EQ(glow->gradientRelativeEndPoint(), Point(0, 0));
    EXPECT_FALSE(glow->gradient());
    glow->teardown();

    // A "gradient" entry of another class fails the read of the filter, and only that.
    const auto wrongClass = archive_test::archiveWithKeys<MNInnerGradientShadowFilter>([](platform::KeyedArchiver& coder) {
        // A valid radius stands beside the wrong entry, so the failure can be put down to the
        // class of the gradient object.
        coder.encodeFloat(4, "radius");
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                           "gradient");
    });
    auto failed = platform::KeyedUnarchiver::unarchivedObject(wrongClass, {"MNInnerGradientShadowFilter"});
    EXPECT_FALSE(failed) << "the read fails";

    // The HDR glow: older focus and radius, absent bias and opacity keep 1, NaN reads as absent.
    struct Row {
        // Each row writes its own set of keys, and the numbers after it are the expected results
        // in the order focus, xRadius, yRadius, bias, opacity, strength.
        std::function<void(platform::KeyedArchiver&)> write;
        float focus, xRadius, yRadius, bias, opacity, strength;
    };
    // The first row has only the two older keys. The focus of 20 is converted to 20 * 0.004 +
    // 0.748 = 0.828, and the single radius of 7 serves both axes. Strength has no such fallback
    // and reads 0 when absent.
    const std::vector<Row> rows = {
        {[](platform::KeyedArchiver& c) { c.encodeFloat(20, "focus"); c.encodeFloat(7, "radius"); }, float(20 * 0.004 + 0.748), 7, 7, 1, 1, 0},
        {[](platform::KeyedArchiver& c) {
             // With the current keys present, the values are taken as written; all six lie within
             // their ranges.
             c.encodeFloat(0.3f, "focusPercentage");
             c.encodeFloat(4, "xRadius");
             c.encodeFloat(5, "yRadius");
             c.encodeFloat(0.5f, "bias");
             c.encodeFloat(0.25f, "opacity");
             c.encodeFloat(2, "strength");
         },
         0.3f, 4, 5, 0.5f, 0.25f, 2},
        {[](platform::KeyedArchiver& c) {
             // The NaN focus counts as absent and gives 0; had it been turned into 0 and then
             // converted, the result would be 0.748. The xRadius of 8 is used for its own axis and
             // is not carried over to the vertical one.
             c.encodeFloat(NAN, "bias");
             c.encodeFloat(NAN, "opacity");
             c.encodeFloat(NAN, "radius");
             c.encodeFloat(8, "xRadius");
             c.encodeFloat(NAN, "focus");
         },
         // The absent vertical radius reads 0, held to the editor's smallest.
         0, 8, 1, 1, 1, 0},
        {[](platform::KeyedArchiver& c) {
             // Each number is pulled to the nearer end of its range: the radii to 100 and 1, bias
             // to 5, focus to 0, strength to 20 and opacity to 1.
             c.encodeFloat(1e30f, "xRadius");
             c.encodeFloat(-5, "yRadius");
             c.encodeFloat(1e30f, "bias");
             c.encodeFloat(-1, "focusPercentage");
             c.encodeFloat(1e30f, "strength");
             c.encodeFloat(7, "opacity");
         },
         // A damaged file's numbers are held to the editors' ranges.
         0, 100, 1, 5, 1, 20},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto hdr = archive_test::readRoot<MNHDRGlowFilter>(archive_test::archiveWithKeys<MNHDRGlowFilter>(rows[i].write));
        ASSERT_TRUE(hdr);
        // The comparison is exact. For the converted focus this works because the expected value
        // is computed in double and narrowed to float at the end, so the filter must arrive at the
        // same float.
        EXPECT_EQ(hdr->focusPercentage(), rows[i].focus);
        EXPECT_EQ(hdr->xRadius(), rows[i].xRadius);
        EXPECT_EQ(hdr->yRadius(), rows[i].yRadius);
        EXPECT_EQ(hdr->bias(), rows[i].bias);
        EXPECT_EQ(hdr->opacity(), rows[i].opacity);
        EXPECT_EQ(hdr->strength(), rows[i].strength);
        // No row writes a placement, so this checks that an archive without one leaves the glow in
        // front.
        EXPECT_EQ(hdr->placement(), 0);
    }
    // Confirms the arithmetic behind the first row's expected value; no filter takes part.
    EXPECT_NEAR(float(20 * 0.004 + 0.748), 0.828f, 1e-6);
}
