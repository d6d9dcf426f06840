#pragma once

// The preview of an SVG job: the written file drawn by Qt's SVG renderer (no scripts, no
// network) over the chosen background, at the canvas size times the job's and the preview's
// zoom.

#include "app/sheets/ExportSheetPreviewViewBaseTypeView.h"

#include <QByteArray>

class QSvgRenderer;

class ExportSheetPreviewViewSVGImageTypeView : public ExportSheetPreviewViewBaseTypeView {
public:
    ExportSheetPreviewViewSVGImageTypeView(const QRect& frame, const std::shared_ptr<MNBaseExportControllerJob>& job,
                                           ExportSheetPreviewView* previewView);
    ~ExportSheetPreviewViewSVGImageTypeView() override;

    static bool canDisplayJob(const MNBaseExportControllerJob& job);
    const QByteArray& lastUsedSvgString() const { return m_lastUsedSvgString; }
    bool hasRenderableSVG() const;
    void teardown() override;

protected:
    void reloadDataFromJob(MNBaseExportControllerJob& job) override;
    void forceRemoveDataBecauseOfPreviousError() override;
    QSizeF sizeOfContentToDisplay() const override;
    void drawContentInContext(QPainter& painter) override;

private:
    QByteArray m_lastUsedSvgString;
    QSvgRenderer* m_svgRenderer = nullptr;
};
