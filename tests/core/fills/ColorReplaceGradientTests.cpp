// The linear and radial colour-replace gradients: hue and saturation from the gradient at the
// picture's own luminosity, black and white kept, the result clipped to the object's planes,
// where each gradient lies (the mask rect, or the union of the planes for the radial one), the
// planes they make, older radial documents, setters, copies and archives.

#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/fills/MNColorReplaceGradientFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNRadialColorReplaceGradientFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/ClassRegistry.h"

#include <algorithm>
#include <cmath>

using namespace shadowtest;

namespace {

using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

// Luminosity of a premultiplied opaque B, G, R, A pixel, 0 ... 255.
double luminosity(const std::array<int, 4>& p)
{
    return 0.3 * p[2] + 0.59 * p[1] + 0.11 * p[0];
}

// A picture of three upright bands: black, mid-grey and white.
platform::Image bands()
{
    std::vector<std::uint8_t> bytes(30 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) {
            const std::uint8_t v = x < 10 ? 0 : x < 20 ? 128 : 255;
            std::uint8_t* p = bytes.data() + (y * 30 + x) * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), 30, 10);
}

template <class Filter> std::shared_ptr<Filter> appended(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<Filter>();
    Canvas::addFilter(object, filter);
    return filter;
}

} // namespace

TEST(ColorReplaceGradient, ANewFilterAnswersItsClassAndOffersItsEditors)
{
    auto linear = MNBaseFilter::createNewFilter<MNColorReplaceGradientFilter>();
    auto radial = MNBaseFilter::createNewFilter<MNRadialColorReplaceGradientFilter>();
    EXPECT_EQ(linear->displayName(), "Replace Color With Gradient");
    EXPECT_EQ(radial->displayName(), "Replace Color With Radial Gradient");
    for (const MNBaseFilter* filter : {static_cast<MNBaseFilter*>(linear.get()), static_cast<MNBaseFilter*>(radial.get())}) {
        EXPECT_EQ(filter->filterType(), 4);
        EXPECT_EQ(filter->principalCategory(), 4);
        EXPECT_EQ(filter->categoryNameKey(), "_Color");
        EXPECT_FALSE(filter->supportsAlignToObjectTransform());
    }
    EXPECT_EQ(linear->gradientRelativeStartPoint(), platform::Point(0.5, 1));
    EXPECT_EQ(linear->gradientRelativeEndPoint(), platform::Point(0.5, 0));
    EXPECT_EQ(linear->gradient()->colorAtPosition(0), platform::Color::rgb(1, 1, 0, 1));
    EXPECT_EQ(linear->gradient()->colorAtPosition(1), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(radial->centerRelativePoint(), platform::Point(0, 0));
    EXPECT_EQ(radial->relativeRadius(), 1);
    EXPECT_EQ(radial->endCenterRelativeOffset(), platform::Point(0, 0));
    EXPECT_EQ(radial->gradient()->colorAtPosition(0), platform::Color::rgb(0, 1, 1, 1));
    EXPECT_EQ(radial->gradient()->colorAtPosition(1), platform::Color::rgb(0, 1, 0, 1));
    for (const auto& row : radial->propertyEditDictionaries())
        if (auto key = row.asDictionary()->find("ValueTargetKey"); key != row.asDictionary()->end())
            EXPECT_TRUE(radial->respondsToKey(key->second.stringValue())) << key->second.stringValue();
    EXPECT_TRUE(platform::ClassRegistry::shared().classNamed("MNColorReplaceGradientFilter"));
    EXPECT_TRUE(platform::ClassRegistry::shared().classNamed("MNRadialColorReplaceGradientFilter"));
}

TEST(ColorReplaceGradient, GreyTakesTheGradientsHuesAtItsOwnLuminosityWhileBlackAndWhiteStay)
{
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        Canvas canvas({160, 140});
        auto picture = canvas.placeImage({20, 20, 120, 100}, bands());
        appended<MNColorReplaceGradientFilter>(picture);
        const auto image = canvas.render(family, 1);
        ASSERT_FALSE(image.isNull());
        const auto top = bgraAt(image, 80, 112);
        const auto bottom = bgraAt(image, 80, 28);
        EXPECT_NEAR(top[2], top[1], 30) << "yellow towards the top";
        EXPECT_GT(top[1], top[0] + 60);
        EXPECT_GT(bottom[2], bottom[1] + 80) << "red towards the bottom";
        EXPECT_NEAR(luminosity(top), 128, 16);
        EXPECT_NEAR(luminosity(bottom), 128, 16);
        for (int y : {28, 70, 112}) {
            EXPECT_TRUE(near(bgraAt(image, 40, y), {0, 0, 0, 255}, 6)) << "black stays black at " << y;
            EXPECT_TRUE(near(bgraAt(image, 120, y), {255, 255, 255, 255}, 6)) << "white stays white at " << y;
        }
    }
}

