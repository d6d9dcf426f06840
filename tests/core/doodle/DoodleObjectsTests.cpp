// Doodle layers as document objects: a region's outer contours, holes and filled holes as path
// objects and groups, layers without colour or disabled, and which selections a doodle can start
// from.

#include "tests/core/doodle/DoodleControllerTestSupport.h"
#include "tests/core/doodle/DoodleTestSupport.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerLayerFillMarker.h"
#include "core/doodle/objects/MNDoodleControllerLayerObjects.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

using namespace doodletest;
using platform::Point;

namespace {

// Checks both directions between doodle layers and document objects: contours turned into paths
// and groups, and selected objects turned into layers. A layer is given polygons and a colour, the
// main run loop is run until idle, and then the objects made from it are inspected. Whether a path
// is filled is read from the first colour fill among its filters, with null meaning no fill. The
// conversion works on the layer's current state, so cases that share a controller must reset what
// the case before left behind.
std::shared_ptr<MNFillWithColorFilter> fillOf(const MNBaseObject& object)
{
    for (const auto& filter : object.filterCollection()->filters())
        if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
            return fill;
    return nullptr;
}

struct DoodleObjects : ::testing::Test {
    MNDoodleControllerPointer controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    void TearDown() override { controller->teardown(); }
    // Reuses the controller's selected layer and replaces its region and colour. Fill markers are
    // not touched, so a caller that needs none has to clear them.
    MNDoodleControllerLayerPointer layerWith(const std::vector<std::vector<Point>>& polygons,
                                             std::optional<platform::Color> color)
    {
        auto layer = controller->selectedLayer();
        layer->setStrokesPath(regionOf(polygons));
        layer->setPlatformStrokePathColor(color);
        // Work the setters have put off to the main run loop is finished here, so the caller gets
        // a settled layer.
        platform::RunLoop::main().runUntilIdle();
        return layer;
    }
};

TEST_F(DoodleObjects, RegionsBecomePathsGroupsWithSubtractingHolesAndColouredFilledHoles)
{
    const auto blue = platform::Color::rgb(0.1, 0.3, 0.9, 1);
    struct Case {
        const char* name;
        std::vector<std::vector<Point>> polygons;
        std::optional<platform::Color> color;
        bool markerInHole;
        std::size_t topLevel;
        bool group;
        // 1 for a bare hole, which is cut out of the outline, and 0 for a filled one, which is
        // drawn as a shape of its own like the outline.
        std::int32_t holeCombineMode;
        bool holeFilledRed;
    };
    // A contour with a hole gives one group of two paths, whereas two separate blobs give two
    // top-level paths and no group.
    const std::vector<Case> cases = {
        {"ring", {square(0, 0, 100), square(20, 20, 30, false)}, blue, false, 1, true, 1, false},
        {"ring with a filled hole", {square(0, 0, 100), square(20, 20, 30, false)}, blue, true, 1, true, 0, true},
        {"two blobs", {square(0, 0, 40), square(100, 0, 40)}, blue, false, 2, false, 0, false},
        {"no colour", {square(0, 0, 40)}, std::nullopt, false, 1, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = layerWith(c.polygons, c.color);
        // The same layer serves all the cases, so a marker from the filled hole would otherwise
        // still be there in the next one.
        layer->setFillMarkers({});
        if (c.markerInHole) {
            // The marker is added and placed within one pair of live updates, and the loop then
            // runs idle before the count is checked. (30, 30) lies in the hole of 20 ... 50, so
            // the marker has something to fill.
            controller->beginLiveUpdates();
            layer->addNewFillMarker()->setLocation({30, 30});
            controller->endLiveUpdates();
            platform::RunLoop::main().runUntilIdle();
            ASSERT_EQ(layer->fillMarkers().size(), 1u);
        }
        const auto objects = MNDoodleControllerLayerObjects::createMondrelObjects(*layer);
        ASSERT_EQ(objects.size(), c.topLevel);
        if (c.group) {
            const auto group = std::dynamic_pointer_cast<MNGroupObject>(objects[0]);
            ASSERT_TRUE(group);
            ASSERT_EQ(group->subObjects().size(), 2u);
            // The order matters: the outline comes first and the hole after it, since the hole's
            // combine mode applies to what is already there.
            const auto outer = std::dynamic_pointer_cast<MNPathObject>(group->subObjects()[0]);
            const auto hole = std::dynamic_pointer_cast<MNPathObject>(group->subObjects()[1]);
            ASSERT_TRUE(outer && hole);
            EXPECT_EQ(outer->enclosingGroupObjectCombineMode(), 0);
            EXPECT_EQ(hole->enclosingGroupObjectCombineMode(), c.holeCombineMode);
            ASSERT_TRUE(fillOf(*outer));
            EXPECT_NEAR(fillOf(*outer)->colorHandle()->platformColor().blue(), 0.9, 1e-3);
            if (c.holeFilledRed) {
                ASSERT_TRUE(fillOf(*hole));
                // No colour was given to the marker, so this is the red it starts with. It also
                // shows that the hole does not take the layer's blue.
                EXPECT_NEAR(fillOf(*hole)->colorHandle()->platformColor().red(), 1, 1e-3);
            } else {
                EXPECT_FALSE(fillOf(*hole)) << "a hole carries no fill of its own";
            }
        } else {
            for (const auto& object : objects) {
                const auto path = std::dynamic_pointer_cast<MNPathObject>(object);
                ASSERT_TRUE(path);
                EXPECT_EQ(path->pathMode(), MNPathObject::kPathModeFill);
                // A layer without a colour still yields its path, but with no fill on it.
                EXPECT_EQ(fillOf(*path) != nullptr, c.color.has_value());
            }
        }
    }
}

TEST_F(DoodleObjects, DisabledAndEmptyLayersMakeNothingAndWithoutACanvasNothingIsAdded)
{
    auto layer = layerWith({square(0, 0, 40)}, platform::Color::rgb(0, 0, 0, 1));
    layer->setEnabled(false);
    EXPECT_TRUE(MNDoodleControllerLayerObjects::createMondrelObjects(*layer).empty());
    // Enabled again first, so the empty result below can only come from the missing region.
    layer->setEnabled(true);
    layer->setStrokesPath(nullptr);
    EXPECT_TRUE(MNDoodleControllerLayerObjects::createMondrelObjects(*layer).empty());
    // Without a canvas to add to, finishing answers the objects but adds and selects nothing.
    layerWith({square(0, 0, 40)}, std::nullopt);
    EXPECT_EQ(controller->createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(
                  false, false).size(), 1u);
}

TEST(DoodleFromObjects, OnlyANonEmptySelectionOfOneCanvasCanStartADoodle)
{
    auto one = MNObjectsContainer::create();
    auto two = MNObjectsContainer::create();
    // Takes either object type and hands back the same type. The transform makes the object 50 by
    // 30 with its origin at (10, 10), so there is an outline to take over.
    const auto make = [](auto object, const std::shared_ptr<MNObjectsContainer>& canvas) {
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        object->setMaskTransform(platform::AffineTransform(50, 0, 0, 30, 10, 10));
        return object;
    };
    auto rectangle = make(std::make_shared<MNRectObject>(), one);
    auto ellipse = make(std::make_shared<MNEllipseObject>(), one);
    auto elsewhere = make(std::make_shared<MNRectObject>(), two);
    one->addObjects({rectangle, ellipse});
    two->addObject(elsewhere);
    EXPECT_FALSE(MNDoodleController::canStartDoodleFromObjects({}));
    EXPECT_TRUE(MNDoodleController::canStartDoodleFromObjects({rectangle, ellipse}));
    // Each of the two objects would do alone; it is the mixture of containers that is refused.
    EXPECT_FALSE(MNDoodleController::canStartDoodleFromObjects({rectangle, elsewhere}));

    // Started from them: one layer each, holding the outline, and nothing to undo.
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(one, nullptr);
    controller->fillInitialRunsFromObjects({rectangle, ellipse});
    ASSERT_EQ(controller->layers().size(), 2u);
    // Layers follow the order of the objects given, and each remembers its source, so the second
    // layer belongs to the ellipse.
    EXPECT_EQ(controller->layers()[1]->usedObjectsToCreateLayer(), MNBaseObjectList{ellipse});
    for (const auto& layer : controller->layers())
        EXPECT_FALSE(layer->strokesPath()->runs().empty());
    EXPECT_FALSE(controller->undoManager()->canUndo());
    // The source objects are remembered so that finishing can pass on their styles or delete them.
    EXPECT_TRUE(controller->hasAnyOldObjectsToRemoveOrTransferStyles());
    controller->teardown();
}

} // namespace
