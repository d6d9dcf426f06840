/*
 * Lets the user choose which labels' objects a canvas shows, whether selections are tinted by
 * label, and opens label editing. The canvas view is handed over first, createContentView builds
 * the controls, and nibDidLoad then fills them from the canvas's active objects container. From
 * there on, changes in the list and the check box go straight to that container. Label editing
 * leaves through an opener shared by all instances, or through a notification when none is set.
 */
#include "app/inspector/CanvasLabelsConfigurationWidget.h"

#include "app/inspector/LabelsSelectionListView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

constexpr int kWidth = 280;
constexpr int kListHeight = 180;
constexpr int kMargin = 10;

// Held in a function so that it exists whenever it is first asked for. It starts empty, which
// editLabels takes as the sign to send the notification.
CanvasLabelsConfigurationWidget::SheetOpener& sheetOpener()
{
    static CanvasLabelsConfigurationWidget::SheetOpener opener;
    return opener;
}

// Without the bundle the text is empty, so the controls still appear but carry no title.
QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

} // namespace

// One opener serves the whole process. A later call replaces it, and an empty one brings the
// notification back.
void CanvasLabelsConfigurationWidget::setEditLabelsSheetOpener(SheetOpener opener)
{
    sheetOpener() = std::move(opener);
}

// The observer captures this widget, so it is removed in case the list view lives longer and
// reports a change afterwards.
CanvasLabelsConfigurationWidget::~CanvasLabelsConfigurationWidget()
{
    if (m_labelsListView)
        m_labelsListView->setSelectedLabelsObserver(nullptr);
}

// Must come before nibDidLoad, which takes the container from the canvas view stored here.
void CanvasLabelsConfigurationWidget::initWithDocumentCanvasViewAndWindowForSheet(
    const std::shared_ptr<MNDocumentCanvasView>& canvasView, QWidget* windowForSheet)
{
    m_documentCanvasView = canvasView;
    m_windowForSheet = windowForSheet;
}

QWidget* CanvasLabelsConfigurationWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("CanvasLabelsConfigurationWidgetContent");
    // y runs down the content: the list starts at 10, the two buttons at 196, the check box at 226
    // and the edit button at 254, which leaves a total height of 290. A new row has to advance y,
    // or it will overlap the next.
    int y = kMargin;
    m_labelsListView = new LabelsSelectionListView(content);
    m_labelsListView->setGeometry(kMargin, y, kWidth - 2 * kMargin, kListHeight);
    y += kListHeight + 6;

    auto* showAll = new QPushButton(appText("_CanvasLabelsConfigurationWidget_ShowAll"), content);
    showAll->setObjectName("activateAll");
    auto* hideAll = new QPushButton(appText("_CanvasLabelsConfigurationWidget_HideAll"), content);
    hideAll->setObjectName("deactivateAll");
    // Half is (280 - 20 - 6) / 2 = 127, so the second button starts at 143 and ends at 270, right
    // at the margin.
    const int half = (kWidth - 2 * kMargin - 6) / 2;
    showAll->setGeometry(kMargin, y, half, 24);
    hideAll->setGeometry(kMargin + half + 6, y, half, 24);
    QObject::connect(showAll, &QPushButton::clicked, content, [this] { m_labelsListView->activateAll(); });
    QObject::connect(hideAll, &QPushButton::clicked, content, [this] { m_labelsListView->deactivateAll(); });
    y += 30;

    m_tintSelectionCheckbox = new QCheckBox(appText("_CanvasLabelsConfigurationWidget_TintSelection"), content);
    m_tintSelectionCheckbox->setObjectName("tintSelectionCheckbox");
    m_tintSelectionCheckbox->setGeometry(kMargin, y, kWidth - 2 * kMargin, 22);
    // The clicked signal is not sent by setChecked, so filling in the state in nibDidLoad writes
    // nothing to the container.
    QObject::connect(m_tintSelectionCheckbox, &QCheckBox::clicked, content, [this] { tintSelectionCheckboxChanged(); });
    y += 28;

    m_editLabelsButton = new QPushButton(appText("_CanvasLabelsConfigurationWidget_EditLabels"), content);
    m_editLabelsButton->setObjectName("editLabels");
    m_editLabelsButton->setGeometry(kMargin, y, kWidth - 2 * kMargin, 26);
    QObject::connect(m_editLabelsButton, &QPushButton::clicked, content, [this] { editLabels(); });
    y += 26 + kMargin;
    content->resize(kWidth, y);
    return content;
}

void CanvasLabelsConfigurationWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    // The container is picked once here, and the handlers below keep using it even if the canvas
    // makes another one active. Without one, the list gets no selection and the tint and edit
    // controls are disabled.
    m_objectsContainer = m_documentCanvasView ? m_documentCanvasView->activeObjectsContainer() : nullptr;
    m_labelsListView->setObjectsContainer(m_objectsContainer);
    m_labelsListView->setSelectedLabelsForUseForObjectsContainer(
        m_objectsContainer ? m_objectsContainer->visibleLabelsOfObjects() : std::nullopt);
    // Observed from here on: taking in the canvas's choice is no change of it.
    m_labelsListView->setSelectedLabelsObserver([this](LabelsSelectionListView&) { selectedLabelsDidChange(); });
    m_tintSelectionCheckbox->setChecked(m_objectsContainer &&
                                        m_objectsContainer->tintSelectionAndHighlightColorsAccordingToAssignedLabels());
    m_tintSelectionCheckbox->setEnabled(m_objectsContainer != nullptr);
    m_editLabelsButton->setEnabled(m_objectsContainer != nullptr);
}

void CanvasLabelsConfigurationWidget::selectedLabelsDidChange()
{
    if (m_objectsContainer)
        m_objectsContainer->setVisibleLabelsOfObjects(m_labelsListView->selectedLabelsForUseForObjectsContainer());
}

void CanvasLabelsConfigurationWidget::tintSelectionCheckboxChanged()
{
    if (m_objectsContainer)
        m_objectsContainer->setTintSelectionAndHighlightColorsAccordingToAssignedLabels(m_tintSelectionCheckbox->isChecked());
}

void CanvasLabelsConfigurationWidget::editLabels()
{
    // Everything needed after close() is copied into locals first, so the rest does not depend on
    // this widget's members. The container is held by the copy, while the guarded window pointer
    // turns null if the window is deleted.
    const auto container = m_objectsContainer;
    if (!container)
        return;
    const auto document = m_documentCanvasView ? m_documentCanvasView->document() : nullptr;
    QPointer<QWidget> window = m_windowForSheet;
    // A popup would sit above the sheet and take its clicks: it goes first.
    close();
    if (sheetOpener())
        sheetOpener()(container, document, window);
    else
        MNLabel::boardcastEditLabelsNotification(container);
}
