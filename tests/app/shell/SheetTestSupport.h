#pragma once

// What sheet tests do in a document window as a person would: find the open sheet of a kind,
// pick an entry of a pop-up by clicking it, type a colour into a colour well's picker, and take
// the picture of the window with its sheets and pop-ups over it.

#include "AppShellTestSupport.h"

#include "app/color/ColorPickerControlView.h"
#include "app/color/ColorPickerWidget.h"
#include "tests/app/color/ColorPickerTestSupport.h"
#include "core/canvas/qt/HVBaseSheet.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <vector>

namespace sheettest {

// The sheet windows under the window, nested ones too. The sheet classes carry no meta-object of
// their own, so they are told apart by their C++ type.
inline std::vector<HVBaseSheetWindow*> sheetWindowsOf(QWidget& window)
{
    std::vector<HVBaseSheetWindow*> found;
    for (auto* dialog : window.findChildren<QDialog*>())
        if (auto* sheetWindow = dynamic_cast<HVBaseSheetWindow*>(dialog))
            found.push_back(sheetWindow);
    return found;
}

// The sheet of this kind shown over the window, or null; with `stillOpen`, only one that has not
// been closed.
template <class Sheet>
Sheet* sheetShownOver(QWidget& window, bool stillOpen = false)
{
    for (auto* sheetWindow : sheetWindowsOf(window))
        if (auto* sheet = dynamic_cast<Sheet*>(sheetWindow->baseSheet()); sheet && sheetWindow->isVisible() && (!stillOpen || sheet->isOpen()))
            return sheet;
    return nullptr;
}

// The open sheet of this kind over the window, or null.
template <class Sheet>
Sheet* openSheetOver(QWidget& window)
{
    return sheetShownOver<Sheet>(window);
}

// A click opens the pop-up's list; the arrow keys walk to the entry with this title and Return
// chooses it (a click in a list that has just opened counts as the end of the opening click).
// False when there is no such entry (the list is closed again).
inline bool chooseFromPopUp(QComboBox* popUp, const QString& title)
{
    EXPECT_TRUE(popUp);
    if (!popUp)
        return false;
    QTest::mouseClick(popUp, Qt::LeftButton, Qt::NoModifier, popUp->rect().center());
    apptest::AppShellTest::pump(0.05);
    QAbstractItemView* list = popUp->view();
    const int row = popUp->findText(title);
    if (row < 0 || !list->isVisible()) {
        popUp->hidePopup();
        ADD_FAILURE() << "no entry " << title.toStdString() << (list->isVisible() ? "" : " (the list did not open)");
        return false;
    }
    for (int step = 0; step <= popUp->count() && list->currentIndex().row() != row; ++step)
        QTest::keyClick(list, list->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(list->currentIndex().row(), row);
    QTest::keyClick(list, Qt::Key_Return);
    apptest::AppShellTest::pump(0.05);
    return true;
}

// A click on the well opens its picker; the colour's red, green and blue are typed into the
// numbers of the picker's chooser and the picker is closed.
inline void typeColourIntoWell(ColorPickerControlView* well, const QColor& colour)
{
    ASSERT_TRUE(well);
    QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, well->rect().center());
    apptest::AppShellTest::pump(0.05);
    ColorPickerWidget* picker = well->colorPickerWidget().get();
    ASSERT_TRUE(picker && picker->isOpen()) << "a click on the well opens the picker";
    colorpickertest::typeColourIntoPicker(picker, colour);
    apptest::AppShellTest::pump(0.05);
    picker->close();
    apptest::AppShellTest::pump(0.1);
}

// The window as a person sees it: the floating windows over it (a widget, a sheet, a pop-up's
// list) painted where they are, at the window's own pixel density.
inline QImage windowWithFloatingWindows(QWidget& window, const std::vector<QWidget*>& floating)
{
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    for (QWidget* top : floating) {
        EXPECT_TRUE(top && top->isVisible());
        if (!top)
            continue;
        const QPoint offset = top->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
        painter.drawPixmap(offset, top->grab());
    }
    painter.end();
    return image;
}

} // namespace sheettest
