/*
 * Passes what the user does to the window on to the sheet, so that the sheet's own close sequence
 * decides whether it hides. Once setBaseSheet has cleared the link, the dialog behaves as a plain
 * QDialog.
 */
#include "core/canvas/qt/HVBaseSheetWindow.h"

#include "core/canvas/qt/HVBaseSheet.h"

#include <QCloseEvent>

HVBaseSheetWindow::HVBaseSheetWindow(HVBaseSheet* baseSheet) : QDialog(nullptr), m_baseSheet(baseSheet)
{
    setObjectName("HVBaseSheetWindow");
    setSizeGripEnabled(false);
}

void HVBaseSheetWindow::reject()
{
    if (m_baseSheet)
        m_baseSheet->cancelOperation();
    else
        QDialog::reject();
}

void HVBaseSheetWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_baseSheet)
        m_baseSheet->layoutWindowContent();
}

void HVBaseSheetWindow::closeEvent(QCloseEvent* event)
{
    // A sheet that is not open has no close sequence to run, so the event takes QDialog's course.
    if (!m_baseSheet || !m_baseSheet->isOpen()) {
        QDialog::closeEvent(event);
        return;
    }
    // The sheet closes itself through its close sequence (which hides this window), or stays.
    event->ignore();
    if (m_baseSheet->isOpenAsNormalWindow())
        m_baseSheet->windowWillClose();
    else
        m_baseSheet->cancelOperation();
}
