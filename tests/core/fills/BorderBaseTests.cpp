// What every border shares: its defaults for an object, its parameters with undo and their
// ranges, the padding it adds, the ring's plane on the vector and the raster route (and the
// change between them), geometry-only passes, the rendering modes, two borders in one style,
// and archives without keys.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBackgroundObject.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/RunLoop.h"

#include <cmath>

using namespace filltest;

namespace {

// A border that paints its ring in plain green and counts its paints; `vector` chooses the route.
class TestBorder : public MNBaseBorderFilter {
public:
    // The function-local static registers the class on the first call and hands out the same
    // ClassInfo afterwards. Its initialisation is thread-safe in C++11 and later. Passing
    // MNBaseBorderFilter::classInfo() first makes sure the parent class info exists before this
    // one is built.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TestBorder>("MNTestBorder", MNBaseBorderFilter::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // The answer is read from a public field, so a test can change a live border from one route to
    // the other; the next pass then has to replace its plane.
    bool supportsBorderPathPlane() const override { return vector; }

    // Vector route. The counter goes up on every call, while the paint filter is created on the
    // first one only and then reused. A test that repeats a pass can therefore see that the paint
    // was attached again without a new filter being made.
    void alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(
        const PathPlanePointer& plane, const RepresentationPointer&, MNCompositor&, const std::shared_ptr<MNBaseObject>&) override
    {
        ++pathPasses;
        if (!paint)
            paint = MNFillWithColorFilter::initForCopyOrDecoder();
        paint->setColor(platform::Color::rgb(0, 1, 0, 1));
        plane->addPathDrawModifierWithPathDrawModifierContextInfo(paint, nullptr);
    }
    // Raster route. It records the scale and mask size it was given, then fills the whole mask
    // area through the mask, so only ring pixels turn green. It neither begins nor ends drawing on
    // the image itself and relies on the caller having done so.
    void
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer&, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor&, const std::shared_ptr<MNBaseObject>&) override
    {
        ++bitmapPaints;
        lastScale = contentsScale;
        lastMaskSize = ringMask.size();
        auto* context = image.contextRefDuringBeginEndCalls();
        // The rectangle is measured in mask pixels from the origin, so the mask lands one to one
        // only when the image has the mask's pixel size. The tests below compare these two sizes.
        const platform::Rect whole(0, 0, ringMask.width(), ringMask.height());
        context->clipToMask(whole, ringMask);
        context->setFillColor(platform::Color::rgb(0, 1, 0, 1));
        context->fillRect(whole);
    }

    // This is a plain field: changing it tells no object or compositor, so whoever flips it must
    // mark the users dirty.
    bool vector = true;
    int pathPasses = 0;
    int bitmapPaints = 0;
    double lastScale = 0;
    platform::Size lastMaskSize;
    std::shared_ptr<MNFillWithColorFilter> paint;
};

// The values go through the real setters, so radii are subject to the same limits as in the
// application. The type is passed on as given, which lets tests ask for values outside the three
// known ones.
std::shared_ptr<TestBorder> testBorder(std::int32_t type, float radius, float inner = 0)
{
    auto border = MNBaseFilter::createNewFilter<TestBorder>();
    border->setType(type);
    border->setRadius(radius);
    border->setInnerRadius(inner);
    return border;
}

// The border's one plane in the compositor's representation of the object.
std::shared_ptr<Plane> ringPlane(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object,
                                 const platform::Object& border)
{
    auto representation = representationOf(compositor, object);
    if (!representation)
        return nullptr;
    auto planes = planesOfFilter(*representation, border);
    // Zero planes and several planes both give null, so a caller's ASSERT_TRUE on the result also
    // checks that the border made exactly one plane.
    return planes.size() == 1 ? planes.front() : nullptr;
}

bool sameRect(const platform::Rect& a, const platform::Rect& b, double tolerance = 1e-6)
{
    return std::abs(a.origin.x - b.origin.x) <= tolerance && std::abs(a.origin.y - b.origin.y) <= tolerance &&
           std::abs(a.size.width - b.size.width) <= tolerance && std::abs(a.size.height - b.size.height) <= tolerance;
}

// The green coverage (the test border's paint) of a rendered canvas, in pixels.
double greenCoverage(const platform::Image& image)
{
    // Index 1 is the green byte of a BGRA pixel. Dividing by 255 lets antialiased edge pixels
    // count in part: two pixels with green 255 and 51 add up to 1.2. The sum is thus an area,
    // comparable with a computed one. The pictures used in these tests have no green of their own.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += bgraAt(image, x, y)[1] / 255.0;
    return sum;
}

} // namespace

