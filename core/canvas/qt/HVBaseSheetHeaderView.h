#pragma once

// The large title header of a sheet: 40 points high, a soft vertical gradient of the window
// colour, a hairline along its bottom, and the sheet's title centred in heavy 16-point type.

#include <QFont>
#include <QRectF>
#include <QWidget>

class HVBaseSheet;

class HVBaseSheetHeaderView : public QWidget
{
public:
    HVBaseSheetHeaderView(HVBaseSheet* sheet, QWidget* parent);

    HVBaseSheet* sheet() const { return m_sheet; }
    void setSheet(HVBaseSheet* sheet) { m_sheet = sheet; }
    static QFont titleFont();
    // Where the title is drawn, in the header's top-down coordinates.
    QRectF titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HVBaseSheet* m_sheet; // not owned
};
