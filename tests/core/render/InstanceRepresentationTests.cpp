// Instances and embedded documents in the compositor: the second representation of a root
// placed at its instance, chains of instances, the instance's own style on the copy, and the
// background and clip planes of an embedded document. One picture for a person to look at:
// mondrel-instances-and-embedded.png.

#include "CompositorTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/compositor/MNCompositorEmbeddedDocumentObjectRepresentation.h"
#include "core/compositor/MNCompositorInstanceObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <array>
#include <cmath>
#include <set>

using namespace compositortest;
using platform::Rect;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

void expectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

std::shared_ptr<MNInstanceObject> makeInstance(const std::shared_ptr<MNObjectsContainer>& canvas,
                                               const std::shared_ptr<MNBaseObject>& root, const Rect& rect)
{
    auto instance = std::make_shared<MNInstanceObject>();
    instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    place(instance, rect);
    canvas->addObject(instance);
    EXPECT_TRUE(instance->setRootObjectOfInstance(root));
    return instance;
}

Representation::RepresentationPointer nested(MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object,
                                             const Representation::RepresentationList& chain)
{
    return compositor.findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, chain);
}

// A document whose first canvas is `size`, with a background colour and two shapes.
std::shared_ptr<MNDocument> shownDocument(platform::Size size, platform::Color background)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSizeWithoutMovingObjects(size);
    canvas->setBackgroundColor(background);
    auto square = makeShape<MNRectObject>(canvas, Rect(-20, -20, 60, 60));
    addFilter(square, TestColorFillFilter::make(platform::Color::rgb(0.9, 0.6, 0.1)));
    auto disc = makeShape<MNEllipseObject>(canvas, Rect(size.width - 50, size.height - 40, 80, 80));
    addFilter(disc, TestColorFillFilter::make(platform::Color::rgb(0.1, 0.6, 0.2)));
    return document;
}

std::shared_ptr<MNEmbeddedDocumentObject> makeEmbedded(const std::shared_ptr<MNObjectsContainer>& canvas,
                                                       const std::shared_ptr<MNDocument>& document, const Rect& rect)
{
    auto embedded = std::make_shared<MNEmbeddedDocumentObject>();
    embedded->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    embedded->setEmbeddedDocument(document);
    place(embedded, rect);
    canvas->addObject(embedded);
    return embedded;
}

} // namespace

TEST(InstanceRepresentation, TheRootIsRepresentedAgainUnderTheInstanceAndDrawnWhereTheInstanceSits)
{
    Scene scene;
    auto root = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 40, 20));
    addFilter(root, TestColorFillFilter::make(platform::Color::rgb(1, 0, 0)));
    auto instance = makeInstance(scene.canvas, root, Rect(200, 100, 80, 40));
    scene.rebuild();

    auto instanceRepresentation = scene.representationOf(instance);
    ASSERT_TRUE(std::dynamic_pointer_cast<MNCompositorInstanceObjectRepresentation>(instanceRepresentation));
    auto direct = scene.representationOf(root);
    auto copy = nested(*scene.compositor, root, {instanceRepresentation});
    ASSERT_TRUE(direct);
    ASSERT_TRUE(copy);
    EXPECT_NE(direct, copy);
    EXPECT_EQ(copy->superObjectRepresentation(), instanceRepresentation);
    // The copy's range sits in the middle half of the instance's range.
    const double d = instanceRepresentation->toZRange() - instanceRepresentation->fromZRange();
    EXPECT_DOUBLE_EQ(copy->fromZRange(), instanceRepresentation->fromZRange() + 0.25 * d);
    EXPECT_DOUBLE_EQ(copy->toZRange(), instanceRepresentation->fromZRange() + 0.75 * d);

    expectRect(direct->planeForIdentifier("mask")->rect(), Rect(9, 9, 42, 22));
    expectRect(copy->planeForIdentifier("mask")->rect(), Rect(199, 99, 82, 42));
    // The instance has no planes of its own and hands on the copy's mask.
    EXPECT_TRUE(instanceRepresentation->planes().empty());
    Representation::PlaneList collected;
    instanceRepresentation->collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(collected);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0], copy->planeForIdentifier("mask"));

    // Removing the instance removes the copy with it.
    scene.canvas->removeObject(instance);
    scene.rebuild();
    EXPECT_FALSE(nested(*scene.compositor, root, {instanceRepresentation}));
    EXPECT_TRUE(scene.representationOf(root));
}

