#pragma once

class HVBaseSheet;

// Told at the start of every close of a sheet, after the sheet's own sheetWillDisappear.
class HVBaseSheetDelegate
{
public:
    virtual ~HVBaseSheetDelegate() = default;
    virtual void sheetWillClose(HVBaseSheet&) {}
};
