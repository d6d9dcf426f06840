// Edit > Undo and Redo name the step they would take back: each menu command by its own
// name, each drag, handle edit and nudge on the canvas by what it did to the objects.

#include "DocumentCommandsTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "tests/support/TestOutput.h"

#include <QKeyEvent>

namespace {

class UndoStepNames : public DocumentCommands {
protected:
    // The titles of Edit > Undo and Redo as the menu shows them now.
    static std::string undoTitle(MyDocument& document) { return title(document, "undo:"); }
    static std::string redoTitle(MyDocument& document) { return title(document, "redo:"); }
    static std::string title(MyDocument& document, const std::string& selector)
    {
        QMenuBar& bar = *document.mainWindow()->menuBar();
        emit ApplicationMenu::findMenu(bar, "Edit")->aboutToShow();
        const std::string text = ApplicationMenu::findItem(bar, selector)->text().toStdString();
        emit ApplicationMenu::findMenu(bar, "Edit")->aboutToHide();
        return text;
    }
    // Three rectangles side by side, all selected.
    std::shared_ptr<MyDocument> documentWithThreeSelectedShapes()
    {
        auto document = newDocument();
        for (int i = 0; i < 3; ++i)
            send(*document, "addRect:");
        const auto& objects = canvas(*document).objects();
        // Unevenly spread, so that aligning and distributing both move something.
        const double xs[] = {40, 230, 330}, ys[] = {0, 45, 10};
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->moveByDelta(xs[i] - frameOf(*objects[i]).origin.x, ys[i]);
        document->documentCanvasView()->setSelectedObjects(objects);
        pump();
        return document;
    }
    void drag(MyDocument& document, platform::Point from, platform::Point to)
    {
        sendCanvasMouse(document, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        sendCanvasMouse(document, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            sendCanvasMouse(document, QEvent::MouseMove,
                            platform::Point(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4),
                            Qt::NoButton, Qt::LeftButton);
        sendCanvasMouse(document, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        pump(0.05);
    }
};

} // namespace

TEST_F(UndoStepNames, EveryMenuCommandNamesItsStepForUndoAndRedo)
{
    struct Case {
        const char* selector;
        const char* name;
    };
    for (const Case& c : {Case{"addEllipse:", "Add Ellipse"}, Case{"alignLeft:", "Align Left"},
                          Case{"alignBottom:", "Align Bottom"}, Case{"distributeHorizontal:", "Distribute Horizontally"},
                          Case{"duplicate:", "Duplicate"}, Case{"delete:", "Delete"}, Case{"cut:", "Cut"},
                          Case{"addGroup:", "Group"}, Case{"mirrorHorizontal:", "Mirror Horizontally"},
Case{"addNewObjectsContainer:", "Add Canvas"}}) {
        SCOPED_TRACE(c.selector);
        auto document = documentWithThreeSelectedShapes();
        ASSERT_TRUE(send(*document, c.selector));
        EXPECT_EQ(undoTitle(*document), std::string("Undo ") + c.name);
        ASSERT_TRUE(send(*document, "undo:"));
        EXPECT_EQ(redoTitle(*document), std::string("Redo ") + c.name);
        // Redone, the step keeps its name for the next Undo.
        ASSERT_TRUE(send(*document, "redo:"));
        EXPECT_EQ(undoTitle(*document), std::string("Undo ") + c.name);
        document->close();
        pump();
    }
}

TEST_F(UndoStepNames, PasteNamesItsStepAfterCopyRecordedNothing)
{
    auto document = documentWithThreeSelectedShapes();
    send(*document, "alignTop:");
    ASSERT_EQ(undoTitle(*document), "Undo Align Top");
    send(*document, "copy:");
    EXPECT_EQ(undoTitle(*document), "Undo Align Top") << "copying changes nothing and names nothing";
    send(*document, "paste:");
    EXPECT_EQ(canvas(*document).objects().size(), 6u);
    EXPECT_EQ(undoTitle(*document), "Undo Paste");
}

TEST_F(UndoStepNames, CanvasDragsHandleEditsAndNudgesNameTheirSteps)
{
    auto document = documentWithThreeSelectedShapes();
    const auto rect = canvas(*document).objects().front();
    auto* view = document->documentCanvasView();
    view->setSelectedObjects({rect});
    pump();
    send(*document, "alignLeft:"); // a step to compare with; one object aligns to itself
    send(*document, "mirrorVertical:");
    ASSERT_EQ(undoTitle(*document), "Undo Mirror Vertically");

    // A click on the selected object moves nothing: the previous step keeps its name.
    const platform::Rect start = frameOf(*rect);
    const platform::Point centre(start.origin.x + start.size.width / 2, start.origin.y + start.size.height / 2);
    sendCanvasMouse(*document, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    sendCanvasMouse(*document, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(undoTitle(*document), "Undo Mirror Vertically");

    drag(*document, centre, platform::Point(centre.x + 17, centre.y + 9));
    ASSERT_NE(frameOf(*rect), start);
    EXPECT_EQ(undoTitle(*document), "Undo Move");
    {
        // The Edit menu as a person sees it now (looked at by hand).
        QMenu* menu = ApplicationMenu::findMenu(*document->mainWindow()->menuBar(), "Edit");
        menu->popup(document->mainWindow()->mapToGlobal(QPoint(20, 20)));
        pump(0.05);
        menu->grab().save(mondrel::test::picturePath("mondrel-edit-menu-after-drag.png").c_str());
        menu->hide();
        pump();
    }
    send(*document, "undo:");
    EXPECT_EQ(frameOf(*rect), start);
    EXPECT_EQ(redoTitle(*document), "Redo Move");
    EXPECT_EQ(undoTitle(*document), "Undo Mirror Vertically");

    // A corner handle resizes.
    view->setSelectedObjects({rect});
    pump(0.05);
    std::shared_ptr<MNDocumentCanvasViewHandle> corner;
    for (const auto& handle : view->currentHandles())
        if (handle->identifier() == "ObjectRect_BottomRight" || handle->identifier() == "ObjectRect_TopRight")
            corner = handle;
    ASSERT_TRUE(corner) << "the selected rectangle shows its corner handles";
    const platform::Size before = frameOf(*rect).size;
    drag(*document, corner->position(), platform::Point(corner->position().x + 25, corner->position().y));
    EXPECT_NE(frameOf(*rect).size.width, before.width);
    EXPECT_EQ(undoTitle(*document), "Undo Resize");

    // An arrow key nudges.
    const platform::Rect beforeNudge = frameOf(*rect);
    QTest::keyClick(canvasWidget(*document), Qt::Key_Right); // where the keys go after a click on the canvas
    pump();
    ASSERT_NE(frameOf(*rect), beforeNudge) << "the key nudged the rectangle";
    EXPECT_EQ(undoTitle(*document), "Undo Move");
}
