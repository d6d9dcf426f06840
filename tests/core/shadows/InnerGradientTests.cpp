// The inner gradient shadow and glow: their points, direction and gradient as the inspector and
// the gradient editor change them, older documents that stored a direction, and the rim the
// gradient colours (fixed to the object, or turning with it when aligned).

#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/KeyValueObserving.h"

#include <cmath>

using namespace shadowtest;
using platform::Point;
using platform::Rect;

namespace {

// What the change manager is told about sub-objects: "+key" added, "-key" removed, will and did.
class CollectionReports : public ChangeReports {
public:
    // All four overrides append to this one list, so it records the order of the calls across
    // additions and removals and not just how many there were.
    std::vector<std::string> collections;
    // The overrides keep only the key and ignore the object concerned; a test that cares which
    // object was swapped checks that on the filter itself.
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                        MNObjectsChangeManager&, const platform::Value&,
                                                                        std::string_view key) override
    {
        collections.push_back("will+" + std::string(key));
    }
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                             MNObjectsChangeManager&, const platform::Value&,
                                                                             std::string_view key) override
    {
        collections.push_back("will-" + std::string(key));
    }
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                       MNObjectsChangeManager&, const platform::Value&,
                                                                       std::string_view key) override
    {
        collections.push_back("did+" + std::string(key));
    }
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                            MNObjectsChangeManager&, const platform::Value&,
                                                                            std::string_view key) override
    {
        collections.push_back("did-" + std::string(key));
    }
};

// Writes an inner gradient filter as an older document did: an angle in place of the points.
template <class Filter>
class Older : public Filter {
public:
    // Reports the real filter class and not this subclass. The archive then names a class that the
    // reader knows, and the object read back is an ordinary filter using its own decoding.
    const platform::ClassInfo& objectClass() const override { return Filter::classInfo(); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Calls the base class directly and so passes over the encoding of Filter. That is the
        // point of this class: Filter's version would write the two points, and the reader would
        // then have no reason to turn to the direction.
        MNBaseFilter::encodeWithCoder(coder);
        coder.encodeFloat(6, "radius");
        coder.encodeFloat(1, "opacity");
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(this->gradient())), "gradient");
        // With this key and no points, the archive looks like an older one. The radius of 6
        // written above is what the test later uses to tell that these values were read.
        coder.encodeFloat(0.0f, "direction");
    }
};

// Pixels come as blue, green, red, alpha, so red is at index 2 and green at index 1.
int redOf(const platform::Image& image, int x, int y)
{
    return bgraAt(image, x, y)[2];
}
int greenOf(const platform::Image& image, int x, int y)
{
    return bgraAt(image, x, y)[1];
}

} // namespace

TEST(InnerGradient, TheCurrentStartPointTellsNobodyAndRecordsNothing)
{
    for (const auto& make : {factory<MNInnerGradientShadowFilter>(), factory<MNInnerGradientGlowFilter>()}) {
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = make();
        SCOPED_TRACE(filter->displayNameKey());
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // Drops whatever adding the filter recorded, so that canUndo() below speaks only of the
        // writes made in this test.
        canvas.undo->removeAllActions();
        int told = 0;
        // The direction depends on both points, so its observers are also told when a point
        // changes. That makes one counter enough to notice an unwanted report from a write to the
        // start point.
        auto token = filter->addObserver({}, "direction", platform::ObservingOptions::None,
                                         [&](const platform::ObservedChange&) { ++told; });
        const auto magic = rect->contentIsDirtyMagicNumber();
        // Writes back the value just read. A setter that did not compare first would leave an
        // empty undo step, notify observers and cause a needless render.
        step(canvas, [&] { filter->setValueForKey(filter->valueForKey("gradientRelativeStartPoint"), "gradientRelativeStartPoint"); });
        EXPECT_EQ(told, 0);
        EXPECT_FALSE(canvas.undo->canUndo());
        EXPECT_EQ(rect->contentIsDirtyMagicNumber(), magic);
        // The direction it has changes nothing either; another turns both points in one step.
        step(canvas, [&] { filter->setValueForKey(filter->valueForKey("direction"), "direction"); });
        EXPECT_FALSE(canvas.undo->canUndo());
        // A new filter points at 90, so 0 is a real change. It moves the start and the end point,
        // each of which notifies, and both moves must land in the same undo step.
        step(canvas, [&] { filter->setValueForKey(platform::Value(0.f), "direction"); });
        EXPECT_EQ(told, 2) << "each point tells the direction's observers";
        // The angle may come back just below a full turn. The remainder takes 359.9999 to about
        // -0.0001, so such a result counts as 0.
        EXPECT_NEAR(std::remainder(floatOf(filter->valueForKey("direction")), 360.f), 0, 1e-3);
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_NEAR(floatOf(filter->valueForKey("direction")), 90, 1e-3);
        EXPECT_FALSE(canvas.undo->canUndo()) << "one step";
        // The callback refers to the local counter, so it must be removed before that counter goes
        // out of scope.
        filter->removeObserver(token);
    }
}

