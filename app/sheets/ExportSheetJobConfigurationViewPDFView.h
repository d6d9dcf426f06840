#pragma once

// The settings of a PDF export job, top to bottom: canvases, scaling, the resolution of embedded
// images, background, labels.

#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

class ExportSheetJobConfigurationViewPDFView : public ExportSheetJobConfigurationViewBaseView {
public:
    using ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView;

protected:
    std::string nibName() const override { return "ExportSheetJobConfigurationViewPDFView"; }
    void nibDidLoad() override;
};
