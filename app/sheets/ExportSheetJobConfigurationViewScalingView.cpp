/*
 * Edits a job's zoom factor and, if a dpi key is given, its resolution through four linked text
 * fields. Width and height are not stored: they are the reference canvas's size times the zoom,
 * shown in the document's unit, and typing in one sets the zoom. An edit goes from
 * controlTextDidChange through a limiting setter into the job, and then the other fields are
 * refilled from the job. Changes from elsewhere arrive through the relay and refill all four,
 * while m_updating keeps the widget's own writes from doing so.
 */
#include "app/sheets/ExportSheetJobConfigurationViewScalingView.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobDelegateRelay.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace {

// Shows and parses the scale and dpi fields; width and height use the measurement unit's own
// formatter.
const MNMeasurementUnitManager::NumberFormatter kNumberFormatter{5, 1};

// Lets through finite numbers above zero only. "0" or "-3", often just a stage of typing, gives
// nullopt and leaves the job as it was.
std::optional<double> positiveNumber(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value) || !(*value > 0))
        return std::nullopt;
    return value;
}

} // namespace

ExportSheetJobConfigurationViewScalingView::ExportSheetJobConfigurationViewScalingView(
    const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document,
    std::string keyForZoomFactor, std::optional<std::string> keyForDPI, QWidget* parent)
    : QWidget(parent),
      m_job(job),
      m_document(document),
      m_measurementUnitManager(MNMeasurementUnitManager::create(document)),
      m_keyForZoomFactor(std::move(keyForZoomFactor)),
      m_keyForDPI(std::move(keyForDPI))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 110);
    const QString unit = QString::fromStdString(m_measurementUnitManager->abbreviationForMeasurementUnit().value_or(""));
    auto addRow = [&](int row, const char* key, const char* name, QLineEdit*& field, QLabel*& unitLabel, const QString& unitText) {
        auto* label = new QLabel(QString::fromStdString(ExportSheet::localized(key)), this);
        grid->addWidget(label, row, 0);
        field = new QLineEdit(this);
        field->setObjectName(name);
        grid->addWidget(field, row, 1);
        unitLabel = new QLabel(unitText, this);
        grid->addWidget(unitLabel, row, 2);
        // textEdited fires for typing but not for setText, so refilling the fields does not loop
        // back here. The slot copies the field pointer because addRow's own references end with
        // the constructor.
        QObject::connect(field, &QLineEdit::textEdited, this, [this, target = field] { controlTextDidChange(target); });
        // Return shows the value the job kept.
        QObject::connect(field, &QLineEdit::returnPressed, this, [this] { updateTextFieldsWithEditedTextField(nullptr); });
        return label;
    };
    addRow(0, "_ExportSheet_Scale", "scaleTextField", m_scaleTextField, m_scaleUnitTextField, "x");
    m_dpiTextFieldLabel = addRow(1, "_ExportSheet_Resolution", "dpiTextField", m_dpiTextField, m_dpiUnitTextField, "dpi");
    addRow(2, "_ExportSheet_Width", "widthTextField", m_widthTextField, m_widthUnitTextField, unit);
    addRow(3, "_ExportSheet_Height", "heightTextField", m_heightTextField, m_heightUnitTextField, unit);
    // The row is hidden, not left out, so the refill can write to all four fields without null
    // checks.
    if (!m_keyForDPI) {
        m_dpiTextFieldLabel->hide();
        m_dpiTextField->hide();
        m_dpiUnitTextField->hide();
    }
    QPointer<ExportSheetJobConfigurationViewScalingView> guard(this);
    m_relay = std::make_shared<ExportSheetJobDelegateRelay>([guard](MNBaseExportControllerJob&, ExportSheetJobDelegateRelay::Change change) {
        // A change of the canvases to export (or of the scale from elsewhere) refills the fields.
        if (guard && !guard->m_updating && change == ExportSheetJobDelegateRelay::Change::Compositor)
            guard->updateTextFieldsWithEditedTextField(nullptr);
    });
    m_relay->attachToJob(m_job);
    updateTextFieldsWithEditedTextField(nullptr);
}

ExportSheetJobConfigurationViewScalingView::~ExportSheetJobConfigurationViewScalingView()
{
    teardown();
}

// Also runs from the destructor. The relay is silenced before anything is released. Job and unit
// manager go together, so the methods that use the manager need to test only m_job.
void ExportSheetJobConfigurationViewScalingView::teardown()
{
    if (m_relay)
        m_relay->forget();
    if (m_measurementUnitManager) {
        m_measurementUnitManager->teardown();
        m_measurementUnitManager.reset();
    }
    m_job.reset();
    m_document.reset();
}

// Without a canvas this returns a default QSizeF, whose sides are -1. The size limits then do not
// apply, and width or height input is ignored because it needs a side above zero.
QSizeF ExportSheetJobConfigurationViewScalingView::referenceCanvasSize() const
{
    const auto canvas = m_job && m_document ? m_job->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*m_document, true)
                                            : nullptr;
    return canvas ? QSizeF(canvas->size().width, canvas->size().height) : QSizeF();
}

double ExportSheetJobConfigurationViewScalingView::zoomFactorFromJob() const
{
    return m_job ? m_job->valueForKey(m_keyForZoomFactor).doubleValue() : 0;
}

