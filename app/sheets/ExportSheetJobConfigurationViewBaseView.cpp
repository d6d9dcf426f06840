/*
 * Stacks setting blocks from top to bottom for one export job and supplies the builders for the
 * blocks that formats share. Loading needs both a job and a document, since the builders use them
 * unchecked. The blocks handed to placeBlocks() are remembered, and that list drives both the
 * layout on every resize and the teardown. The slider and resolution blocks made here write each
 * accepted edit straight to the job by key, while the other blocks are given the job and document
 * themselves. The total height found by the layout tells the surrounding scroll area when to
 * scroll.
 */
#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"

#include "app/inspector/LocalizedText.h"
#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobConfigurationViewBackgroundView.h"
#include "app/sheets/ExportSheetJobConfigurationViewLabelsView.h"
#include "app/sheets/ExportSheetJobConfigurationViewObjectContainersView.h"
#include "app/sheets/ExportSheetJobConfigurationViewScalingView.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>

ExportSheetJobConfigurationViewBaseView::ExportSheetJobConfigurationViewBaseView(
    const QRect& frame, const std::shared_ptr<MNBaseExportControllerJob>& job, const std::shared_ptr<MNDocument>& document,
    QWidget* parent)
    : QWidget(parent), m_job(job), m_document(document)
{
    setGeometry(frame);
}

ExportSheetJobConfigurationViewBaseView::~ExportSheetJobConfigurationViewBaseView() = default;

// Separate from the constructor, where a call to nibDidLoad() could not yet reach a derived class.
// Without a job or a document the view stays empty.
void ExportSheetJobConfigurationViewBaseView::load()
{
    if (m_job && m_document)
        nibDidLoad();
}

// Blocks are kept as plain widgets, so their type is found by casting. Slider and resolution
// blocks match no case: their handlers belong to this view and stop once m_job is null.
void ExportSheetJobConfigurationViewBaseView::teardown()
{
    for (QWidget* block : m_blocks) {
        if (auto* scaling = dynamic_cast<ExportSheetJobConfigurationViewScalingView*>(block))
            scaling->teardown();
        else if (auto* background = dynamic_cast<ExportSheetJobConfigurationViewBackgroundView*>(block))
            background->teardown();
        else if (auto* labels = dynamic_cast<ExportSheetJobConfigurationViewLabelsView*>(block))
            labels->teardown();
        else if (auto* canvases = dynamic_cast<ExportSheetJobConfigurationViewObjectContainersView*>(block))
            canvases->teardown();
    }
    // Controls that still fire (a slider being dragged) must not reach the job any more.
    for (QWidget* block : m_blocks)
        block->setEnabled(false);
    m_job.reset();
    m_document.reset();
}

// Each block starts one kBlockSpacing below the end of the one before: after a first block of
// height 30 the second starts at kVerticalInset + 30 + kBlockSpacing. The required height
// therefore includes a spacing below the last block, and is just kVerticalInset when there are no
// blocks.
void ExportSheetJobConfigurationViewBaseView::placeAndAlignViewsInContentView(const std::vector<QWidget*>& views)
{
    const int x = kHorizontalInset;
    // A view narrower than its two insets gives width 0 instead of a negative one.
    const int width = std::max(0, this->width() - 2 * kHorizontalInset);
    double y = kVerticalInset;
    for (QWidget* view : views) {
        // Changing the parent hides a widget, which is why show() follows for every block.
        if (view->parentWidget() != this)
            view->setParent(this);
        // A widget without a layout has a size hint of -1, so its minimum height decides.
        const int height = std::max(view->sizeHint().height(), view->minimumHeight());
        view->setGeometry(x, static_cast<int>(y), width, height);
        view->show();
        y = std::trunc(y + kBlockSpacing + height);
    }
    m_requiredHeight = static_cast<std::int64_t>(y);
}

// Null entries are skipped, so an optional block can be passed without a check. A block left out
// of this list is neither laid out again nor torn down.
void ExportSheetJobConfigurationViewBaseView::placeBlocks(const std::vector<QWidget*>& blocks)
{
    m_blocks.clear();
    for (QWidget* block : blocks)
        if (block)
            m_blocks.push_back(block);
    placeAndAlignViewsInContentView(m_blocks);
}

// Changing the minimum height can cause another resize and so another call. The comparison ends
// that round, as the same blocks give the same height again.
void ExportSheetJobConfigurationViewBaseView::relayout()
{
    placeAndAlignViewsInContentView(m_blocks);
    // The scroll area gives the view at least this height and scrolls beyond it.
    if (minimumHeight() != m_requiredHeight)
        setMinimumHeight(static_cast<int>(m_requiredHeight));
}

void ExportSheetJobConfigurationViewBaseView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

QWidget* ExportSheetJobConfigurationViewBaseView::makeObjectContainersBlockIfNeeded()
{
    // With fewer than two containers there is nothing to choose between; placeBlocks() drops the
    // null.
    if (m_document->objectsContainers().size() < 2)
        return nullptr;
    auto* block = new ExportSheetJobConfigurationViewObjectContainersView(m_job, m_document, this);
    block->setObjectName("ExportSheetJobConfigurationViewObjectContainersView");
    return block;
}

