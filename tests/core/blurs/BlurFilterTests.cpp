// The five blur filters: class answers and defaults, editor rows, undoable setters, copies and
// archives (also broken ones), and the effect pass they render through: the guard, the effect
// rectangle and image scale with their limits, the images of each filter, wireframe mode,
// planes kept when nothing is visible and planes moved when only the geometry changed.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/filters/blurs/MNDistortMotionBlurFilter.h"
#include "core/filters/blurs/MNDistortZoomBlurFilter.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/blurs/MNMotionBlurFilter.h"
#include "core/filters/blurs/MNZoomBlurOverlayFilter.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <cmath>
#include <functional>

using namespace filltest;
using platform::Rect;

namespace {

using Factory = std::function<std::shared_ptr<MNBaseFilter>()>;

// Wraps creation in a callable, so a table row holds no filter until a test calls make(), and each
// call gives a fresh one. The cast to the base type lets one table carry all five classes.
template <class T> Factory factory()
{
    return [] { return std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<T>()); };
}

// Creates a filter and inserts it through the object's collection, which also assigns the
// defaults. Those defaults depend on the object's size, so the object must have its final frame
// before this call. The typed pointer is returned so that tests can call the setters of the
// concrete class.
template <class T> std::shared_ptr<T> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<T>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// Gives the one bitmap plane a filter has made for an object. Null covers several cases at once:
// no representation, no plane, more than one plane, or a plane of another kind. A check for
// non-null therefore also proves that there is exactly one plane, while a test for "no plane" is
// sharper with planesOfFilter itself.
std::shared_ptr<BitmapPlane> planeOf(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object,
                                     const MNBaseFilter& filter)
{
    auto representation = representationOf(compositor, object);
    if (!representation)
        return nullptr;
    const auto planes = planesOfFilter(*representation, filter);
    return planes.size() == 1 ? std::dynamic_pointer_cast<BitmapPlane>(planes.front()) : nullptr;
}

// Returns the plane's picture as BGRA, so that tests can index four bytes per pixel in a known
// order. A missing plane or a plane without an image gives a null image, so callers check isNull()
// or the size before they read pixels.
platform::Image imageOf(const std::shared_ptr<BitmapPlane>& plane)
{
    if (!plane || !plane->imageDescriptor())
        return {};
    auto copy = platform::copyAs<MNImageDescriptor>(plane->imageDescriptor());
    return copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
}

// Alpha at (x, y) with rows counted from the top.
int alphaAtRow(const platform::Image& image, int x, int row)
{
    // Rows are stepped by bytesPerRow, not by width * 4, because a row may be padded. With 16
    // bytes per row, pixel (2, 1) has its alpha at 16 + 8 + 3 = 27.
    return image.data()[std::size_t(row) * image.bytesPerRow() + std::size_t(x) * 4 + 3];
}

// A value that is no float becomes NAN, which compares unequal to everything, itself included. A
// missing key thus fails an equality check instead of passing as 0.
float floatOf(const platform::Value& value)
{
    if (auto f = value.asFloat())
        return *f;
    return NAN;
}

// A missing or non-string value reads as the empty string. The editor test relies on this: a row
// without a usage identifier compares equal to "".
std::string stringOf(const platform::Value& value)
{
    auto s = value.asString();
    return s ? *s : std::string();
}

// One undo step around `edit`.
template <class F> void step(Canvas& canvas, F edit)
{
    // The group is closed before the helper returns, so the caller can undo at once and whatever
    // `edit` registered comes back as a unit.
    canvas.undo->beginUndoGrouping();
    edit();
    canvas.undo->endUndoGrouping();
}

// Components are compared as doubles, in the order r, g, b, a. A component that was set from a
// float shows its float rounding here, which is why some expected values have long tails of
// digits.
std::array<double, 4> colorOf(const std::shared_ptr<MNColorHandle>& handle)
{
    const auto& color = handle->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

} // namespace

// --- Answers, defaults, editors ---------------------------------------------------------------------

TEST(BlurFilters, ClassAnswers)
{
    // One row per class with the answers in which the classes differ; the answers shared by all
    // five are written directly in the loop. The name key is added to the failure messages, since
    // all rows run through the same lines.
    struct Row {
        Factory make;
        std::int32_t type;
        // True for the motion blur alone: its trail belongs under the object, while the other four
        // are not ordered behind the mask.
        bool behind;
        const char* nameKey;
        const char* name;
    };
    const std::vector<Row> rows = {
        {factory<MNGaussianBlurFilter>(), 4, false, "_GaussianBlur", "Gaussian Blur"},
        {factory<MNMotionBlurFilter>(), 0, true, "_MotionBlur", "Motion Blur"},
        {factory<MNZoomBlurOverlayFilter>(), 3, false, "_ZoomBlurOverlay", "Zoom Blur Overlay"},
        {factory<MNDistortMotionBlurFilter>(), 4, false, "_DistortMotionBlur", "Motion Blur Distortion"},
        {factory<MNDistortZoomBlurFilter>(), 4, false, "_ZoomBlur", "Zoom Blur"},
    };
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    for (const auto& row : rows) {
        auto filter = row.make();
        EXPECT_EQ(filter->filterType(), row.type) << row.nameKey;
        EXPECT_EQ(filter->principalCategory(), 4) << row.nameKey;
        EXPECT_EQ(filter->categoryNameKey(), "_Blur") << row.nameKey;
        EXPECT_EQ(filter->categoryName(), "Blur") << row.nameKey;
        EXPECT_EQ(filter->displayNameKey(), row.nameKey);
        EXPECT_EQ(filter->displayName(), row.name);
        EXPECT_EQ(filter->defaultFilterPlacement(), 0) << row.nameKey;
        EXPECT_EQ(filter->planesShouldBeOrderedBehindMask(), row.behind) << row.nameKey;
        // The first argument is an empty set of filters to ignore, so the answer is asked with no
        // exceptions.
        EXPECT_TRUE(filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect))
            << row.nameKey;
        EXPECT_FALSE(filter->resultsInPlanesStillSuitableForObjectOutline()) << row.nameKey;
        EXPECT_TRUE(filter->isValidForObject(*rect)) << row.nameKey;
        EXPECT_TRUE(filter->objectClass().supportsSecureCoding()) << row.nameKey;
        // Class infos are compared by address, so this holds only if the filter derives directly
        // from the base filter, with no class in between.
        EXPECT_EQ(filter->objectClass().superclass(), &MNBaseFilter::classInfo()) << row.nameKey;
    }
}

