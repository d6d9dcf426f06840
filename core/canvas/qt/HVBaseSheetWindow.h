#pragma once

// The window of a sheet: a dialog whose content is the sheet's header and content view. It
// hands its size changes, Escape and the user's close to its sheet.

#include <QDialog>

class HVBaseSheet;

class HVBaseSheetWindow : public QDialog
{
public:
    explicit HVBaseSheetWindow(HVBaseSheet* baseSheet);

    HVBaseSheet* baseSheet() const { return m_baseSheet; }
    void setBaseSheet(HVBaseSheet* sheet) { m_baseSheet = sheet; }

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    HVBaseSheet* m_baseSheet; // not owned; the sheet clears it when it goes
};
