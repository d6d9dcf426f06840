/*
 * Loads the result of a picture job into one QImage and draws it scaled by the preview's zoom. The
 * base view calls reloadDataFromJob after a successful run; this reads the temporary result, or
 * for EPS draws the canvas again through a PNG job. Files are told apart by content first, then
 * handed from one reader to the next until one gives a picture. A null image is the common sign of
 * failure and makes the view show a text instead.
 */
#include "app/sheets/ExportSheetPreviewViewBitmapImageTypeView.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetPreviewView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "platform/imageio/PsdDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

// The EPS class is accepted here like the others, but reloadDataFromJob sends it down a separate
// path.
constexpr const char* kBitmapJobClasses[] = {"MNPNGExportControllerJob", "MNJPGExportControllerJob", "MNPSDExportControllerJob",
                                             "MNHEIFExportControllerJob", "MNPNGLayersExportControllerJob",
                                             "MNEPSExportControllerJob"};

// A layered document shows its merged picture, decoded by our own reader.
QImage mergedImageOfPsdFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto decoded = platform::PsdDecoder::decode(data, std::size_t(bytes.size()));
    return decoded ? MNQtColor::qImage(decoded->image) : QImage();
}

bool startsLikePsd(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A shorter file yields fewer bytes, and the real count is passed on, so the check does not
    // read past the end.
    const QByteArray head = file.read(6);
    return platform::PsdDecoder::looksLikePsd(reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size()));
}

QImage imageForFile(const QString& path)
{
    // The content decides, not the file name, so a layered document goes to the PSD reader
    // whatever its extension. If that decoding fails, the other readers are not tried.
    if (startsLikePsd(path))
        return mergedImageOfPsdFile(path);
    QImageReader reader(path);
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    // HEIF and what else the image helper reads.
    return MNQtColor::qImage(HVImageHelper::createImageRefFromFile(path.toStdString()));
}

// The EPS file is not decoded: the same canvas drawn through the compositor at the job's zoom
// stands in for it, with the job's canvases, background and labels.
QImage imageForVectorJobCanvas(const MNBaseExportControllerJob& job, const std::shared_ptr<MNDocument>& document)
{
    if (!document)
        return {};
    // This job is separate from the one being previewed and writes a temporary result of its own,
    // so the EPS result stays untouched.
    const auto png = MNPNGExportControllerJob::create();
    png->setObjectContainerIdentifiersToExport(job.objectContainerIdentifiersToExport());
    png->setBackgroundColorMode(job.backgroundColorMode());
    png->setPlatformCustomBackgroundColor(job.platformCustomBackgroundColor());
    png->setShowBackgroundObjects(job.showBackgroundObjects());
    png->setEnabledLabelsIdentifiers(job.enabledLabelsIdentifiers());
    png->setZoomFactor(job.valueForKey("zoomFactor").doubleValue());
    png->setAntiAliasingFactor(2);
    // The completion writes to this local by reference, which is valid because it has run before
    // the execute call returns.
    bool succeeded = false;
    // Bitmap jobs finish before they return.
    png->executeWithDocumentWithProgressBlockWithCompletionBlock(
        document, nullptr, [&succeeded](const std::optional<platform::Error>& error) { succeeded = !error; });
    // The file is read into memory before the job is torn down; the returned image no longer
    // depends on it.
    QImage image = succeeded ? imageForFile(QString::fromStdString(png->temporaryURLToSaveExecuteWithDocumentResultTo())) : QImage();
    png->teardown();
    return image;
}

} // namespace

bool ExportSheetPreviewViewBitmapImageTypeView::canDisplayJob(const MNBaseExportControllerJob& job)
{
    return std::any_of(std::begin(kBitmapJobClasses), std::end(kBitmapJobClasses),
                       [&job](const char* name) { return job.isKindOfClass(name); });
}

QImage ExportSheetPreviewViewBitmapImageTypeView::imageForResultAtPath(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return {};
    if (!info.isDir())
        return imageForFile(info.filePath());
    // A folder of layer files: drawn over each other in path order, the last on top.
    QStringList entries = QDir(info.filePath()).entryList(QDir::Files, QDir::Name);
    // Plain string order decides the stacking: 1.png, 10.png, 2.png are drawn in that order, so
    // 2.png ends on top.
    std::sort(entries.begin(), entries.end());
    QImage flattened;
    for (const QString& entry : entries) {
        const QImage layer = imageForFile(QDir(info.filePath()).filePath(entry));
        // A file that cannot be read as a picture is left out and the rest are still drawn. If
        // none can be read, the result stays null.
        if (layer.isNull())
            continue;
        if (flattened.isNull()) {
            // The first readable layer sets the size. Later ones are placed at the top left, so
            // parts that reach beyond that size are cut off. A new QImage has undefined pixels,
            // hence the transparent fill.
            flattened = QImage(layer.size(), QImage::Format_ARGB32_Premultiplied);
            flattened.fill(Qt::transparent);
        }
        QPainter painter(&flattened);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPoint(0, 0), layer);
    }
    return flattened;
}

void ExportSheetPreviewViewBitmapImageTypeView::reloadDataFromJob(MNBaseExportControllerJob& job)
{
    // The old picture goes first, so a result that cannot be read shows the text and not the
    // previous picture. The base view calls updateFrame afterwards, so a repaint request is enough
    // here.
    m_loadedImage = QImage();
    if (job.isKindOfClass("MNEPSExportControllerJob"))
        m_loadedImage = imageForVectorJobCanvas(job, exportControllerForPreview() ? exportControllerForPreview()->document() : nullptr);
    else
        m_loadedImage = imageForResultAtPath(job.temporaryURLToSaveExecuteWithDocumentResultTo());
    update();
}

void ExportSheetPreviewViewBitmapImageTypeView::forceRemoveDataBecauseOfPreviousError()
{
    m_loadedImage = QImage();
    update();
}

QSizeF ExportSheetPreviewViewBitmapImageTypeView::sizeOfContentToDisplay() const
{
    if (m_loadedImage.isNull())
        return {};
    const double zoom = currentZoomLevel();
    // One image pixel counts as one unit at zoom 1: a picture of 200 by 100 at zoom 0.5 takes 100
    // by 50.
    return QSizeF(m_loadedImage.width() * zoom, m_loadedImage.height() * zoom);
}

void ExportSheetPreviewViewBitmapImageTypeView::drawContentInContext(QPainter& painter)
{
    if (!m_loadedImage.isNull()) {
        // Smoothing applies just when shrinking. At zoom 1 and above it is off, so enlarged pixels
        // keep hard edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, currentZoomLevel() < 1);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(contentRect(), m_loadedImage);
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    // The text is centred in the whole widget, less 20 on each side, because without an image
    // there is no content rectangle to use.
    painter.drawText(QRectF(rect()).adjusted(20, 20, -20, -20), Qt::AlignCenter,
                     QString::fromStdString(ExportSheet::localized("_ExportSheetPreviewViewBitmapImageTypeView_NoPreviewAvailable")));
}

void ExportSheetPreviewViewBitmapImageTypeView::zoomLevelDidChange()
{
    ExportSheetPreviewViewBaseTypeView::zoomLevelDidChange();
    update();
}

void ExportSheetPreviewViewBitmapImageTypeView::teardown()
{
    // The picture is released here because the base teardown knows nothing of it.
    m_loadedImage = QImage();
    ExportSheetPreviewViewBaseTypeView::teardown();
}