// The scaled defaults follow the object's size relative to 200 points. For the 300 x 100 rect the
// Gaussian radius uses the smaller side, 10 * 100 / 200 = 5, and the motion length uses the width,
// 20 * 300 / 200 = 30. The zoom amounts and centres are plain constants.
TEST(BlurFilters, DefaultsOfANewFilterSuitTheObject)
{
    Canvas canvas;
    auto wide = canvas.place<MNRectObject>({0, 0, 300, 100});

    auto gaussian = added<MNGaussianBlurFilter>(wide);
    EXPECT_FLOAT_EQ(gaussian->radius(), 5.0f) << "10 at 200 points of the smaller side";
    auto motion = added<MNMotionBlurFilter>(wide);
    EXPECT_FLOAT_EQ(motion->size(), 30.0f) << "20 at 200 points of width";
    EXPECT_EQ(motion->opacity(), 1.0f);
    EXPECT_EQ(motion->direction(), 0.0f);
    ASSERT_TRUE(motion->colorHandle());
    EXPECT_EQ(colorOf(motion->colorHandle()), (std::array<double, 4>{0, 0, 0.5, 1}));
    // The new handle must be tied to the canvas's own colours container, so that the default
    // colour takes part in the same palette as the rest of the canvas.
    EXPECT_EQ(motion->colorHandle()->colorsContainer(), canvas.container->colorsContainer());
    auto overlay = added<MNZoomBlurOverlayFilter>(wide);
    EXPECT_EQ(overlay->amount(), 10.0f);
    // This is 0.7 stored as a float and widened to double. Comparing it with the double 0.7 would
    // fail in the eighth digit.
    EXPECT_EQ(double(overlay->opacity()), 0.699999988079071);
    EXPECT_EQ(overlay->centerX(), 0.0f);
    EXPECT_EQ(overlay->centerY(), 0.0f);
    ASSERT_TRUE(overlay->colorHandle());
    EXPECT_EQ(colorOf(overlay->colorHandle()), (std::array<double, 4>{0.30000001192092896, 0.800000011920929, 1, 1}));
    auto distortMotion = added<MNDistortMotionBlurFilter>(wide);
    EXPECT_FLOAT_EQ(distortMotion->size(), 30.0f);
    EXPECT_EQ(distortMotion->direction(), 0.0f);
    auto distortZoom = added<MNDistortZoomBlurFilter>(wide);
    EXPECT_EQ(distortZoom->amount(), 10.0f);
    EXPECT_EQ(distortZoom->centerX(), 0.0f);

    // The size-scaled values hold their ranges: a tiny object gets the minimums, a huge one the
    // maximums.
    auto tiny = canvas.place<MNRectObject>({0, 0, 4, 4});
    // The 4-point square would give 10 * 4 / 200 = 0.2, which is raised to 1. The motion length,
    // 20 * 4 / 200 = 0.4, is raised to 1 as well.
    EXPECT_EQ(added<MNGaussianBlurFilter>(tiny)->radius(), 1.0f);
    EXPECT_EQ(added<MNMotionBlurFilter>(tiny)->size(), 1.0f);
    auto huge = canvas.place<MNRectObject>({0, 0, 9000, 9000});
    // Unlimited, 9000 points would give a radius of 450 and a length of 900. The limits of 30 and
    // 100 are also the maximums of the editor sliders, so a default stays within what the user can
    // set.
    EXPECT_EQ(added<MNGaussianBlurFilter>(huge)->radius(), 30.0f);
    EXPECT_EQ(added<MNDistortMotionBlurFilter>(huge)->size(), 100.0f);
    EXPECT_TRUE(gaussian->enabled());
}

