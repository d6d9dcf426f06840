// The colour and gradient extrusions: the side faces built from the outline and ordered back to
// front, the one picture behind the object and when it is made again, face colours by direction,
// where an extrusion may stand in a style, which objects take one, the size limits, setters,
// copies and archives.

#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNGradientExtrudeFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/ClassRegistry.h"

#include <cmath>
#include <set>

using namespace shadowtest;

namespace {

// Checks the extrusion filters at two levels. Some tests question a filter directly about its
// faces, face colours, keys and archives; others let a compositor rebuild a canvas synchronously
// and then inspect the bitmap plane that belongs to the filter, or the rendered pixels. A plane
// shows an edit after the next rebuild, so edits and rebuilds alternate before planes are
// compared. No state passes from one test to another, because each builds its own canvas, filters
// and compositor.
std::shared_ptr<MNPathDescriptor> squareOutline(double side)
{
    return MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, side, side)));
}

// An absent colour becomes -1 in each channel, which no component between 0 and 1 can match, so a
// comparison fails instead of reading an empty optional. Present colours are converted to generic
// RGB first, so both sides of a comparison use one colour space. Alpha is dropped here.
std::array<double, 3> rgbOf(const std::optional<platform::Color>& color)
{
    if (!color)
        return {-1, -1, -1};
    const platform::Color c = color->toGenericRGB();
    return {c.components[0], c.components[1], c.components[2]};
}

// Compares the three channels within 1e-5 and wants an alpha of exactly 1. The loop comes before
// the assertion because rgbOf copes with an absent colour, while the last line dereferences it. A
// failed assertion here leaves this helper, not the test that called it.
void expectColor(const std::optional<platform::Color>& color, std::array<double, 3> expected, const char* what)
{
    const auto got = rgbOf(color);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-5) << what << " channel " << i;
    ASSERT_TRUE(color) << what;
    EXPECT_EQ(color->toGenericRGB().components[3], 1) << what << ": opaque";
}

// The canvas member must stay before the rectangle: the constructor body places the rectangle in
// the canvas's container. The 80 by 80 square at (100, 80) leaves at least 80 points free on each
// side, so a moved copy still fits on the canvas.
struct Scene {
    Canvas canvas{{300, 240}};
    std::shared_ptr<MNRectObject> rect;
    Scene() { rect = placeFilled<MNRectObject>(canvas.container, {100, 80, 80, 80}, platform::Color::rgb(0.9, 0.9, 0.9, 1)); }
};

} // namespace

TEST(Extrude, NewExtrusionsAnswerTheirClassAndTakeSizeScaledOffsets)
{
    // Both classes run through the same checks, since what is asked here comes from their shared
    // base type.
    for (const Factory& make : {factory<MNColorExtrudeFilter>(), factory<MNGradientExtrudeFilter>()}) {
        Canvas canvas;
        // The sides differ on purpose: 30 * 100 / 200 gives 15 from the shorter side, while the
        // longer side of 300 would give 45.
        auto rect = canvas.place<MNRectObject>({0, 0, 100, 300});
        auto extrude = std::static_pointer_cast<MNBaseExtrudeFilter>(make());
        // The default offsets depend on the object's size, so the filter has to be added through
        // the call that receives the object before they are read.
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(extrude, rect);
        SCOPED_TRACE(extrude->displayNameKey());
        EXPECT_EQ(extrude->filterType(), 0);
        EXPECT_TRUE(extrude->planesShouldBeOrderedBehindMask());
        EXPECT_EQ(extrude->principalCategory(), 5);
        EXPECT_EQ(extrude->defaultFilterPlacement(), 3);
        EXPECT_EQ(extrude->categoryNameKey(), "_Extrude");
        EXPECT_FLOAT_EQ(extrude->xOffset(), 15) << "30 at 200 points of the shorter side";
        EXPECT_FLOAT_EQ(extrude->yOffset(), 15);
        EXPECT_EQ(extrude->inset(), 0);
        // Rows that name a target key must name one the filter answers to, so a misspelt key in a
        // row shows up here. Rows without such a key are passed over.
        for (const auto& row : extrude->propertyEditDictionaries())
            if (auto key = row.asDictionary()->find("ValueTargetKey"); key != row.asDictionary()->end()) {
                EXPECT_TRUE(extrude->respondsToKey(key->second.stringValue())) << key->second.stringValue();
            }
    }
    auto color = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 100, 100});
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(color, rect);
    EXPECT_EQ(color->angle(), 45);
    EXPECT_EQ(color->focus(), 1);
    ASSERT_TRUE(color->highlightColorHandle() && color->shadowColorHandle());
    // The comparison is exact, so the expected number goes through float as well: 0.95f widened to
    // double is not equal to 0.95.
    EXPECT_EQ(color->highlightColorHandle()->color()->r(), double(0.95f));
    EXPECT_EQ(color->shadowColorHandle()->color()->b(), double(0.3f));
    EXPECT_EQ(color->collectAllUsedColorHandles().size(), 2u);
    auto gradient = MNBaseFilter::createNewFilter<MNGradientExtrudeFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(gradient, rect);
    ASSERT_TRUE(gradient->gradient());
    EXPECT_EQ(gradient->angle(), 0);
    EXPECT_EQ(gradient->gradient()->colorAtPosition(0), platform::Color::rgb(0, 0, 0, 1));
    // The default gradient runs from black at 0 through red at 0.75 to white at 1. All three
    // positions are exact in float, which allows comparison without a tolerance.
    EXPECT_EQ(gradient->gradient()->colorAtPosition(0.75f), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(gradient->gradient()->colorAtPosition(1), platform::Color::rgb(1, 1, 1, 1));
    EXPECT_EQ(color->displayName(), "Color Extrude");
    EXPECT_EQ(gradient->displayName(), "Gradient Extrude");
}