TEST(InnerGradient, AHandleMovedThroughKeyValueCodingUndoesReportsAndRerenders)
{
    Canvas canvas;
    auto reports = std::make_shared<ChangeReports>();
    canvas.container->changeManager()->addDelegate(reports);
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto glow = added<MNInnerGradientGlowFilter>(rect);
    canvas.undo->removeAllActions();
    // Adding the glow can itself produce reports. The record is cleared after the setup so that
    // the exact comparison below sees a single write.
    reports->keys.clear();
    const auto magic = rect->contentIsDirtyMagicNumber();
    // The gradient editor writes a dragged handle back as a relative point.
    step(canvas, [&] { glow->setValueForKey(platform::Value(Point(0.25, 0.75)), "gradientRelativeEndPoint"); });
    EXPECT_EQ(glow->gradientRelativeEndPoint(), Point(0.25, 0.75));
    // One write leaves the key in the record twice and no other key with it, so the move of one
    // handle does not touch the other point.
    EXPECT_EQ(reports->keys, (std::vector<std::string>{"gradientRelativeEndPoint", "gradientRelativeEndPoint"}));
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic);
    ASSERT_TRUE(canvas.undo->undo());
    // Back to the default end point, the middle of the bottom edge.
    EXPECT_EQ(glow->gradientRelativeEndPoint(), Point(0.5, 0));
    ASSERT_TRUE(canvas.undo->redo());
    EXPECT_EQ(glow->gradientRelativeEndPoint(), Point(0.25, 0.75));
    canvas.container->changeManager()->removeDelegate(reports);

    // The editor asks the filter about the gradient it edits.
    auto adaptor = MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(glow);
    EXPECT_EQ(glow->gradientForGradientAdaptor(*adaptor), glow->gradient());
    EXPECT_EQ(glow->objectsContainerForGradientAdaptor(*adaptor), canvas.container);
    EXPECT_EQ(glow->isGradientForGradientAdaptorRadial(*adaptor), false);
    // The editor learns here which keys to write to. They must be the names the filter accepts
    // through key-value coding, like the one used for the dragged handle above.
    EXPECT_EQ(glow->startPointKeyForGradientAdaptor(*adaptor), "gradientRelativeStartPoint");
    EXPECT_EQ(glow->endPointKeyForGradientAdaptor(*adaptor), "gradientRelativeEndPoint");
    // Relative points are measured against this rectangle, the object's own frame on the canvas:
    // (0.5, 1) on it is the canvas point (50, 90).
    EXPECT_EQ(glow->gradientAdaptorRectForObjectForAssociatedBaseObject(rect), Rect(10, 10, 80, 80));
    adaptor->teardown();
}

TEST(InnerGradient, ReplacingTheGradientIsOneStepReportedAsARemovalAndAnAddition)
{
    Canvas canvas;
    auto reports = std::make_shared<CollectionReports>();
    canvas.container->changeManager()->addDelegate(reports);
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto shadow = added<MNInnerGradientShadowFilter>(rect);
    // Keeps the first gradient alive, so that after the undo the test can ask for this same object
    // and not just for one with equal colours.
    const auto original = shadow->gradient();
    ASSERT_TRUE(original);
    canvas.undo->removeAllActions();
    reports->collections.clear();
    const auto magic = rect->contentIsDirtyMagicNumber();
    auto replacement = MNGradient::createWithStartAndEnd(1, 0, 0, 1, 0, 0, 1, 1);
    step(canvas, [&] { shadow->setGradient(replacement); });
    // The old gradient is gone completely before the new one is announced, so a delegate never
    // sees the filter with two gradients.
    EXPECT_EQ(reports->collections, (std::vector<std::string>{"will-gradient", "did-gradient", "will+gradient", "did+gradient"}));
    EXPECT_EQ(shadow->gradient(), replacement);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic);
    EXPECT_EQ(replacement->colorsContainer(), canvas.container->colorsContainer()) << "its colours join the palette";
    EXPECT_EQ(shadow->collectAllUsedColorHandles(), replacement->collectAllUsedColorHandles());
    // The list holds pointers to the animation base type, so the replacement is cast to it before
    // the search. Being in this list is how an animation finds the gradient of a filter.
    const auto animated = shadow->animateableSubObjects();
    EXPECT_NE(std::find(animated.begin(), animated.end(), std::static_pointer_cast<MNTimelineAnimateableObject>(replacement)),
              animated.end());
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_EQ(shadow->gradient(), original);
    EXPECT_FALSE(canvas.undo->canUndo()) << "one step";
    // A change of the gradient's colours re-renders the object.
    const auto beforeEdit = rect->contentIsDirtyMagicNumber();
    // The original gradient was put back by the undo, so this also shows that the filter is
    // connected to it again and did not only regain the pointer.
    setColor(original->gradientSteps().front()->colorHandle(), 0, 1, 0, 1);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), beforeEdit);
    canvas.container->changeManager()->removeDelegate(reports);
}