TEST(BlurFilters, EditorRowsFollowTheBaseRowsAndResolveThroughKeyValueCoding)
{
    namespace Keys = MNPropertyDescriptionKeys;
    // What one editor row should say. `length` tells whether the row carries the "Length" usage
    // identifier, which the radius and the motion sizes have and the angles, strengths, centres
    // and opacities do not.
    struct Editor {
        const char* key;
        float minimum, maximum;
        const char* text;
        bool length;
    };
    // The two zeros are placeholders: the loop leaves a colour row before it compares a minimum or
    // maximum.
    const Editor kColor{"colorHandle", 0, 0, "Color", false};
    struct Row {
        Factory make;
        std::vector<Editor> editors;
    };
    const std::vector<Row> rows = {
        {factory<MNGaussianBlurFilter>(), {{"radius", 0, 30, "Radius", true}}},
        {factory<MNMotionBlurFilter>(),
         {{"size", 0, 100, "Size", true}, {"direction", 0, 360, "Direction", false}, kColor, {"opacity", 0, 5, "Opacity", false}}},
        {factory<MNZoomBlurOverlayFilter>(),
         {{"amount", 0, 30, "Strength", false},
          {"centerX", -1, 1, "Center X", false},
          {"centerY", -1, 1, "Center Y", false},
          kColor,
          {"opacity", 0, 5, "Opacity", false}}},
        {factory<MNDistortMotionBlurFilter>(), {{"size", 0, 100, "Size", true}, {"direction", 0, 360, "Direction", false}}},
        {factory<MNDistortZoomBlurFilter>(),
         {{"amount", 0, 30, "Strength", false}, {"centerX", -1, 1, "Center X", false}, {"centerY", -1, 1, "Center Y", false}}},
    };
    // The number of inherited rows is taken from a plain base filter instead of being written
    // down, so the test keeps working when the base class gains or loses a row. It is also the
    // index at which each filter's own rows begin.
    const std::size_t baseRows = MNBaseFilter::create()->propertyEditDictionaries().size();
    for (const auto& row : rows) {
        auto filter = row.make();
        const auto dictionaries = filter->propertyEditDictionaries();
        // This has to stop the test on a mismatch, because the loop below indexes the dictionaries
        // by this size.
        ASSERT_EQ(dictionaries.size(), baseRows + row.editors.size()) << filter->displayNameKey();
        for (std::size_t i = 0; i < row.editors.size(); ++i) {
            const Editor& expected = row.editors[i];
            const auto* d = dictionaries[baseRows + i].asDictionary();
            ASSERT_TRUE(d);
            // A key that is not in the dictionary gives an empty value, which the string and float
            // helpers turn into "" and NAN.
            const auto value = [&](const char* key) {
                auto found = d->find(key);
                return found == d->end() ? platform::Value() : found->second;
            };
            EXPECT_EQ(stringOf(value(Keys::kValueTargetKey)), expected.key);
            EXPECT_EQ(stringOf(value(Keys::kTextDescription)), expected.text) << expected.key;
            // Editors reach the filter by key, not through its setters. A row whose key the filter
            // does not answer to would show a control with no effect.
            EXPECT_TRUE(filter->respondsToKey(expected.key)) << expected.key;
            // The key is turned into a std::string first, since comparing two C strings with ==
            // would compare their addresses.
            if (std::string(expected.key) == "colorHandle") {
                EXPECT_EQ(stringOf(value(Keys::kPropertyEditorClassName)), "ColorHandleValueEditor");
                // The first check asks whether a bool is present at all, the second whether it is
                // true. The order matters, because the second one dereferences the optional.
                ASSERT_TRUE(value(Keys::kHasAdditionalSpacingToPrevious).asBool());
                EXPECT_TRUE(*value(Keys::kHasAdditionalSpacingToPrevious).asBool());
                continue;
            }
            EXPECT_EQ(stringOf(value(Keys::kPropertyEditorClassName)), "SliderValueEditor") << expected.key;
            EXPECT_EQ(floatOf(value(Keys::kMinValue)), expected.minimum) << expected.key;
            EXPECT_EQ(floatOf(value(Keys::kMaxValue)), expected.maximum) << expected.key;
            EXPECT_EQ(stringOf(value(Keys::kUsageIdentifier)), expected.length ? "Length" : "") << expected.key;
        }
    }
}

// --- Setters, copies, archives ------------------------------------------------------------------

TEST(BlurFilters, EverySetterUndoesAndRedoesAsOneStepAndRerendersTheObject)
{
    // Each value must differ from the default the filter gets on an 80 x 80 rect, or the setter
    // would have nothing to register. There the radius starts at 10 * 80 / 200 = 4 and the motion
    // sizes at 20 * 80 / 200 = 8, so 7, 12 and 9 are real changes.
    struct Row {
        Factory make;
        const char* key;
        float value;
    };
    const std::vector<Row> rows = {
        {factory<MNGaussianBlurFilter>(), "radius", 7},
        {factory<MNMotionBlurFilter>(), "size", 12},
        {factory<MNMotionBlurFilter>(), "direction", 45},
        {factory<MNMotionBlurFilter>(), "opacity", 2},
        {factory<MNZoomBlurOverlayFilter>(), "amount", 3},
        {factory<MNZoomBlurOverlayFilter>(), "centerX", -0.5f},
        {factory<MNZoomBlurOverlayFilter>(), "centerY", 0.25f},
        {factory<MNZoomBlurOverlayFilter>(), "opacity", 1.5f},
        {factory<MNDistortMotionBlurFilter>(), "size", 9},
        {factory<MNDistortMotionBlurFilter>(), "direction", 90},
        {factory<MNDistortZoomBlurFilter>(), "amount", 25},
        {factory<MNDistortZoomBlurFilter>(), "centerX", 1},
        {factory<MNDistortZoomBlurFilter>(), "centerY", -1},
    };
    for (const auto& row : rows) {
        // Every row gets its own canvas, so no undo step or dirty mark from an earlier row can
        // reach the next one.
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = row.make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // Setting up the scene may leave undo steps of its own. With the stack cleared here, the
        // check for a single step below counts just what the setter registered.
        canvas.undo->removeAllActions();
        const float before = floatOf(filter->valueForKey(row.key));
        // The number has no meaning of its own: a different value afterwards shows that the
        // object's content was marked as changed and will be rendered again.
        const auto magic = rect->contentIsDirtyMagicNumber();
        step(canvas, [&] { filter->setValueForKey(platform::Value(row.value), row.key); });
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), row.value) << row.key;
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << row.key;
        // The same value again registers nothing.
        step(canvas, [&] { filter->setValueForKey(platform::Value(row.value), row.key); });
        // Undo must lead straight to the old value. Had the repeated set left a step, this undo
        // would have taken back that one instead, and the value would still be the new one.
        ASSERT_TRUE(canvas.undo->undo()) << row.key;
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), before) << row.key;
        EXPECT_FALSE(canvas.undo->canUndo()) << row.key << ": one step";
        ASSERT_TRUE(canvas.undo->redo()) << row.key;
        EXPECT_EQ(floatOf(filter->valueForKey(row.key)), row.value) << row.key;
    }
}