TEST(Extrude, PicturesBackgroundsAndNonPathObjectsAreRefusedWithAReason)
{
    Canvas canvas;
    auto extrude = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    auto picture = canvas.placeImage({0, 0, 50, 50}, solidImage(4, 4, {0, 0, 0, 255}));
    auto background = MNBackgroundObject::create(nullptr);
    std::string reason;
    EXPECT_TRUE(extrude->isValidForObjectReasonString(*rect, &reason));
    // The casts give the list one element type; the picture and the background are pointers to
    // different classes.
    for (const MNBaseObject* refused :
         {static_cast<const MNBaseObject*>(picture.get()), static_cast<const MNBaseObject*>(background.get())}) {
        // Clearing the text keeps the reason given for one object from passing as the reason for
        // the next.
        reason.clear();
        EXPECT_FALSE(extrude->isValidForObjectReasonString(*refused, &reason));
        EXPECT_EQ(reason, "Only shapes, paths and texts can be extruded.");
    }
}

TEST(Extrude, AClosedSquareHasFacesOnAllFourSidesOrderedBackToFront)
{
    // The filter is never added to an object: the faces follow from the offsets, the outline and
    // the rectangle given to the call.
    auto extrude = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    extrude->setXOffset(10);
    extrude->setYOffset(10);
    const auto faces = extrude->generatePolyDictsWithPathDescriptorAndPlanesRect(*squareOutline(10), {0, 0, 10, 10});
    // Edges of two points: five a side, the closing side included.
    ASSERT_EQ(faces.size(), 20u);
    std::set<int> directions;
    for (const auto& face : faces) {
        // Rounding removes floating-point noise and the remainder turns 360 into 0, so one
        // direction cannot be counted twice in the set.
        directions.insert(int(std::lround(MNBaseExtrudeFilter::faceAngleFromPointToPoint(face.p1, face.p2))) % 360);
        // With no inset, a back point is the front point plus the offset: (0, 0) goes to (10, 10).
        EXPECT_EQ(face.cp1, platform::Point(face.p1.x + 10, face.p1.y + 10));
    }
    EXPECT_EQ(directions.size(), 4u) << "faces on four sides";
    // Equal neighbours are allowed, since several faces may share a sort position.
    for (std::size_t i = 1; i < faces.size(); ++i)
        EXPECT_LE(faces[i - 1].sortPosition, faces[i].sortPosition);
    // Sides facing away from the offset (left and bottom) are painted first.
    const auto& first = faces.front();
    EXPECT_TRUE(first.p1.x == 0 || first.p1.y == 0);
    const auto& last = faces.back();
    EXPECT_TRUE(last.p1.x == 10 || last.p1.y == 10);

    // An inset draws the back outline in towards the centre.
    extrude->setInset(1);
    // A full inset pulls (0, 0) all the way to the centre (5, 5), and the offset of 10 then gives
    // (15, 15).
    EXPECT_EQ(extrude->transformedCounterPointForPointAndMaskRect({0, 0}, {0, 0, 10, 10}), platform::Point(15, 15));
    extrude->setInset(0.5f);
    // Half the inset stops halfway to the centre, at (2.5, 2.5), before the offset is added.
    EXPECT_EQ(extrude->transformedCounterPointForPointAndMaskRect({0, 0}, {0, 0, 10, 10}), platform::Point(12.5, 12.5));
}

