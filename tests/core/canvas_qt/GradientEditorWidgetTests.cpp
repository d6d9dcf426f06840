// The gradient editor in a real canvas widget: real Qt mouse events drag the end point of a
// linear gradient fill, the drag undoes in one step, and a picture of the editor's handles over
// the filled shape is written for a look (mondrel-gradient-editor.png).

#include "CanvasWidgetTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

using namespace canvasqttest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Every test starts with a 200 by 100 rectangle whose gradient is already open for handle editing,
// and with an empty undo stack. SetUp builds shape and fill, takes the tools adaptor out of the
// fill's property rows and enters the mode with it; handle() then finds the handles that belong to
// that adaptor.
struct GradientEditorWidget : DocumentCanvasWidgetTest<>
{
    std::shared_ptr<MNRectObject> shape;
    std::shared_ptr<MNFillWithGradientFilter> fill;
    std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor> adaptor;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(Size(400, 300));
        canvas->setShowRulers(false);
        shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Maps the unit square to x 100 ... 300 and y 100 ... 200, so the relative point (0.5, 0)
        // lies at (200, 100) on the canvas.
        shape->setMaskTransform(platform::AffineTransform(200, 0, 0, 100, 100, 100));
        canvas->addObject(shape);
        fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shape);
        fill->setAlignWithObjectTransform(false);
        showCanvas(Size(600, 420));
        // What the inspector's "Edit Gradient" button enters.
        for (const auto& row : fill->propertyEditDictionaries())
            if (const auto* dictionary = row.asDictionary())
                if (auto found = dictionary->find("ObjectForToolsMode"); found != dictionary->end())
                    adaptor = found->second.objectAs<MNGradientSingleObjectToolsModeAdaptor>();
        // The adaptor must be found by now: the mode is entered for it, and handle() looks handles
        // up by it.
        view->setSelectedObjects({shape});
        view->enterSingleObjectToolModeForObject(adaptor);
        settle();
        // The setup's own edits must not stay undoable, or canUndo() would still find them after
        // the test's single undo.
        document->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        view->exitSingleObjectToolMode();
        DocumentCanvasWidgetTest::TearDown();
    }
    // Looked up again on each call, so a position read after a drag is the current one. The
    // dynamic cast gives null if the adaptor provides no handles.
    std::shared_ptr<MNDocumentCanvasViewHandle> handle(const std::string& identifier) const
    {
        return view->findHandleForIdentifierForObject(
            identifier, std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(std::static_pointer_cast<platform::Object>(adaptor)));
    }
};

} // namespace

TEST_F(GradientEditorWidget, DraggingTheEndPointMovesTheGradientAndUndoesInOneStep)
{
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    auto end = handle("endPoint");
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->position().x, 200, 1e-6);
    EXPECT_NEAR(end->position().y, 100, 1e-6);

    widget->frameImage().save(mondrel::test::picturePath("mondrel-gradient-editor.png").c_str());

    // Three moves make one drag; a separate undo step for each would show up in the undo checks at
    // the end.
    pressAt(at(Point(200, 100)));
    dragTo(at(Point(220, 110)));
    dragTo(at(Point(245, 122)));
    dragTo(at(Point(262, 131)));
    releaseAt(at(Point(262, 131)));
    settle();
    // (262 - 100) / 200 = 0.81 and (131 - 100) / 100 = 0.31. One canvas unit is 0.005 across and
    // 0.01 down, so the tolerance allows for about a pixel of rounding.
    EXPECT_NEAR(fill->gradientRelativeEndPoint().x, 0.81, 0.011);
    EXPECT_NEAR(fill->gradientRelativeEndPoint().y, 0.31, 0.011);
    EXPECT_EQ(fill->gradientRelativeStartPoint(), Point(0.5, 1.0)) << "the start stays";
    EXPECT_TRUE(view->isInSingleObjectToolMode()) << "a drag of a handle keeps the mode";
    EXPECT_NEAR(handle("endPoint")->position().x, 262, 1.01);

    widget->frameImage().save(mondrel::test::picturePath("mondrel-gradient-editor-dragged.png").c_str());

    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(fill->gradientRelativeEndPoint(), Point(0.5, 0.0)) << "one undo step";
    EXPECT_FALSE(document->undoManager()->canUndo());
}
