/*
 * Lets the user change one canvas's size, unit, colours, rulers and clipping, writing each edit to
 * the container or document at once instead of waiting for OK. createContentView makes the
 * controls, nibDidLoad fills them from the model, and from then on their handlers write back while
 * showSize refreshes the size fields. sheetDidAppear opens an undo group for the edits; confirm
 * closes it and keeps them, and cancel runs confirm first and then undoes what was recorded. Unit
 * changes come back from the measurement unit manager through a relay.
 */
#include "app/sheets/EditCanvasSheet.h"

#include "app/color/ColorPickerControlView.h"
#include "app/inspector/BaseValueEditor.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/sheets/EditCanvasSheetSizeRules.h"
#include "app/sheets/SheetControls.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNMeasurementUnitManagerDelegate.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// The layout is fixed by these numbers and the y steps in createContentView; no layout manager
// moves anything. The last row ends at y 254 and the buttons start at 282, so another row needs a
// larger content height.
constexpr int kContentWidth = 470;
constexpr int kContentHeight = 330;
constexpr int kMargin = 20;
constexpr int kLabelWidth = 96;
// Works out to 20 + 96 + 4 = 120, the left edge shared by the fields of all rows.
constexpr int kFieldX = kMargin + kLabelWidth + 4;
constexpr int kRowHeight = 24;
// The slider works in hundredths of the opacity.
constexpr int kOpacitySteps = 100;

// Without the app bundle the text is empty, so a label would be blank. Unlike coreText, this takes
// no fallback.
QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

// The fallback covers both a missing bundle and an empty translation, so the OK and Cancel buttons
// still get a caption.
QString coreText(const char* key, const char* fallback)
{
    auto bundle = platform::Bundle::named("core");
    const std::string text = bundle ? bundle->localizedStringForKey(key, "") : std::string();
    return QString::fromStdString(text.empty() ? fallback : text);
}

// The manager keeps its delegates alive; the sheet must not be one of them, or an open sheet's
// manager and the sheet would hold each other.
class UnitManagerRelay : public MNMeasurementUnitManagerDelegate {
public:
    // Takes the sheet weakly, so the manager's hold on the relay does not keep the sheet alive.
    explicit UnitManagerRelay(std::weak_ptr<HVBaseSheet> sheet) : m_sheet(std::move(sheet)) {}
    void measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager& manager) override
    {
        // The static cast relies on the relay being made only for an EditCanvasSheet, as the
        // factory method below does. Locking also keeps the sheet alive for the length of the
        // call; once the sheet is gone the change is ignored.
        if (auto sheet = std::static_pointer_cast<EditCanvasSheet>(m_sheet.lock()))
            sheet->measurementUnitManagerDidChangeMeasurementUnit(manager);
    }

private:
    std::weak_ptr<HVBaseSheet> m_sheet;
};

// The label is 88 wide and ends at x 108, which leaves 12 between its right-aligned text and the
// field at 120.
QLabel* rowLabel(const QString& text, QWidget* parent, int y)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(kMargin, y, kLabelWidth - 8, kRowHeight);
    return label;
}

// Makes a handle with a colour of its own, apart from the canvas. What the user picks lands in
// this handle first, and the sheet's colour handlers then copy it to the container.
std::shared_ptr<MNColorHandle> handleShowing(const platform::Color& color)
{
    auto handle = MNColorHandle::create(nullptr, nullptr);
    // The colour object has to be in place before the next line, which reaches it through the
    // handle.
    handle->setColor(MNColor::create(nullptr));
    handle->color()->setFromPlatformColor(color);
    return handle;
}

// Gives nothing when the handle is missing, as it is after releaseWells, so a colour handler that
// runs then leaves the canvas alone.
std::optional<platform::Color> colorOf(const std::shared_ptr<MNColorHandle>& handle)
{
    if (!handle || !handle->color())
        return std::nullopt;
    return handle->color()->platformColor();
}

} // namespace

