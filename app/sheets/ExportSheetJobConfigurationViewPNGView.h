#pragma once

// The settings of a PNG export job, top to bottom: canvases, scaling with resolution, anti-
// aliasing, background, labels.

#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

class ExportSheetJobConfigurationViewPNGView : public ExportSheetJobConfigurationViewBaseView {
public:
    using ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView;

protected:
    std::string nibName() const override { return "ExportSheetJobConfigurationViewPNGView"; }
    void nibDidLoad() override;
};
