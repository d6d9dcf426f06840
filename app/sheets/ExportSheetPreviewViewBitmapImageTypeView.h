#pragma once

// The preview of the jobs that give pictures (PNG, JPEG, HEIF, PSD, PNG per layer, EPS). A
// folder of layer files is shown flattened, the file that sorts last on top. EPS files are not
// decoded here: the same canvas is drawn through the compositor at the job's zoom in its place.

#include "app/sheets/ExportSheetPreviewViewBaseTypeView.h"

#include <QImage>

#include <string>

class ExportSheetPreviewViewBitmapImageTypeView : public ExportSheetPreviewViewBaseTypeView {
public:
    using ExportSheetPreviewViewBaseTypeView::ExportSheetPreviewViewBaseTypeView;

    static bool canDisplayJob(const MNBaseExportControllerJob& job);
    const QImage& loadedImage() const { return m_loadedImage; }
    // The picture of a file (PNG, JPEG, HEIF, the merged image of a PSD) or of a folder of
    // layer files drawn over each other in path order; null when nothing could be read.
    static QImage imageForResultAtPath(const std::string& path);

    void teardown() override;
    void zoomLevelDidChange() override;

protected:
    void reloadDataFromJob(MNBaseExportControllerJob& job) override;
    void forceRemoveDataBecauseOfPreviousError() override;
    QSizeF sizeOfContentToDisplay() const override;
    void drawContentInContext(QPainter& painter) override;

private:
    QImage m_loadedImage;
};
