#pragma once

// The settings of a layered PSD export job, top to bottom: canvases, scaling, the content scale
// (on the anti-aliasing slider), background, labels.

#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

class ExportSheetJobConfigurationViewPSDView : public ExportSheetJobConfigurationViewBaseView {
public:
    using ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView;

protected:
    std::string nibName() const override { return "ExportSheetJobConfigurationViewPSDView"; }
    void nibDidLoad() override;
};