// Returns 0 when there is no dpi key, which is why setZoomFactorInJob uses a scale of 1 in that
// case.
double ExportSheetJobConfigurationViewScalingView::dpiFromJob() const
{
    return m_job && m_keyForDPI ? m_job->valueForKey(*m_keyForDPI).doubleValue() : 0;
}

// Lowers the zoom until both sides of the output, in pixels, are within kMaximumSide. A canvas
// 1000 wide at a dpiScale of 2 allows at most kMaximumSide / 2000. The height check starts from
// the zoom already lowered for the width and can only lower it further, so the width still fits.
double ExportSheetJobConfigurationViewScalingView::limitedZoomFactor(double zoom, double canvasWidth, double canvasHeight,
                                                                     double dpiScale)
{
    if (canvasWidth * dpiScale * zoom > kMaximumSide)
        zoom = kMaximumSide / (canvasWidth * dpiScale);
    if (canvasHeight * dpiScale * zoom > kMaximumSide)
        zoom = kMaximumSide / (canvasHeight * dpiScale);
    return zoom;
}

// The same limit with the roles swapped: the zoom stays fixed and the resolution gives way.
double ExportSheetJobConfigurationViewScalingView::limitedDPIScale(double dpiScale, double canvasWidth, double canvasHeight,
                                                                   double zoom)
{
    if (canvasWidth * zoom * dpiScale > kMaximumSide)
        dpiScale = kMaximumSide / (canvasWidth * zoom);
    if (canvasHeight * zoom * dpiScale > kMaximumSide)
        dpiScale = kMaximumSide / (canvasHeight * zoom);
    return dpiScale;
}

void ExportSheetJobConfigurationViewScalingView::setZoomFactorInJob(double zoom)
{
    if (!m_job)
        return;
    const QSizeF canvas = referenceCanvasSize();
    // 72 dpi is one pixel per canvas unit, so 144 dpi doubles the pixel size and halves the
    // largest zoom.
    const double dpiScale = m_keyForDPI ? dpiFromJob() / 72.0 : 1.0;
    m_job->setValueForKey(platform::Value(limitedZoomFactor(zoom, canvas.width(), canvas.height(), dpiScale)), m_keyForZoomFactor);
}

// Works on the scale and converts back: 144 becomes 2, is limited against the current zoom, and is
// stored as 144 again if it fits.
void ExportSheetJobConfigurationViewScalingView::setDPIInJob(double dpi)
{
    if (!m_job || !m_keyForDPI)
        return;
    const QSizeF canvas = referenceCanvasSize();
    const double scale = limitedDPIScale(dpi / 72.0, canvas.width(), canvas.height(), zoomFactorFromJob());
    m_job->setValueForKey(platform::Value(scale * 72.0), *m_keyForDPI);
}

// Refills the fields from the job except the edited one, since rewriting that would disturb
// half-typed text. Pass nullptr to refill all, as Return does; a value that was limited or
// rejected is then replaced by the one the job holds.
void ExportSheetJobConfigurationViewScalingView::updateTextFieldsWithEditedTextField(QLineEdit* edited)
{
    if (!m_job)
        return;
    const double zoom = zoomFactorFromJob();
    const QSizeF canvas = referenceCanvasSize();
    const auto& unitFormatter = m_measurementUnitManager->numberFormatterForMeasurementUnit();
    auto fill = [edited](QLineEdit* field, const std::string& text) {
        if (field != edited)
            field->setText(QString::fromStdString(text));
    };
    fill(m_scaleTextField, kNumberFormatter.stringFromNumber(zoom));
    fill(m_dpiTextField, kNumberFormatter.stringFromNumber(dpiFromJob()));
    fill(m_widthTextField, unitFormatter.stringFromNumber(m_measurementUnitManager->convertFromCanvasToMeasurementUnit(canvas.width() * zoom)));
    fill(m_heightTextField,
         unitFormatter.stringFromNumber(m_measurementUnitManager->convertFromCanvasToMeasurementUnit(canvas.height() * zoom)));
}

void ExportSheetJobConfigurationViewScalingView::controlTextDidChange(QLineEdit* field)
{
    if (!m_job || !field)
        return;
    const std::string text = field->text().toStdString();
    const QSizeF canvas = referenceCanvasSize();
    // Without the flag, the job's notice would refill all fields, including the one being typed
    // in.
    m_updating = true;
    if (field == m_scaleTextField) {
        if (const auto value = positiveNumber(kNumberFormatter.numberFromString(text)))
            setZoomFactorInJob(*value);
    } else if (field == m_dpiTextField) {
        if (const auto value = positiveNumber(kNumberFormatter.numberFromString(text)))
            setDPIInJob(*value);
    } else {
        // Turns a side length back into a zoom: a width equal to 800 canvas units on a canvas 400
        // wide gives 2. The other side follows, so proportions are kept.
        const auto value = positiveNumber(m_measurementUnitManager->numberFormatterForMeasurementUnit().numberFromString(text));
        const double side = field == m_widthTextField ? canvas.width() : canvas.height();
        if (value && side > 0)
            setZoomFactorInJob(m_measurementUnitManager->convertToCanvasFromMeasurementUnit(*value) / side);
    }
    m_updating = false;
    // Runs even when the input was rejected; the other fields then show the job's unchanged
    // values.
    updateTextFieldsWithEditedTextField(field);
}
