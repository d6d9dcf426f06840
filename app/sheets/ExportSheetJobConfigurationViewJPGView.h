#pragma once

// The settings of a JPEG export job, top to bottom: canvases, scaling with resolution,
// compression, anti-aliasing, background, labels.

#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

class ExportSheetJobConfigurationViewJPGView : public ExportSheetJobConfigurationViewBaseView {
public:
    using ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView;

protected:
    std::string nibName() const override { return "ExportSheetJobConfigurationViewJPGView"; }
    void nibDidLoad() override;
};