EditCanvasSheet::EditCanvasSheet(std::shared_ptr<MNObjectsContainer> container, std::shared_ptr<MNDocument> document,
                                 std::shared_ptr<MNDocumentCanvasView> documentCanvasView)
    : m_objectsContainer(std::move(container)), m_document(std::move(document)),
      m_documentCanvasView(std::move(documentCanvasView))
{
    // Uses the member, because the document parameter has already been moved from and is null
    // here.
    m_measurementUnitManager = MNMeasurementUnitManager::create(m_document);
}

// Covers a sheet dropped without confirm or teardown: the undo group must not stay open on the
// container's undo manager after the sheet has gone.
EditCanvasSheet::~EditCanvasSheet()
{
    closeUndoGroup();
    releaseUnitManager();
    releaseWells();
}

std::shared_ptr<EditCanvasSheet> EditCanvasSheet::initWithObjectsContainerAndDocumentAndDocumentCanvasView(
    std::shared_ptr<MNObjectsContainer> container, std::shared_ptr<MNDocument> document,
    std::shared_ptr<MNDocumentCanvasView> documentCanvasView)
{
    auto sheet = HVBaseSheet::create<EditCanvasSheet>(std::move(container), std::move(document), std::move(documentCanvasView));
    // The relay is attached here and not in the constructor, because it needs a weak pointer to
    // the sheet and no shared pointer exists until create returns.
    sheet->m_unitManagerDelegate = std::make_shared<UnitManagerRelay>(sheet);
    sheet->m_measurementUnitManager->addDelegate(sheet->m_unitManagerDelegate);
    return sheet;
}

void EditCanvasSheet::registerSheetClass()
{
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kEditCanvasSheet,
                                             [](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 // A request lacking the container, the document or
                                                 // the canvas view gets no sheet. A direct call to
                                                 // the factory method has no such check, which is why
                                                 // the handlers test these pointers themselves.
                                                 if (!request.objectsContainer || !request.document || !request.documentCanvasView)
                                                     return nullptr;
                                                 return initWithObjectsContainerAndDocumentAndDocumentCanvasView(
                                                     request.objectsContainer, request.document, request.documentCanvasView);
                                             });
}

std::optional<std::string> EditCanvasSheet::title() const
{
    return appText("_EditCanvasSheet_Title").toStdString();
}

// Row 0 is the pop-up's title and carries no data; each suggestion after it carries its size as a
// QPoint. sizeSuggestionSelected tells the two apart by that data, so a row added without a size
// does nothing when chosen.
void EditCanvasSheet::fillSizeSuggestionsPopUp(QComboBox& popUp)
{
    popUp.clear();
    popUp.addItem(appText("_EditCanvasSheet_SizeSuggestions"));
    const platform::ValueArray suggestions = MNObjectsContainer::allSizeSuggestionDictionaries();
    for (const platform::Value& row : suggestions) {
        const platform::ValueDictionary* suggestion = row.asDictionary();
        if (!suggestion)
            continue;
        // A category header becomes a separator line, which cannot be chosen; its own text is not
        // shown.
        if (EditCanvasSheetSizeRules::isCategoryHeader(*suggestion)) {
            popUp.insertSeparator(popUp.count());
            continue;
        }
        const auto title = EditCanvasSheetSizeRules::menuTitleForSizeSuggestion(*suggestion);
        const auto size = EditCanvasSheetSizeRules::sizeOfSizeSuggestion(*suggestion);
        // A suggestion lacking a title or a size is left out. The size is cut to whole numbers, so
        // 595.9 is stored as 595.
        if (title && size)
            popUp.addItem(QString::fromStdString(*title), QPoint(int(size->width), int(size->height)));
    }
    popUp.setCurrentIndex(0);
    // The list is wider than its button: every name shows whole, with its size.
    popUp.view()->setMinimumWidth(popUp.view()->sizeHintForColumn(0) + 24);
}

