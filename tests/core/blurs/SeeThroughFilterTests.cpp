// The see-through filters (a frosted pane and a patterned glass pane): class answers, defaults,
// editor rows, setters, copies and archives (also broken ones), the work rectangle, cut and image
// scale of their pass, the two planes they make, what they show of the objects behind them, and
// how the model makes their picture again when the pane or what lies below it changes.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/blurs/MNBackgroundBlurPass.h"
#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/filters/blurs/MNGlassBlurBackgroundFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBackgroundObject.h"

#include <cmath>
#include <functional>

using namespace filltest;
using platform::Rect;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

using Factory = std::function<std::shared_ptr<MNBaseFilter>()>;

// Turns a filter type into a callable, so that the tables below can hold different classes in one
// column. Each call makes a fresh filter, so no state passes from one table row to the next.
template <class T> Factory factory()
{
    return [] { return std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<T>()); };
}

// The collection assigns the defaults while it inserts the filter, and they depend on the object:
// a 4 by 4 rectangle gets another radius than a 200 by 200 one. Place the object at its final size
// first, and set the test's own values on the returned filter afterwards.
template <class T> std::shared_ptr<T> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<T>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// The colour is set after the fill has been added, because adding assigns default values. The
// order of calls to this helper and to Canvas::place also decides what lies below a pane: an
// object made earlier is the lower one.
template <class T>
std::shared_ptr<T> filled(Canvas& canvas, const Rect& frame, platform::Color color)
{
    auto object = canvas.place<T>(frame);
    added<MNFillWithColorFilter>(object)->setColor(color);
    return object;
}

// A value that is not a float becomes NaN, which compares unequal to everything including itself.
// A missing or wrongly typed entry therefore fails an EXPECT_EQ instead of passing as some number.
float floatOf(const platform::Value& value)
{
    if (auto f = value.asFloat())
        return *f;
    return NAN;
}

// A value that is not a string becomes an empty one. The expected texts in these tests are
// non-empty, so a missing entry still shows up as a failure.
std::string stringOf(const platform::Value& value)
{
    auto s = value.asString();
    return s ? *s : std::string();
}

// Wraps the edit in one undo group, as a single user action would be. The edit runs before this
// returns, so lambdas may capture the caller's locals by reference.
template <class F> void step(Canvas& canvas, F edit)
{
    canvas.undo->beginUndoGrouping();
    edit();
    canvas.undo->endUndoGrouping();
}

// The two planes a see-through filter makes for its pane. Either pointer stays null when no such
// plane was found, so tests assert them before use.
struct Panes {
    std::shared_ptr<BitmapPlane> picture;
    std::shared_ptr<CombinePlane> window;
};

// Sorts the filter's planes by their dynamic type rather than by their position. An object without
// a representation in this compositor gives two null pointers, and if there were several planes of
// one type the last would win. The planes belong to the latest build, so call this again after
// each rebuild.
Panes panesOf(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object, const MNBaseFilter& filter)
{
    Panes found;
    auto representation = representationOf(compositor, object);
    if (!representation)
        return found;
    for (const auto& plane : planesOfFilter(*representation, filter)) {
        if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
            found.picture = bitmap;
        else if (auto combine = std::dynamic_pointer_cast<CombinePlane>(plane))
            found.window = combine;
    }
    return found;
}

// Yields a null image when there is no picture plane or the plane has no image descriptor. The
// result is in BGRA order, so callers can index its bytes with blue at 0, green at 1, red at 2 and
// alpha at 3.
platform::Image pictureOf(const Panes& panes)
{
    if (!panes.picture || !panes.picture->imageDescriptor())
        return {};
    auto copy = platform::copyAs<MNImageDescriptor>(panes.picture->imageDescriptor());
    return copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
}

// The red channel's largest step between neighbours of a row of the picture (from column
// `first` to `end`): high for a hard edge, low once blurred.
int largestStepAlongRow(const platform::Image& image, int row, int first = 1, int end = -1)
{
    int largest = 0;
    // The loop compares pixel x with x - 1, so it can't start below column 1. The end is
    // exclusive, and a negative one means the image's width: first 120 and end 200 compare the
    // pairs 119/120 up to 198/199.
    for (int x = std::max(1, first); x < (end < 0 ? image.width() : end); ++x) {
        // The pointer stands on the left pixel of the pair. With four bytes a pixel, a[2] is its
        // red and a[6] is the red of the pixel to its right. Rows are taken in memory order.
        const std::uint8_t* a = image.data() + std::size_t(row) * image.bytesPerRow() + std::size_t(x - 1) * 4;
        largest = std::max(largest, std::abs(int(a[6]) - int(a[2])));
    }
    return largest;
}

} // namespace