// --- Defaults and parameters -------------------------------------------------------------------

TEST(BorderBase, NewBordersTakeARadiusFromTheShorterSideAndAnOuterType)
{
    // The expected radii fit 5 percent of the shorter side, held between 1 and 30: 400 gives 20
    // and 30 gives 1.5, while 2000 would give 100 and is cut to 30, and 4 would give 0.2 and is
    // raised to 1.
    struct Case {
        platform::Size size;
        float radius;
    };
    Canvas canvas({3000, 3000});
    for (const Case& c : {Case{{1000, 400}, 20}, Case{{30, 30}, 1.5f}, Case{{2000, 2000}, 30}, Case{{10, 4}, 1}}) {
        auto rect = canvas.place<MNRectObject>({0, 0, c.size.width, c.size.height});
        auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, rect);
        EXPECT_FLOAT_EQ(border->radius(), c.radius) << c.size.width << " x " << c.size.height;
        EXPECT_EQ(border->type(), MNBaseBorderFilter::kTypeOuter);
        EXPECT_EQ(border->innerRadius(), 0.0f);
        EXPECT_EQ(border->opacity(), 1.0f);
        EXPECT_TRUE(border->enabled());
    }
    auto free = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    // There is no side to measure without an object, so a fixed 10 is expected in place of a share
    // of the size.
    free->assignDefaultValuesForNewlyCreatedFilterForObject(nullptr);
    EXPECT_EQ(free->radius(), 10.0f) << "without an object";

    auto background = MNBackgroundObject::create(canvas.container);
    auto onBackground = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    onBackground->assignDefaultValuesForNewlyCreatedFilterForObject(background);
    EXPECT_EQ(onBackground->type(), MNBaseBorderFilter::kTypeInner);
    // Validity depends on the object asked about and not on the border's own settings: the same
    // filter is refused for the background and accepted for a rectangle in the next check.
    EXPECT_FALSE(onBackground->isValidForObject(*background)) << "the compositor skips borders of backgrounds";
    EXPECT_TRUE(onBackground->isValidForObject(*canvas.place<MNRectObject>({0, 0, 5, 5})));
}

TEST(BorderBase, ClassAnswersAndInspectorEntries)
{
    auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    EXPECT_EQ(border->filterType(), 3);
    EXPECT_EQ(border->principalCategory(), 1);
    EXPECT_EQ(border->defaultFilterPlacement(), 5);
    EXPECT_EQ(border->categoryNameKey(), "No Category");
    EXPECT_FALSE(border->planesShouldBeOrderedBehindMask());

    namespace Keys = MNPropertyDescriptionKeys;
    // Rows are collected in display order, and a row without a target key adds an empty string. A
    // missing, extra, reordered or keyless row therefore makes the comparison after the loop fail.
    std::vector<std::string> keys;
    for (const auto& row : border->propertyEditDictionaries()) {
        const auto& d = *row.asDictionary();
        keys.push_back(d.count(Keys::kValueTargetKey) ? d.at(Keys::kValueTargetKey).stringValue() : "");
        if (keys.back() == "type") {
            // The title at index 0 belongs to type 0, the ring that lies on both sides of the
            // outline. Reordering the titles without the type values would make the menu set the
            // wrong type.
            const auto& titles = *d.at(Keys::kPopUpMenuTitles).asArray();
            ASSERT_EQ(titles.size(), 3u);
            EXPECT_EQ(titles[0].stringValue(), "Centered");
            EXPECT_EQ(d.at(Keys::kTextDescription).stringValue(), "Border");
        }
        // The inspector's rows name their targets by string, so each named key must be one the
        // filter answers to; a renamed property would otherwise leave a dead control.
        if (!keys.back().empty()) {
            EXPECT_TRUE(border->respondsToKey(keys.back())) << keys.back();
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "type", "radius", "innerRadius", "opacity", "colorHandle"}));
    // The bare border has the four shared rows: enabled, type, radius and innerRadius. The colour
    // border adds opacity and colorHandle to make six.
    auto plain = MNBaseFilter::createNewFilter<TestBorder>();
    EXPECT_EQ(plain->propertyEditDictionaries().size(), 4u) << "no opacity slider without the setting";
}