QWidget* EditCanvasSheet::createContentView()
{
    auto* content = new QWidget;
    content->setObjectName("EditCanvasSheetContent");
    content->resize(kContentWidth, kContentHeight);

    // The size: two fields with their unit, and the ways to size the canvas without typing.
    int y = 16;
    rowLabel(appText("_EditCanvasSheet_Width"), content, y);
    m_sizeXTextField = new QLineEdit(content);
    m_sizeXTextField->setObjectName("sizeXTextField");
    m_sizeXTextField->setGeometry(kFieldX, y, 90, kRowHeight);
    m_sizeXLabel = new QLabel(content);
    m_sizeXLabel->setObjectName("sizeXLabel");
    m_sizeXLabel->setGeometry(kFieldX + 96, y, 90, kRowHeight);
    m_sizeSuggestionsPopUpButton = new QComboBox(content);
    m_sizeSuggestionsPopUpButton->setObjectName("sizeSuggestionsPopUpButton");
    m_sizeSuggestionsPopUpButton->setGeometry(kContentWidth - kMargin - 150, y, 150, kRowHeight + 2);
    // A list of some twenty rows under the button, scrolled, rather than a menu over the sheet.
    m_sizeSuggestionsPopUpButton->setStyleSheet("QComboBox { combobox-popup: 0; }");
    // Qt ignores the row limit when the style shows the list as a menu, so this line depends on
    // the style sheet set just before it.
    m_sizeSuggestionsPopUpButton->setMaxVisibleItems(20);
    fillSizeSuggestionsPopUp(*m_sizeSuggestionsPopUpButton);

    y += 32;
    rowLabel(appText("_EditCanvasSheet_Height"), content, y);
    m_sizeYTextField = new QLineEdit(content);
    m_sizeYTextField->setObjectName("sizeYTextField");
    m_sizeYTextField->setGeometry(kFieldX, y, 90, kRowHeight);
    m_sizeYLabel = new QLabel(content);
    m_sizeYLabel->setObjectName("sizeYLabel");
    m_sizeYLabel->setGeometry(kFieldX + 96, y, 90, kRowHeight);
    m_sizeToFitButton = new QPushButton(appText("_EditCanvasSheet_SizeToFit"), content);
    m_sizeToFitButton->setObjectName("sizeCanvasToFit");
    // Inside a QDialog a push button is auto-default unless told otherwise, and could then be
    // pressed by the Return key while a size is being typed.
    m_sizeToFitButton->setAutoDefault(false);
    m_sizeToFitButton->setGeometry(kContentWidth - kMargin - 150, y, 150, kRowHeight + 4);

    y += 32;
    rowLabel(appText("_EditCanvasSheet_Unit"), content, y);
    m_measurementUnitsPopupButton = new QComboBox(content);
    m_measurementUnitsPopupButton->setObjectName("measurementUnitsPopupButton");
    m_measurementUnitsPopupButton->setGeometry(kFieldX, y, 170, kRowHeight + 2);
    m_sizeToFitWindowButton = new QPushButton(appText("_EditCanvasSheet_SizeToFitWindow"), content);
    m_sizeToFitWindowButton->setObjectName("sizeCanvasToFitWindowSize");
    m_sizeToFitWindowButton->setAutoDefault(false);
    m_sizeToFitWindowButton->setGeometry(kContentWidth - kMargin - 150, y, 150, kRowHeight + 4);

    y += 40;
    auto* line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(kMargin, y, kContentWidth - 2 * kMargin, 2);

    // How the canvas looks.
    y += 14;
    rowLabel(appText("_EditCanvasSheet_BackgroundColor"), content, y);
    m_backgroundColorWell = new ColorPickerControlView(content);
    m_backgroundColorWell->setObjectName("backgroundColorWell");
    m_backgroundColorWell->setGeometry(kFieldX, y, 48, kRowHeight);
    auto* guideLabel = new QLabel(appText("_EditCanvasSheet_RulerGuideColor"), content);
    guideLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    guideLabel->setGeometry(kFieldX + 60, y, 160, kRowHeight);
    m_rulerGuideColorWell = new ColorPickerControlView(content);
    m_rulerGuideColorWell->setObjectName("rulerGuideColorWell");
    m_rulerGuideColorWell->setGeometry(kFieldX + 228, y, 48, kRowHeight);

    y += 36;
    m_showRulersCheckbox = new QCheckBox(appText("_EditCanvasSheet_ShowRulers"), content);
    m_showRulersCheckbox->setObjectName("showRulersCheckbox");
    m_showRulersCheckbox->setGeometry(kFieldX, y, 200, kRowHeight);

    y += 30;
    rowLabel(appText("_EditCanvasSheet_RulerOpacity"), content, y);
    m_rulerOpacitySlider = new QSlider(Qt::Horizontal, content);
    m_rulerOpacitySlider->setObjectName("rulerOpacitySlider");
    // Whole steps from 0 to 100 stand for opacities from 0.0 to 1.0; rulerOpacitySliderChanged
    // divides by the same constant.
    m_rulerOpacitySlider->setRange(0, kOpacitySteps);
    m_rulerOpacitySlider->setGeometry(kFieldX, y, 200, kRowHeight);

    y += 30;
    m_clipToBoundsCheckbox = new QCheckBox(appText("_EditCanvasSheet_ClipToBounds"), content);
    m_clipToBoundsCheckbox->setObjectName("clipToBoundsCheckbox");
    m_clipToBoundsCheckbox->setGeometry(kFieldX, y, 300, kRowHeight);

    // Gives 330 - 20 - 28 = 282, measured from the bottom edge, so the buttons stay put when rows
    // above them change.
    const int buttonsY = kContentHeight - kMargin - 28;
    const auto okCancel = SheetControls::placeOkCancelButtons(content, coreText("_Common_OK", "OK"), "close",
                                                              coreText("_Common_Cancel", "Cancel"), kContentWidth - kMargin, buttonsY);
    m_okButton = okCancel.ok;
    m_cancelButton = okCancel.cancel;
    m_cancelButton->setAutoDefault(false);

    // Only a person's edits count: textEdited, activated and clicked stay silent when the sheet
    // itself shows a value.
    QObject::connect(m_sizeXTextField, &QLineEdit::textEdited, content, [this] { controlTextDidChange(m_sizeXTextField); });
    // The content widget is the context object of these connections, so they end when it is
    // destroyed.
    QObject::connect(m_sizeYTextField, &QLineEdit::textEdited, content, [this] { controlTextDidChange(m_sizeYTextField); });
    QObject::connect(m_sizeSuggestionsPopUpButton, &QComboBox::activated, content, [this](int index) { sizeSuggestionSelected(index); });
    QObject::connect(m_measurementUnitsPopupButton, &QComboBox::activated, content, [this] { measurementUnitsChanged(); });
    QObject::connect(m_sizeToFitButton, &QPushButton::clicked, content, [this] { sizeCanvasToFit(); });
    QObject::connect(m_sizeToFitWindowButton, &QPushButton::clicked, content, [this] { sizeCanvasToFitWindowSize(); });
    QObject::connect(m_showRulersCheckbox, &QCheckBox::clicked, content, [this] { showRulersChanged(); });
    QObject::connect(m_clipToBoundsCheckbox, &QCheckBox::clicked, content, [this] { clipToBoundsChanged(); });
    // Unlike the signals above, valueChanged also fires when code sets the value. That is why
    // nibDidLoad blocks the slider's signals while it shows the opacity.
    QObject::connect(m_rulerOpacitySlider, &QSlider::valueChanged, content, [this] { rulerOpacitySliderChanged(); });
    QObject::connect(m_okButton, &QPushButton::clicked, content, [this] { confirm(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [this] { cancel(); });
    return content;
}

void EditCanvasSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // With no container there are no values to show: the controls stay unfilled and the colour
    // wells get no handle or action.
    if (!m_objectsContainer)
        return;
    // The wells get their handles already showing the canvas's colours, so showing them is no edit.
    m_backgroundColorHandle = handleShowing(m_objectsContainer->backgroundColor());
    m_backgroundColorWell->initWithColorHandle(m_backgroundColorHandle);
    m_backgroundColorWell->setDisableColorsFromCanvas(true);
    m_backgroundColorWell->setAction([this](ColorPickerControlView&) { backgroundColorChanged(); });
    m_rulerGuideColorHandle = handleShowing(m_objectsContainer->rulerGuideColor());
    m_rulerGuideColorWell->initWithColorHandle(m_rulerGuideColorHandle);
    m_rulerGuideColorWell->setDisableColorsFromCanvas(true);
    m_rulerGuideColorWell->setAction([this](ColorPickerControlView&) { rulerGuideColorChanged(); });

    m_showRulersCheckbox->setChecked(m_objectsContainer->showRulers());
    {
        // Without the blocker, showing the stored opacity would run the slider's handler and write
        // a rounded value back to the canvas as if the user had moved it.
        const QSignalBlocker quiet(m_rulerOpacitySlider);
        // Rounds instead of cutting: a float 0.29 times 100 comes to just under 29, which a plain
        // cast would turn into 28.
        m_rulerOpacitySlider->setValue(int(std::lround(double(m_objectsContainer->rulerOpacity()) * kOpacitySteps)));
    }
    m_clipToBoundsCheckbox->setChecked(m_objectsContainer->clipsToBounds());
    showSize();

    m_measurementUnitsPopupButton->clear();
    const std::int32_t unit = m_document ? m_document->measurementUnit() : 0;
    for (const platform::Value& each : MNMeasurementUnitManager::allAvailableMeasurementUnitEnumsAsNumbers()) {
        const std::int32_t tag = each.int32Value();
        // The unit's number travels as the row's data, and measurementUnitsChanged reads it back
        // from there, so the order of the rows is free to change.
        m_measurementUnitsPopupButton->addItem(
            QString::fromStdString(MNMeasurementUnitManager::localizedNameForMeasurementUnit(tag).value_or("")), tag);
        // Selects the row just added when it is the document's unit. This does not emit activated,
        // so it counts as no edit. If no row matches, the first one stays selected, as Qt does for
        // a newly filled combo box.
        if (tag == unit)
            m_measurementUnitsPopupButton->setCurrentIndex(m_measurementUnitsPopupButton->count() - 1);
    }
}

void EditCanvasSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    // Edits made from here on belong to the sheet's group. nibDidLoad only shows values, so cancel
    // has nothing of its own to take back.
    m_undoGroup.open(m_objectsContainer ? m_objectsContainer->undoManager() : nullptr);
}