TEST(InstanceRepresentation, AnInstanceOfAnInstanceIsPlacedThroughBothAndFollowsItsRoot)
{
    Scene scene;
    auto root = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 40, 20));
    auto first = makeInstance(scene.canvas, root, Rect(100, 10, 80, 40));
    auto second = makeInstance(scene.canvas, first, Rect(100, 100, 40, 80));
    scene.rebuild();

    auto outer = scene.representationOf(second);
    auto middle = nested(*scene.compositor, first, {outer});
    ASSERT_TRUE(middle);
    auto innermost = nested(*scene.compositor, root, {outer, middle});
    ASSERT_TRUE(innermost);
    expectRect(innermost->planeForIdentifier("mask")->rect(), Rect(99, 99, 42, 82));
    Representation::PlaneList collected;
    outer->collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(collected);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0], innermost->planeForIdentifier("mask"));

    // A change of the root remakes every copy: the innermost path is new and its rect stays at
    // the outer instance.
    auto before = std::dynamic_pointer_cast<PathPlane>(innermost->planeForIdentifier("mask"))->pathDescriptor();
    place(root, Rect(10, 10, 40, 40));
    scene.rebuild();
    auto after = std::dynamic_pointer_cast<PathPlane>(innermost->planeForIdentifier("mask"))->pathDescriptor();
    EXPECT_NE(before, after);
    expectRect(innermost->planeForIdentifier("mask")->rect(), Rect(99, 99, 42, 82));

    // Moving the outer instance moves the copy.
    place(second, Rect(200, 150, 40, 80));
    scene.rebuild();
    expectRect(innermost->planeForIdentifier("mask")->rect(), Rect(199, 149, 42, 82));
}

// The compositor files each representation under its object and the chain of instances that led
// to it, in order: every way of reaching a shape finds its own representation, a chain in another
// order or cut short finds none, and a representation removed with its instance is forgotten
// while the others stay filed as they were.
TEST(InstanceRepresentation, EachChainOfInstancesFindsItsOwnRepresentationAndARemovedOneIsForgotten)
{
    Scene scene;
    auto root = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 40, 20));
    auto first = makeInstance(scene.canvas, root, Rect(100, 10, 80, 40));
    auto second = makeInstance(scene.canvas, first, Rect(100, 100, 40, 80));
    scene.rebuild();

    const auto firstDirect = scene.representationOf(first);
    const auto outer = scene.representationOf(second);
    ASSERT_TRUE(firstDirect);
    ASSERT_TRUE(outer);
    const auto middle = nested(*scene.compositor, first, {outer});
    ASSERT_TRUE(middle);

    struct Way
    {
        const char* name;
        std::shared_ptr<MNBaseObject> object;
        Representation::RepresentationList chain;
        bool shown;
    };
    const std::vector<Way> ways = {
        {"root shown directly", root, {}, true},
        {"root through the first instance", root, {firstDirect}, true},
        {"root through both instances", root, {outer, middle}, true},
        {"root through both, in the other order", root, {middle, outer}, false},
        {"root through the inner link alone", root, {middle}, false},
        {"root through the outer link alone", root, {outer}, false},
        {"the first instance through the second", first, {outer}, true},
        {"the second instance through the first", second, {firstDirect}, false},
    };
    std::set<const MNCompositorBaseObjectRepresentation*> distinct;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const auto found = nested(*scene.compositor, way.object, way.chain);
        EXPECT_EQ(bool(found), way.shown);
        if (!found)
            continue;
        EXPECT_EQ(found->object(), way.object);
        EXPECT_EQ(found->instantiatedFromInstanceObjectRepresentations(), way.chain);
        distinct.insert(found.get());
    }
    EXPECT_EQ(distinct.size(), 4u);

    // The second instance goes, and with it both representations reached through it.
    scene.canvas->removeObject(second);
    scene.rebuild();
    EXPECT_FALSE(scene.representationOf(second));
    EXPECT_FALSE(nested(*scene.compositor, first, {outer}));
    EXPECT_FALSE(nested(*scene.compositor, root, {outer, middle}));
    EXPECT_EQ(scene.representationOf(first), firstDirect);
    EXPECT_TRUE(nested(*scene.compositor, root, {firstDirect}));

    // A new instance of the first one in its place gets a chain of its own.
    const auto third = makeInstance(scene.canvas, first, Rect(100, 100, 40, 80));
    scene.rebuild();
    const auto outerAgain = scene.representationOf(third);
    ASSERT_TRUE(outerAgain);
    const auto middleAgain = nested(*scene.compositor, first, {outerAgain});
    ASSERT_TRUE(middleAgain);
    EXPECT_TRUE(nested(*scene.compositor, root, {outerAgain, middleAgain}));
    EXPECT_EQ(scene.representationOf(first), firstDirect);
}

