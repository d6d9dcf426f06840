// A saved document of two canvases with shapes and a group opens in a canvas view with every
// shape drawn. With MONDREL_WRITE_CANVAS_DOCUMENT set to a path, the document is also written
// there (for looking at the window that opens it).

#include "DocumentCanvasTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNTriangleObject.h"

#include "platform/foundation/FileSystem.h"

#include <cstdlib>

using namespace documentcanvastest;
using compositortest::makeShape;
using platform::Rect;
using platform::Size;

namespace {

std::shared_ptr<MNDocument> twoCanvasDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto first = document->primaryObjectsContainer();
    first->setSize(Size(400, 300));
    makeShape<MNRectObject>(first, Rect(30, 30, 150, 90));
    makeShape<MNEllipseObject>(first, Rect(220, 40, 140, 100));
    makeShape<MNStarObject>(first, Rect(40, 160, 110, 110));
    // A square with a round hole.
    auto group = MNGroupObject::create(first);
    auto square = makeShape<MNRectObject>(first, Rect(220, 170, 120, 100), false);
    auto hole = makeShape<MNEllipseObject>(first, Rect(250, 190, 60, 60), false);
    group->addSubObject(square);
    group->addSubObject(hole);
    hole->setEnclosingGroupObjectCombineMode(1);
    first->addObject(group);

    auto second = document->addNewObjectsContainer();
    second->setSize(Size(250, 300));
    makeShape<MNTriangleObject>(second, Rect(40, 150, 170, 120));
    auto pair = MNGroupObject::create(second);
    pair->addSubObject(makeShape<MNEllipseObject>(second, Rect(30, 30, 80, 80), false));
    pair->addSubObject(makeShape<MNRectObject>(second, Rect(130, 30, 80, 80), false));
    second->addObject(pair);
    return document;
}

} // namespace

TEST(SavedDocumentCanvas, TwoCanvasesWithShapesAndGroupsOpenWithEveryShapeDrawn)
{
    auto original = twoCanvasDocument();
    auto bytes = MNDocument::archiveDocument(original);
    ASSERT_TRUE(bytes);
    if (const char* path = std::getenv("MONDREL_WRITE_CANVAS_DOCUMENT"))
        ASSERT_TRUE(platform::FileSystem::writeFile(path, *bytes));
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto document = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->objectsContainers().size(), 2u);

    auto view = MNDocumentCanvasView::create(Size(900, 500));
    view->setIsInWindow(true);
    view->setDocument(document);
    view->forceSynchronousRelayout();
    platform::RunLoop::main().runUntilIdle();
    for (const auto& canvas : document->objectsContainers()) {
        auto layer = view->objectsContainerLayerForObjectsContainer(canvas);
        ASSERT_TRUE(layer);
        for (const auto& object : canvas->objects())
            EXPECT_FALSE(layer->rectToBeUsedForHitTestForObject(*object) == Rect()) << object->className();
        EXPECT_GE(layer->planeLayerCount(), 1u);
    }
    view->setZoomFactor(2);
    EXPECT_TRUE(waitForRebuilds(*view));
    view->teardown();
    document->teardown();
    original->teardown();
}