TEST(ColorReplaceGradient, TheRecolouredPictureIsClippedToTheObjectSoARingsHoleStaysEmpty)
{
    Canvas canvas({200, 200});
    auto ring = MNPathObject::create(canvas.container);
    ring->setPathMode(0);
    platform::MutablePath outline;
    outline.addRect(platform::Rect(20, 20, 160, 160));
    // The hole runs the other way round.
    outline.moveTo({60, 60});
    outline.lineTo({60, 140});
    outline.lineTo({140, 140});
    outline.lineTo({140, 60});
    outline.close();
    ring->convertFromPath(outline.path());
    canvas.container->addObject(ring);
    added<MNFillWithColorFilter>(ring)->setColor(platform::Color::rgb(0.5, 0.5, 0.5, 1));
    auto replace = appended<MNColorReplaceGradientFilter>(ring);

    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, ring);
    ASSERT_TRUE(representation);
    const auto planes = planesOfFilter(*representation, *replace);
    ASSERT_EQ(planes.size(), 2u);
    auto picture = std::dynamic_pointer_cast<BitmapPlane>(planes[0]);
    auto combine = std::dynamic_pointer_cast<CombinePlane>(planes[1]);
    ASSERT_TRUE(picture) << "the picture first";
    ASSERT_TRUE(combine) << "then the combine plane";
    EXPECT_EQ(picture->typeFlags() & 2u, 2u);
    EXPECT_EQ(combine->typeFlags() & 2u, 2u);
    ASSERT_EQ(combine->combinePlaneCommands().size(), 2u);
    auto clip = std::dynamic_pointer_cast<PlanesCommand>(combine->combinePlaneCommands()[0]);
    auto draw = std::dynamic_pointer_cast<PlanesCommand>(combine->combinePlaneCommands()[1]);
    ASSERT_TRUE(clip && draw);
    EXPECT_EQ(clip->commandType(), PlanesCommand::kClipIn);
    EXPECT_EQ(draw->commandType(), PlanesCommand::kDraw);
    ASSERT_EQ(draw->planes().size(), 1u);
    EXPECT_EQ(draw->planes()[0], picture);
    const auto represented = combine->representingPlanes();
    EXPECT_NE(std::find(represented.begin(), represented.end(), picture), represented.end());
    EXPECT_EQ(represented.size(), clip->planes().size() + 1);
    compositor->teardown();

    const auto image = canvas.render(0, 1);
    writeForALook(image, testing::TempDir() + "color-replace-ring.png");
    EXPECT_EQ(bgraAt(image, 100, 100)[3], 0) << "the hole stays empty";
    const auto onRing = bgraAt(image, 100, 170);
    EXPECT_EQ(onRing[3], 255);
    EXPECT_GT(onRing[1], onRing[0] + 40) << "recoloured yellow near the top";
}

TEST(ColorReplaceGradient, TheRadialGradientReachesItsEndColourAtHalfTheLargerSide)
{
    Canvas canvas({240, 140});
    auto rect = placeFilled<MNRectObject>(canvas.container, {20, 20, 200, 100}, platform::Color::rgb(0.5, 0.5, 0.5, 1));
    appended<MNRadialColorReplaceGradientFilter>(rect);
    const auto image = canvas.render(0, 1);
    ASSERT_FALSE(image.isNull());
    const auto centre = bgraAt(image, 120, 70);
    const auto left = bgraAt(image, 21, 70);
    const auto right = bgraAt(image, 218, 70);
    const auto top = bgraAt(image, 120, 118);
    EXPECT_NEAR(centre[0], centre[1], 12) << "cyan in the middle";
    for (const auto& edge : {left, right})
        EXPECT_GT(edge[1], edge[0] + 60) << "green at 100 points from the centre";
    // Half way out at the top and bottom edges: blue half of green's.
    EXPECT_GT(top[0], left[0] + 20);
    EXPECT_LT(top[0], centre[0] - 20);
}