TEST(InstanceRepresentation, AnInstanceWithoutRootOrInACycleShowsNothingAndTheRebuildEnds)
{
    Scene scene;
    auto lonely = std::make_shared<MNInstanceObject>();
    lonely->initWithObjectsContainerAndUniqueIdentifierIfAvailable(scene.canvas, std::nullopt);
    place(lonely, Rect(10, 10, 50, 50));
    scene.canvas->addObject(lonely);
    scene.rebuild();
    EXPECT_FALSE(scene.representationOf(lonely));

    // A group holding an instance of the group is refused by the model; nothing to draw, and
    // the rebuild ends.
    auto shape = makeShape<MNRectObject>(scene.canvas, Rect(10, 100, 50, 50));
    auto instance = makeInstance(scene.canvas, shape, Rect(100, 100, 50, 50));
    EXPECT_FALSE(shape->objectIsValid(nullptr) && instance->setRootObjectOfInstance(instance));
    scene.rebuild();
    EXPECT_TRUE(scene.representationOf(instance));

    // Deleting the root leaves the instance without content at the next rebuild.
    auto instanceRepresentation = scene.representationOf(instance);
    scene.canvas->deleteObject(shape);
    scene.rebuild();
    std::string reason;
    EXPECT_FALSE(instance->objectIsValid(&reason));
    EXPECT_EQ(reason, MNInstanceObject::kNoRootReason);
    EXPECT_FALSE(scene.representationOf(instance));
}

