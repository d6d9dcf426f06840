// The base of filters rendered by a private compositor: which container it renders, when the
// private compositor is made again, the order and kind of the copied planes, their identifiers
// and outline marks, and that the private state is kept per primary compositor.

#include "tests/core/fills/EmbeddedDocumentTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/filters/fills/MNBaseSecondaryCompositorFilter.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <set>

using namespace filltest;
using namespace embeddedtest;
using platform::Color;
using platform::Rect;

namespace {

using CombinePlane = MNCompositorObjectRepresentationCombinePlane;

// Renders whatever container the test hands it.
class ContainerFilter : public MNBaseSecondaryCompositorFilter {
public:
    // The local static registers the class once, on first use, and links it to its base class.
    // Later calls return the same description.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<ContainerFilter>("TestSecondaryContainerFilter", MNBaseSecondaryCompositorFilter::classInfo())
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::int32_t filterType() const override { return 3; }
    bool planesShouldBeOrderedBehindMask() const override { return behind; }

    // The overrides below simply report these public members, so a test steers the filter by
    // assigning to them between two passes. Assigning announces nothing, which is why
    // Scene::render marks the host dirty itself.
    std::shared_ptr<MNObjectsContainer> container;
    bool behind = false;
    bool outline = false;
    // Counts the calls of the preparing hook, including those of passes that end without a
    // container.
    int prepared = 0;

protected:
    std::shared_ptr<MNObjectsContainer> objectsContainerToUseForSecondaryCompositor(SecondaryRendering&) const override
    {
        // Null is a valid answer: the filter then has no private compositor for that pass and
        // yields no planes.
        return container;
    }
    void prepareObjectsContainerToUseForSecondaryCompositorForObjectRepresentationInPrimaryCompositor(
        SecondaryRendering&, const std::shared_ptr<MNCompositorBaseObjectRepresentation>&, double, MNCompositor&, bool, bool,
        std::int32_t, PlaneList&) override
    {
        ++prepared;
    }
    bool shouldUsePlaneFromSecondaryCompositorForOutline(const MNCompositorObjectRepresentationBasePlane&) const override
    {
        return outline;
    }
    // Planes the object's own outline marking leaves alone, so that only the hook marks them.
    std::uint32_t typeFlagsToAssignToPlaneFromSecondaryCompositor(const MNCompositorObjectRepresentationBasePlane&) const override
    {
        return MNCompositorObjectRepresentationBasePlane::kTypeFlagShadow;
    }
};

// A second plane for the object: a border ring.
void addBorder(const std::shared_ptr<MNBaseObject>& object)
{
    auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    border->setRadius(3);
    border->setColor(Color::rgb(0, 0, 0, 1));
    Canvas::addFilter(object, border);
}

// Members are initialised in the order they are declared, and that order matters: the host is
// placed on the canvas, and the compositor is made from it. The filter joins the host in the
// constructor body, when all of them exist.
struct Scene {
    Canvas canvas;
    std::shared_ptr<MNRectObject> host = canvas.place<MNRectObject>(Rect(10, 10, 50, 50));
    std::shared_ptr<ContainerFilter> filter = std::make_shared<ContainerFilter>();
    std::shared_ptr<MNCompositor> compositor = canvas.compositor();
    std::vector<std::shared_ptr<MNObjectsContainer>> privates;

    Scene() { Canvas::addFilter(host, filter); }
    // The primary compositor goes first, then the filter with its private compositors, and last
    // the containers those compositors render. The reverse order would tear containers down under
    // compositors still using them.
    ~Scene()
    {
        compositor->teardown();
        filter->teardown();
        for (const auto& container : privates)
            container->teardown();
    }
    // Each call makes a fresh 100 by 100 container and records it, so that it outlives the
    // filter's use of it and the destructor can tear it down.
    std::shared_ptr<MNObjectsContainer> privateCanvas()
    {
        privates.push_back(MNObjectsContainer::create());
        privates.back()->setSize({100, 100});
        return privates.back();
    }
    // Runs one synchronous pass and returns only the planes that belong to the filter under test.
    // The result is empty both when the host has no representation and when the filter gave no
    // planes.
    std::vector<std::shared_ptr<Plane>> render()
    {
        host->markContentAsDirty();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto representation = representationOf(*compositor, host);
        return representation ? planesOfFilter(*representation, *filter) : std::vector<std::shared_ptr<Plane>>{};
    }
};

} // namespace