TEST(Extrude, AVastOutlineStopsAtAMillionFaces)
{
    auto extrude = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    // At two points an edge, this square would need 5 million faces a side and 20 million in all,
    // so the limit has to end the work long before the outline is complete.
    const auto faces = extrude->generatePolyDictsWithPathDescriptorAndPlanesRect(*squareOutline(1e7), {0, 0, 1e7, 1e7});
    EXPECT_GT(faces.size(), 900000u);
    // The lower bound shows the faces are not cut off far too early, and the upper one lets the
    // count run a few past the constant, by no more than eight.
    EXPECT_LE(faces.size(), MNBaseExtrudeFilter::kMostFaces + 8);
}

TEST(Extrude, FacesTakeTheirColourFromTheirDirection)
{
    auto color = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 100, 100});
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(color, rect);
    // The highlight is given an alpha of 0 and the shadow an alpha of 1, yet expectColor wants
    // opaque faces throughout: the colours' own alpha must not reach the faces.
    setColor(color->highlightColorHandle(), 1, 0.8, 0.2, 0);
    setColor(color->shadowColorHandle(), 0, 0.2, 0.6, 1);
    const std::array<double, 3> h{1, 0.8, 0.2};
    const std::array<double, 3> s{0, 0.2, 0.6};
    // Here c is the highlight's share: 0 gives the shadow colour, 1 the highlight, and 0.5 gives
    // (0.5, 0.5, 0.4).
    const auto mix = [&](double c) {
        return std::array<double, 3>{s[0] * (1 - c) + h[0] * c, s[1] * (1 - c) + h[1] * c, s[2] * (1 - c) + h[2] * c};
    };
    struct Row {
        float focus;
        float faceAngle;
        std::array<double, 3> expected;
    };
    // Focus acts as a power on the highlight's share. At 5, a share of 0.5 falls to 0.03125, so
    // the expected colour is (0.03125, 0.21875, 0.5875), close to the shadow.
    const double fifth = std::pow(0.5, 5);
    // The filter keeps its default angle of 45. A face at 45 takes the pure highlight, the
    // opposite one at 225 the pure shadow, and 135 and 315, both 90 degrees away, the even mix.
    // The angle 405 is 45 after a full turn and must wrap. At focus 5 a full share stays full,
    // because 1 to any power is 1.
    for (const Row& row : {Row{1, 45, h}, Row{1, 225, s}, Row{1, 135, mix(0.5)}, Row{1, 315, mix(0.5)}, Row{1, 405, h},
                           Row{5, 135, mix(fifth)}, Row{5, 45, h}}) {
        color->setFocus(row.focus);
        // The label is a temporary string, but it lives until the end of this whole statement, so
        // the pointer from c_str() stays valid during the call.
        expectColor(color->colorRefForPointAndAngle({0, 0}, row.faceAngle), row.expected,
                    (std::to_string(row.focus) + " at " + std::to_string(row.faceAngle)).c_str());
    }

    auto gradient = MNBaseFilter::createNewFilter<MNGradientExtrudeFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(gradient, rect);
    // Edges along +x, -x and +-y in picture pixels.
    const auto along = [&](platform::Point to) {
        return gradient->colorRefForPointAndAngle({0, 0}, MNBaseExtrudeFilter::faceAngleFromPointToPoint({0, 0}, to));
    };
    // At the default angle of 0, a face along +x reads the end of the gradient, one along -x its
    // start, and the two upright directions read position 0.5.
    expectColor(along({1, 0}), {1, 1, 1}, "+x");
    expectColor(along({-1, 0}), {0, 0, 0}, "-x");
    const auto half = rgbOf(gradient->gradient()->colorAtPosition(0.5f));
    expectColor(along({0, 1}), half, "+y");
    expectColor(along({0, -1}), half, "-y");
    // Position 0.5 lies two thirds of the way from black at 0 to red at 0.75, hence 0.5 / 0.75 in
    // the red channel. This pins the value the two checks above took from the gradient itself.
    EXPECT_NEAR(half[0], 2.0 / 3.0, 1e-5) << "between black and red";
}