// Each case sets a value by key, checks what was stored, then undoes and redoes it. What must come
// back is the stored value after limiting, not the value passed in.
TEST(BorderBase, SettersUndoRedoReportAndKeepTheirRanges)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 50, 50});
    auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, rect);
    // Placing the rectangle and adding the border may have registered undo actions. Dropping them
    // makes sure a later canUndo() speaks for the setter alone.
    canvas.undo->removeAllActions();
    struct Case {
        const char* key;
        platform::Value value;
        platform::Value stored;
    };
    // The cases run on one border and build on each other. The radius starts at 2.5 (5 percent of
    // 50), goes to 7.5, then 5000 is cut to 1000, then -3 is raised to 0. The order matters for
    // the NaN case, which finds the radius already at 0.
    for (const Case& c : {Case{"radius", platform::Value(7.5f), platform::Value(7.5f)},
                          Case{"radius", platform::Value(5000.0f), platform::Value(1000.0f)},
                          Case{"radius", platform::Value(-3.0f), platform::Value(0.0f)},
                          Case{"radius", platform::Value(float(NAN)), platform::Value(0.0f)},
                          Case{"innerRadius", platform::Value(4.0f), platform::Value(4.0f)},
                          Case{"opacity", platform::Value(0.25f), platform::Value(0.25f)},
                          Case{"opacity", platform::Value(3.0f), platform::Value(1.0f)},
                          Case{"type", platform::Value(std::int32_t(0)), platform::Value(std::int32_t(0))}}) {
        const platform::Value before = border->valueForKey(c.key);
        // Both the old value and the dirty number have to be read before the setter runs, because
        // they are what the undo and the change report are compared with.
        const auto dirty = rect->contentIsDirtyMagicNumber();
        border->setValueForKey(c.value, c.key);
        EXPECT_EQ(border->valueForKey(c.key), c.stored) << c.key;
        // A value that ends up equal to the old one registers no undo action, so the undo checks
        // would fail. The NaN case leaves here: it is stored as 0 and the radius was 0 before.
        if (c.stored == before)
            continue;
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), dirty) << c.key << ": the users render again";
        ASSERT_TRUE(canvas.undo->canUndo()) << c.key;
        canvas.undo->undo();
        EXPECT_EQ(border->valueForKey(c.key), before) << c.key;
        canvas.undo->redo();
        EXPECT_EQ(border->valueForKey(c.key), c.stored) << c.key;
        // The redone action is removed too, so the next case starts with an empty undo stack, and
        // after the last case the equal-value check below does as well.
        canvas.undo->removeAllActions();
    }
    // An equal value changes nothing and registers nothing.
    border->setRadius(border->radius());
    EXPECT_FALSE(canvas.undo->canUndo());
}

TEST(BorderBase, ArchivesWithoutKeysGiveAMiddleBorderWithoutRadius)
{
    // This border was never given to an object, so type 2 and radius 10 are the values a new
    // filter carries by itself, and they must survive writing and reading.
    auto read = archive_test::roundTrip(MNBaseFilter::createNewFilter<MNColorBorderFilter>());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), 2);
    EXPECT_EQ(read->radius(), 10.0f);
    EXPECT_EQ(read->opacity(), 1.0f);

    // Only "enabled" is written. The missing numbers read as 0 and do not fall back to a new
    // border's values: the type becomes 0, the middle type, and the opacity becomes 0 where a new
    // border has 1. The colour is the exception.
    auto bare = archive_test::readRoot<MNColorBorderFilter>(
        archive_test::archiveWithKeys<MNColorBorderFilter>([](platform::KeyedArchiver& coder) { coder.encodeBool(true, "enabled"); }));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->type(), MNBaseBorderFilter::kTypeMiddle);
    EXPECT_EQ(bare->radius(), 0.0f);
    EXPECT_EQ(bare->opacity(), 0.0f);
    EXPECT_TRUE(bare->colorHandle()) << "a colour that does not read gives a new border's colour";

    // Numbers out of range read into range.
    auto wild = archive_test::readRoot<MNColorBorderFilter>(archive_test::archiveWithKeys<MNColorBorderFilter>(
        [](platform::KeyedArchiver& coder) {
            // The floats are brought into the same ranges as the setters use: NaN to 0, 1e9 to
            // 1000, -4 to 0. The type is not limited, so 9 stays 9 and later code has to cope with
            // an unknown type.
            coder.encodeFloat(NAN, "radius");
            coder.encodeFloat(1e9f, "innerRadius");
            coder.encodeFloat(-4, "opacity");
            coder.encodeInt32(9, "type");
        }));
    ASSERT_TRUE(wild);
    EXPECT_EQ(wild->radius(), 0.0f);
    EXPECT_EQ(wild->innerRadius(), 1000.0f);
    EXPECT_EQ(wild->opacity(), 0.0f);
    EXPECT_EQ(wild->type(), 9) << "kept, and draws nothing";
}