// --- Answers, defaults, editors -----------------------------------------------------------------------

TEST(SeeThroughFilters, ClassAnswers)
{
    struct Row {
        Factory make;
        const char* nameKey;
        const char* name;
    };
    const std::vector<Row> rows = {
        {factory<MNGaussianBlurBackgroundFilter>(), "_BackgroundGaussianBlur", "Frosted Glass"},
        {factory<MNGlassBlurBackgroundFilter>(), "_BackgroundGlass", "Patterned Glass"},
    };
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    // This background is created directly and not added to the container, so the test tears it
    // down itself at the end.
    auto background = MNBackgroundObject::create(canvas.container);
    for (const auto& row : rows) {
        auto filter = row.make();
        EXPECT_EQ(filter->filterType(), 2) << row.nameKey;
        EXPECT_EQ(filter->principalCategory(), 4) << row.nameKey;
        EXPECT_EQ(filter->categoryNameKey(), "_SeeThrough") << row.nameKey;
        EXPECT_EQ(filter->categoryName(), "See-Through") << row.nameKey;
        EXPECT_EQ(filter->displayNameKey(), row.nameKey);
        EXPECT_EQ(filter->displayName(), row.name);
        EXPECT_EQ(filter->defaultFilterPlacement(), 0) << row.nameKey;
        EXPECT_TRUE(filter->dependsOnCompositorImages()) << row.nameKey;
        EXPECT_TRUE(filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect))
            << row.nameKey;
        EXPECT_TRUE(filter->resultsInPlanesStillSuitableForObjectOutline()) << row.nameKey;
        EXPECT_TRUE(filter->isValidForObject(*rect)) << row.nameKey;
        EXPECT_FALSE(filter->isValidForObject(*background)) << row.nameKey << ": nothing lies behind the background";
        EXPECT_TRUE(filter->objectClass().supportsSecureCoding()) << row.nameKey;
        EXPECT_EQ(filter->objectClass().superclass(), &MNBaseFilter::classInfo()) << row.nameKey;
        // The pane does not reach beyond the object.
        Rect mask(0, 0, 10, 10), grown(5, 5, 30, 30);
        // The last two rectangles are passed by reference for the filter to write. The new filter
        // rectangle starts equal to the current one, so the check holds whether the filter leaves
        // it alone or writes the same rectangle back.
        filter->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
            Rect(0, 0, 10, 10), Rect(5, 5, 30, 30), mask, grown, *rect);
        EXPECT_EQ(grown, Rect(5, 5, 30, 30)) << row.nameKey;
    }
    background->teardown();
}