TEST(Extrude, ThePictureLiesBehindTheObjectTowardsTheOffsetAndAMoveKeepsIt)
{
    Scene scene;
    auto extrude = added<MNColorExtrudeFilter>(scene.rect);
    // Moved by (-40, 30), the mask planes span x 59 to 141 and y 109 to 191. Joined with their
    // first place, x 99 to 181 and y 79 to 161, that makes the area 122 wide and 112 high that is
    // checked below.
    extrude->setXOffset(-40);
    extrude->setYOffset(30);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, scene.rect, *extrude));
    ASSERT_TRUE(plane);
    // The mask picks out one bit, so other flags on the plane do not matter.
    EXPECT_EQ(plane->typeFlags() & 0x20000u, 0x20000u);
    // The planes reach a point past the mask: (99, 79, 82, 82) and that moved by (-40, 30).
    EXPECT_EQ(plane->rect(), platform::Rect(59, 79, 122, 112)) << "the object and its moved copy";
    // The descriptor is held so that later checks can compare identity: the same pointer means
    // nothing was painted again.
    const auto picture = plane->imageDescriptor();
    ASSERT_TRUE(picture);
    const auto image = renderCanvas(scene.canvas.container, 0, 1);
    EXPECT_EQ(bgraAt(image, 80, 150)[3], 255) << "faces to the left and above";
    // The joined area ends at x 181, so 190 must stay clear.
    EXPECT_EQ(bgraAt(image, 190, 120)[3], 0) << "nothing to the right";

    // A move only moves the picture.
    scene.rect->setMaskTransform(platform::AffineTransform(80, 0, 0, 80, 120, 60));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The plane itself has to survive the rebuild; with a new plane, the comparisons below would
    // be reading a stale one.
    ASSERT_EQ(planeOf(*compositor, scene.rect, *extrude), plane);
    EXPECT_EQ(plane->imageDescriptor(), picture);
    // The object moved by (20, -20), so the origin follows from (59, 79) to (79, 59) and the size
    // stays.
    EXPECT_EQ(plane->rect(), platform::Rect(79, 59, 122, 112));

    // No offset and no inset: faces without area, a clear picture.
    extrude->setXOffset(0);
    extrude->setYOffset(0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(maximumAlpha(imageOf(plane)), 0);

    compositor->teardown();

    // A title whose letters are all deleted has nothing to extrude: its plane goes.
    auto title = MNTextObject::create(scene.canvas.container);
    scene.canvas.container->addObject(title);
    // The title starts with a letter so that a plane exists first. Without that, its absence at
    // the end would prove nothing about removal.
    title->textContainer()->setText(u"A");
    auto onTitle = added<MNGradientExtrudeFilter>(title);
    auto again = scene.canvas.compositor();
    again->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(planeOf(*again, title, *onTitle));
    title->textContainer()->setText(u"");
    again->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_FALSE(planeOf(*again, title, *onTitle));
    again->teardown();
}

TEST(Extrude, XRayKeepsThePictureAndAHugeObjectLowersTheScaleInsteadOfTheMemory)
{
    Scene scene;
    auto extrude = added<MNGradientExtrudeFilter>(scene.rect);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, scene.rect, *extrude));
    ASSERT_TRUE(plane && plane->imageDescriptor());
    const auto picture = plane->imageDescriptor();
    compositor->setRenderingMode(2);
    // Changing the angle in X-ray gives the rebuild a reason to paint. The unchanged descriptor
    // then shows that this mode leaves the picture alone.
    extrude->setAngle(90);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(plane->imageDescriptor(), picture);
    compositor->teardown();

    // 10,000 points at scale 4 would be 40,000 pixels: more than a context takes.
    Canvas wide({12000, 100});
    auto long_ = wide.place<MNRectObject>({0, 0, 10000, 50});
    auto onLong = added<MNColorExtrudeFilter>(long_);
    auto big = wide.compositor();
    big->setContentsScale(4);
    big->rebuildAndRenderObjectRepresentationsSynchronously();
    auto bigPlane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*big, long_, *onLong));
    ASSERT_TRUE(bigPlane);
    // A width of 10,000 points fits into 32,767 pixels up to a scale of about 3.28. The scale must
    // therefore drop below 4, while staying above 3 shows that it drops no further than necessary.
    EXPECT_LT(bigPlane->contentsScale(), 4);
    EXPECT_GT(bigPlane->contentsScale(), 3);
    ASSERT_TRUE(bigPlane->imageDescriptor());
    EXPECT_LE(bigPlane->imageDescriptor()->size().width, 32767);
    big->teardown();
}