// --- Geometry ----------------------------------------------------------------------------------

TEST(BorderBase, PaddingOfEachTypeAndTheRectItGrows)
{
    // The arguments are type, inner radius, outer radius. Types 0 and 2 reach outside the outline,
    // so the larger radius counts: (2, 5) gives 5 and (8, 5) gives 8. Type 1 stays inside and adds
    // nothing, and neither does an unknown type.
    EXPECT_EQ(MNBaseBorderFilter::borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(0, 2, 5), 5.0);
    EXPECT_EQ(MNBaseBorderFilter::borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(2, 8, 5), 8.0);
    EXPECT_EQ(MNBaseBorderFilter::borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(1, 8, 5), 0.0);
    EXPECT_EQ(MNBaseBorderFilter::borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(7, 8, 5), 0.0);

    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 60, 30});
    struct Case {
        std::int32_t type;
        float radius, inner;
        double padding;
    };
    for (const Case& c : {Case{2, 6, 0, 6}, Case{0, 4, 9, 9}, Case{1, 6, 2, 0}}) {
        auto border = testBorder(c.type, c.radius, c.inner);
        Canvas::addFilter(rect, border);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = ringPlane(*compositor, rect, *border);
        ASSERT_TRUE(plane) << c.type;
        // The expected rectangle is built from the object's own rendered planes and not from the
        // 60 by 30 placed above, because a plane can be larger than its object; the two-border
        // test below counts 2 extra points of width.
        const platform::Rect objectRect = Representation::unionRectOfAllPlanes(
            representationOf(*compositor, rect)->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                1, true, true));
        // A negative inset grows the rectangle on all four sides, so a padding of 6 makes it 12
        // wider and 12 higher. The second case has radius 4 and inner radius 9 and must grow by 9.
        EXPECT_TRUE(sameRect(plane->rect(), platform::rectInset(objectRect, -c.padding, -c.padding))) << c.type;
        EXPECT_TRUE(plane->typeFlags() & MNBaseBorderFilter::kTypeFlagBorder);
        platform::Rect mask = objectRect, filterRect = objectRect;
        // This is the estimate made without rendering. It has to agree with the plane that was
        // really made, and only the filter rect may grow: the mask rect comes back unchanged.
        border->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
            objectRect, objectRect, mask, filterRect, *rect);
        EXPECT_TRUE(sameRect(filterRect, platform::rectInset(objectRect, -c.padding, -c.padding))) << c.type;
        EXPECT_TRUE(sameRect(mask, objectRect));
        // The hit-test offset does not depend on the type. The inner border of the last case pads
        // by 0 but still answers 6, the larger of its radii 6 and 2.
        EXPECT_FLOAT_EQ(border->hitTestOffsetForPathForObject(*rect), std::max(c.radius, c.inner));
        compositor->teardown();
        // The rectangle is shared by all cases. Without removing the filter, the next case would
        // render with two borders on it.
        rect->filterCollection()->flushFilters();
    }
}

TEST(BorderBase, TwoBordersOfOneStyleBothRingTheObjectAndNotEachOther)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 50, 40, 40});
    auto first = testBorder(2, 10);
    auto second = testBorder(2, 3);
    Canvas::addFilter(rect, first);
    Canvas::addFilter(rect, second);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto outer = ringPlane(*compositor, rect, *first);
    auto inner = ringPlane(*compositor, rect, *second);
    ASSERT_TRUE(outer && inner);
    // 40 is the side, 2 is the plane's extra width of one point per side, and 20 is the radius 10
    // on both sides, 62 in all. The second ring is 40 + 2 + 6 = 48; measured from the first ring
    // it would be 68.
    EXPECT_NEAR(outer->rect().size.width, 40 + 2 + 20, 1e-6);
    EXPECT_NEAR(inner->rect().size.width, 40 + 2 + 6, 1e-6) << "the second ring hugs the object, not the first ring";
    EXPECT_GT(inner->sorting(), outer->sorting()) << "later borders lie above";
    compositor->teardown();
}