TEST(EmbeddedDocumentRepresentation, BackgroundAndClipPlanesSortOneTwoThreeAndOnlyTheCombineShows)
{
    Scene scene;
    auto document = shownDocument(platform::Size(200, 100), platform::Color::rgb(0.8, 0.8, 1.0));
    auto embedded = makeEmbedded(scene.canvas, document, Rect(50, 50, 200, 100));
    embedded->setShowBackgroundColorFromEmbeddedDocument(true);
    embedded->setClipToObjectsContainerSizeOfEmbeddedDocument(true);
    scene.rebuild();

    auto representation = std::dynamic_pointer_cast<MNCompositorEmbeddedDocumentObjectRepresentation>(
        scene.representationOf(embedded));
    ASSERT_TRUE(representation);
    auto background = representation->planeForIdentifier("Background Color Plane");
    auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->planeForIdentifier("Embedded Document Clip Combine Plane"));
    auto clip = representation->planeForIdentifier("Embedded Document Clip Plane");
    ASSERT_TRUE(background && combine && clip);
    EXPECT_EQ(background->sorting(), 1.0);
    EXPECT_EQ(combine->sorting(), 2.0);
    EXPECT_EQ(clip->sorting(), 3.0);
    EXPECT_TRUE(background->typeFlags() & 1);
    EXPECT_TRUE(combine->typeFlags() & 1);
    EXPECT_FALSE(clip->typeFlags() & 1);
    expectRect(combine->rect(), Rect(49, 49, 202, 102));

    // Only the combine plane shows; it clips with the clip plane, then draws the shown objects'
    // masks and the background.
    auto visible = representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(0, true, false);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0], combine);
    const auto& commands = combine->combinePlaneCommands();
    ASSERT_EQ(commands.size(), 2u);
    auto clipIn = std::dynamic_pointer_cast<PlanesCommand>(commands[0]);
    auto draw = std::dynamic_pointer_cast<PlanesCommand>(commands[1]);
    ASSERT_TRUE(clipIn && draw);
    EXPECT_EQ(clipIn->commandType(), PlanesCommand::kClipIn);
    ASSERT_EQ(clipIn->planes().size(), 1u);
    EXPECT_EQ(clipIn->planes()[0], clip);
    EXPECT_EQ(draw->commandType(), PlanesCommand::kDraw);
    EXPECT_EQ(draw->planes().size(), 3u); // background and the two shapes

    // The background colour reaches the fill filter.
    auto filter = representation->backgroundColorFillFilter();
    ASSERT_TRUE(filter);
    EXPECT_NEAR(filter->colorHandle()->color()->platformColor().red(), 0.8, 1e-6);
    document->primaryObjectsContainer()->setBackgroundColor(platform::Color::rgb(0.2, 0.3, 0.4));
    embedded->markContentAsDirty();
    scene.rebuild();
    EXPECT_NEAR(representation->backgroundColorFillFilter()->colorHandle()->color()->platformColor().blue(), 0.4, 1e-6);

    // Moving keeps the paths and moves the rects; switching the background off drops its
    // plane and filter.
    auto clipPath = std::dynamic_pointer_cast<PathPlane>(clip)->pathDescriptor();
    place(embedded, Rect(60, 50, 200, 100));
    scene.rebuild();
    expectRect(combine->rect(), Rect(59, 49, 202, 102));
    expectRect(clip->rect(), Rect(59, 49, 202, 102));
    EXPECT_EQ(std::dynamic_pointer_cast<PathPlane>(clip)->pathDescriptor(), clipPath);
    embedded->setShowBackgroundColorFromEmbeddedDocument(false);
    scene.rebuild();
    EXPECT_FALSE(representation->planeForIdentifier("Background Color Plane"));
    EXPECT_FALSE(representation->backgroundColorFillFilter());
}

TEST(EmbeddedDocumentRepresentation, AClearBackgroundDrawsNoPlaneAndAnEmptyCanvasStillClips)
{
    Scene scene;
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSizeWithoutMovingObjects(platform::Size(100, 100));
    document->primaryObjectsContainer()->setBackgroundColor(platform::Color::clear());
    auto embedded = makeEmbedded(scene.canvas, document, Rect(0, 0, 100, 100));
    embedded->setShowBackgroundColorFromEmbeddedDocument(true);
    embedded->setClipToObjectsContainerSizeOfEmbeddedDocument(true);
    scene.rebuild();
    auto representation = scene.representationOf(embedded);
    ASSERT_TRUE(representation);
    EXPECT_FALSE(representation->planeForIdentifier("Background Color Plane"));
    EXPECT_TRUE(representation->planeForIdentifier("Embedded Document Clip Combine Plane"));
    EXPECT_TRUE(representation->unfullfilledDependenciesToOtherObjectRepresentations().empty());
}

