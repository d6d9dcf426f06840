/*
 * Reads the SVG result into a byte array, loads it into a QSvgRenderer and draws it stretched to
 * the content rectangle. The size comes from the document's canvas and the job, not from the SVG
 * file, so it can be worked out even when the file did not load.
 */
#include "app/sheets/ExportSheetPreviewViewSVGImageTypeView.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetPreviewView.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The renderer is a child of this widget, so Qt deletes it along with the view and the raw pointer
// needs no delete.
ExportSheetPreviewViewSVGImageTypeView::ExportSheetPreviewViewSVGImageTypeView(
    const QRect& frame, const std::shared_ptr<MNBaseExportControllerJob>& job, ExportSheetPreviewView* previewView)
    : ExportSheetPreviewViewBaseTypeView(frame, job, previewView), m_svgRenderer(new QSvgRenderer(this))
{
}

ExportSheetPreviewViewSVGImageTypeView::~ExportSheetPreviewViewSVGImageTypeView() = default;

bool ExportSheetPreviewViewSVGImageTypeView::canDisplayJob(const MNBaseExportControllerJob& job)
{
    return job.isKindOfClass("MNSVGExportControllerJob");
}

bool ExportSheetPreviewViewSVGImageTypeView::hasRenderableSVG() const
{
    return m_svgRenderer && m_svgRenderer->isValid();
}

void ExportSheetPreviewViewSVGImageTypeView::reloadDataFromJob(MNBaseExportControllerJob& job)
{
    // Without a result path the drawing loaded earlier stays in place.
    if (job.temporaryURLToSaveExecuteWithDocumentResultTo().empty())
        return;
    QFile file(QString::fromStdString(job.temporaryURLToSaveExecuteWithDocumentResultTo()));
    // An unreadable file becomes an empty array; the renderer is then not valid and drawing is
    // skipped.
    m_lastUsedSvgString = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Qt's renderer runs no scripts and loads nothing from the network.
    m_svgRenderer->load(m_lastUsedSvgString);
    update();
}

void ExportSheetPreviewViewSVGImageTypeView::forceRemoveDataBecauseOfPreviousError()
{
    m_lastUsedSvgString.clear();
    m_svgRenderer->load(QByteArray());
    update();
}

QSizeF ExportSheetPreviewViewSVGImageTypeView::sizeOfContentToDisplay() const
{
    ExportSheet* sheet = exportSheetPreviewView() ? exportSheetPreviewView()->exportSheet() : nullptr;
    const auto canvas = sheet && sheet->document() ? sheet->document()->primaryObjectsContainer() : nullptr;
    if (!canvas || !job())
        return {};
    // Both zooms multiply: a canvas 400 wide with a job factor of 2 at preview zoom 0.5 is shown
    // 400 wide.
    const double zoom = job()->valueForKey("zoomFactor").doubleValue() * currentZoomLevel();
    return QSizeF(canvas->size().width * zoom, canvas->size().height * zoom);
}

void ExportSheetPreviewViewSVGImageTypeView::drawContentInContext(QPainter& painter)
{
    if (hasRenderableSVG())
        m_svgRenderer->render(&painter, contentRect());
}

void ExportSheetPreviewViewSVGImageTypeView::teardown()
{
    m_lastUsedSvgString.clear();
    ExportSheetPreviewViewBaseTypeView::teardown();
}