TEST(SecondaryCompositorFilter, TheContainerItRendersDecidesWhichPrivateCompositorServes)
{
    Scene scene;
    EXPECT_TRUE(scene.render().empty()) << "no container, no planes";
    EXPECT_FALSE(scene.filter->secondaryCompositorForPrimaryCompositor(*scene.compositor));
    EXPECT_EQ(scene.filter->prepared, 1) << "the hook runs whatever the outcome";

    auto first = scene.privateCanvas();
    placeColoured<MNRectObject>(first, Rect(0, 0, 20, 20), Color::rgb(1, 0, 0, 1));
    // From here on one filter and one primary compositor go through the whole sequence: a
    // container, the same again, another, an empty one, none, and the first once more.
    scene.filter->container = first;
    EXPECT_EQ(scene.render().size(), 1u);
    auto made = scene.filter->secondaryCompositorForPrimaryCompositor(*scene.compositor);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->objectsContainer(), first);
    EXPECT_EQ(made->optimizationMode(), MNBaseSecondaryCompositorFilter::kSecondaryOptimizationMode);
    // Both automatic switches are off, so the private compositor does not rebuild by itself when
    // its container changes; the filter's own pass drives it.
    EXPECT_FALSE(made->automaticallyRebuildForObjectsContainerChanges());
    EXPECT_FALSE(made->automaticallyRebuildForChangedRenderingProperties());
    scene.render();
    // Compares pointers: a pass with an unchanged container must reuse the compositor, not make an
    // equal one.
    EXPECT_EQ(scene.filter->secondaryCompositorForPrimaryCompositor(*scene.compositor), made) << "kept across passes";

    auto second = scene.privateCanvas();
    placeColoured<MNRectObject>(second, Rect(0, 0, 20, 20), Color::rgb(0, 1, 0, 1));
    placeColoured<MNRectObject>(second, Rect(30, 30, 20, 20), Color::rgb(0, 0, 1, 1));
    scene.filter->container = second;
    EXPECT_EQ(scene.render().size(), 2u);
    // The test's own shared pointer keeps the replaced compositor alive, so that its state can
    // still be asked for after the filter has let it go.
    EXPECT_TRUE(made->isTornDown()) << "another container replaces the compositor, the old one torn down";
    EXPECT_NE(scene.filter->secondaryCompositorForPrimaryCompositor(*scene.compositor), made);

    auto empty = scene.privateCanvas();
    scene.filter->container = empty;
    EXPECT_TRUE(scene.render().empty()) << "an empty container leaves none of the earlier planes";

    scene.filter->container = nullptr;
    scene.render();
    // Without a container the private compositor itself is dropped, not just its planes.
    EXPECT_FALSE(scene.filter->secondaryCompositorForPrimaryCompositor(*scene.compositor));
    scene.filter->container = first;
    EXPECT_EQ(scene.render().size(), 1u) << "a later container gets a fresh compositor";
}