// Converts the container's width and height from canvas lengths to the current unit and formats
// them with that unit's formatter. setText does not emit textEdited, so refreshing the fields
// never comes back as a typed size.
void EditCanvasSheet::showSize()
{
    // The relay is attached before the content view exists, so a unit change may arrive while
    // there are no fields yet.
    if (!m_objectsContainer || !m_measurementUnitManager || !m_sizeXTextField)
        return;
    MNMeasurementUnitManager& manager = *m_measurementUnitManager;
    const auto& formatter = manager.numberFormatterForMeasurementUnit();
    m_sizeXTextField->setText(
        QString::fromStdString(formatter.stringFromNumber(manager.convertLengthFromCanvasToMeasurementUnit(m_objectsContainer->width()))));
    m_sizeYTextField->setText(
        QString::fromStdString(formatter.stringFromNumber(manager.convertLengthFromCanvasToMeasurementUnit(m_objectsContainer->height()))));
    const QString unitName =
        QString::fromStdString(MNMeasurementUnitManager::localizedNameForMeasurementUnit(manager.measurementUnit()).value_or(""));
    m_sizeXLabel->setText(unitName);
    m_sizeYLabel->setText(unitName);
}

void EditCanvasSheet::measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager&)
{
    // A field half typed in the old unit would be read in the new one: its editing ends first.
    if (QWidget* window = sheet())
        if (QWidget* focus = window->focusWidget(); focus && (focus == m_sizeXTextField || focus == m_sizeYTextField))
            focus->clearFocus();
    showSize();
}