TEST(SeeThroughFilters, DefaultsSuitTheObjectAndEditorRowsFollowTheBaseRows)
{
    Canvas canvas;
    auto square = canvas.place<MNRectObject>({0, 0, 200, 200});
    auto frosted = added<MNGaussianBlurBackgroundFilter>(square);
    EXPECT_EQ(frosted->radius(), 6.0f);
    auto glass = added<MNGlassBlurBackgroundFilter>(square);
    EXPECT_EQ(glass->scale(), 6.0f);
    EXPECT_EQ(glass->strength(), 50.0f);
    EXPECT_EQ(glass->displacementIndex(), 0);
    // The defaults grow with the object but stay within bounds: 4 by 4 gives the lower values 2
    // and 1, and 9000 by 9000 gives 30 and 10, which are also the maxima of the editor rows
    // checked below.
    auto tiny = canvas.place<MNRectObject>({0, 0, 4, 4});
    EXPECT_EQ(added<MNGaussianBlurBackgroundFilter>(tiny)->radius(), 2.0f);
    EXPECT_EQ(added<MNGlassBlurBackgroundFilter>(tiny)->scale(), 1.0f);
    auto huge = canvas.place<MNRectObject>({0, 0, 9000, 9000});
    EXPECT_EQ(added<MNGaussianBlurBackgroundFilter>(huge)->radius(), 30.0f);
    EXPECT_EQ(added<MNGlassBlurBackgroundFilter>(huge)->scale(), 10.0f);

    namespace Keys = MNPropertyDescriptionKeys;
    // A plain base filter tells how many rows come before a subclass's own ones. Counting them
    // here keeps the test valid when rows are added to the base class.
    const std::size_t baseRows = MNBaseFilter::create()->propertyEditDictionaries().size();
    // Index 0 is the first row after those of the base class. An index past the end gives an empty
    // dictionary, and a valid one gives a copy, since the list of rows is gone once the lambda
    // returns.
    const auto rowOf = [&](const MNBaseFilter& filter, std::size_t i) {
        const auto rows = filter.propertyEditDictionaries();
        return i + baseRows < rows.size() ? *rows[baseRows + i].asDictionary() : platform::ValueDictionary();
    };
    // A missing key gives an empty value, which floatOf and stringOf then turn into NaN or an
    // empty string, so the comparison fails without a crash.
    const auto value = [](const platform::ValueDictionary& d, const char* key) {
        auto found = d.find(key);
        return found == d.end() ? platform::Value() : found->second;
    };
    ASSERT_EQ(frosted->propertyEditDictionaries().size(), baseRows + 1);
    const auto radius = rowOf(*frosted, 0);
    EXPECT_EQ(stringOf(value(radius, Keys::kValueTargetKey)), "radius");
    EXPECT_EQ(floatOf(value(radius, Keys::kMaxValue)), 30.0f);
    EXPECT_EQ(stringOf(value(radius, Keys::kUsageIdentifier)), "Length");

    ASSERT_EQ(glass->propertyEditDictionaries().size(), baseRows + 3);
    const auto scale = rowOf(*glass, 0);
    EXPECT_EQ(stringOf(value(scale, Keys::kValueTargetKey)), "scale");
    EXPECT_EQ(floatOf(value(scale, Keys::kMinValue)), 0.1f);
    EXPECT_EQ(floatOf(value(scale, Keys::kMaxValue)), 10.0f);
    const auto strength = rowOf(*glass, 1);
    EXPECT_EQ(stringOf(value(strength, Keys::kValueTargetKey)), "strength");
    EXPECT_EQ(floatOf(value(strength, Keys::kMinValue)), 1.0f);
    EXPECT_EQ(floatOf(value(strength, Keys::kMaxValue)), 100.0f);
    const auto pattern = rowOf(*glass, 2);
    EXPECT_EQ(stringOf(value(pattern, Keys::kPropertyEditorClassName)), "PopUpValueEditor");
    EXPECT_EQ(stringOf(value(pattern, Keys::kValueTargetKey)), "displacementIndex");
    EXPECT_EQ(stringOf(value(pattern, Keys::kTextDescription)), "Pattern");
    // First make sure that there is a boolean at all, since the next line dereferences it. An
    // absent entry is thus told apart from a stored false.
    ASSERT_TRUE(value(pattern, Keys::kIsAnimateable).asBool());
    EXPECT_FALSE(*value(pattern, Keys::kIsAnimateable).asBool());
    const auto* titles = value(pattern, Keys::kPopUpMenuTitles).asArray();
    ASSERT_TRUE(titles);
    std::vector<std::string> texts;
    for (const auto& title : *titles)
        texts.push_back(stringOf(title));
    // The order matters as well as the texts: a title's position is the displacementIndex it
    // stands for. The six titles match indexes 0 to 5, for which the texture test below loads a
    // picture.
    EXPECT_EQ(texts, (std::vector<std::string>{"Frozen Glass", "Noise", "Bricks", "Waves", "Couch", "Brushed Metal"}));
}

// --- Setters, copies, archives ------------------------------------------------------------------

TEST(SeeThroughFilters, EverySetterUndoesAndRedoesAsOneStepAndMakesThePictureAgain)
{
    struct Row {
        Factory make;
        const char* key;
        platform::Value value;
    };
    const std::vector<Row> rows = {
        {factory<MNGaussianBlurBackgroundFilter>(), "radius", platform::Value(7.5f)},
        {factory<MNGlassBlurBackgroundFilter>(), "scale", platform::Value(3.0f)},
        {factory<MNGlassBlurBackgroundFilter>(), "strength", platform::Value(80.0f)},
        {factory<MNGlassBlurBackgroundFilter>(), "displacementIndex", platform::Value(std::int64_t(4))},
    };
    for (const auto& row : rows) {
        // Each row gets its own canvas, so that undo steps and dirty numbers of one setter can't
        // leak into the next check.
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = row.make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // Placing the rectangle and adding the filter may have left undo actions of their own.
        // They are dropped so that canUndo can prove below that the setter made exactly one step.
        canvas.undo->removeAllActions();
        const platform::Value before = filter->valueForKey(row.key);
        const auto magic = rect->contentIsDirtyMagicNumber();
        step(canvas, [&] { filter->setValueForKey(row.value, row.key); });
        EXPECT_EQ(filter->valueForKey(row.key), row.value) << row.key;
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << row.key;
        // Setting the same value again must not count as a change. If it registered an undo
        // action, the single undo below would only go from 7.5 back to 7.5 for the radius row, and
        // the comparison with the value before would fail.
        step(canvas, [&] { filter->setValueForKey(row.value, row.key); });
        ASSERT_TRUE(canvas.undo->undo()) << row.key;
        EXPECT_EQ(filter->valueForKey(row.key), before) << row.key;
        EXPECT_FALSE(canvas.undo->canUndo()) << row.key << ": one step";
        ASSERT_TRUE(canvas.undo->redo()) << row.key;
        EXPECT_EQ(filter->valueForKey(row.key), row.value) << row.key;
    }
}