TEST(BlurFilters, TheColourHandleSwapsWithUndoAndKeepsItsColour)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto motion = added<MNMotionBlurFilter>(rect);
    canvas.undo->removeAllActions();
    // Keeps the first handle alive and known, so the test can check that undo restores this very
    // handle and not an equal one.
    const auto original = motion->colorHandle();
    // Created without a delegate on purpose: becoming the delegate is the setter's work, which is
    // checked after the swap.
    auto red = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, platform::Color::rgb(1, 0, 0, 1));
    // Red stays in use elsewhere: the palette drops a colour that an undo leaves unused, and that
    // drop is a step of its own.
    auto elsewhere = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
    elsewhere->setColor(red->color());
    // Cleared a second time, because creating handles and assigning a palette colour may have
    // registered steps that would come between the swap and its undo.
    canvas.undo->removeAllActions();
    const auto magic = rect->contentIsDirtyMagicNumber();
    step(canvas, [&] { motion->setColorHandle(red); });
    EXPECT_EQ(motion->colorHandle(), red);
    // The filter is cast to its delegate base before the comparison, because with several bases
    // the address of that part can differ from the address of the filter.
    EXPECT_EQ(red->delegate().get(), static_cast<MNColorHandleDelegate*>(motion.get()));
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic);
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_EQ(motion->colorHandle(), original);
    EXPECT_EQ(colorOf(original), (std::array<double, 4>{0, 0, 0.5, 1})) << "the handle comes back with its colour";
    ASSERT_TRUE(canvas.undo->redo());
    EXPECT_EQ(motion->colorHandle(), red);
    EXPECT_EQ(motion->collectAllUsedColorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{red});

    // Editing the palette colour re-renders the object.
    const auto beforeEdit = rect->contentIsDirtyMagicNumber();
    // The edit is made on the palette colour, not on the filter, so the change has to travel from
    // the colour through its handle to the filter and on to the object. This works only while the
    // filter is the handle's delegate.
    red->color()->setRAndGAndBAndAFromColorHandle(0, 1, 0, 1, red);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), beforeEdit);

    elsewhere->teardown();
    motion->teardown();
    // After teardown the filter holds no handle, and the list of used handles is empty rather than
    // holding a null entry.
    EXPECT_FALSE(motion->colorHandle());
    EXPECT_TRUE(motion->collectAllUsedColorHandles().empty());
}

TEST(BlurFilters, ACopyEqualsItsOriginalAndStaysIndependent)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    const std::vector<std::pair<Factory, std::vector<std::pair<const char*, float>>>> rows = {
        {factory<MNGaussianBlurFilter>(), {{"radius", 7.5f}}},
        {factory<MNMotionBlurFilter>(), {{"size", 12}, {"direction", 33}, {"opacity", 2.5f}}},
        {factory<MNZoomBlurOverlayFilter>(), {{"amount", 3}, {"centerX", 0.5f}, {"centerY", -0.5f}, {"opacity", 0.3f}}},
        {factory<MNDistortMotionBlurFilter>(), {{"size", 4}, {"direction", 270}}},
        {factory<MNDistortZoomBlurFilter>(), {{"amount", 22}, {"centerX", -1}, {"centerY", 1}}},
    };
    for (const auto& [make, values] : rows) {
        auto filter = make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // New filters are enabled, so switching this one off shows that the flag is really copied
        // and not just left at its default.
        filter->setEnabled(false);
        for (const auto& [key, value] : values)
            filter->setValueForKey(platform::Value(value), key);
        auto copy = platform::copyAs<MNBaseFilter>(filter);
        ASSERT_TRUE(copy);
        // The copy is made through the base type, so its class is checked too: it must be the
        // concrete filter and not a bare base filter.
        EXPECT_EQ(&copy->objectClass(), &filter->objectClass());
        EXPECT_FALSE(copy->enabled());
        for (const auto& [key, value] : values) {
            EXPECT_EQ(floatOf(copy->valueForKey(key)), value) << key;
            // The copy is changed after its value was checked, then the original is read again.
            // State shared between the two would show up as value + 1 in the original.
            copy->setValueForKey(platform::Value(value + 1), key);
            EXPECT_EQ(floatOf(filter->valueForKey(key)), value) << key << ": independent";
        }
        // For the three filters without a colour both lists are empty and the loop does not run.
        // For the other two the handles must be separate objects with equal colours, since a
        // shared handle would tie the copy's colour to the original's.
        const auto handles = filter->collectAllUsedColorHandles();
        const auto copiedHandles = copy->collectAllUsedColorHandles();
        ASSERT_EQ(handles.size(), copiedHandles.size());
        for (std::size_t i = 0; i < handles.size(); ++i) {
            EXPECT_NE(handles[i], copiedHandles[i]);
            EXPECT_EQ(colorOf(handles[i]), colorOf(copiedHandles[i]));
        }
        // The copy was not added to any object, so nobody else is going to tear it down.
        copy->teardown();
    }
}