TEST(SecondaryCompositorFilter, BehindTheMaskEachObjectsPlanesAreReversedButTheObjectsKeepTheirOrder)
{
    Scene scene;
    auto source = scene.privateCanvas();
    // Two planes each: the shape and its border.
    auto a = placeColoured<MNRectObject>(source, Rect(0, 0, 20, 20), Color::rgb(1, 0, 0, 1));
    auto b = placeColoured<MNRectObject>(source, Rect(40, 40, 20, 20), Color::rgb(0, 0, 1, 1));
    addBorder(a);
    addBorder(b);
    scene.filter->container = source;
    // Both directions run on the same scene, so the second round also shows that switching the
    // flag takes effect on a filter that has already rendered.
    for (bool behind : {false, true}) {
        scene.filter->behind = behind;
        const auto planes = scene.render();
        auto secondary = scene.filter->secondaryCompositorForPrimaryCompositor(*scene.compositor);
        ASSERT_TRUE(secondary);
        std::vector<Rect> expected;
        // The expected order comes from the private compositor's own representations. If objects A
        // and B have planes A1, A2, B1, B2, the front order is just that, while behind the mask it
        // is A2, A1, B2, B1: reversed within an object, not across objects.
        for (const auto& representation : secondary->objectRepresentationsSortedByToZRange()) {
            // This is a local copy of the list, so reversing it leaves the representation's own
            // planes as they were.
            auto own = representation->allOrderedPlanesAndReturnOnlyVisible(true);
            if (behind)
                std::reverse(own.begin(), own.end());
            for (const auto& plane : own)
                expected.push_back(plane->rect());
        }
        ASSERT_EQ(expected.size(), 4u);
        ASSERT_EQ(planes.size(), 4u);
        auto representation = representationOf(*scene.compositor, scene.host);
        // The result's order is the order of the sortings the compositor gave.
        auto ordered = planes;
        // In front, planes are read by rising sorting value, behind the mask by falling value.
        // Being stable, the sort keeps planes of equal value in the order the filter returned
        // them.
        std::stable_sort(ordered.begin(), ordered.end(), [behind](const auto& x, const auto& y) {
            return behind ? x->sorting() > y->sorting() : x->sorting() < y->sorting();
        });
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(ordered[i]->rect(), expected[i]) << (behind ? "behind " : "front ") << i;
        // A's square spans x 0 to 20 and B's starts at 40, so 30 separates them even with a border
        // of 3 around each.
        EXPECT_LT(ordered[1]->rect().origin.x, 30) << "A's planes come before B's";
        EXPECT_GT(ordered[2]->rect().origin.x, 30);
    }
}

TEST(SecondaryCompositorFilter, CombinePlanesArriveAsBitmapsAndHiddenPlanesAsNothing)
{
    Scene scene;
    auto source = scene.privateCanvas();
    placeColoured<MNRectObject>(source, Rect(0, 0, 20, 20), Color::rgb(1, 0, 0, 1));
    // Half opacity with a border: one combine plane stands for both planes, which are hidden.
    auto faded = placeColoured<MNRectObject>(source, Rect(40, 40, 20, 20), Color::rgb(0, 0, 1, 1));
    addBorder(faded);
    // The opacity has to apply to shape and border together, which is what makes the private
    // compositor combine them. Two separately faded planes would show through each other where
    // they overlap.
    faded->setOpacity(0.5f);
    scene.filter->container = source;
    const auto planes = scene.render();
    // One plane for the opaque square and one for the combined pair. If the hidden originals were
    // copied too there would be four.
    ASSERT_EQ(planes.size(), 2u);
    int paths = 0, bitmaps = 0;
    std::set<std::string> identifiers;
    for (const auto& plane : planes) {
        EXPECT_FALSE(std::dynamic_pointer_cast<CombinePlane>(plane)) << "no combine plane leaves the private compositor";
        paths += std::dynamic_pointer_cast<PathPlane>(plane) != nullptr;
        // Combine planes are excluded explicitly, so that one matching the bitmap cast could not
        // be counted as the plain bitmap wanted here.
        bitmaps += std::dynamic_pointer_cast<BitmapPlane>(plane) && !std::dynamic_pointer_cast<CombinePlane>(plane);
        // The set drops duplicates, so a repeated identifier makes it smaller than the list of
        // planes.
        identifiers.insert(plane->identifier());
    }
    EXPECT_EQ(paths, 1);
    EXPECT_EQ(bitmaps, 1);
    EXPECT_EQ(identifiers.size(), planes.size()) << "identifiers of one call all differ";
}