QWidget* ExportSheetJobConfigurationViewBaseView::makeScalingBlock(const std::optional<std::string>& keyForDPI)
{
    auto* block = new ExportSheetJobConfigurationViewScalingView(m_job, m_document, "zoomFactor", keyForDPI, this);
    block->setObjectName("ExportSheetJobConfigurationViewScalingView");
    return block;
}

// QSlider holds whole numbers, so the property is scaled by kSliderStepsPerUnit: 0.5 sits at half
// that many steps and is divided back to 0.5 when stored. Rounding keeps a product just below a
// whole step from losing that step.
QWidget* ExportSheetJobConfigurationViewBaseView::makeSliderBlock(const char* titleKey, const char* key, double minimum,
                                                                  double maximum, QSlider** slider)
{
    auto* block = new QWidget(this);
    block->setObjectName(QString("%1Settings").arg(key));
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromStdString(ExportSheet::localized(titleKey)), block);
    label->setMinimumWidth(110);
    layout->addWidget(label);
    auto* control = new QSlider(Qt::Horizontal, block);
    control->setObjectName(QString("%1Slider").arg(key));
    control->setRange(static_cast<int>(std::lround(minimum * kSliderStepsPerUnit)),
                      static_cast<int>(std::lround(maximum * kSliderStepsPerUnit)));
    control->setPageStep(kSliderStepsPerUnit / 4);
    // Set before the signal is connected, so showing the job's value does not write a rounded or
    // clamped one back.
    control->setValue(static_cast<int>(std::lround(static_cast<float>(m_job->valueForKey(key).doubleValue()) * kSliderStepsPerUnit)));
    // The handler outlives this call, so it keeps its own copy of the key.
    const std::string property = key;
    QObject::connect(control, &QSlider::valueChanged, block, [this, property](int value) {
        if (m_job)
            m_job->setValueForKey(platform::Value(double(value) / kSliderStepsPerUnit), property);
    });
    layout->addWidget(control, 1);
    if (slider)
        *slider = control;
    return block;
}

// Turns dots per inch into a scale relative to 72: "144" gives 2. Text that is no number gives
// nothing, and neither do 0, negative values or 72000 and above, where the factor would reach
// 1000.
std::optional<double> ExportSheetJobConfigurationViewBaseView::imageScaleFactorForDPIText(const std::string& text)
{
    const auto number = MNMeasurementUnitManager::NumberFormatter{5, 1}.numberFromString(text);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    const double factor = *number / 72.0;
    if (!(factor > 0) || !(factor < 1000))
        return std::nullopt;
    return factor;
}

QWidget* ExportSheetJobConfigurationViewBaseView::makeImageDPIBlock()
{
    auto* block = new QWidget(this);
    block->setObjectName("imageDPIScalingSettings");
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromStdString(ExportSheet::localized("_ExportSheet_ImageResolution")), block);
    label->setMinimumWidth(110);
    layout->addWidget(label);
    m_imageDPIScalingTextField = new QLineEdit(block);
    m_imageDPIScalingTextField->setObjectName("imageDPIScalingTextField");
    // The reverse of the parsing: a stored factor of 2 is shown as 144.
    const float dpi = static_cast<float>(m_job->valueForKey("imageScaleFactor").doubleValue() * 72.0);
    m_imageDPIScalingTextField->setText(QString::number(dpi));
    // Fires for typing but not for setText(). Each valid intermediate text is stored, so typing
    // 300 passes through 3 / 72 and 30 / 72 before it reaches 300 / 72. Invalid text stays in the
    // field while the job keeps its last valid factor.
    QObject::connect(m_imageDPIScalingTextField, &QLineEdit::textEdited, block, [this](const QString& text) {
        if (!m_job)
            return;
        if (const auto factor = imageScaleFactorForDPIText(text.toStdString()))
            m_job->setValueForKey(platform::Value(*factor), "imageScaleFactor");
    });
    layout->addWidget(m_imageDPIScalingTextField, 1);
    layout->addWidget(new QLabel(localizedAppText("_ExportSheet_DPIUnit"), block));
    return block;
}

QWidget* ExportSheetJobConfigurationViewBaseView::makeBackgroundBlock(bool supportsTransparentBackground)
{
    auto* block = new ExportSheetJobConfigurationViewBackgroundView(m_job, m_document, supportsTransparentBackground, this);
    block->setObjectName("ExportSheetJobConfigurationViewBackgroundView");
    return block;
}

QWidget* ExportSheetJobConfigurationViewBaseView::makeLabelsBlock()
{
    auto* block = new ExportSheetJobConfigurationViewLabelsView(m_job, m_document, this);
    block->setObjectName("ExportSheetJobConfigurationViewLabelsView");
    return block;
}