TEST(BlurFilters, ArchivesKeepEveryParameterAndMissingOrBrokenKeysReadZero)
{
    auto motion = MNBaseFilter::createNewFilter<MNMotionBlurFilter>();
    // Without an object there is no size to scale from, but the call still gives the filter its
    // colour handle, which the archive has to carry. The numeric defaults are replaced right
    // below.
    motion->assignDefaultValuesForNewlyCreatedFilterForObject(nullptr);
    motion->setSize(44);
    motion->setDirection(123);
    motion->setOpacity(3.5f);
    auto read = archive_test::roundTrip(motion);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 44.0f);
    EXPECT_EQ(read->direction(), 123.0f);
    EXPECT_EQ(read->opacity(), 3.5f);
    ASSERT_TRUE(read->colorHandle());
    EXPECT_EQ(colorOf(read->colorHandle()), (std::array<double, 4>{0, 0, 0.5, 1}));
    EXPECT_TRUE(read->enabled());

    // The numbers here are set without assigning defaults first. All three can be held exactly in
    // a float, so exact comparison after the round trip is right.
    auto zoom = MNBaseFilter::createNewFilter<MNDistortZoomBlurFilter>();
    zoom->setAmount(12);
    zoom->setCenterX(0.25f);
    zoom->setCenterY(-0.75f);
    auto readZoom = archive_test::roundTrip(zoom);
    ASSERT_TRUE(readZoom);
    EXPECT_EQ(readZoom->amount(), 12.0f);
    EXPECT_EQ(readZoom->centerX(), 0.25f);
    EXPECT_EQ(readZoom->centerY(), -0.75f);

    // Absent keys and numbers that are not numbers read 0.
    auto empty = archive_test::readRoot<MNGaussianBlurFilter>(
        archive_test::archiveWithKeys<MNGaussianBlurFilter>([](platform::KeyedArchiver&) {}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->radius(), 0.0f);
    auto notANumber = archive_test::readRoot<MNDistortMotionBlurFilter>(
        archive_test::archiveWithKeys<MNDistortMotionBlurFilter>([](platform::KeyedArchiver& coder) {
            // NAN must not survive reading: it would fail every range comparison later and spread
            // through all geometry computed from it.
            coder.encodeFloat(NAN, "size");
            coder.encodeFloat(NAN, "direction");
        }));
    ASSERT_TRUE(notANumber);
    EXPECT_EQ(notANumber->size(), 0.0f);
    EXPECT_EQ(notANumber->direction(), 0.0f);

    // A colour that does not read leaves the filter without colour: it draws nothing.
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    // Two ways to lose the colour: a handle is stored but has no colour inside, or the key is
    // missing altogether. Both must end with a null handle.
    for (bool writeHandle : {true, false}) {
        auto broken = archive_test::readRoot<MNZoomBlurOverlayFilter>(
            archive_test::archiveWithKeys<MNZoomBlurOverlayFilter>([writeHandle](platform::KeyedArchiver& coder) {
                // The other parameters are valid and the filter is enabled, so a missing plane can
                // be put down to the colour alone.
                coder.encodeBool(true, "enabled");
                coder.encodeFloat(10, "amount");
                coder.encodeFloat(1, "opacity");
                if (writeHandle)
                    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                                       "color");
            }));
        ASSERT_TRUE(broken) << writeHandle;
        EXPECT_FALSE(broken->colorHandle());
        Canvas::addFilter(rect, broken);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_FALSE(planeOf(*compositor, rect, *broken)) << writeHandle;
        compositor->teardown();
        // Empties the collection, so the next round renders the rect with its own broken filter
        // and nothing left over from this one.
        rect->filterCollection()->setFilters({});
    }
}

// --- The effect pass ---------------------------------------------------------------------------------

TEST(BlurEffectPass, RadiusZeroMakesNoPlaneAndAnEarlierPlaneGoes)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 60, 40});
    auto blur = added<MNGaussianBlurFilter>(rect);
    blur->setRadius(12);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(planeOf(*compositor, rect, *blur));
    for (float radius : {0.f, -4.f, float(NAN)}) {
        // Every round starts again from a radius that draws. Without this step the second and
        // third values would merely show that no plane is created, not that an existing one is
        // removed.
        blur->setRadius(12);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        ASSERT_TRUE(planeOf(*compositor, rect, *blur));
        blur->setRadius(radius);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_TRUE(planesOfFilter(*representationOf(*compositor, rect), *blur).empty()) << radius;
    }
    // Without a plane of its own the object's shape is drawn again.
    const auto visible = representationOf(*compositor, rect)->allOrderedPlanesAndReturnOnlyVisible(true);
    EXPECT_FALSE(visible.empty());
    compositor->teardown();
}

TEST(BlurEffectPass, GaussianOfRadius10OverPlanesAt0_0_100_50AtScale2)
{
    // Reduced quality changes the pixel density and nothing else: the plane's rectangle in points
    // must be the same in both rounds.
    for (bool reduced : {false, true}) {
        Canvas canvas;
        // The mask plane is the object's rect grown by one point: (0, 0, 100, 50).
        auto rect = canvas.place<MNRectObject>({1, 1, 98, 48});
        auto blur = added<MNGaussianBlurFilter>(rect);
        blur->setRadius(10);
        auto compositor = canvas.compositor();
        compositor->setContentsScale(2);
        compositor->setReduceQualityOfFiltersNotRequiringFullResolution(reduced);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = planeOf(*compositor, rect, *blur);
        ASSERT_TRUE(plane) << reduced;
        // The effect rectangle grows by three radii on each side, here 30 points: the origin goes
        // from 0 to -30, the width from 100 to 160 and the height from 50 to 110.
        EXPECT_EQ(plane->rect(), Rect(-30, -30, 160, 110)) << reduced;
        // At a contents scale of 2 the reduced pass draws one pixel per point instead of two. All
        // pixel positions below are points multiplied by k.
        const double k = reduced ? 1 : 2;
        EXPECT_EQ(plane->contentsScale(), k);
        EXPECT_EQ(plane->typeFlags(), 0x100000u);
        EXPECT_EQ(plane->representingPlanes().size(), 1u) << "the blurred image stands in for the shape";
        const platform::Image image = imageOf(plane);
        ASSERT_EQ(image.width(), int(160 * k));
        ASSERT_EQ(image.height(), int(110 * k));
        // Blurred by 20 pixels at scale 2, 10 at scale 1: one sigma left of the shape's left
        // edge (x = 1 pt) the alpha is about 16 % of the middle row's.
        const int row = int(55 * k);
        // The picture begins at x = -30 and the shape at x = 1, so the shape's left edge lies 31
        // points into the picture. The row at 55 points is the middle of the 110-point height.
        const int edge = int(31 * k);
        const int sigma = int(10 * k);
        // A blurred straight edge follows the normal distribution: one sigma outside it about 16 %
        // of the coverage is left, which is near 41 of 255. Two sigmas inside it is about 98 %,
        // near 250. The tolerance of 6 leaves room for rounding and for the slight loss at the top
        // and bottom edges.
        EXPECT_NEAR(alphaAtRow(image, edge - sigma, row), 0.16 * 255, 6) << reduced;
        EXPECT_NEAR(alphaAtRow(image, edge + 2 * sigma, row), 0.98 * 255, 6) << reduced;
        // The second pixel lies about three sigmas from the edge, where well under 1 % is left.
        // This shows that a growth of three radii does not cut the blur off visibly.
        EXPECT_LT(alphaAtRow(image, 1, row), 3) << reduced;
        compositor->teardown();
    }
}