TEST(SeeThroughFilters, ACopyHasTheSameParametersAndTexture)
{
    // The filter belongs to no object here, so no defaults are fitted to a size and the values
    // below are the ones the copy must carry. Fractions such as 2.5 and 12.25 are exact in binary,
    // which allows comparing them with EXPECT_EQ.
    auto glass = MNBaseFilter::createNewFilter<MNGlassBlurBackgroundFilter>();
    glass->setScale(2.5f);
    glass->setStrength(75);
    glass->setDisplacementIndex(3);
    glass->setEnabled(false);
    auto copy = platform::copyAs<MNGlassBlurBackgroundFilter>(glass);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->scale(), 2.5f);
    EXPECT_EQ(copy->strength(), 75.0f);
    EXPECT_EQ(copy->displacementIndex(), 3);
    EXPECT_FALSE(copy->enabled());
    copy->setDisplacementIndex(5);
    EXPECT_EQ(glass->displacementIndex(), 3) << "independent";

    auto frosted = MNBaseFilter::createNewFilter<MNGaussianBlurBackgroundFilter>();
    frosted->setRadius(12.25f);
    EXPECT_EQ(platform::copyAs<MNGaussianBlurBackgroundFilter>(frosted)->radius(), 12.25f);
}

TEST(SeeThroughFilters, ArchivesKeepEveryParameterAndAnyTextureIndex)
{
    // The archive keeps the index as it is, without checking it against the table of textures. The
    // value -1 tests the sign, and 2 to the power of 62 would be lost if the index went through 32
    // bits on its way.
    for (std::int64_t index : {std::int64_t(0), std::int64_t(5), std::int64_t(-1), std::int64_t(1) << 62}) {
        auto glass = MNBaseFilter::createNewFilter<MNGlassBlurBackgroundFilter>();
        glass->setScale(4.5f);
        glass->setStrength(33);
        glass->setDisplacementIndex(index);
        auto read = archive_test::roundTrip(glass);
        ASSERT_TRUE(read) << index;
        EXPECT_EQ(read->scale(), 4.5f);
        EXPECT_EQ(read->strength(), 33.0f);
        EXPECT_EQ(read->displacementIndex(), index);
    }
    auto frosted = MNBaseFilter::createNewFilter<MNGaussianBlurBackgroundFilter>();
    frosted->setRadius(9);
    auto readFrosted = archive_test::roundTrip(frosted);
    ASSERT_TRUE(readFrosted);
    EXPECT_EQ(readFrosted->radius(), 9.0f);

    // Absent keys read 0, and so do numbers that are not numbers.
    auto empty = archive_test::readRoot<MNGlassBlurBackgroundFilter>(
        archive_test::archiveWithKeys<MNGlassBlurBackgroundFilter>([](platform::KeyedArchiver&) {}));
    // This archive was written without any of the filter's keys. It must still decode to a filter,
    // with zeros and not with the defaults that adding it to an object would assign.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->scale(), 0.0f);
    EXPECT_EQ(empty->strength(), 0.0f);
    EXPECT_EQ(empty->displacementIndex(), 0);
    auto notANumber = archive_test::readRoot<MNGaussianBlurBackgroundFilter>(
        archive_test::archiveWithKeys<MNGaussianBlurBackgroundFilter>(
            [](platform::KeyedArchiver& coder) { coder.encodeFloat(NAN, "radius"); }));
    ASSERT_TRUE(notANumber);
    EXPECT_EQ(notANumber->radius(), 0.0f);
}

// --- The pass's rectangles and scales -----------------------------------------------------------------