// Only changes the document's unit, with the container's undo manager so that the step can be
// undone. The size fields are not touched here; they are rewritten when the manager reports the
// change through the relay.
void EditCanvasSheet::measurementUnitsChanged()
{
    if (!m_document || !m_objectsContainer)
        return;
    const QVariant tag = m_measurementUnitsPopupButton->currentData();
    if (!tag.isValid())
        return;
    m_document->setMeasurementUnitWithUndoManager(tag.toInt(), m_objectsContainer->undoManager());
}

// Runs at each keystroke and reads both fields whichever was edited, since a size needs both.
// Typing 800 tries 8, then 80, then 800, and each one that the size rules accept is applied at
// once.
void EditCanvasSheet::controlTextDidChange(QLineEdit* field)
{
    if (!m_objectsContainer || !m_measurementUnitManager || (field != m_sizeXTextField && field != m_sizeYTextField))
        return;
    const auto size = EditCanvasSheetSizeRules::sizeForTypedTexts(m_sizeXTextField->text().toStdString(),
                                                                  m_sizeYTextField->text().toStdString(),
                                                                  *m_measurementUnitManager);
    // A refused text leaves the canvas at its last accepted size and the fields as typed, so the
    // user can go on and complete the number.
    if (!size) {
        BaseValueEditor::beep();
        return;
    }
    // showSize is not called after this: it would replace the text under the user's cursor with
    // the formatted number.
    m_objectsContainer->setSize(*size);
    // Comes after the resize, because the overlaps to be cleared are those of the new size.
    if (m_document)
        m_document->makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(
            m_objectsContainer, kCanvasSpacing);
}

