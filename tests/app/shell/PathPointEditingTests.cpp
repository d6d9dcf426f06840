// A click on a selected path, without a drag, edits its points: the first time and every time
// after the person has left the point editing.

#include "DocumentCommandsTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"

#include <QKeyEvent>

namespace {

class PathPointEditing : public DocumentCommands {};

} // namespace

TEST_F(PathPointEditing, AClickOnASelectedPathEntersItsPointEditingAgainAfterLeavingIt)
{
    auto document = newDocument();
    ASSERT_TRUE(send(*document, "addTriangle:"));
    ASSERT_TRUE(send(*document, "convertToPath:"));
    auto* area = document->mainWindow()->documentCanvasView();
    auto& view = *area->canvasView();
    ASSERT_EQ(view.selectedObjects().size(), 1u);
    const auto path = view.selectedObjects().front();
    ASSERT_TRUE(path->isKindOfClass("MNPathObject"));
    ASSERT_FALSE(view.isInSingleObjectToolMode()) << "a path of three points is not edited at once";

    const platform::Rect frame = frameOf(*path);
    // Low in the triangle, where its area is wide.
    const platform::Point inside(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height * 0.3);
    const auto click = [&] {
        sendCanvasMouse(*document, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        sendCanvasMouse(*document, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click();
        ASSERT_TRUE(view.isInSingleObjectToolMode()) << "the click on the selected path edits its points";
        EXPECT_EQ(std::dynamic_pointer_cast<MNBaseObject>(view.objectForSingleObjectToolMode()), path);
        EXPECT_EQ(frameOf(*path), frame) << "the click moved nothing";
        // Return leaves the point editing; the path stays selected.
        QTest::keyClick(area, Qt::Key_Return);
        pump();
        ASSERT_FALSE(view.isInSingleObjectToolMode());
        ASSERT_EQ(view.selectedObjects(), MNBaseObjectList{path});
    }
}