TEST(SeeThroughPass, WorkRectangleCutAndImageScale)
{
    // Planes over (10.5, 10.5, 20, 20) with radius 2: grown by 6 and made integral.
    const Rect unionRect(10.5, 10.5, 20, 20);
    // Traced: 10.5 - 6 = 4.5 goes down to 4, and 30.5 + 6 = 36.5 goes up to 37, so the side is 33.
    // Rounding goes outwards on both sides, so no part of the padded area is lost.
    const auto work = MNBackgroundBlurPass::workRectForUnionRectWithPadding(unionRect, 2);
    ASSERT_TRUE(work);
    EXPECT_EQ(*work, Rect(4, 4, 33, 33));
    // The cut is measured in pixels from the work rectangle's corner: (10.5 - 4) * 2 = 13, and 20
    // * 2 = 40. The margin is 6.5 points on every side here, so the origin is the same from either
    // end.
    EXPECT_EQ(MNBackgroundBlurPass::cropRectForUnionRectInWorkRectAtImageScale(unionRect, *work, 2), Rect(13, 13, 40, 40));
    EXPECT_FALSE(MNBackgroundBlurPass::workRectForUnionRectWithPadding(unionRect, INFINITY));
    // A padding that is not a number counts as none: 10.5 goes down to 10 and 30.5 up to 31, which
    // leaves 21. An infinite padding, in contrast, gives no rectangle at all.
    EXPECT_EQ(*MNBackgroundBlurPass::workRectForUnionRectWithPadding(unionRect, NAN), Rect(10, 10, 21, 21));

    // With reduced quality at scale 4: radius 8 renders at scale 1 (blur 8 px), radius 2 at
    // scale 2 (blur 4 px); without it, at full scale.
    Canvas canvas;
    auto compositor = canvas.compositor();
    struct Case {
        float radius;
        bool reduced;
        double k;
    };
    // The last case shows that reduced quality does not always lower the scale: radius 0.5 is a
    // blur of 2 px at scale 4, and the full scale stays.
    for (const Case& c : std::vector<Case>{{8, true, 1}, {2, true, 2}, {8, false, 4}, {0.5f, true, 4}}) {
        compositor->setReduceQualityOfFiltersNotRequiringFullResolution(c.reduced);
        MNBackgroundBlurPass::Variation variation;
        variation.padding = c.radius;
        variation.qualityReductionRadius = c.radius * 1.0f;
        EXPECT_EQ(MNBackgroundBlurPass::imageScaleForWorkRectWithVariationWithContentsScaleWithCompositor(
                      Rect(0, 0, 100, 100), variation, 4, *compositor),
                  c.k)
            << c.radius << " " << c.reduced;
    }
    // A work rectangle beyond the drawing context's limit lowers the scale to fit it.
    MNBackgroundBlurPass::Variation plain;
    // At the requested scale of 2 this rectangle would be 2,000,000 pixels wide. The result must
    // bring it under 100,000, so k has to be below 0.1, yet stay above 0 so that there is still
    // something to draw.
    const double k = MNBackgroundBlurPass::imageScaleForWorkRectWithVariationWithContentsScaleWithCompositor(
        Rect(0, 0, 1.0e6, 10), plain, 2, *compositor);
    EXPECT_LT(k * 1.0e6, 1.0e5);
    EXPECT_GT(k, 0);
    compositor->teardown();

    // The glass's strength grows with the square of the image scale.
    EXPECT_EQ(MNGlassBlurBackgroundFilter::distortionScaleForStrengthWithEffectsScalingAtImageScale(50, 1, 2), 200.0);
    // The effects scaling enters once and not squared: 50 * 2 * 1 = 100, whereas the image scale
    // of 2 above gave 50 * 2 * 2 = 200.
    EXPECT_EQ(MNGlassBlurBackgroundFilter::distortionScaleForStrengthWithEffectsScalingAtImageScale(50, 2, 1), 100.0);
}

TEST(SeeThroughPass, EveryTextureLoadsAndIndexesOutsideTheTableNameNone)
{
    for (std::int64_t index = 0; index < 6; ++index) {
        const platform::Image texture = MNGlassBlurBackgroundFilter::texturePictureForDisplacementIndex(index);
        ASSERT_FALSE(texture.isNull()) << index;
        EXPECT_GE(texture.width(), 16) << index;
    }
    // The large values guard against narrowing: the low 32 bits of 2 to the power of 62 and of the
    // smallest 64-bit integer are all zero, so a lookup that cut the index to 32 bits would
    // wrongly return the texture of index 0.
    for (std::int64_t index : {std::int64_t(6), std::int64_t(-1), std::int64_t(1) << 62,
                               std::numeric_limits<std::int64_t>::min()})
        EXPECT_TRUE(MNGlassBlurBackgroundFilter::texturePictureForDisplacementIndex(index).isNull()) << index;
}

// --- The planes and the picture -----------------------------------------------------------------------