TEST(InnerGradient, AnOlderDirectionBecomesPointsOnlyForAStyleOfOneObject)
{
    // The argument supplies a type and a name for the trace. Its element type is the Older writer,
    // from which a fresh filter is made for each pass, so the two cases share no filter.
    const auto check = [](auto older) {
        using Filter = typename decltype(older)::element_type;
        for (bool shared : {false, true}) {
            SCOPED_TRACE(std::string(older->displayNameKey()) + (shared ? " shared" : " alone"));
            auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
            auto canvas = document->primaryObjectsContainer();
            auto first = placeFilled<MNRectObject>(canvas, Rect(0, 0, 200, 100), platform::Color::rgb(1, 1, 1, 1));
            auto filter = std::make_shared<Filter>();
            // Starts the filter in the way decoding does, without the defaults that an object
            // would give it; the test then enables it explicitly.
            filter->initForCopyOrDecoder(false);
            filter->setEnabled(true);
            auto style = first->filterCollection();
            if (shared) {
                // The first object's style becomes a shared one, and the second object is then
                // given the same style, so the filter has two users. A relative point can then no
                // longer be tied to one particular object.
                style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
                auto second = placeFilled<MNRectObject>(canvas, Rect(0, 150, 200, 100), platform::Color::rgb(1, 1, 1, 1));
                second->setFilterCollection(style);
            }
            // Takes the list, appends the filter and sets the list as a whole. Being last, it can
            // be fetched with back() after reading.
            auto filters = style->filters();
            filters.push_back(filter);
            style->setFilters(filters);
            auto bytes = MNDocument::archiveDocument(document);
            ASSERT_TRUE(bytes);
            auto read = MNDocument::readDocumentWithData(*bytes);
            ASSERT_TRUE(read) << read.error().description();
            auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
            // Objects keep their order through the archive, so index 0 is the first rectangle in
            // both cases.
            const auto readFilters = reopened->primaryObjectsContainer()->objects()[0]->filterCollection()->filters();
            auto readFilter = std::dynamic_pointer_cast<MNBaseFilter>(readFilters.back());
            ASSERT_TRUE(readFilter);
            EXPECT_EQ(floatOf(readFilter->valueForKey("radius")), 6);
            const Point start = *readFilter->valueForKey("gradientRelativeStartPoint").asPoint();
            const Point end = *readFilter->valueForKey("gradientRelativeEndPoint").asPoint();
            if (shared) {
                EXPECT_EQ(start, Point(0, 0)) << "two users: the points stay as read";
                EXPECT_EQ(end, Point(0, 0));
            } else {
                // An angle of 0 ran from the bottom to the top of the object.
                EXPECT_NEAR(start.x, end.x, 1e-6);
                EXPECT_NEAR(std::abs(start.y - end.y), 1, 1e-6);
            }
            reopened->teardown();
            document->teardown();
        }
    };
    auto shadow = std::make_shared<Older<MNInnerGradientShadowFilter>>();
    check(shadow);
    auto glow = std::make_shared<Older<MNInnerGradientGlowFilter>>();
    check(glow);
}

