// The real message box behind the alerts, and what the document window remembers.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/ApplicationAlert.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "platform/foundation/UserDefaults.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace apptest;

namespace {

class AlertAndWindow : public AppShellTest {};

} // namespace

TEST_F(AlertAndWindow, MessageBoxIsWindowModalAndAnswersByButtonPosition)
{
    ApplicationAlert::setAnswererForTesting(nullptr);
    QMainWindow window;
    window.show();
    for (int button = 0; button < 3; ++button) {
        int answer = 0;
        ApplicationAlert::runAlert({"Question", "Details", {"First", "Second", "Third"}, &window}, [&](int code) { answer = code; });
        QPointer<QMessageBox> box = window.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->text(), "Question");
        EXPECT_EQ(box->informativeText(), "Details");
        QAbstractButton* target = nullptr;
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == QString::fromStdString(std::vector<std::string>{"First", "Second", "Third"}[std::size_t(button)]))
                target = candidate;
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
        pump();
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
    const QRect frame = document->mainWindow()->geometry();
    document->performClose();
    pump();
    EXPECT_TRUE(platform::UserDefaults::standard().stringForKey("framed.mondrelMainWindowRect").has_value());

    controller.openDocumentWithContentsOfURL(pathInFolder("framed.mondrel"), true);
    EXPECT_EQ(controller.documents().front()->mainWindow()->geometry().size(), frame.size());

    // A stored frame that would lose the window is ignored.
    platform::UserDefaults::standard().setStringForKey("{{0, 0}, {3, 2}}", "tiny.mondrelMainWindowRect");
    MainWindow& window = *controller.documents().front()->mainWindow();
    const QRect before = window.geometry();
    window.restorePositionsWithFileName("tiny.mondrel");
    EXPECT_EQ(window.geometry(), before);
}