TEST(BlurEffectPass, MotionBlurOfA5000PointEffectCompositesAtAQuarterOfTheMaximum)
{
    Canvas canvas(platform::Size{6000, 400});
    // Planes (0, 0, 4400, 10), grown by three lengths of 100 points: 5,000 points wide.
    auto bar = canvas.place<MNRectObject>({1, 1, 4398, 8});
    auto motion = added<MNMotionBlurFilter>(bar);
    motion->setSize(100);
    // Placed as the second object of the canvas, which is why its plane is looked up through
    // objects()[1] below.
    auto distort = added<MNDistortMotionBlurFilter>(canvas.place<MNRectObject>({1, 101, 4398, 8}));
    distort->setSize(100);
    auto compositor = canvas.compositor(0, 2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = planeOf(*compositor, bar, *motion);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->rect().size.width, 5000);
    // At scale 1 the picture would be 5,000 pixels wide. It is held to 4,092, a quarter of the
    // 16,368 that bounds pictures in the test of huge parameters, so the scale drops to 4092 /
    // 5000 = 0.8184 while the plane keeps its full width in points.
    EXPECT_DOUBLE_EQ(plane->contentsScale(), 4092.0 / 5000.0);
    auto other = planeOf(*compositor, canvas.container->objects()[1], *distort);
    ASSERT_TRUE(other);
    EXPECT_DOUBLE_EQ(other->contentsScale(), 0.8184);
    compositor->teardown();
}

TEST(BlurEffectPass, TheMotionTrailHasTheFilterColourAndLiesBehindTheObject)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({60, 60, 40, 40});
    auto motion = added<MNMotionBlurFilter>(rect);
    motion->setSize(10);
    motion->setDirection(30);
    // The alpha of 0.25 is there to be ignored: the trail takes red, green and blue from the
    // colour, and its strength from the object's coverage and the filter's opacity.
    motion->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(1, 0, 0, 0.25, motion->colorHandle());
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = planeOf(*compositor, rect, *motion);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->typeFlags(), 0x10000u);
    EXPECT_EQ(plane->sorting(), -1000);
    // The trail stands in for no other plane, so the object itself is still drawn. The Gaussian
    // blur differs here: its plane replaces the shape.
    EXPECT_TRUE(plane->representingPlanes().empty());
    const auto representation = representationOf(*compositor, rect);
    for (const auto& other : representation->planes())
        if (other != plane) {
            EXPECT_LT(plane->zOrder(), other->zOrder()) << "behind the shape";
        }
    const platform::Image once = imageOf(plane);
    ASSERT_FALSE(once.isNull());
    std::size_t coloured = 0;
    std::vector<int> alphas;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) {
            const std::uint8_t* p = once.data() + std::size_t(y) * once.bytesPerRow() + std::size_t(x) * 4;
            // Stored before transparent pixels are skipped, so the list has one entry per pixel,
            // row by row without padding. The second half of the test indexes it as y * width + x.
            alphas.push_back(p[3]);
            if (p[3] == 0)
                continue;
            ++coloured;
            // Red at every coverage: the colour's own alpha does not thin the trail.
            EXPECT_LE(p[0], 1);
            EXPECT_LE(p[1], 1);
            // Colours are premultiplied and ordered B, G, R, A. Pure red at any coverage therefore
            // has blue and green near 0 and a red byte equal to its alpha.
            EXPECT_NEAR(p[2], p[3], 1);
        }
    // The object covers 40 * 40 = 1,600 pixels, so a larger count means that the trail reaches
    // beyond it.
    EXPECT_GT(coloured, 1600u);
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 255);

    // Opacity 2 strengthens the trail beyond the object's coverage.
    motion->setOpacity(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image twice = imageOf(planeOf(*compositor, rect, *motion));
    ASSERT_EQ(twice.width(), once.width());
    std::size_t stronger = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) {
            const int a1 = alphas[std::size_t(y) * once.width() + x];
            // The earlier alphas come from the packed list, but the new picture is read with its
            // own row length, which may include padding.
            const int a2 = twice.data()[std::size_t(y) * twice.bytesPerRow() + std::size_t(x) * 4 + 3];
            ASSERT_GE(a2, a1);
            // Fully transparent pixels are left out because they would pass without proving
            // anything. For the rest opacity 2 should double the alpha up to 255, with 2 to spare
            // for rounding: 60 must become at least 118, and 150 must become 255.
            if (a1 > 0 && a1 < 200)
                stronger += a2 >= std::min(255, 2 * a1 - 2);
        }
    EXPECT_GT(stronger, 100u);
    compositor->teardown();
}

TEST(BlurEffectPass, TheZoomOverlayWithStrength0StillMakesItsColouredPlane)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 50, 60, 60});
    auto overlay = added<MNZoomBlurOverlayFilter>(rect);
    // Strength 0 means no streaks, yet the overlay still has to tint the object. A Gaussian radius
    // of 0, in contrast, makes no plane at all.
    overlay->setAmount(0);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = planeOf(*compositor, rect, *overlay);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->typeFlags(), 0x40000u);
    EXPECT_GT(plane->sorting(), 0) << "over the object";
    const platform::Image image = imageOf(plane);
    ASSERT_FALSE(image.isNull());
    // The colour (0.3, 0.8, 1) over the black square at opacity 0.7, unblurred.
    const auto middle = bgraAt(image, image.width() / 2, image.height() / 2);
    // Premultiplied B, G, R, A: the alpha is 0.7 * 255 = 178.5, blue is 1 times that, green 0.8 *
    // 178.5 = 142.8 and red 0.3 * 178.5 = 53.6.
    EXPECT_TRUE(near(middle, {178, 143, 54, 178}, 2)) << middle[0] << " " << middle[1] << " " << middle[2] << " " << middle[3];
    EXPECT_EQ(bgraAt(image, 0, 0)[3], 0);
    compositor->teardown();
}

