// The progress sheet: its layout with and without Cancel, and what it lets through while it
// keeps the screen current during the caller's work.

#include "app/mainwindow/HVProgressSheet.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "support/QtTestApplication.h"

namespace {

TEST(ProgressSheet, CancelButtonOnlyWithAnActionAndTheBarMakesRoomForIt)
{
    mondreltest::ensureQtApplication();
    // The button ends at 590, so a width of 80 starts it at 510. QRect::right() is left + width -
    // 1, hence the + 1 in the next check.
    EXPECT_EQ(HVProgressSheet::cancelButtonFrameForFittedSize(80, 24).left(), 510);
    EXPECT_EQ(HVProgressSheet::cancelButtonFrameForFittedSize(80, 24).right() + 1, 590);
    // The bar gives up the button's width and a gap of 10: 500 - 80 - 10 = 410.
    EXPECT_EQ(HVProgressSheet::progressBarWidthForCancelButtonWidth(80), 410);

    QMainWindow parent;
    parent.resize(800, 600);
    parent.show();
    HVProgressSheet plain;
    plain.openAsSheetForWindow(&parent);
    EXPECT_EQ(plain.cancelButton(), nullptr);
    EXPECT_EQ(plain.progressIndicator()->width(), 500);
    plain.close();

    HVProgressSheet cancellable;
    cancellable.setCancelAction([] {});
    // Set before the sheet is open; the value has to be kept all the same.
    cancellable.setProgress(0.5);
    EXPECT_DOUBLE_EQ(cancellable.progress(), 0.5);
    cancellable.openAsSheetForWindow(&parent);
    ASSERT_TRUE(cancellable.cancelButton());
    // The real width depends on the style and font, so the expected bar width is worked out from
    // it.
    const int width = cancellable.cancelButton()->width();
    EXPECT_EQ(cancellable.cancelButton()->geometry().right() + 1, 590);
    EXPECT_EQ(cancellable.progressIndicator()->width(), 500 - width - 10);
    cancellable.close();
}

TEST(ProgressSheet, WhilePumpingOnlyCancelArrives)
{
    mondreltest::ensureQtApplication();
    // Counts the close events that reach the window, so one that slips through during the pumping
    // is seen even if the window stays visible.
    struct Window : QMainWindow
    {
        int closes = 0;
        void closeEvent(QCloseEvent* event) override
        {
            ++closes;
            event->accept();
        }
    } parent;
    parent.resize(800, 600);
    parent.show();
    int cancels = 0;
    HVProgressSheet sheet;
    sheet.setCancelAction([&] { ++cancels; });
    sheet.openAsSheetForWindow(&parent);
    // Queued while the caller works: a click on Cancel and a request to close the window.
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton); // delivered at once outside pumping
    EXPECT_EQ(cancels, 1);
    // Posted events wait in the queue until something processes them. A click needs both the press
    // and the release that follow.
    QCoreApplication::postEvent(&parent, new QCloseEvent);
    QCoreApplication::postEvent(sheet.cancelButton(),
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(sheet.cancelButton(),
                                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                                Qt::LeftButton, Qt::NoButton, {}));
    // Setting the progress runs the event processing. The queued click gets through and raises the
    // count from 1 to 2, while the close request, queued before it, does not reach the window.
    sheet.setProgress(0.3);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(parent.closes, 0);
    EXPECT_TRUE(parent.isVisible());
    sheet.close();
}

} // namespace