TEST(Extrude, AFilterWhosePlanesLeaveTheOutlineMayNotMoveInFrontOfAnExtrusion)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    auto extrude = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    auto blur = MNBaseFilter::createNewFilter<MNGaussianBlurFilter>();
    Canvas::addFilter(rect, extrude);
    Canvas::addFilter(rect, blur);
    // The refusals below rest on this answer of the blur; a filter whose planes still suit the
    // outline would not exercise the rule.
    ASSERT_FALSE(blur->resultsInPlanesStillSuitableForObjectOutline());
    auto style = rect->filterCollection();
    // The style holds the extrusion at 0 and the blur at 1, so moving the blur to 0 would put it
    // ahead of the extrusion.
    EXPECT_FALSE(style->canMoveFilterToIndexInObject(blur, 0, rect)) << "before the extrusion: refused";
    EXPECT_TRUE(style->canMoveFilterToIndexInObject(extrude, 0, rect)) << "the extrusion stays first";
    // The same rule, asked of the extrusion directly: the first list holds the filters before it
    // and the second those after it. A blur is refused in the first and accepted in the second.
    EXPECT_FALSE(extrude->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject({blur}, {}, rect));
    EXPECT_TRUE(extrude->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject({}, {blur}, rect));
}

TEST(Extrude, ACanvasEditOfTheGradientAndAPaletteChangeRenderAgain)
{
    Scene scene;
    auto gradient = added<MNGradientExtrudeFilter>(scene.rect);
    auto color = added<MNColorExtrudeFilter>(scene.rect);
    // Tells whether an edit marks the rectangle's content as dirty, by comparing its number before
    // and after. The edits below touch colour handles, not the rectangle, so the news has to
    // travel up to the object.
    const auto changed = [&](const std::function<void()>& edit) {
        const auto magic = scene.rect->contentIsDirtyMagicNumber();
        edit();
        return scene.rect->contentIsDirtyMagicNumber() != magic;
    };
    const auto before = gradient->colorRefForPointAndAngle({0, 0}, 0);
    EXPECT_TRUE(changed([&] {
        // The last step in order is the end of the gradient, and that is the position a face at
        // angle 0 reads, so the new green must change its colour.
        const auto step = gradient->gradient()->orderedGradientSteps().back();
        setColor(step->colorHandle(), 0, 1, 0, 1);
    }));
    EXPECT_NE(gradient->colorRefForPointAndAngle({0, 0}, 0), before) << "the faces read the new colour";
    EXPECT_TRUE(changed([&] { setColor(color->highlightColorHandle(), 0.2, 0.2, 0.2, 1); }));
    // A face at 45 takes the highlight alone, so no shadow colour enters the expected value.
    expectColor(color->colorRefForPointAndAngle({0, 0}, 45), {0.2, 0.2, 0.2}, "new highlight");
}