TEST(SeeThroughPass, APaneMakesAPicturePlaneAndAWindowPlaneShowingWhatLiesBehind)
{
    // The same expectations run once for each kind of drawing context, with a new canvas and
    // compositor each time. The trace names the kind in a failure message.
    for (std::int32_t family : {0, 1}) {
    SCOPED_TRACE(family == 1 ? "accelerated contexts" : "cairo contexts");
    Canvas canvas;
    // An opaque canvas, so that the pane's picture hides what it shows blurred.
    canvas.container->setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
    // A red bar under the left half of the pane; nothing under the right half.
    filled<MNRectObject>(canvas, {20, 20, 60, 100}, platform::Color::rgb(1, 0, 0, 1));
    // The pane's planes cover (10.5, 10.5, 120, 120).
    auto pane = canvas.place<MNRectObject>({11.5, 11.5, 118, 118});
    auto frosted = added<MNGaussianBlurBackgroundFilter>(pane);
    // Set after the filter was added, since adding assigns a radius fitted to the pane. A small
    // radius keeps the sampled points below well clear of the softened edges.
    frosted->setRadius(2);
    auto compositor = canvas.compositor(family);
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const Panes panes = panesOf(*compositor, pane, *frosted);
    ASSERT_TRUE(panes.picture);
    ASSERT_TRUE(panes.window);
    EXPECT_EQ(panes.picture->rect(), Rect(10.5, 10.5, 120, 120));
    EXPECT_EQ(panes.window->rect(), Rect(10.5, 10.5, 120, 120));
    EXPECT_EQ(panes.picture->contentsScale(), 2);
    EXPECT_EQ(panes.picture->typeFlags(), 0x100000u);
    EXPECT_EQ(panes.window->typeFlags(), 0x100000u);
    // The window sorts directly above its picture.
    EXPECT_EQ(panes.picture->sorting(), 1000);
    EXPECT_EQ(panes.window->sorting(), 1001);

    // The window clips to the pane's own planes, then draws the picture; it stands in for both.
    const auto& commands = panes.window->combinePlaneCommands();
    // The size is asserted before the two commands are taken by index. Their order matters: the
    // clip must be in force before the picture is drawn, or the picture would not be held to the
    // pane's shape.
    ASSERT_EQ(commands.size(), 2u);
    auto clip = std::dynamic_pointer_cast<PlanesCommand>(commands[0]);
    auto draw = std::dynamic_pointer_cast<PlanesCommand>(commands[1]);
    ASSERT_TRUE(clip && draw);
    EXPECT_EQ(clip->commandType(), PlanesCommand::kClipIn);
    EXPECT_EQ(draw->commandType(), PlanesCommand::kDraw);
    ASSERT_EQ(draw->planes().size(), 1u);
    EXPECT_EQ(draw->planes().front(), panes.picture);
    ASSERT_FALSE(clip->planes().empty());
    const auto represented = panes.window->representingPlanes();
    // The window represents the planes it clips to plus the one picture plane, hence the 1.
    EXPECT_EQ(represented.size(), clip->planes().size() + 1);
    EXPECT_NE(std::find(represented.begin(), represented.end(), panes.picture), represented.end());

    // The picture is the cut-out alone: 240 pixels for 120 points at scale 2, red under the bar
    // (softened at its edge), clear where nothing lies below.
    const platform::Image picture = pictureOf(panes);
    ASSERT_EQ(picture.width(), 240);
    ASSERT_EQ(picture.height(), 240);
    // Column 79 lies at about 10.5 + 79.5 / 2 = 50.25 points, well inside the bar that ends at 80.
    // Green is tested beside red because the white canvas is also full in red: low green is what
    // tells the bar from the background.
    const auto under = bgraAt(picture, 79, 119);
    EXPECT_GT(under[2], 240) << "red under the bar";
    EXPECT_LT(under[1], 15);
    // Column 199 lies at about 110 points, 30 to the right of the bar's edge and so out of reach
    // of a blur of radius 2.
    const auto beside = bgraAt(picture, 199, 119);
    EXPECT_TRUE(near(beside, {255, 255, 255, 255})) << "only the canvas's background behind this part";
    // Bottom-left: the bar's lower edge at y = 20 lies 9.5 points into the picture.
    const auto belowBar = bgraAt(picture, 79, 9);
    EXPECT_GT(belowBar[1], 235) << "the picture is not upside down";

    // The canvas shows the picture through the pane: the bar's right edge is soft inside the
    // pane and the pane's own fill is not drawn.
    const platform::Image shown = canvas.render(family, 2);
    const auto inside = bgraAt(shown, 2 * 50, 2 * 70);
    EXPECT_GT(inside[2], 240);
    EXPECT_LT(inside[1], 20);
    const int row = shown.height() - 1 - 2 * 70;
    EXPECT_LT(largestStepAlongRow(shown, row, 2 * 60, 2 * 100), 60) << "the bar's edge is blurred behind the pane";
    compositor->teardown();
    }
}