TEST(BorderBase, ShapesTakeTheVectorRouteImagesTheRasterRouteAndASwitchReplacesThePlane)
{
    Canvas canvas({200, 100});
    auto rect = canvas.place<MNRectObject>({20, 20, 50, 50});
    rect->setEdgeMode(MNRectObject::EdgeModeNone);
    auto picture = canvas.placeImage({120, 20, 50, 50}, solidImage(10, 10, {0, 0, 255, 255}));
    auto onRect = testBorder(2, 4);
    auto onPicture = testBorder(2, 4);
    Canvas::addFilter(rect, onRect);
    Canvas::addFilter(picture, onPicture);
    // The same class with the same settings gives different answers here, so the route follows
    // from the object as well as from the border: a picture has no outline to stroke as a path.
    EXPECT_FALSE(onRect->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *rect));
    EXPECT_TRUE(onPicture->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *picture));

    auto compositor = canvas.compositor(0, 0);
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto vector = std::dynamic_pointer_cast<PathPlane>(ringPlane(*compositor, rect, *onRect));
    ASSERT_TRUE(vector);
    ASSERT_TRUE(vector->pathDescriptor());
    EXPECT_EQ(vector->pathDrawModifiers().size(), 1u);
    auto raster = std::dynamic_pointer_cast<BitmapPlane>(ringPlane(*compositor, picture, *onPicture));
    ASSERT_TRUE(raster);
    ASSERT_TRUE(raster->imageDescriptor());
    EXPECT_EQ(onPicture->bitmapPaints, 1);
    EXPECT_EQ(onPicture->lastScale, 2.0);
    // The ring mask has the bitmap's pixel size, and the plane lies on whole device pixels.
    EXPECT_EQ(onPicture->lastMaskSize, raster->imageDescriptor()->size());
    // The plane's rect is in points and the image in pixels, so at scale 2 the image must be
    // exactly twice as large. A rounding difference between the two would stretch the ring.
    EXPECT_EQ(raster->imageDescriptor()->size(), platform::Size(2 * raster->rect().size.width, 2 * raster->rect().size.height));
    // Half points are allowed at scale 2: an origin of 15.5 is device pixel 31 and passes, while
    // 15.3 would give 30.6 and fail.
    EXPECT_EQ(raster->rect().origin.x * 2, std::floor(raster->rect().origin.x * 2));

    // Both rings draw the same green band (at scale 1: the vector ring reaches r - 1/2 points,
    // the raster ring r - 1/2 pixels).
    const platform::Image drawn = canvas.render(0, 1);
    // The canvas is cut in the middle. The rectangle ends at x = 70 and the picture starts at x =
    // 120, so rings of radius 4 stay well inside their own halves and each sum belongs to one
    // route.
    const double left = greenCoverage(drawn.croppedToRect({0, 0, 100, 100}));
    const double right = greenCoverage(drawn.croppedToRect({100, 0, 100, 100}));
    // With radius 4 the band is 3.5 wide: four sides of 50 give 700, and the four rounded corners
    // together make a circle of radius 3.5, about 38.5. The total is near 738.5, with 25 left for
    // antialiasing.
    EXPECT_NEAR(left, 4 * 50 * 3.5 + 3.14159 * 3.5 * 3.5, 25.0);
    EXPECT_NEAR(right / left, 1.0, 0.03);

    // The same border made to paint in pixels: the path plane goes, a bitmap plane comes.
    onRect->vector = false;
    // The field was changed directly and not through a setter, so nothing has marked the rectangle
    // as changed. This call does it, so that the next pass looks at the border again.
    rect->filterCollection()->filterWantsObjectsMarkedAsDirty();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto switched = ringPlane(*compositor, rect, *onRect);
    ASSERT_TRUE(switched);
    EXPECT_TRUE(std::dynamic_pointer_cast<BitmapPlane>(switched));
    // The local pointer still owns the old path plane, so its address cannot have been reused by a
    // new plane and the question is really about the old one.
    EXPECT_FALSE(representationOf(*compositor, rect)->containsPlane(vector));
    compositor->teardown();
}