TEST(BlurEffectPass, AZoomCentreOf1AndMinus1ZoomsFromTheBottomRight)
{
    // Both zoom filters share the same geometry, so one set of checks serves them; what differs is
    // the alpha, which the overlay scales by its opacity.
    for (bool overlay : {false, true}) {
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({49, 49, 62, 62});
        std::shared_ptr<MNBaseFilter> filter;
        if (overlay) {
            auto f = added<MNZoomBlurOverlayFilter>(rect);
            f->setAmount(20);
            f->setCenterX(1);
            f->setCenterY(-1);
            filter = f;
        } else {
            auto f = added<MNDistortZoomBlurFilter>(rect);
            f->setAmount(20);
            f->setCenterX(1);
            f->setCenterY(-1);
            filter = f;
        }
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = planeOf(*compositor, rect, *filter);
        ASSERT_TRUE(plane);
        // The planes cover (48, 48, 64, 64); the blur grows away from their bottom-right corner.
        const Rect e = plane->rect();
        // The vertical axis points up, so the bottom edge is y = 48 and the right edge x = 48 + 64
        // = 112. Points on the zoom centre do not move, which is why these two edges stay put
        // while the left and the top edge move outwards.
        EXPECT_EQ(e.origin.y, 48) << overlay;
        EXPECT_EQ(e.origin.x + e.size.width, 112) << overlay;
        EXPECT_LT(e.origin.x, 40) << overlay;
        EXPECT_GT(e.origin.y + e.size.height, 120) << overlay;
        // Near the centre the picture stays sharp; far from it the streaks soften the edge.
        const platform::Image image = imageOf(plane);
        ASSERT_FALSE(image.isNull());
        const int w = image.width();
        const int h = image.height();
        // The point is 12 pixels from the right and bottom edges, close to the zoom centre. The
        // shape is opaque there, so the distortion shows 255 and the overlay its opacity, 0.7 *
        // 255, about 178.
        EXPECT_NEAR(bgraAt(image, w - 12, 12)[3], overlay ? 178 : 255, 2) << "near the centre the shape stays whole";
        // The planes were 64 points wide before the blur, so this pixel lies 2 pixels to the left
        // of where they began. Any alpha here can come only from the streaks.
        EXPECT_GT(bgraAt(image, w - 64 - 2, 12)[3], 0) << "far from it the streaks reach out to the left";
        EXPECT_GT(bgraAt(image, w - 12, h - 12)[3], 0) << "and up";
        compositor->teardown();
    }
}