TEST(SeeThroughPass, TheFrostedPaneBlursAndTheGlassPaneBendsWhatLiesBehind)
{
    // Vertical stripes behind each pane: a blur softens their edges, the glass moves them.
    Canvas canvas(platform::Size{300, 120});
    // Red stripes 10 wide with gaps of 10, starting at x = 10, 30 and so on up to 270. They run
    // from y = 10 to 110, beyond the top and bottom of both panes, so that no stripe end falls
    // inside a picture and the rows can be compared with each other.
    for (int i = 0; i < 14; ++i)
        filled<MNRectObject>(canvas, {10.0 + 20 * i, 10, 10, 100}, platform::Color::rgb(1, 0, 0, 1));
    auto left = canvas.place<MNRectObject>({20, 20, 100, 80});
    auto frosted = added<MNGaussianBlurBackgroundFilter>(left);
    frosted->setRadius(4);
    auto right = canvas.place<MNRectObject>({160, 20, 100, 80});
    auto glass = added<MNGlassBlurBackgroundFilter>(right);
    glass->setScale(2);
    glass->setStrength(80);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image blurred = pictureOf(panesOf(*compositor, left, *frosted));
    const platform::Image bent = pictureOf(panesOf(*compositor, right, *glass));
    ASSERT_FALSE(blurred.isNull());
    ASSERT_FALSE(bent.isNull());
    // The gaps between the stripes are clear, so an unblurred edge would step through nearly the
    // whole range of 255 between two neighbouring pixels.
    EXPECT_LT(largestStepAlongRow(blurred, 40), 100) << "no hard stripe edge left";

    // Unbent stripes have the same columns in every row; the glass shifts them from row to row.
    int rowsDiffering = 0;
    // Compares every row with the one before it, starting at row 1. The break makes a row count
    // once, however many of its columns differ by more than 60.
    for (int y = 1; y < bent.height(); ++y)
        for (int x = 0; x < bent.width(); ++x)
            if (std::abs(int(bent.data()[std::size_t(y) * bent.bytesPerRow() + x * 4 + 2]) -
                         int(bent.data()[std::size_t(y - 1) * bent.bytesPerRow() + x * 4 + 2])) > 60) {
                ++rowsDiffering;
                break;
            }
    EXPECT_GT(rowsDiffering, 5) << "the stripes are bent";

    // A texture index outside the table: the picture is cut but not bent.
    glass->setDisplacementIndex(6);
    // The planes and picture belong to the last build, so the changed index shows only after
    // another rebuild, and the panes are looked up anew.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image straight = pictureOf(panesOf(*compositor, right, *glass));
    ASSERT_EQ(straight.width(), 102) << "the pane's planes: its rectangle and a point round it";
    // Here the match must be exact, since unbent vertical stripes repeat the same bytes in each
    // row. The first difference ends the test, which avoids thousands of messages.
    for (int y = 1; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x)
            ASSERT_EQ(straight.data()[std::size_t(y) * straight.bytesPerRow() + x * 4 + 2],
                      straight.data()[std::size_t(y - 1) * straight.bytesPerRow() + x * 4 + 2])
                << x << ", " << y;
    // A texture scaled far beyond the picture is read only where the picture lies: the pane
    // keeps its picture. A scale beyond all measure widens the composite so far that its scale
    // falls to nothing: the pane then shows nothing, and nothing large is made.
    glass->setDisplacementIndex(0);
    glass->setScale(200);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(pictureOf(panesOf(*compositor, right, *glass)).width(), 102);
    glass->setScale(1.0e12f);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const Panes huge = panesOf(*compositor, right, *glass);
    // The planes themselves are still made at this scale. What is bounded is the image, which must
    // not be wider than the pane's usual 102 pixels.
    ASSERT_TRUE(huge.picture);
    EXPECT_LE(pictureOf(huge).width(), 102);
    compositor->teardown();
}