// Planes, path and image are kept by pointer across two passes of one compositor. Equal pointers
// afterwards show that they were reused, where equal contents could also come from a rebuild.
TEST(BorderBase, AMovePassMovesTheRingWithoutMakingItAgain)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 40, 40});
    auto picture = canvas.placeImage({100, 20, 40, 40}, solidImage(10, 10, {0, 0, 255, 255}));
    auto onRect = testBorder(0, 3);
    auto onPicture = testBorder(0, 3);
    Canvas::addFilter(rect, onRect);
    Canvas::addFilter(picture, onPicture);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto path = std::dynamic_pointer_cast<PathPlane>(ringPlane(*compositor, rect, *onRect));
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(ringPlane(*compositor, picture, *onPicture));
    ASSERT_TRUE(path && bitmap);
    const auto ring = path->pathDescriptor();
    const auto image = bitmap->imageDescriptor();
    const platform::Rect before = path->rect();
    const int passes = onRect->pathPasses;

    // The scale of 40 is the size both objects already have, so only the position changes: from
    // (20, 20) to (30, 25) and from (100, 20) to (110, 25). A change in size would require new
    // rings.
    rect->setMaskTransform(platform::AffineTransform(40, 0, 0, 40, 30, 25));
    picture->setMaskTransform(platform::AffineTransform(40, 0, 0, 40, 110, 25));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(path->pathDescriptor(), ring) << "the ring's path stays, in plane coordinates";
    // The pointer was taken before the move, so this also shows that the existing plane was
    // shifted by 10 and 5 and not replaced.
    EXPECT_NEAR(path->rect().origin.x, before.origin.x + 10, 1e-9);
    EXPECT_NEAR(path->rect().origin.y, before.origin.y + 5, 1e-9);
    EXPECT_EQ(onRect->pathPasses, passes + 1) << "the paint is attached in every pass";
    // The image is still the same one and the paint count is still 1, so the costly raster work
    // was not repeated for a mere shift of whole points.
    EXPECT_EQ(bitmap->imageDescriptor(), image);
    EXPECT_EQ(onPicture->bitmapPaints, 1);
    compositor->teardown();
}

TEST(BorderBase, XRayDropsTheRasterImageAndKeepsTheVectorPathAndPixelAlignedSnapsToPoints)
{
    Canvas canvas;
    // The fraction of 0.3 is deliberate input: with whole positions the check for whole points at
    // the end would hold even without any snapping.
    auto rect = canvas.place<MNRectObject>({20.3, 20.3, 40, 40});
    auto picture = canvas.placeImage({100.3, 20.3, 40, 40}, solidImage(10, 10, {0, 0, 255, 255}));
    auto onRect = testBorder(2, 3);
    auto onPicture = testBorder(2, 3);
    Canvas::addFilter(rect, onRect);
    Canvas::addFilter(picture, onPicture);

    auto xray = canvas.compositor(0, MNCompositorObjectRepresentationBasePlane::kRenderingModeWireframe);
    xray->setContentsScale(2);
    xray->rebuildAndRenderObjectRepresentationsSynchronously();
    auto path = std::dynamic_pointer_cast<PathPlane>(ringPlane(*xray, rect, *onRect));
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(ringPlane(*xray, picture, *onPicture));
    ASSERT_TRUE(path && bitmap);
    EXPECT_TRUE(path->pathDescriptor());
    // The plane itself must still exist and carry the scale of 2, although it has no image. The
    // paint count of 0 shows that the painting method was not even called, as opposed to its
    // result being thrown away.
    EXPECT_FALSE(bitmap->imageDescriptor());
    EXPECT_EQ(bitmap->contentsScale(), 2.0);
    EXPECT_EQ(onPicture->bitmapPaints, 0);
    xray->teardown();

    // Pixel-aligned rendering (accelerated compositor): whole points and a cairo context.
    auto aligned = canvas.compositor(1, MNCompositorObjectRepresentationBasePlane::kRenderingModePixelAligned);
    aligned->rebuildAndRenderObjectRepresentationsSynchronously();
    bitmap = std::dynamic_pointer_cast<BitmapPlane>(ringPlane(*aligned, picture, *onPicture));
    ASSERT_TRUE(bitmap && bitmap->imageDescriptor());
    const platform::Rect r = bitmap->rect();
    // The picture starts at x = 100.3, so a whole origin can only come from rounding. Checking the
    // width as well covers both vertical edges of the ring.
    EXPECT_EQ(r.origin.x, std::floor(r.origin.x));
    EXPECT_EQ(r.size.width, std::floor(r.size.width));
    EXPECT_EQ(onPicture->lastScale, 1.0);
    aligned->teardown();
}