TEST(EmbeddedDocumentRepresentation, ADocumentShownInsideItselfIsExpandedOnce)
{
    Scene scene;
    auto document = shownDocument(platform::Size(100, 100), platform::Color::white());
    auto outer = makeEmbedded(scene.canvas, document, Rect(0, 0, 200, 200));
    // The shown document shows itself again.
    auto inner = makeEmbedded(document->primaryObjectsContainer(), document, Rect(10, 10, 50, 50));
    scene.rebuild();
    auto outerRepresentation = scene.representationOf(outer);
    ASSERT_TRUE(outerRepresentation);
    EXPECT_FALSE(nested(*scene.compositor, inner, {outerRepresentation}));
    inner->setEmbeddedDocument(nullptr);
    document->teardown();
}

TEST(InstanceRepresentation, APictureOfInstancesAndAnEmbeddedDocument)
{
    Scene scene(platform::Size(480, 240));
    scene.canvas->setBackgroundColor(platform::Color::white());
    auto root = makeShape<MNEllipseObject>(scene.canvas, Rect(20, 140, 80, 60));
    addFilter(root, TestColorFillFilter::make(platform::Color::rgb(0.9, 0.1, 0.1)));
    // A stretched copy, a turned copy with the instance's own blue fill, and a copy of a copy.
    auto wide = makeInstance(scene.canvas, root, Rect(120, 160, 140, 40));
    auto turned = makeInstance(scene.canvas, root, Rect(290, 140, 80, 60));
    turned->setMaskTransform(platform::transformConcat(
        turned->maskTransform(), platform::transformConcat(platform::transformMakeTranslation(-330, -170),
                                                           platform::transformConcat(platform::transformMakeRotation(0.5),
                                                                                     platform::transformMakeTranslation(330, 170)))));
    addFilter(turned, TestColorFillFilter::make(platform::Color::rgb(0.1, 0.2, 0.9)));
    auto copyOfCopy = makeInstance(scene.canvas, wide, Rect(400, 130, 60, 90));
    // An embedded document with its background, clipped to its canvas: the shapes that reach
    // over its edges are cut.
    auto document = shownDocument(platform::Size(200, 100), platform::Color::rgb(0.85, 0.85, 1.0));
    auto embedded = makeEmbedded(scene.canvas, document, Rect(20, 10, 200, 100));
    embedded->setShowBackgroundColorFromEmbeddedDocument(true);
    embedded->setClipToObjectsContainerSizeOfEmbeddedDocument(true);
    auto unclipped = makeEmbedded(scene.canvas, document, Rect(260, 10, 200, 100));
    (void)copyOfCopy;
    (void)unclipped;

    scene.compositor->setContentsScale(1.0);
    auto composite = scene.compositor->compositeImageFromObjectRepresentationsWithImageScale(1.0);
    ASSERT_TRUE(composite);
    const platform::Image image = composite->createCGImageRef();
    ASSERT_TRUE(image);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-instances-and-embedded.png"), image));
    // BGRA at a canvas point (y up in the canvas, rows top first in the image).
    auto at = [&](double x, double y) {
        const auto* p = image.data() + std::size_t(image.height() - 1 - int(y)) * image.bytesPerRow() + std::size_t(x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_GT(at(60, 170)[2], 200);  // the root, red
    EXPECT_GT(at(190, 180)[2], 200); // its stretched copy, red
    EXPECT_LT(at(190, 180)[0], 60);
    EXPECT_GT(at(330, 170)[0], 200); // the turned copy, blue by its own style
    EXPECT_GT(at(430, 175)[2], 200); // the copy of the copy, red
    // Clipped embedded document: its background inside, nothing past its left edge.
    EXPECT_GT(at(120, 60)[0], 200);
    EXPECT_LT(at(12, 12)[1], 240);   // the canvas's white shows through outside, no orange
    EXPECT_GT(at(25, 15)[2], 200);   // the square's visible corner, orange
    // Unclipped: the square reaches out past the left edge (orange at x 245).
    EXPECT_GT(at(250, 15)[2], 200);
    EXPECT_LT(at(250, 15)[0], 60);
}