TEST(ColorReplaceGradient, AShadowBeforeItMovesTheRadialGradientButNotTheLinearOne)
{
    struct Row {
        const char* name;
        std::function<std::shared_ptr<MNBaseFilter>()> make;
        bool moves;
    };
    const std::vector<Row> rows = {
        {"linear", [] { return std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<MNColorReplaceGradientFilter>()); },
         false},
        {"radial",
         [] { return std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<MNRadialColorReplaceGradientFilter>()); },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::array<int, 4>> samples;
        for (bool withShadow : {false, true}) {
            Canvas canvas({260, 200});
            auto rect = placeFilled<MNRectObject>(canvas.container, {40, 60, 100, 100}, platform::Color::rgb(0.5, 0.5, 0.5, 1));
            if (withShadow) {
                auto shadow = added<MNShadowFilter>(rect);
                shadow->setRadius(0);
                shadow->setXOffset(80);
                shadow->setYOffset(0);
                shadow->setOpacity(1);
            }
            Canvas::addFilter(rect, row.make());
            samples.push_back(bgraAt(canvas.render(0, 1), 90, 110));
        }
        EXPECT_EQ(!near(samples[0], samples[1], 6), row.moves);
    }
}

TEST(ColorReplaceGradient, XRayRenderingLeavesThePictureEmptyAndAnObjectWithoutPlanesGetsNone)
{
    Canvas canvas;
    auto rect = placeFilled<MNRectObject>(canvas.container, {20, 20, 100, 100}, platform::Color::rgb(0.5, 0.5, 0.5, 1));
    auto replace = appended<MNColorReplaceGradientFilter>(rect);
    auto compositor = canvas.compositor(0, 2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);
    const auto planes = planesOfFilter(*representation, *replace);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_FALSE(std::dynamic_pointer_cast<BitmapPlane>(planes[0])->imageDescriptor());

    compositor->teardown();

    // A title whose letters are all deleted has nothing to recolour: its planes go.
    auto title = MNTextObject::create(canvas.container);
    canvas.container->addObject(title);
    title->textContainer()->setText(u"A");
    auto onTitle = appended<MNColorReplaceGradientFilter>(title);
    auto again = canvas.compositor();
    again->rebuildAndRenderObjectRepresentationsSynchronously();
    auto lettered = representationOf(*again, title);
    ASSERT_TRUE(lettered);
    ASSERT_EQ(planesOfFilter(*lettered, *onTitle).size(), 2u);
    title->textContainer()->setText(u"");
    again->rebuildAndRenderObjectRepresentationsSynchronously();
    auto emptied = representationOf(*again, title);
    EXPECT_TRUE(!emptied || planesOfFilter(*emptied, *onTitle).empty());
    again->teardown();
}

TEST(ColorReplaceGradient, AnOlderRadialDocumentsInnerRadiusMovesIntoTheSteps)
{
    struct Row {
        float startRadius;
        float firstStep;
    };
    for (const Row& row : {Row{0.2f, 0.2f}, Row{0, 0}, Row{7, 1}, Row{-1, 0}}) {
        SCOPED_TRACE(row.startRadius);
        const auto bytes = archive_test::archiveWithKeys<MNRadialColorReplaceGradientFilter>([&](platform::KeyedArchiver& coder) {
            coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(
                                   MNGradient::createWithStartAndEnd(0, 0, 0, 1, 1, 1, 1, 1))),
                               "gradient");
            coder.encodeFloat(row.startRadius, "startRadiusDelta");
            coder.encodeFloat(0.8f, "endRadiusDelta");
            coder.encodeFloat(0.1f, "startCenterXDelta");
            coder.encodeFloat(-0.2f, "startCenterYDelta");
            coder.encodeFloat(0.3f, "endCenterXDelta");
            coder.encodeFloat(0.2f, "endCenterYDelta");
        });
        auto read = archive_test::readRoot<MNRadialColorReplaceGradientFilter>(bytes);
        ASSERT_TRUE(read);
        std::vector<float> positions;
        for (const auto& step : read->gradient()->orderedGradientSteps())
            positions.push_back(step->position());
        ASSERT_EQ(positions.size(), 2u);
        EXPECT_FLOAT_EQ(positions[0], row.firstStep);
        EXPECT_FLOAT_EQ(positions[1], 1);
        EXPECT_NEAR(read->relativeRadius(), 0.8, 1e-6);
        EXPECT_NEAR(read->centerRelativePoint().x, 0.1, 1e-6);
        EXPECT_NEAR(read->centerRelativePoint().y, -0.2, 1e-6);
        EXPECT_NEAR(read->endCenterRelativeOffset().x, 0.2, 1e-6);
        EXPECT_NEAR(read->endCenterRelativeOffset().y, 0.4, 1e-6);
    }
    // Neither the new nor the older keys: the geometry of a new filter; a radius out of range
    // is brought into it.
    auto plain = archive_test::readRoot<MNRadialColorReplaceGradientFilter>(
        archive_test::archiveWithKeys<MNRadialColorReplaceGradientFilter>([](platform::KeyedArchiver&) {}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->relativeRadius(), 1);
    auto wide = archive_test::readRoot<MNRadialColorReplaceGradientFilter>(
        archive_test::archiveWithKeys<MNRadialColorReplaceGradientFilter>([](platform::KeyedArchiver& coder) {
            coder.encodePoint(platform::Point(0.5, 0.5), "centerRelativePoint");
            coder.encodeFloat(1e9f, "relativeRadius");
        }));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->relativeRadius(), 5);
    EXPECT_EQ(wide->endCenterRelativeOffset(), platform::Point(0, 0));
}

