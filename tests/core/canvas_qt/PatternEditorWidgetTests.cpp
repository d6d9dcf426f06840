// The pattern editor in a real canvas widget: real Qt mouse events drag the x stretch handle of
// a pattern fill, the drag undoes in one step, and a picture of the three handles over the
// filled shape is written for a look (mondrel-pattern-editor.png).

#include "CanvasWidgetTestSupport.h"

#include "core/filters/fills/MNFillWithPatternFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

using namespace canvasqttest;
using platform::Point;
using platform::Size;

namespace {

struct PatternEditorWidget : DocumentCanvasWidgetTest<>
{
    std::shared_ptr<MNRectObject> shape;
    std::shared_ptr<MNFillWithPatternFilter> fill;
    std::shared_ptr<MNPatternSingleObjectToolsModeAdaptor> adaptor;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(Size(400, 300));
        canvas->setShowRulers(false);
        shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        shape->setMaskTransform(platform::AffineTransform(200, 0, 0, 100, 100, 100));
        canvas->addObject(shape);
        fill = MNBaseFilter::createNewFilter<MNFillWithPatternFilter>();
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shape);
        // The default preset at full size, anchored 20 points into the shape.
        fill->setXStretch(1);
        fill->setYStretch(1);
        fill->setXPhase(20);
        fill->setYPhase(20);
        showCanvas(Size(600, 420));
        // What the inspector's "Edit Pattern" button enters.
        for (const auto& row : fill->propertyEditDictionaries())
            if (const auto* dictionary = row.asDictionary())
                if (auto found = dictionary->find("ObjectForToolsMode"); found != dictionary->end())
                    adaptor = found->second.objectAs<MNPatternSingleObjectToolsModeAdaptor>();
        view->setSelectedObjects({shape});
        view->enterSingleObjectToolModeForObject(adaptor);
        settle();
        document->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        view->exitSingleObjectToolMode();
        DocumentCanvasWidgetTest::TearDown();
    }
    std::shared_ptr<MNDocumentCanvasViewHandle> handle(const std::string& identifier) const
    {
        return view->findHandleForIdentifierForObject(
            identifier, std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(std::static_pointer_cast<platform::Object>(adaptor)));
    }
};

} // namespace

TEST_F(PatternEditorWidget, DraggingTheXStretchHandleStretchesTheTilesAndUndoesInOneStep)
{
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    ASSERT_TRUE(fill->pattern());
    const double tile = fill->pattern()->patternSize().width;
    ASSERT_GT(tile, 0);
    auto stretch = handle("xStretch");
    ASSERT_TRUE(stretch && handle("originPoint") && handle("yStretch"));
    EXPECT_NEAR(stretch->position().x, 120 + tile, 1e-6);
    EXPECT_NEAR(stretch->position().y, 120, 1e-6);

    widget->frameImage().save(mondrel::test::picturePath("mondrel-pattern-editor.png").c_str());

    const Point from = stretch->position();
    pressAt(at(from));
    dragTo(at(Point(from.x + 10, from.y)));
    dragTo(at(Point(from.x + 25, from.y + 3)));
    dragTo(at(Point(from.x + 40, from.y)));
    releaseAt(at(Point(from.x + 40, from.y)));
    settle();
    EXPECT_NEAR(fill->xStretch(), (tile + 40) / tile, 0.03);
    EXPECT_DOUBLE_EQ(fill->yStretch(), 1) << "the other axis stays";
    EXPECT_TRUE(view->isInSingleObjectToolMode()) << "a drag of a handle keeps the mode";

    widget->frameImage().save(mondrel::test::picturePath("mondrel-pattern-editor-dragged.png").c_str());

    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_DOUBLE_EQ(fill->xStretch(), 1) << "one undo step";
    EXPECT_FALSE(document->undoManager()->canUndo());
}
