/*
 * Builds the controls of three floating widgets and turns their signals into mask edits or a shape
 * choice. The two preview widgets share a base class that starts a session on the sheet's mask
 * generator at construction, runs a first trial on opening and settles the session on closing.
 * Each control change runs a new trial from the session's starting mask. Apply ends the session
 * before closing, so the closing code can tell a kept trial from an abandoned one by whether
 * preview mode is still on.
 */
#include "app/sheets/ImageMaskingSheetWidgets.h"

#include "app/inspector/PropertyEditorImages.h"
#include "app/sheets/ImageMaskingSheet.h"
#include "app/sheets/ImageMaskingSheetImageView.h"
#include "core/vectorize/MNImageSegmentationMaskGenerator.h"
#include "platform/foundation/Bundle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

} // namespace

// --- Preview widgets

ImageMaskingSheetPreviewWidget::ImageMaskingSheetPreviewWidget(ImageMaskingSheet* sheet) : m_imageMaskingSheet(sheet)
{
    // The session begins here, before the controls exist, because each later trial resets the mask
    // to the state at this point.
    if (m_imageMaskingSheet && m_imageMaskingSheet->imageSegmentationGenerator())
        m_imageMaskingSheet->imageSegmentationGenerator()->startPreviewMode();
}

QPushButton* ImageMaskingSheetPreviewWidget::makeApplyButton(QWidget* parent)
{
    m_applyButton = new QPushButton(appText("_ImageMaskingSheet_Apply"), parent);
    m_applyButton->setObjectName("apply");
    m_applyButton->setDefault(true);
    // The button is also the connection's context object, so the connection ends when the button
    // is destroyed.
    QObject::connect(m_applyButton, &QPushButton::clicked, m_applyButton, [this] { apply(); });
    return m_applyButton;
}

void ImageMaskingSheetPreviewWidget::widgetDidOpen()
{
    // The controls get their starting values before their signals are connected, so this call is
    // what shows the result of those values.
    runTrial();
}

void ImageMaskingSheetPreviewWidget::apply()
{
    // Ending the session must come before close(): widgetWillClose discards the trial if it still
    // finds the generator in preview mode.
    if (m_imageMaskingSheet && m_imageMaskingSheet->imageSegmentationGenerator()
        && m_imageMaskingSheet->imageSegmentationGenerator()->isInPreviewMode())
        m_imageMaskingSheet->imageSegmentationGenerator()->doneWithPreviewModeAndKeepChanges(true);
    close();
}

void ImageMaskingSheetPreviewWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    if (m_imageMaskingSheet && m_imageMaskingSheet->imageSegmentationGenerator()) {
        auto& generator = *m_imageMaskingSheet->imageSegmentationGenerator();
        // Closed without Apply: no trace in the mask or its history.
        if (generator.isInPreviewMode()) {
            // Runs for each way of closing that leaves preview mode on. The undo step is dropped
            // while the session is still open, then the session ends without keeping its changes.
            generator.discardLastUndoStep();
            generator.doneWithPreviewModeAndKeepChanges(false);
        }
    }
    // With the pointer cleared, a late control signal makes runTrial return at its first check.
    m_imageMaskingSheet = nullptr;
}

// --- Similar colours

double ImageMaskingSheetSimilarColorsWidget::threshold() const
{
    // Maps slider steps to 0 through 1: the starting position 100 of 1000 gives 0.1. Before the
    // content view exists the result is 0.
    return m_thresholdSlider ? double(m_thresholdSlider->value()) / kSliderSteps : 0;
}

QWidget* ImageMaskingSheetSimilarColorsWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("ImageMaskingSheetSimilarColorsWidgetContent");
    auto* layout = new QVBoxLayout(content);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(appText("_ImageMaskingSheet_Threshold"), content));
    m_thresholdSlider = new QSlider(Qt::Horizontal, content);
    m_thresholdSlider->setObjectName("thresholdSlider");
    m_thresholdSlider->setRange(0, kSliderSteps);
    m_thresholdSlider->setValue(kSliderSteps / 10);
    m_thresholdSlider->setMinimumWidth(200);
    row->addWidget(m_thresholdSlider);
    layout->addLayout(row);
    layout->addWidget(makeApplyButton(content), 0, Qt::AlignRight);
    // Connected after setRange and setValue, so building the view triggers no trial.
    QObject::connect(m_thresholdSlider, &QSlider::valueChanged, content, [this] { runTrial(); });
    content->adjustSize();
    return content;
}

void ImageMaskingSheetSimilarColorsWidget::runTrial()
{
    if (!m_imageMaskingSheet || !m_imageMaskingSheet->imageSegmentationGenerator())
        return;
    auto& generator = *m_imageMaskingSheet->imageSegmentationGenerator();
    // Without this reset, lowering the threshold would keep the colours that an earlier, higher
    // one had selected.
    generator.resetMaskBytesToStartOfPreviewMode();
    generator.selectSimilarColorsWithThreshold(threshold());
    // A trial that matches nothing changes no byte and reports nothing, yet the mask went back
    // to where the session began: show that.
    generator.startManipulatingMaskBytes();
    // Paired with the start call above; together they enclose an empty edit whose purpose is the
    // notification.
    generator.doneManipulatingMaskBytes(true);
}

