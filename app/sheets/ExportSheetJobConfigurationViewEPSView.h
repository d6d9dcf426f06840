#pragma once

// The settings of an EPS export job, top to bottom: canvases, scaling, the resolution of embedded
// images, background (never transparent), labels.

#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

class ExportSheetJobConfigurationViewEPSView : public ExportSheetJobConfigurationViewBaseView {
public:
    using ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView;

protected:
    std::string nibName() const override { return "ExportSheetJobConfigurationViewEPSView"; }
    void nibDidLoad() override;
};