TEST(BorderBase, RingPathsOfEachTypeCoverTheRightDistances)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 50, 40, 40});
    struct Case {
        const char* name;
        std::int32_t type;
        float radius, inner;
        // Each entry pairs a point with whether the ring must cover it. The points lie at y = 70,
        // halfway down the left edge at x = 50, so the corners play no part and the distance is
        // simply the difference in x: 47 is 3 outside, 52 is 2 inside.
        std::vector<std::pair<platform::Point, bool>> inside; // canvas points
    };
    // The mask plane's outline is the rectangle 50 ... 90.
    const std::vector<Case> cases = {
        {"outer", 2, 6, 0, {{{47, 70}, true}, {{52, 70}, false}, {{43, 70}, false}}},
        {"inner", 1, 6, 0, {{{53, 70}, true}, {{47, 70}, false}, {{58, 70}, false}}},
        {"middle", 0, 6, 0, {{{53, 70}, true}, {{47, 70}, true}, {{57, 70}, false}, {{43, 70}, false}}},
        {"outer with a gap", 2, 8, 3, {{{49, 70}, false}, {{45, 70}, true}, {{41, 70}, false}}},
        {"middle with a gap", 0, 8, 3, {{{49, 70}, false}, {{51, 70}, false}, {{45, 70}, true}, {{55, 70}, true}}},
        {"inner radius above the radius", 0, 3, 8, {{{49, 70}, false}, {{45, 70}, false}}},
    };
    for (const Case& c : cases) {
        auto border = testBorder(c.type, c.radius, c.inner);
        Canvas::addFilter(rect, border);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = std::dynamic_pointer_cast<PathPlane>(ringPlane(*compositor, rect, *border));
        ASSERT_TRUE(plane) << c.name;
        // The ring's path is stored in plane coordinates while the test points are canvas points,
        // so the transformed path is needed. A flatness of 0.1 is fine enough because every point
        // is at least 1 away from a ring edge.
        auto ring = plane->transformedPathDescriptorFlattenedWithFlatness(0.1);
        for (auto [point, expected] : c.inside) {
            // A missing ring counts as covering nothing, which is what the case with inner radius
            // 8 above radius 3 expects. Under the non-zero rule a hole is empty only if its
            // boundary winds against the outer one. With radius 8 and gap 3 the outer band runs
            // from x = 42 to 47: 45 is in it, 49 is in the gap and 41 is beyond.
            const bool contained = ring && ring->pathRef() && ring->pathRef()->containsPoint(point, platform::FillRule::NonZero);
            EXPECT_EQ(contained, expected) << c.name << " at " << point.x;
        }
        compositor->teardown();
        rect->filterCollection()->flushFilters();
    }
    // Too thin to stroke: no ring at all, and the plane draws nothing.
    auto thin = testBorder(0, 0.25f);
    Canvas::addFilter(rect, thin);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<PathPlane>(ringPlane(*compositor, rect, *thin));
    ASSERT_TRUE(plane);
    // The plane is still made for a radius of 0.25 and only its path is missing, so code that uses
    // ring planes has to accept a null path.
    EXPECT_FALSE(plane->pathDescriptor());
    compositor->teardown();
}

// --- Bad input and limits ----------------------------------------------------------------------

TEST(BorderBase, TypesOutsideTheThreeDrawNothingOnEitherRoute)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 40, 40});
    auto picture = canvas.placeImage({100, 20, 40, 40}, solidImage(10, 10, {0, 0, 255, 255}));
    // 5 and -1 lie on either side of the valid types 0 to 2, one on each route, so both a value
    // that is too large and a negative one are tried.
    auto onRect = testBorder(5, 6);
    auto onPicture = testBorder(-1, 6);
    Canvas::addFilter(rect, onRect);
    Canvas::addFilter(picture, onPicture);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto path = std::dynamic_pointer_cast<PathPlane>(ringPlane(*compositor, rect, *onRect));
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->pathDescriptor());
    compositor->teardown();
    // The rendered canvas also covers the raster route, whose plane is not examined above. An
    // exact 0 is fair here, since a sum of zero bytes involves no rounding.
    EXPECT_EQ(greenCoverage(canvas.render(0, 1)), 0.0);
}

