// A new document's window up to its first frame: what that frame shows, and what must already
// work in it although parts of the window are only made when first needed.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QImage>

#include <chrono>

using namespace apptest;

namespace {

class DocumentFirstFrame : public AppShellTest {
protected:
    // A new document shown, the main loop run until its canvas drew the first frame.
    std::shared_ptr<MyDocument> newDocumentToFirstFrame()
    {
        auto document = MyDocumentController::sharedDocumentController().newDocument();
        if (!document)
            return nullptr;
        bool painted = false;
        document->mainWindow()->setFirstFrameHandler([&] { painted = true; });
        document->showWindows();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!painted && std::chrono::steady_clock::now() < until)
            pump(0.005);
        document->mainWindow()->setFirstFrameHandler(nullptr);
        return painted ? document : nullptr;
    }
};

} // namespace

// The whole window as first shown, kept for a person to look at.
TEST_F(DocumentFirstFrame, PictureOfTheWindowAtItsFirstFrame)
{
    auto document = newDocumentToFirstFrame();
    ASSERT_TRUE(document) << "the window drew its first frame";
    const QImage picture = document->mainWindow()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(mondrel::test::picturePath("empty-document-first-frame.png"))));
    document->close();
}
