// The real message box behind the alerts, and what the document window remembers.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "core/model/DocumentTestSupport.h" // tests/core/model
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestOutput.h"

#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace apptest;

namespace {

// Adds nothing to AppShellTest; it only gives these tests their own suite name. Each one runs
// between that fixture's SetUp and TearDown, so it starts with the shown alerts cleared and a
// scripted answerer in place of a message box.
class AlertAndWindow : public AppShellTest {};

} // namespace

TEST_F(AlertAndWindow, MessageBoxIsWindowModalAndAnswersByButtonPosition)
{
    // SetUp's answerer would reply without opening a box. Removing it makes runAlert build a real
    // QMessageBox. TearDown clears the answerer too, so nothing has to be put back here.
    ApplicationAlert::setAnswererForTesting(nullptr);
    QMainWindow window;
    window.show();
    for (int button = 0; button < 3; ++button) {
        int answer = 0;
        // runAlert returns while the box is still open, and the callback fills in the answer after
        // the click. The answer is captured by reference, so it must outlive the box's closing,
        // which the wait at the end of each round ensures.
        ApplicationAlert::runAlert({"Question", "Details", {"First", "Second", "Third"}, &window, {}}, [&](int code) { answer = code; });
        QPointer<QMessageBox> box = window.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->text(), "Question");
        EXPECT_EQ(box->informativeText(), "Details");
        QAbstractButton* target = nullptr;
        // Matching on the caption ties the click to the button's place in the request, not to the
        // order in which Qt lists or lays out the buttons.
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == QString::fromStdString(std::vector<std::string>{"First", "Second", "Third"}[std::size_t(button)]))
                target = candidate;
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
        pump();
        // The code counts from the first button in request order: clicking "Third" (button 2) must
        // give kFirstButtonReturn + 2.
        EXPECT_EQ(answer, ApplicationAlert::kFirstButtonReturn + button);
        // The box deletes itself once closed; the next round must find the next one.
        for (int i = 0; i < 100 && !box.isNull(); ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            pump(0.01);
        }
        ASSERT_TRUE(box.isNull());
    }
}

TEST_F(AlertAndWindow, ErrorAlertShowsTheDescriptionAndTheSuggestion)
{
    // SetUp's answerer is still installed here, so the alert is recorded instead of opening a box,
    // and alerts() can be checked at once without pumping.
    ApplicationAlert::runErrorAlert({"MondrelDocument", 200, "This is not a Mondrel document", "Try another file."}, nullptr);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "This is not a Mondrel document");
    EXPECT_EQ(alerts()[0].informativeText, "Try another file.");
    EXPECT_EQ(alerts()[0].buttons, std::vector<std::string>{"OK"});
}

TEST_F(AlertAndWindow, WindowFrameIsRememberedByFileNameWhenTheDocumentCloses)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    writeDocument(pathInFolder("framed.mondrel"));
    controller.openDocumentWithContentsOfURL(pathInFolder("framed.mondrel"), true);
    auto document = controller.documents().front();
    document->mainWindow()->setGeometry(120, 90, 700, 500);
    // Read back rather than assumed, because the window may not take exactly the geometry it was
    // asked for.
    const QRect frame = document->mainWindow()->geometry();
    document->performClose();
    pump();
    // The key is the bare file name followed by "MainWindowRect". The folder plays no part, so a
    // file of the same name elsewhere shares the entry.
    EXPECT_TRUE(platform::UserDefaults::standard().stringForKey("framed.mondrelMainWindowRect").has_value());

    controller.openDocumentWithContentsOfURL(pathInFolder("framed.mondrel"), true);
    // Only the size is compared, since a window system may place a window somewhere other than
    // where it was asked to.
    EXPECT_EQ(controller.documents().front()->mainWindow()->geometry().size(), frame.size());

    // A stored frame that would lose the window is ignored.
    platform::UserDefaults::standard().setStringForKey("{{0, 0}, {3, 2}}", "tiny.mondrelMainWindowRect");
    MainWindow& window = *controller.documents().front()->mainWindow();
    const QRect before = window.geometry();
    // The argument alone picks the stored entry, so a window showing framed.mondrel can be handed
    // the 3 by 2 frame kept under the tiny.mondrel key. The geometry must come through unchanged.
    window.restorePositionsWithFileName("tiny.mondrel");
    EXPECT_EQ(window.geometry(), before);
}