TEST(SecondaryCompositorFilter, OutlineMembershipFollowsTheHook)
{
    Scene scene;
    auto source = scene.privateCanvas();
    placeColoured<MNRectObject>(source, Rect(0, 0, 20, 20), Color::rgb(1, 0, 0, 1));
    scene.filter->container = source;
    // The pass is needed only to create the host's representation, which is handed to the filter
    // directly below.
    scene.render();
    auto representation = representationOf(*scene.compositor, scene.host);
    ASSERT_TRUE(representation);
    // As the filter hands its planes over, before the object's own outline marking runs.
    for (bool outline : {true, false, true}) {
        scene.filter->outline = outline;
        // The filter is called directly, at scale 1 with content and geometry both dirty, so the
        // planes are seen before the host's representation works on them.
        const auto planes =
            scene.filter
                ->alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                    representation, 1, *scene.compositor, true, true, 0);
        ASSERT_EQ(planes.size(), 1u);
        const auto& marks = planes[0]->shouldBeUsedInOutlineForObjectIdentifiers();
        // The set of identifiers may be absent; the test for it comes first, and absence counts as
        // not marked.
        const bool marked = marks && marks->count(scene.host->uniqueIdentifier());
        EXPECT_EQ(marked, outline);
        EXPECT_EQ(planes[0]->typeFlags(), MNCompositorObjectRepresentationBasePlane::kTypeFlagShadow);
    }
}

TEST(SecondaryCompositorFilter, EachPrimaryCompositorHasItsOwnPrivateStateAndCopiesStartWithout)
{
    Scene scene;
    auto source = scene.privateCanvas();
    placeColoured<MNRectObject>(source, Rect(0, 0, 20, 20), Color::rgb(1, 0, 0, 1));
    scene.filter->container = source;
    scene.render();
    // A second primary compositor over the same canvas reaches the very same filter object, which
    // therefore has to keep two private states apart.
    auto other = scene.canvas.compositor();
    other->rebuildAndRenderObjectRepresentationsSynchronously();
    auto mine = scene.filter->secondaryCompositorForPrimaryCompositor(*scene.compositor);
    auto theirs = scene.filter->secondaryCompositorForPrimaryCompositor(*other);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(theirs);
    EXPECT_NE(mine, theirs);
    other->teardown();
    other.reset();
    // The state of a vanished primary compositor is cleared during a later pass of another one, so
    // this render comes before the check. The test's own pointer keeps the private compositor
    // available for the question.
    scene.render();
    EXPECT_TRUE(theirs->isTornDown()) << "dropped once its primary compositor is gone";

    // The embedded-document fill: copies and decoded filters have none until they render.
    auto fill = std::make_shared<MNFillWithEmbeddedDocumentFilter>();
    fill->initForCopyOrDecoder(false);
    fill->setEmbeddedDocument(solidDesign({10, 10}, Color::rgb(1, 0, 0, 1)));
    Canvas::addFilter(scene.host, fill);
    scene.render();
    // Establishes that the original does have private state; without this the checks on the copy
    // and the decoded filter would prove nothing.
    EXPECT_TRUE(fill->hasSecondaryRendering());
    auto copy = platform::copyAs<MNFillWithEmbeddedDocumentFilter>(std::static_pointer_cast<platform::Object>(fill));
    EXPECT_FALSE(copy->hasSecondaryRendering());
    // The copy stands alone (the fill's style would bring the whole canvas along).
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(copy)));
    ASSERT_TRUE(bytes.ok()) << bytes.error().description();
    // The reader is given the list of root classes it may produce, here just the fill.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNFillWithEmbeddedDocumentFilter"});
    ASSERT_TRUE(read.ok()) << read.error().description();
    auto decoded = read->objectAs<MNFillWithEmbeddedDocumentFilter>();
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->hasSecondaryRendering());
    // Scene's destructor tears down only its own filter, so the fill and its two offspring are
    // torn down by hand. For the fill this also shows that teardown discards the private state.
    fill->teardown();
    EXPECT_FALSE(fill->hasSecondaryRendering());
    copy->teardown();
    decoded->teardown();
}