TEST(SeeThroughPass, WireframeKeepsThePlanesWithoutAPictureAndTheBackgroundGetsNone)
{
    Canvas canvas;
    filled<MNRectObject>(canvas, {20, 20, 60, 60}, platform::Color::rgb(0, 0, 1, 1));
    auto pane = canvas.place<MNRectObject>({30, 30, 60, 60});
    auto frosted = added<MNGaussianBlurBackgroundFilter>(pane);
    auto wireframe = canvas.compositor(0, 2);
    wireframe->rebuildAndRenderObjectRepresentationsSynchronously();
    const Panes panes = panesOf(*wireframe, pane, *frosted);
    ASSERT_TRUE(panes.picture);
    ASSERT_TRUE(panes.window);
    // The descriptor is checked directly, because pictureOf gives a null image both for a missing
    // plane and for a plane without a descriptor.
    EXPECT_FALSE(panes.picture->imageDescriptor());
    wireframe->teardown();

    auto background = MNBackgroundObject::create(canvas.container);
    canvas.container->addObject(background);
    // The filter says it is not valid for a background, so it goes on through Canvas::addFilter
    // and gets its radius by hand. This shows that the build itself makes no planes for it, even
    // when the filter is there.
    auto onBackground = MNBaseFilter::createNewFilter<MNGaussianBlurBackgroundFilter>();
    onBackground->setRadius(5);
    Canvas::addFilter(background, onBackground);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The background may have no representation at all, which is fine too. If it has one, this
    // filter must have added no planes to it.
    if (auto representation = representationOf(*compositor, background)) {
        EXPECT_TRUE(planesOfFilter(*representation, *onBackground).empty());
    }
    compositor->teardown();
}

// --- Made again when the pane or what lies below changes ----------------------------------------------

TEST(SeeThroughModel, ThePaneIsMadeAgainWhenItMovesWhenAnObjectBelowChangesAndWhenObjectsAreDeleted)
{
    Canvas canvas;
    auto below = filled<MNRectObject>(canvas, {20, 20, 40, 40}, platform::Color::rgb(1, 0, 0, 1));
    // This object lies below the pane in the stacking order but outside its rectangle, which ends
    // at 110. Deleting it must still make the pane again.
    auto spare = filled<MNRectObject>(canvas, {120, 120, 20, 20}, platform::Color::rgb(0, 1, 0, 1));
    auto pane = canvas.place<MNRectObject>({10, 10, 100, 100});
    added<MNGaussianBlurBackgroundFilter>(pane);
    auto above = filled<MNRectObject>(canvas, {150, 150, 20, 20}, platform::Color::rgb(0, 0, 1, 1));
    canvas.container->delayedNotifyDelegates();
    EXPECT_TRUE(pane->wantsObjectsChangedCalls());

    struct Case {
        const char* change;
        std::function<void()> make;
        bool remade;
    };
    // The cases run in order on the same objects, and each leaves its change behind. The
    // transforms map the unit square to a frame, so (100, 0, 0, 100, 15, 10) is the pane at (15,
    // 10) with its size of 100 kept.
    const std::vector<Case> cases = {
        {"the pane moves", [&] { pane->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, 15, 10)); }, true},
        {"an object below moves", [&] { below->setMaskTransform(platform::AffineTransform(40, 0, 0, 40, 30, 20)); }, true},
        {"an object above moves", [&] { above->setMaskTransform(platform::AffineTransform(20, 0, 0, 20, 155, 150)); }, false},
        {"an object is deleted", [&] { canvas.container->deleteObjects({spare}); }, true},
    };
    for (const auto& c : cases) {
        // Flushes what is still pending from the setup or the case before, so that the number read
        // next changes through this case alone. The second flush, after the change, delivers it to
        // the pane; without that the comparison would come too early.
        canvas.container->delayedNotifyDelegates();
        const auto content = pane->contentIsDirtyMagicNumber();
        c.make();
        canvas.container->delayedNotifyDelegates();
        // The dirty number is only compared for being different, as its size or direction says
        // nothing here.
        EXPECT_EQ(pane->contentIsDirtyMagicNumber() != content, c.remade) << c.change;
    }

    // And the picture follows: moving the red square below out of the pane leaves it clear.
    auto compositor = canvas.compositor();
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(true);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The frosted filter was the last one added to the pane, so it is at the back of the list.
    auto filter = pane->filterCollection()->filters().back();
    // After the cases above, the pane's planes start at (14, 9) and the red square covers 30 to 70
    // by 20 to 60. Pixel (30, 30) therefore lies at about (44.5, 39.5), inside the square.
    const auto before = bgraAt(pictureOf(panesOf(*compositor, pane, *filter)), 30, 30);
    EXPECT_GT(before[2], 200) << "red below the pane";
    below->setMaskTransform(platform::AffineTransform(40, 0, 0, 40, 150, 20));
    canvas.container->delayedNotifyDelegates();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The planes are fetched again after the rebuild. Alpha is tested this time, since this canvas
    // has no opaque background and a place with nothing below it must be clear, not just free of
    // red.
    const auto after = bgraAt(pictureOf(panesOf(*compositor, pane, *filter)), 30, 30);
    EXPECT_LT(after[3], 10) << "the red square left";
    compositor->teardown();
}