TEST_F(AlertAndWindow, StartupWindowOffersNewOpenAndTheRecentDocuments)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    writeDocument(pathInFolder("Older.mondrel"));
    writeDocument(pathInFolder("Newest Logo.mondrel"));
    // The order of these two calls matters: the list puts the latest noted document first, so
    // "Newest Logo.mondrel" is expected at index 0.
    controller.noteNewRecentDocumentURL(pathInFolder("Older.mondrel"));
    controller.noteNewRecentDocumentURL(pathInFolder("Newest Logo.mondrel"));
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump(0.15); // the section follows the recent-documents notification
    QMainWindow& window = *startup.window();
    const auto& recent = startup.startupWindowControllerSectionsContainerView()->recentDocumentsSection();
    ASSERT_EQ(recent->subSections().size(), 1u);
    const auto& entries = recent->subSections().front()->documents();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(static_cast<StartupWindowControllerSectionRecentDocument&>(*entries[0]).path(), pathInFolder("Newest Logo.mondrel"));

    // Found by object name, so the button's caption can change without breaking the test.
    auto* newButton = window.findChild<QPushButton*>("newDocument");
    ASSERT_NE(newButton, nullptr);
    QTest::mouseClick(newButton, Qt::LeftButton);
    pump();
    // The two files above were only noted as recent, never opened, so the single document here is
    // the one the button created.
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_FALSE(startup.isVisible()); // the document window took over
}

TEST_F(AlertAndWindow, CanvasAreaDrawsEachCanvasAndItsShapes)
{
    // Shapes without fills are drawn in black by the canvases' compositors.
    auto rectShape = [](const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& rect) {
        auto shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Scale first, then move. For the rectangle (50, 50, 200, 100) the unit corner (1, 1) goes
        // to (200, 100) and then to (250, 150). In the other order the offset would be scaled as
        // well, and 50 would become 10000.
        shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                                          platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
        return shape;
    };
    // Each window gets a model of its own: closing a document tears its model down.
    auto makeModel = [&](bool withObjects) {
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto first = model->primaryObjectsContainer();
        first->setSize(platform::Size(600, 400));
        auto second = model->addNewObjectsContainer();
        second->setSize(platform::Size(300, 500));
        if (withObjects) {
            first->addObject(rectShape(first, platform::Rect(50, 50, 200, 100)));
            second->addObject(rectShape(second, platform::Rect(20, 300, 100, 150)));
        }
        return model;
    };
    // Shows the model in a real document window, grabs the canvas view as an image and returns the
    // number of nearly black pixels. The image is also saved under the given path for looking at
    // by eye.
    auto countShapePixels = [&](std::shared_ptr<MNDocument> shown, const std::string& png) {
        auto document = MyDocument::initWithDocument(shown);
        document->showWindows();
        pump();
        QImage image = document->mainWindow()->documentCanvasView()->grab().toImage();
        image.save(QString::fromStdString(png));
        int shape = 0, page = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as shape when all three channels are below 40, which lets
                // slightly lightened black through: (39, 39, 39) counts, (40, 0, 0) does not. Page
                // pixels must be exactly white.
                shape += c.red() < 40 && c.green() < 40 && c.blue() < 40 ? 1 : 0;
                page += c == Qt::white ? 1 : 0;
            }
        // More than a quarter of the view must be white page. Without this, a view that drew
        // nothing could also report zero shape pixels and pass the empty case.
        EXPECT_GT(page, image.width() * image.height() / 4) << png;
        return shape;
    };
    // The empty document is the control: it shows that nothing else in the view is dark enough to
    // be counted as a shape.
    EXPECT_EQ(countShapePixels(makeModel(false), mondrel::test::picturePath("mondrel-canvas-area-empty.png")), 0);
    // At full scale the two shapes cover 200 x 100 + 100 x 150 = 35000 pixels. The limit of 400 is
    // far lower, so the check does not depend on the zoom the window opens with.
    EXPECT_GT(countShapePixels(makeModel(true), mondrel::test::picturePath("mondrel-canvas-area-objects.png")), 400);
}