TEST(BlurEffectPass, InWireframeEveryBlurKeepsItsPlaneWithoutAnImage)
{
    Canvas canvas;
    const std::vector<Factory> makers = {factory<MNGaussianBlurFilter>(), factory<MNMotionBlurFilter>(),
                                         factory<MNZoomBlurOverlayFilter>(), factory<MNDistortMotionBlurFilter>(),
                                         factory<MNDistortZoomBlurFilter>()};
    std::vector<std::pair<std::shared_ptr<MNBaseObject>, std::shared_ptr<MNBaseFilter>>> placed;
    for (std::size_t i = 0; i < makers.size(); ++i) {
        // The rects are 30 points wide and begin 35 points apart (10, 45, 80 and so on), so the
        // shapes themselves do not overlap.
        auto rect = canvas.place<MNRectObject>({10 + 35 * double(i), 20, 30, 30});
        auto filter = makers[i]();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        placed.emplace_back(rect, filter);
    }
    auto compositor = canvas.compositor(1, 2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    for (const auto& [object, filter] : placed) {
        auto plane = planeOf(*compositor, object, *filter);
        ASSERT_TRUE(plane) << filter->displayNameKey();
        // Wireframe still lays the plane out, larger than the 30-point object, but skips the
        // costly picture. The plane's rectangle is therefore valid even when it has no image
        // descriptor.
        EXPECT_FALSE(plane->imageDescriptor()) << filter->displayNameKey();
        EXPECT_GT(plane->rect().size.width, 30) << filter->displayNameKey();
    }
    // Back in full mode the planes get their images.
    compositor->setRenderingMode(0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    for (const auto& [object, filter] : placed)
        EXPECT_TRUE(planeOf(*compositor, object, *filter)->imageDescriptor()) << filter->displayNameKey();
    compositor->teardown();
}

TEST(BlurEffectPass, HugeParametersReachNoFurtherThanTheBoundAndEndlessOnesMakeNoPlane)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto blur = added<MNGaussianBlurFilter>(rect);
    auto motion = added<MNMotionBlurFilter>(rect);
    auto compositor = canvas.compositor(0, 2);
    compositor->setContentsScale(2);
    // A number only a damaged or crafted file holds blurs as far as the bound, and quickly: before
    // the bound such a pass asked for a picture as large as the size limits allow.
    // The editors' largest: a Gaussian radius of 30, a motion length of 100.
    const double reach = 3.0 * 30 + 3.0 * 100;
    // All three are finite, but the last is close to the largest float, about 3.4e38, so
    // multiplying it in float before limiting it could already overflow.
    for (float huge : {1e6f, 1e30f, 1e38f}) {
        blur->setRadius(huge);
        motion->setSize(huge);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Both pointers are cast to the base type because a braced list in a for loop needs a
        // single element type.
        for (const MNBaseFilter* filter : {static_cast<MNBaseFilter*>(blur.get()), static_cast<MNBaseFilter*>(motion.get())}) {
            auto plane = planeOf(*compositor, rect, *filter);
            ASSERT_TRUE(plane) << huge;
            // Each blur grows what the one before it left: both bounded reaches at most, pixels aligned.
            EXPECT_LE(plane->rect().size.width, 40 + 2 * reach + 8) << huge;
            // The picture's width in pixels is what has to stay within the limit. The small
            // addition absorbs rounding in the product of width and scale.
            EXPECT_LE(plane->rect().size.width * plane->contentsScale(), 16368.0 + 1e-6);
            EXPECT_GT(plane->contentsScale(), 0);
        }
    }
    // Infinity and NAN are not cut down to the bound like the huge finite values: they count as no
    // blur, and the planes left by the loop above have to go.
    for (float endless : {INFINITY, NAN}) {
        blur->setRadius(endless);
        motion->setSize(endless);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_TRUE(planesOfFilter(*representationOf(*compositor, rect), *blur).empty()) << endless;
        EXPECT_TRUE(planesOfFilter(*representationOf(*compositor, rect), *motion).empty()) << endless;
    }
    compositor->teardown();
}

// --- The effect pass on a representation made by hand ---------------------------------------------------

namespace {

// A representation with a single mask plane, for running one filter's pass without the
// compositor's own rebuild. That gives a test control over which planes are in use and which dirty
// flags are passed. The members are initialized in the order they are declared, so the
// representation must stay below the compositor and the object it is built from.
struct HandMade {
    std::shared_ptr<MNCompositor> compositor = MNCompositor::create(0);
    std::shared_ptr<MNRectObject> object = [] {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        return rect;
    }();
    std::shared_ptr<Representation> representation = Representation::create(compositor, object);
    std::shared_ptr<BitmapPlane> mask;

    HandMade()
    {
        // The constructor leaves this first update open, so a test can run its first pass at once.
        // The test has to close it with updateDidEnd() before it begins another.
        representation->updateWillBegin();
        mask = Plane::create<BitmapPlane>(representation, "mask", nullptr);
        representation->addPlane(mask);
        mask->setRect({20, 20, 40, 30});
        mask->setImageDescriptor(MNImageDescriptor::initWithCGImageRef(solidImage(40, 30, {0, 0, 255, 255})));
    }
    ~HandMade()
    {
        // The representation is taken down first, while the compositor it was created with is
        // still in working order.
        representation->teardown();
        compositor->teardown();
    }
    // Runs the filter's effect pass at a contents scale of 1 in full rendering mode and returns
    // the planes it gives. `content` asks for a new picture, `geometry` for new rectangles. An
    // update must be open on the representation.
    MNFilterEffectPass::PlaneList pass(MNBaseFilter& filter, bool content, bool geometry)
    {
        return filter
            .alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                representation, 1, *compositor, content, geometry, 0);
    }
};

} // namespace

TEST(BlurEffectPass, WithNothingVisibleTheExistingPlaneStaysAsItWas)
{
    HandMade made;
    auto blur = MNBaseFilter::createNewFilter<MNDistortMotionBlurFilter>();
    // No defaults were assigned to this filter, so the length is set by hand to make the first
    // pass draw.
    blur->setSize(5);
    const auto first = made.pass(*blur, true, true);
    ASSERT_EQ(first.size(), 1u);
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(first.front());
    const auto image = plane->imageDescriptor();
    const Rect rect = plane->rect();
    ASSERT_TRUE(image);
    made.representation->updateDidEnd();

    // The next pass: the object shows nothing of its own.
    made.representation->updateWillBegin();
    // Both dirty flags are set, so the pass has every reason to redraw. With nothing to draw from
    // it must hand back the same plane, with picture and rectangle untouched, instead of an empty
    // one.
    const auto second = made.pass(*blur, true, true);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.front(), plane);
    EXPECT_EQ(plane->imageDescriptor(), image);
    EXPECT_EQ(plane->rect(), rect);
    made.representation->updateDidEnd();
}

TEST(BlurEffectPass, AGeometryOnlyPassMovesThePlaneWithoutCompositing)
{
    HandMade made;
    auto blur = MNBaseFilter::createNewFilter<MNGaussianBlurFilter>();
    blur->setRadius(4);
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(made.pass(*blur, true, true).front());
    const auto image = plane->imageDescriptor();
    // Three radii of 4 are 12 points on each side of the mask (20, 20, 40, 30): the origin becomes
    // 8, the width 40 + 24 = 64 and the height 30 + 24 = 54.
    EXPECT_EQ(plane->rect(), Rect(8, 8, 64, 54));
    made.representation->updateDidEnd();

    made.representation->updateWillBegin();
    // Each update starts with no plane in use. Without this mark the mask would not count as
    // visible, and the pass would leave the blur plane where it was.
    made.representation->markPlaneAsUsed(made.mask);
    made.mask->setRect({30, 25, 40, 30});
    // The composite would draw the mask's new colour: a pass that redraws would show it.
    made.mask->setImageDescriptor(MNImageDescriptor::initWithCGImageRef(solidImage(40, 30, {255, 0, 0, 255})));
    ASSERT_EQ(made.pass(*blur, false, true).front(), plane);
    // The mask moved by (10, 5), and the blur plane follows by the same distance, from (8, 8) to
    // (18, 13), with its size unchanged.
    EXPECT_EQ(plane->rect(), Rect(18, 13, 64, 54));
    // Descriptors are compared by identity: the old picture is still right, because the mask was
    // moved and not resized.
    EXPECT_EQ(plane->imageDescriptor(), image) << "no new image";
    EXPECT_EQ(plane->contentsScale(), 1);
    made.representation->updateDidEnd();
}