TEST(Extrude, SettersUndoCopiesAreIndependentAndArchivesReadBackWithinRange)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 60, 60});
    auto color = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    auto gradient = MNBaseFilter::createNewFilter<MNGradientExtrudeFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(color, rect);
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(gradient, rect);
    // Empties the history of the steps that added the filters, so that undo() below takes back the
    // change under test.
    canvas.undo->removeAllActions();
    auto newHandle = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr,
                                                    platform::Color::rgb(0.3, 0.6, 0.9, 1));
    // The new colour stays in use elsewhere: the palette drops a colour an undo leaves unused,
    // as a step of its own.
    auto elsewhere = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
    elsewhere->setColor(newHandle->color());
    struct Change {
        std::shared_ptr<MNBaseFilter> filter;
        const char* key;
        platform::Value value;
    };
    // The numbers are floats because they are compared with == after being stored: 0.4 as a double
    // would differ from 0.4f.
    const std::vector<Change> changes = {
        {color, "inset", platform::Value(0.4f)},
        {color, "xOffset", platform::Value(-70.f)},
        {color, "yOffset", platform::Value(12.f)},
        {color, "angle", platform::Value(200.f)},
        {color, "focus", platform::Value(3.f)},
        {color, "highlightColorHandle", platform::Value(std::static_pointer_cast<platform::Object>(newHandle))},
        {gradient, "angle", platform::Value(33.f)},
        {gradient, "inset", platform::Value(0.1f)},
        {gradient, "gradient", platform::Value(std::static_pointer_cast<platform::Object>(MNGradient::create()))},
    };
    // Each change ends redone, so the new values add up on the two filters, and the copies and
    // archives further down are made from filters with all of them set.
    for (const Change& change : changes) {
        const auto before = change.filter->valueForKey(change.key);
        step(canvas, [&] { change.filter->setValueForKey(change.value, change.key); });
        EXPECT_EQ(change.filter->valueForKey(change.key), change.value) << change.key;
        ASSERT_TRUE(canvas.undo->undo()) << change.key;
        EXPECT_EQ(change.filter->valueForKey(change.key), before) << change.key << " undone";
        ASSERT_TRUE(canvas.undo->redo()) << change.key;
        EXPECT_EQ(change.filter->valueForKey(change.key), change.value) << change.key << " redone";
    }
    for (const auto& filter : {std::static_pointer_cast<MNBaseFilter>(color), std::static_pointer_cast<MNBaseFilter>(gradient)}) {
        auto copy = filter->copy();
        auto read = archive_test::roundTrip(std::static_pointer_cast<platform::Object>(filter));
        ASSERT_TRUE(copy && read);
        // A copy and an archive read back must meet the same demands, so both go through one loop.
        for (const auto& other : {copy, read})
            for (const Change& change : changes) {
                // The table mixes changes to both filters; those made to the other one say nothing
                // about this copy.
                if (change.filter != filter)
                    continue;
                const std::string key = change.key;
                // Objects are tested for being separate instances, since sharing one would let an
                // edit of the copy reach the source. Plain numbers are compared by value.
                if (key == "gradient") {
                    auto g = other->valueForKey(key).objectAs<MNGradient>();
                    ASSERT_TRUE(g);
                    EXPECT_NE(g, change.value.objectAs<MNGradient>());
                } else if (key == "highlightColorHandle") {
                    auto handle = other->valueForKey(key).objectAs<MNColorHandle>();
                    ASSERT_TRUE(handle && handle->color());
                    EXPECT_NE(handle, newHandle) << "a handle of its own";
                    EXPECT_NEAR(handle->color()->g(), 0.6, 1e-6);
                } else {
                    EXPECT_EQ(other->valueForKey(key), change.value) << key;
                }
            }
        copy->teardown();
        read->teardown();
    }

    // Writes an archive by hand with values no setter test uses: not a number, far too large and
    // negative. It leaves out yOffset and both colours to show what reading does with absent keys.
    const auto bytes = archive_test::archiveWithKeys<MNColorExtrudeFilter>([](platform::KeyedArchiver& coder) {
        coder.encodeFloat(NAN, "inset");
        coder.encodeFloat(1e6f, "xOffset");
        coder.encodeFloat(9, "focus");
        coder.encodeFloat(-20, "angle");
    });
    auto odd = archive_test::readRoot<MNColorExtrudeFilter>(bytes);
    ASSERT_TRUE(odd);
    // Not a number needs a rule of its own: comparisons with it are false, so limiting by
    // less-than and greater-than alone may let it through.
    EXPECT_EQ(odd->inset(), 0);
    // Values outside the range move to its nearest end: 1e6 becomes 250, a focus of 9 becomes 5
    // and an angle of -20 becomes 0.
    EXPECT_EQ(odd->xOffset(), 250);
    EXPECT_EQ(odd->yOffset(), 0) << "absent: 0";
    EXPECT_EQ(odd->focus(), 5);
    EXPECT_EQ(odd->angle(), 0);
    EXPECT_FALSE(odd->highlightColorHandle());
    // Without colours the faces still draw.
    EXPECT_TRUE(odd->colorRefForPointAndAngle({0, 0}, 10));

    // Builds an archive that claims to be a gradient extrusion but holds a colour handle under the
    // gradient's key. Reading must give no object at all, rather than a filter whose gradient has
    // the wrong type.
    auto writer = std::make_shared<archive_test::KeyWriter>(MNGradientExtrudeFilter::classInfo());
    writer->write = [](platform::KeyedArchiver& coder) {
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                           "gradient");
    };
    auto written = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(writer)));
    ASSERT_TRUE(written);
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(*written, {"MNGradientExtrudeFilter"}));
}