void EditCanvasSheet::sizeSuggestionSelected(int index)
{
    // Separators and the title row hold no data, so the value is invalid for them and the method
    // stops below without touching the canvas.
    const QVariant size = m_sizeSuggestionsPopUpButton->itemData(index);
    // The pop-up always shows its title, as a pull-down does.
    m_sizeSuggestionsPopUpButton->setCurrentIndex(0);
    if (!size.isValid() || !size.canConvert<QPoint>() || !m_objectsContainer)
        return;
    const QPoint whole = size.toPoint();
    // The pop-up stores sizes cut to whole numbers, so a suggestion of 0.8 by 50 arrives as 0 by
    // 50 and is turned down here.
    if (whole.x() < 1 || whole.y() < 1)
        return;
    m_objectsContainer->setSize(platform::Size(whole.x(), whole.y()));
    showSize();
    // The zoom is set last so that it fits the new size and not the old one.
    if (m_documentCanvasView)
        m_documentCanvasView->canvasZoomSizeToFitButNotOver100Percent();
}

void EditCanvasSheet::sizeCanvasToFit()
{
    if (!m_objectsContainer)
        return;
    // The container works out its own new size, so the fields have to be read again afterwards.
    m_objectsContainer->sizeToFit();
    showSize();
}

void EditCanvasSheet::sizeCanvasToFitWindowSize()
{
    if (!m_objectsContainer || !m_documentCanvasView)
        return;
    // The size depends on both the view's bounds and its current zoom, so the same window can give
    // another canvas size after zooming. When the rules give no size, the canvas is left as it is
    // with a beep.
    const auto size = EditCanvasSheetSizeRules::sizeToFitViewOfSizeAtZoom(m_documentCanvasView->bounds().size,
                                                                          m_documentCanvasView->zoomFactor());
    if (!size) {
        BaseValueEditor::beep();
        return;
    }
    m_objectsContainer->setSize(*size);
    showSize();
}