// --- Expand and contract

QWidget* ImageMaskingSheetExpandContractWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("ImageMaskingSheetExpandContractWidgetContent");
    auto* layout = new QVBoxLayout(content);
    auto* row = new QHBoxLayout;
    m_modePopupButton = new QComboBox(content);
    m_modePopupButton->setObjectName("modePopupButton");
    // The item data, not the position or the translated text, tells runTrial the mode: 0 expands
    // and 1 contracts.
    m_modePopupButton->addItem(appText("_ImageMaskingSheet_Expand"), 0);
    m_modePopupButton->addItem(appText("_ImageMaskingSheet_Contract"), 1);
    row->addWidget(m_modePopupButton);
    m_pixelsSlider = new QSlider(Qt::Horizontal, content);
    m_pixelsSlider->setObjectName("pixelsSlider");
    // The range starts at 1, so each trial asks for a change of at least one pixel.
    m_pixelsSlider->setRange(1, kMaximumPixels);
    m_pixelsSlider->setValue(3);
    m_pixelsSlider->setMinimumWidth(200);
    row->addWidget(m_pixelsSlider);
    auto* pixels = new QLabel(content);
    pixels->setObjectName("pixelsLabel");
    pixels->setMinimumWidth(70);
    // Filled in by hand because the slider got its value before the handler that updates this
    // label was connected.
    pixels->setText(QString::number(m_pixelsSlider->value()) + " " + appText("_ImageMaskingSheet_Pixels"));
    row->addWidget(pixels);
    layout->addLayout(row);
    layout->addWidget(makeApplyButton(content), 0, Qt::AlignRight);
    QObject::connect(m_pixelsSlider, &QSlider::valueChanged, content, [this, pixels](int value) {
        pixels->setText(QString::number(value) + " " + appText("_ImageMaskingSheet_Pixels"));
        runTrial();
    });
    // QComboBox::activated is sent for a user's choice, even of the item already shown, and not
    // when code changes the index.
    QObject::connect(m_modePopupButton, &QComboBox::activated, content, [this] { runTrial(); });
    content->adjustSize();
    return content;
}

void ImageMaskingSheetExpandContractWidget::runTrial()
{
    if (!m_imageMaskingSheet || !m_imageMaskingSheet->imageSegmentationGenerator())
        return;
    auto& generator = *m_imageMaskingSheet->imageSegmentationGenerator();
    // Makes the pixel count absolute: moving the slider from 3 to 5 grows the session's starting
    // mask by 5, not by a further 5 on top of 3.
    generator.resetMaskBytesToStartOfPreviewMode();
    const int pixels = m_pixelsSlider ? m_pixelsSlider->value() : 1;
    if (m_modePopupButton && m_modePopupButton->currentData().toInt() == 0)
        generator.expandMaskByPixels(pixels);
    else
        generator.contractMaskByPixels(pixels);
}

// --- Shape mode

ImageMaskingSheetShapeModeWidget::ImageMaskingSheetShapeModeWidget(ImageMaskingSheetImageView* view)
    : m_imageMaskingSheetImageView(view)
{
}

QWidget* ImageMaskingSheetShapeModeWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("ImageMaskingSheetShapeModeWidgetContent");
    auto* layout = new QHBoxLayout(content);
    // Creates one icon button and ties it to a mode. The mode is captured by value since the
    // handler runs long after this lambda's arguments are gone.
    const auto button = [&](const char* name, const char* icon, const char* tip, int mode) {
        auto* b = new QToolButton(content);
        b->setObjectName(name);
        b->setIcon(QIcon(QPixmap::fromImage(PropertyEditorImages::imageForValue(platform::Value(icon)))));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(appText(tip));
        b->setFixedSize(44, 44);
        QObject::connect(b, &QToolButton::clicked, b, [this, mode] { choose(mode); });
        layout->addWidget(b);
        return b;
    };
    m_makeInvisibleImageButton =
        button("makeInvisibleImageButton", "ImageMaskingSheetMakeInvisibleIcon", "_ImageMaskingSheet_MakeInvisible", 0);
    m_makeEverythingElseInvisibleImageButton = button("makeEverythingElseInvisibleImageButton",
                                                      "ImageMaskingSheetMakeEverythingElseInvisibleIcon",
                                                      "_ImageMaskingSheet_MakeEverythingElseInvisible", 1);
    m_makeVisibleImageButton = button("makeVisibleImageButton", "ImageMaskingSheetMakeVisibleIcon", "_ImageMaskingSheet_MakeVisible", 2);
    content->adjustSize();
    return content;
}

void ImageMaskingSheetShapeModeWidget::choose(int mode)
{
    // The shape has to be created before close(), because widgetWillClose resets the view's shape
    // points.
    if (m_imageMaskingSheetImageView)
        m_imageMaskingSheetImageView->createShape(mode);
    close();
}

void ImageMaskingSheetShapeModeWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    // Reached after a choice and also when the widget is closed without one, so an unused outline
    // does not stay behind in the view.
    if (m_imageMaskingSheetImageView)
        m_imageMaskingSheetImageView->resetShapePoints();
    m_imageMaskingSheetImageView = nullptr;
}