TEST(BorderBase, ARingTooLargeForABitmapLowersItsScaleNotItsSize)
{
    // 10,000 points at scale 4 would be 40,000 pixels; bitmaps stop at 32,767.
    Canvas canvas({10100, 60});
    auto picture = canvas.placeImage({20, 20, 10000, 12}, solidImage(16, 4, {0, 0, 255, 255}));
    auto border = testBorder(2, 4);
    Canvas::addFilter(picture, border);
    auto compositor = canvas.compositor();
    compositor->setContentsScale(4);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(ringPlane(*compositor, picture, *border));
    ASSERT_TRUE(plane);
    ASSERT_TRUE(plane->imageDescriptor());
    // The ring's plane is a little over 10,000 points wide: the picture plus 4 on each side.
    // 32,766 pixels spread over that give a scale of about 3.27, in place of the 4 that was asked
    // for.
    EXPECT_LT(plane->contentsScale(), 3.3);
    EXPECT_GT(plane->contentsScale(), 3.2);
    EXPECT_EQ(plane->imageDescriptor()->size().width, 32766);
    EXPECT_EQ(border->bitmapPaints, 1);
    // The mask has to be made at the lowered scale as well. A mask still sized for scale 4 would
    // not match the bitmap it is drawn into.
    EXPECT_EQ(border->lastMaskSize, plane->imageDescriptor()->size()) << "the ring mask was made, at the lower scale";
    // The ring is there: its mask has pixels along the picture's long side.
    const platform::Image ring = plane->imageDescriptor()->createCGImageRef().convertedToBGRA();
    // At about 3.27 pixels per point, row 10 is some 3 points in from the long edge and so within
    // the 4-point band. The middle column keeps away from the short ends.
    EXPECT_GT(bgraAt(ring, ring.width() / 2, 10)[1], 200);
    compositor->teardown();
}

TEST(BorderBase, AnOutlineBeyondThePolygonGridLeavesTheRingWithoutAPath)
{
    Canvas canvas;
    // At 1e15 neighbouring doubles are 0.125 apart, and the coordinates are far too large for the
    // polygon step. The expected result is a plane without a path for each of the three types, not
    // a crash or a distorted ring.
    auto rect = canvas.place<MNRectObject>({1e15, 1e15, 40, 40});
    for (std::int32_t type : {0, 1, 2}) {
        // Removing the previous round's border first leaves one border per round, so each type is
        // checked alone.
        rect->filterCollection()->flushFilters();
        auto border = testBorder(type, 5, 2);
        Canvas::addFilter(rect, border);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = std::dynamic_pointer_cast<PathPlane>(ringPlane(*compositor, rect, *border));
        ASSERT_TRUE(plane) << type;
        EXPECT_FALSE(plane->pathDescriptor()) << type;
        compositor->teardown();
    }
}

TEST(BorderBase, EditsOnTheMainThreadWhileBackgroundPassesRenderTheRings)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 60, 60});
    auto picture = canvas.placeImage({110, 20, 60, 60}, solidImage(10, 10, {0, 0, 255, 255}));
    auto onRect = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    auto onPicture = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    Canvas::addFilter(rect, onRect);
    Canvas::addFilter(picture, onPicture);
    auto compositor = canvas.compositor();
    for (int i = 0; i < 40; ++i) {
        // The handler writes to this local through a reference, so it must have run before the
        // loop body ends. The wait and the run loop further down see to that.
        bool done = false;
        // The pass is only started here, and the edits below may overlap with it. Waiting before
        // the edits would take away the overlap this test is about.
        compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(true, [&] { done = true; });
        for (auto* border : {onRect.get(), onPicture.get()}) {
            // The values change in every round and stay in range: the radius runs from 1 to 9 and
            // the inner radius from 0 to 2, below the radius each time. The type takes all three
            // values, so the rings change shape between passes.
            border->setRadius(float(1 + i % 9));
            border->setInnerRadius(float(i % 3));
            border->setType(i % 3);
            border->setOpacity(0.5f + 0.01f * float(i));
            border->setColor(platform::Color::rgb(double(i % 2), 0.2, 0.4, 1));
        }
        compositor->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
        // Waiting for the background queue does not by itself run work queued for the main thread.
        // The main run loop is emptied here so that the completion handler is delivered before
        // done is read.
        platform::RunLoop::main().runUntilIdle();
        EXPECT_TRUE(done) << i;
    }
    // The last background pass may have read the border before the final edits, so one more pass
    // on this thread is needed before the result can be compared.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = ringPlane(*compositor, rect, *onRect);
    ASSERT_TRUE(plane);
    // The last round has i = 39, which gives 0.5 + 0.39 = 0.89. The tolerance covers the float
    // value stored in the filter.
    EXPECT_NEAR(plane->opacity(), 0.89, 1e-6) << "the last edit shows";
    compositor->teardown();
}
