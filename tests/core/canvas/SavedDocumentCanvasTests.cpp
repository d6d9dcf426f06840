// A saved document of two canvases with shapes and a group opens in a canvas view with every
// shape drawn. With MONDREL_WRITE_CANVAS_DOCUMENT set to a path, the document is also written
// there (for looking at the window that opens it).

#include "DocumentCanvasTestSupport.h"
#include "TwoCanvasDocument.h"


#include "platform/foundation/FileSystem.h"

#include <cstdlib>

using namespace documentcanvastest;
using documentcanvastest::twoCanvasDocument;
using platform::Rect;
using platform::Size;


TEST(SavedDocumentCanvas, TwoCanvasesWithShapesAndGroupsOpenWithEveryShapeDrawn)
{
    auto original = twoCanvasDocument();
    auto bytes = MNDocument::archiveDocument(original);
    ASSERT_TRUE(bytes);
    if (const char* path = std::getenv("MONDREL_WRITE_CANVAS_DOCUMENT")) {
        ASSERT_TRUE(platform::FileSystem::writeFile(path, *bytes));
    }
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