TEST(ColorReplaceGradient, SettersUndoCopiesAreIndependentArchivesReadBackAndForeignGradientsFail)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto linear = MNBaseFilter::createNewFilter<MNColorReplaceGradientFilter>();
    auto radial = MNBaseFilter::createNewFilter<MNRadialColorReplaceGradientFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(linear, rect);
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(radial, rect);
    canvas.undo->removeAllActions();
    struct Change {
        std::shared_ptr<MNBaseFilter> filter;
        const char* key;
        platform::Value value;
    };
    const std::vector<Change> changes = {
        {linear, "gradientRelativeStartPoint", platform::Value(platform::Point(0.1, 0.2))},
        {linear, "gradientRelativeEndPoint", platform::Value(platform::Point(0.8, 0.9))},
        {linear, "gradient", platform::Value(std::static_pointer_cast<platform::Object>(MNGradient::create()))},
        {radial, "centerRelativePoint", platform::Value(platform::Point(-0.5, 0.25))},
        {radial, "endCenterRelativeOffset", platform::Value(platform::Point(0.3, 0))},
        {radial, "relativeRadius", platform::Value(2.5)},
        {radial, "gradient", platform::Value(std::static_pointer_cast<platform::Object>(MNGradient::create()))},
    };
    for (const Change& change : changes) {
        const auto before = change.filter->valueForKey(change.key);
        step(canvas, [&] { change.filter->setValueForKey(change.value, change.key); });
        EXPECT_EQ(change.filter->valueForKey(change.key), change.value) << change.key;
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_EQ(change.filter->valueForKey(change.key), before) << change.key << " undone";
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_EQ(change.filter->valueForKey(change.key), change.value) << change.key << " redone";
    }
    for (const auto& filter : {std::static_pointer_cast<MNBaseFilter>(linear), std::static_pointer_cast<MNBaseFilter>(radial)}) {
        auto copy = filter->copy();
        auto read = archive_test::roundTrip(std::static_pointer_cast<platform::Object>(filter));
        ASSERT_TRUE(copy && read);
        for (const auto& other : {copy, read})
            for (const Change& change : changes) {
                if (change.filter != filter)
                    continue;
                if (std::string(change.key) == "gradient") {
                    auto gradient = other->valueForKey("gradient").objectAs<MNGradient>();
                    ASSERT_TRUE(gradient);
                    EXPECT_NE(gradient, change.value.objectAs<MNGradient>()) << "a gradient of its own";
                    continue;
                }
                EXPECT_EQ(other->valueForKey(change.key), change.value) << change.key;
            }
        copy->teardown();
        read->teardown();
    }

    for (const char* name : {"MNColorReplaceGradientFilter", "MNRadialColorReplaceGradientFilter"}) {
        auto writer = std::make_shared<archive_test::KeyWriter>(*platform::ClassRegistry::shared().classNamed(name));
        writer->write = [](platform::KeyedArchiver& coder) {
            coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                               "gradient");
        };
        auto written = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(writer)));
        ASSERT_TRUE(written);
        EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(*written, {name})) << name;
    }
}