void EditCanvasSheet::backgroundColorChanged()
{
    // The colour comes from the handle the well edits, not from the well passed to the action.
    if (const auto color = colorOf(m_backgroundColorHandle); color && m_objectsContainer)
        m_objectsContainer->setBackgroundColor(*color);
}

void EditCanvasSheet::rulerGuideColorChanged()
{
    if (const auto color = colorOf(m_rulerGuideColorHandle); color && m_objectsContainer)
        m_objectsContainer->setRulerGuideColor(*color);
}

void EditCanvasSheet::showRulersChanged()
{
    // clicked is emitted after the box has changed, so isChecked already gives the new state.
    if (m_objectsContainer)
        m_objectsContainer->setShowRulers(m_showRulersCheckbox->isChecked());
}

void EditCanvasSheet::clipToBoundsChanged()
{
    if (m_objectsContainer)
        m_objectsContainer->setClipsToBounds(m_clipToBoundsCheckbox->isChecked());
}

void EditCanvasSheet::rulerOpacitySliderChanged()
{
    // Turns the step back into a fraction: 35 becomes 0.35. The division is done in float, as an
    // integer one would give 0 for every step below 100.
    if (m_objectsContainer)
        m_objectsContainer->setRulerOpacity(float(m_rulerOpacitySlider->value()) / float(kOpacitySteps));
}

// Confirm, teardown and the destructor all come here, so closing has to accept a group that is
// already closed or was never opened.
void EditCanvasSheet::closeUndoGroup()
{
    m_undoGroup.close(m_objectsContainer ? m_objectsContainer->undoManager() : nullptr, appText("_EditCanvasSheet_Title").toStdString());
}

// The group is closed and the unit manager released before close, while the sheet and its
// container are still there to do it.
void EditCanvasSheet::confirm()
{
    closeUndoGroup();
    releaseUnitManager();
    close();
}

void EditCanvasSheet::cancel()
{
    // Both values are read before confirm, which closes the group and then the sheet; asking
    // isOpen afterwards would no longer tell whether the sheet had a group.
    const auto undoManager = m_objectsContainer ? m_objectsContainer->undoManager() : nullptr;
    const bool wasOpen = m_undoGroup.isOpen();
    confirm();
    // Without a recorded edit nothing may be taken back, or Cancel would undo a step the user made
    // before opening the sheet. The group has to be closed by now so that it can be undone as a
    // whole.
    if (wasOpen && m_undoGroup.recordedSinceOpening(undoManager))
        SheetUndoGroup::takeBack(undoManager);
}

void EditCanvasSheet::releaseUnitManager()
{
    if (!m_measurementUnitManager)
        return;
    // The relay is detached before the manager is torn down, so the sheet hears nothing from it
    // during the teardown.
    if (m_unitManagerDelegate)
        m_measurementUnitManager->removeDelegate(m_unitManagerDelegate);
    m_measurementUnitManager->teardown();
}

void EditCanvasSheet::releaseWells()
{
    // Loops over the addresses of the two members, so that reset empties the members themselves
    // and not copies. A second run then finds both empty and does nothing.
    for (auto* handle : {&m_backgroundColorHandle, &m_rulerGuideColorHandle})
        if (*handle) {
            (*handle)->teardown();
            handle->reset();
        }
}

// Detaches the sheet from everything that could still call it: the undo group, the unit manager
// and the two wells. The base class comes last, after the steps that use this class's own members.
void EditCanvasSheet::teardown()
{
    closeUndoGroup();
    releaseUnitManager();
    // The wells outlive the sheet until their window goes: they must not call back into it.
    for (ColorPickerControlView* well : {m_backgroundColorWell, m_rulerGuideColorWell})
        if (well) {
            // An open colour picker is closed along with the sheet. The empty action then replaces
            // the lambda that captured this sheet, so a later change in the well reaches nobody.
            well->closeColorPicker();
            well->setAction({});
        }
    BaseSheet::teardown();
}
