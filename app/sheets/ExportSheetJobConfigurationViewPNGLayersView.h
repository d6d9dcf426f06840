#pragma once

// The settings of a PNG-per-layer export job, top to bottom: canvases, scaling, the content scale
// (on the anti-aliasing slider), background, labels.

#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

class ExportSheetJobConfigurationViewPNGLayersView : public ExportSheetJobConfigurationViewBaseView {
public:
    using ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView;

protected:
    std::string nibName() const override { return "ExportSheetJobConfigurationViewPNGLayersView"; }
    void nibDidLoad() override;
};
