#pragma once

// The settings of a HEIF export job, top to bottom: canvases, scaling, compression, anti-aliasing,
// background, labels.

#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

class ExportSheetJobConfigurationViewHEIFView : public ExportSheetJobConfigurationViewBaseView {
public:
    using ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView;

protected:
    std::string nibName() const override { return "ExportSheetJobConfigurationViewHEIFView"; }
    void nibDidLoad() override;
};