TEST(InnerGradient, TheRimIsColouredFromTheTopDownAndFixedToTheObject)
{
    // A white square with an inner gradient glow from yellow at the top to red at the bottom,
    // no blur: the rim shows yellow near the top edge and red near the bottom edge.
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        Canvas canvas;
        // The square covers 50 to 150 on both axes and y grows upwards, so the samples at y 149
        // and y 50 are the outermost rows inside its top and bottom edges.
        auto square = placeFilled<MNRectObject>(canvas.container, Rect(50, 50, 100, 100), platform::Color::rgb(1, 1, 1, 1));
        auto glow = added<MNInnerGradientGlowFilter>(square);
        glow->setRadius(4);
        const platform::Image image = canvas.render(family, 1);
        const auto top = bgraAt(image, 100, 149);
        const auto bottom = bgraAt(image, 100, 50);
        EXPECT_GT(top[2], 240);
        // Yellow and red both have full red, so that channel cannot tell them apart. Yellow shows
        // as green well above blue, and red as green well below red.
        EXPECT_LT(top[0], top[1] - 60) << "yellow at the top";
        EXPECT_GT(bottom[2], 240);
        EXPECT_LT(bottom[1], bottom[2] - 60) << "red at the bottom";
        EXPECT_GT(top[1], bottom[1] + 60);
        // The centre is 50 units from every edge, far beyond what a radius of 4 reaches, so it
        // must stay white apart from rounding.
        EXPECT_TRUE(near(bgraAt(image, 100, 100), {255, 255, 255, 255}, 3)) << "the middle untouched";
        EXPECT_EQ(bgraAt(image, 100, 40)[3], 0) << "nothing outside the object";
    }

    // The shadow's offset moves the dark rim, not the gradient: with the copy moved far down the
    // whole top of the object shows the gradient's colour at the top.
    Canvas canvas;
    auto square = placeFilled<MNRectObject>(canvas.container, Rect(50, 50, 100, 100), platform::Color::rgb(1, 1, 1, 1));
    auto shadow = added<MNInnerGradientShadowFilter>(square);
    // A radius of 0 gives the band a sharp edge, so samples 5 units on either side of it are clear
    // of any blur.
    shadow->setRadius(0);
    shadow->setXOffset(0);
    // A positive offset moves the copy down by 50, so it leaves the object's top half, y 100 to
    // 150, uncovered. That band is where the shadow shows.
    shadow->setYOffset(50);
    shadow->setGradient(MNGradient::createWithStartAndEnd(0, 1, 0, 1, 0, 0, 1, 1));
    const platform::Image image = canvas.render(0, 1);
    // The gradient spans the full height of the object. At y 145 it is 5% along, which leaves
    // about 242 of 255 green, and at y 105 it is 45% along with about 140, hence the limits of 200
    // and 100.
    EXPECT_GT(greenOf(image, 100, 145), 200) << "green near the top edge";
    EXPECT_GT(greenOf(image, 100, 105), 100) << "still green-blue down to the copy's edge";
    EXPECT_TRUE(near(bgraAt(image, 100, 95), {255, 255, 255, 255}, 3)) << "below the uncovered band the object shows";
}

TEST(InnerGradient, AlignedWithTheObjectTheGlowsPointsTurnWithIt)
{
    // A square turned a quarter turn counter-clockwise: unaligned, yellow stays at the canvas top;
    // aligned, the object's own top (now on the canvas's left) is yellow.
    for (bool aligned : {false, true}) {
        SCOPED_TRACE(aligned);
        Canvas canvas;
        auto square = placeFilled<MNRectObject>(canvas.container, Rect(50, 50, 100, 100), platform::Color::rgb(1, 1, 1, 1));
        // The matrix takes a unit point (x, y) to (150 - 100y, 50 + 100x). The middle of the
        // object's top, (0.5, 1), lands at (50, 100) on the left side, and the middle of its
        // bottom, (0.5, 0), at (150, 100) on the right. The square still covers the same area, so
        // the sample positions need no change.
        square->setMaskTransform(platform::AffineTransform(0, 100, -100, 0, 150, 50));
        auto glow = added<MNInnerGradientGlowFilter>(square);
        glow->setRadius(4);
        glow->setAlignWithObjectTransform(aligned);
        const platform::Image image = canvas.render(0, 1);
        // Green is compared because it is what separates yellow from red. The four samples sit in
        // the middle of each side, just inside the edge.
        const int topGreen = greenOf(image, 100, 149), bottomGreen = greenOf(image, 100, 50);
        const int leftGreen = greenOf(image, 50, 100), rightGreen = greenOf(image, 149, 100);
        EXPECT_GT(redOf(image, 100, 149), 240);
        if (aligned) {
            EXPECT_GT(leftGreen, rightGreen + 60) << "yellow on the object's top, the canvas's left; red on its right";
            // With the gradient running from left to right, these two samples are both halfway
            // along it and so have the same mixture. Unaligned, the same holds for the left and
            // right sides.
            EXPECT_NEAR(topGreen, bottomGreen, 10) << "top and bottom alike";
        } else {
            EXPECT_GT(topGreen, bottomGreen + 60) << "yellow at the canvas top";
            EXPECT_NEAR(leftGreen, rightGreen, 10) << "left and right alike";
        }
    }
}
