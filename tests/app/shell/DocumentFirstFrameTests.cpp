// A new document's window up to its first frame: what that frame shows, and what must already
// work in it although parts of the window are only made when first needed.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/panels/LayersContentViewBaseRowView.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QToolButton>

#include <chrono>
#include <cstdlib>
#include <tuple>

using namespace apptest;

namespace {

class DocumentFirstFrame : public AppShellTest
{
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

// How much a button's picture differs from its own top-left pixel (what is behind the icon),
// summed over every pixel and premultiplied channel: a picture drawn at a quarter of its opacity
// has a quarter of the ink.
long inkOf(QWidget& button)
{
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb background = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
    long ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
            ink += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                   std::abs(qBlue(p) - qBlue(background)) + std::abs(qAlpha(p) - qAlpha(background));
        }
    return ink;
}

} // namespace

// The canvas row's lock and eye are faint until the pointer is over the row, and they are drawn
// so by the buttons themselves (no graphics effect, whose first drawing would make the window
// deliver every pending resize of its hidden panels and menus).
TEST_F(DocumentFirstFrame, TheCanvasRowsButtonsAreFaintUntilThePointerIsOverTheRow)
{
    auto document = newDocumentToFirstFrame();
    ASSERT_TRUE(document) << "the window drew its first frame";
    LayersContentViewBaseRowView* row = nullptr;
    // The row class declares no meta-object of its own, so it is told apart by its C++ type.
    for (auto* widget : document->mainWindow()->findChildren<QWidget*>())
        if (auto* shown = dynamic_cast<LayersContentViewBaseRowView*>(widget);
            shown && shown->isVisible() && shown->lockedButton() && shown->enabledButton())
            row = shown;
    ASSERT_NE(row, nullptr) << "the layers panel shows the canvas row with its buttons";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    for (QToolButton* button : {row->lockedButton(), row->enabledButton()})
        EXPECT_EQ(button->graphicsEffect(), nullptr) << button->objectName().toStdString();
    ASSERT_DOUBLE_EQ(row->alphaValueForLockButton(), 0.25);
    ASSERT_DOUBLE_EQ(row->alphaValueForEnableButton(), 0.25);
    const long faintLock = inkOf(*row->lockedButton());
    const long faintEye = inkOf(*row->enabledButton());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(row->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(row, &enter);
    ASSERT_DOUBLE_EQ(row->alphaValueForLockButton(), 1.0);
    const long fullLock = inkOf(*row->lockedButton());
    const long fullEye = inkOf(*row->enabledButton());
    for (auto [name, faint, full] :
         {std::tuple{"lock", faintLock, fullLock}, std::tuple{"eye", faintEye, fullEye}}) {
        SCOPED_TRACE(name);
        ASSERT_GT(full, 0) << "the icon is drawn";
        // A quarter of the ink, give or take the rounding of the blend.
        EXPECT_GT(faint, full * 15 / 100);
        EXPECT_LT(faint, full * 35 / 100);
    }

    QApplication::sendEvent(row, &leave);
    EXPECT_EQ(inkOf(*row->lockedButton()), faintLock) << "faint again once the pointer left";
    document->close();
}

// The whole window as first shown, kept for a person to look at.
TEST_F(DocumentFirstFrame, PictureOfTheWindowAtItsFirstFrame)
{
    auto document = newDocumentToFirstFrame();
    ASSERT_TRUE(document) << "the window drew its first frame";
    const QImage picture = document->mainWindow()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(
        picture.save(QString::fromStdString(mondrel::test::picturePath("empty-document-first-frame.png"))));
    document->close();
}
