/*
 * Builds the print dialog's options tab on demand and keeps its widgets, the print operation's
 * settings and a thumbnail of the first page in step. A change in a widget goes through a setter
 * into storeSetting, and didChangeProperty then tells the observers, refills the widgets and
 * queues a redraw on the event loop. m_updatingControls stops that refill from being taken for
 * user input, and m_previewScheduled folds several changes into one redraw. The signal handlers,
 * the chooser's commit action and the timer hold the controller weakly, so it has to be owned by a
 * shared_ptr.
 */
#include "app/shell/MyDocumentPrintAccessoryViewController.h"

#include "app/inspector/SelectObjectsContainerWidget.h"
#include "app/shell/PrintPreviewPages.h"
#include "core/io/MNMacPrintView.h"
#include "core/io/MNPrintOperation.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/imageio/PdfDocument.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey(key, key));
}

// The small picture of the first page fits this box (pixels).
constexpr int kPreviewSide = 180;
// The preview's raster content needs no more than screen resolution.
constexpr float kPreviewDPI = 72;

} // namespace

// The constructor is private, which rules out make_shared and leaves this as the way to get an
// instance that weak_from_this() works on. Either argument may be null: without an operation the
// options read as absent and writes are dropped, and without a print view no names or picture are
// made.
std::shared_ptr<MyDocumentPrintAccessoryViewController>
MyDocumentPrintAccessoryViewController::initWithPrintOperationAndPrintView(std::shared_ptr<MNPrintOperation> operation,
                                                                          std::shared_ptr<MNMacPrintView> printView)
{
    std::shared_ptr<MyDocumentPrintAccessoryViewController> controller(new MyDocumentPrintAccessoryViewController());
    controller->m_printOperation = std::move(operation);
    controller->m_printView = std::move(printView);
    return controller;
}

MyDocumentPrintAccessoryViewController::~MyDocumentPrintAccessoryViewController()
{
    // The action is cleared before the close, so a commit raised while the chooser closes has
    // nothing to call.
    if (m_chooser) {
        m_chooser->setCommitAction(nullptr);
        m_chooser->close();
    }
}

// --- Options ---------------------------------------------------------------------------------------

const platform::Value* MyDocumentPrintAccessoryViewController::settingForKey(const char* key) const
{
    // The result points into the settings map itself, so read it at once and do not keep it across
    // a change of the settings. Null stands both for a missing operation and for an absent key,
    // which lets the getters treat the two alike.
    if (!m_printOperation)
        return nullptr;
    const auto& settings = m_printOperation->printInfo().printSettings;
    auto it = settings.find(key);
    return it == settings.end() ? nullptr : &it->second;
}

// All setters write through here. The key names the entry in the settings, while the property is
// the name that observers receive and that keyPathsForValuesAffectingPreview() is searched for.
// The new value is not compared with the old one, so storing an equal value still notifies and
// asks for a redraw.
void MyDocumentPrintAccessoryViewController::storeSetting(const char* key, platform::Value value, const char* property)
{
    if (!m_printOperation)
        return;
    m_printOperation->printInfo().printSettings[key] = std::move(value);
    didChangeProperty(property);
}

bool MyDocumentPrintAccessoryViewController::printCutMarks() const
{
    const platform::Value* value = settingForKey(kMNPrintCutMarksKey);
    return value && value->boolValue();
}

void MyDocumentPrintAccessoryViewController::setPrintCutMarks(bool on)
{
    storeSetting(kMNPrintCutMarksKey, platform::Value(on), "printCutMarks");
}

bool MyDocumentPrintAccessoryViewController::printCanvasBorder() const
{
    const platform::Value* value = settingForKey(kMNPrintCanvasBorderKey);
    return value && value->boolValue();
}

void MyDocumentPrintAccessoryViewController::setPrintCanvasBorder(bool on)
{
    storeSetting(kMNPrintCanvasBorderKey, platform::Value(on), "printCanvasBorder");
}

bool MyDocumentPrintAccessoryViewController::printBackgroundObjects() const
{
    const platform::Value* value = settingForKey(kMNPrintBackgroundObjectsKey);
    return value && value->boolValue();
}

void MyDocumentPrintAccessoryViewController::setPrintBackgroundObjects(bool on)
{
    storeSetting(kMNPrintBackgroundObjectsKey, platform::Value(on), "printBackgroundObjects");
}

// Zero means that no resolution is stored. The spin box pulls it into its own range for display,
// and the setting stays absent until somebody changes it.
float MyDocumentPrintAccessoryViewController::rasterDPI() const
{
    const platform::Value* value = settingForKey(kMNRasterDPIKey);
    return value ? value->floatValue() : 0.0f;
}

void MyDocumentPrintAccessoryViewController::setRasterDPI(float dpi)
{
    storeSetting(kMNRasterDPIKey, platform::Value(dpi), "rasterDPI");
}

// The stored number comes back as it is, 0 when absent and without an upper limit. Only
// updateControls limits it, and only for display, so callers have to cope with values outside 1 to
// 100. The same holds for rows and copies.
std::int64_t MyDocumentPrintAccessoryViewController::columnsPerPage() const
{
    const platform::Value* value = settingForKey(kMNColumnsPerPageKey);
    return value ? value->int64Value() : 0;
}

void MyDocumentPrintAccessoryViewController::setColumnsPerPage(std::int64_t columns)
{
    storeSetting(kMNColumnsPerPageKey, platform::Value(columns), "columnsPerPage");
}

std::int64_t MyDocumentPrintAccessoryViewController::rowsPerPage() const
{
    const platform::Value* value = settingForKey(kMNRowsPerPageKey);
    return value ? value->int64Value() : 0;
}

void MyDocumentPrintAccessoryViewController::setRowsPerPage(std::int64_t rows)
{
    storeSetting(kMNRowsPerPageKey, platform::Value(rows), "rowsPerPage");
}

std::int64_t MyDocumentPrintAccessoryViewController::copiesPerObjectContainer() const
{
    const platform::Value* value = settingForKey(kMNCopiesPerObjectContainerKey);
    return value ? value->int64Value() : 0;
}

void MyDocumentPrintAccessoryViewController::setCopiesPerObjectContainer(std::int64_t copies)
{
    storeSetting(kMNCopiesPerObjectContainerKey, platform::Value(copies), "copiesPerObjectContainer");
}

float MyDocumentPrintAccessoryViewController::marginsFactor() const
{
    const platform::Value* value = settingForKey(kMNMarginsFactorKey);
    return value ? value->floatValue() : 0.0f;
}

void MyDocumentPrintAccessoryViewController::setMarginsFactor(float factor)
{
    storeSetting(kMNMarginsFactorKey, platform::Value(factor), "marginsFactor");
}

// A missing key and a value that is not an array both give an empty list. Elements that are not
// strings are skipped; the rest keep their order, duplicates included.
std::vector<std::string> MyDocumentPrintAccessoryViewController::objectContainerIdentifiersToPrint() const
{
    std::vector<std::string> identifiers;
    const platform::Value* value = settingForKey(kMNObjectContainerIdentifiersToPrintKey);
    if (const platform::ValueArray* array = value ? value->asArray() : nullptr)
        for (const platform::Value& element : *array)
            if (const std::string* identifier = element.asString())
                identifiers.push_back(*identifier);
    return identifiers;
}

// An empty list is stored as an empty array instead of removing the key; the getter returns the
// same empty list for both.
void MyDocumentPrintAccessoryViewController::setObjectContainerIdentifiersToPrint(const std::vector<std::string>& identifiers)
{
    platform::ValueArray array;
    for (const auto& identifier : identifiers)
        array.emplace_back(identifier);
    storeSetting(kMNObjectContainerIdentifiersToPrintKey, platform::Value(std::move(array)), "objectContainerIdentifiersToPrint");
}

// Each string must equal the property name that the matching setter gives to storeSetting. With a
// mismatch the value would still be stored and announced, but the picture would not be redrawn.
const std::vector<std::string>& MyDocumentPrintAccessoryViewController::keyPathsForValuesAffectingPreview()
{
    static const std::vector<std::string> keys = {"printCutMarks",          "printCanvasBorder", "printBackgroundObjects",
                                                  "columnsPerPage",         "rowsPerPage",       "copiesPerObjectContainer",
                                                  "rasterDPI",              "marginsFactor",     "objectContainerIdentifiersToPrint"};
    return keys;
}

void MyDocumentPrintAccessoryViewController::didChangeProperty(const std::string& property)
{
    // The loop runs over a copy, so an observer may call addObserver without invalidating the
    // iteration; the newcomer hears of the next change. The value is already stored at this point,
    // so observers that read the property get the new one.
    for (const auto& observer : std::vector<Observer>(m_observers))
        observer(property);
    // The controls and the print view are brought up to date here at once, while the picture waits
    // for the event loop and so is drawn after them.
    updateControls();
    if (std::find(keyPathsForValuesAffectingPreview().begin(), keyPathsForValuesAffectingPreview().end(), property) !=
        keyPathsForValuesAffectingPreview().end())
        schedulePreview();
}

// --- Canvases to print -------------------------------------------------------------------------------

void MyDocumentPrintAccessoryViewController::manageObjectContainerIdentifiersToPrint(QWidget* sender)
{
    const auto document = m_printView ? m_printView->document() : nullptr;
    if (!document)
        return;
    // With nothing stored, the primary canvas is added to this local list only, so that the
    // chooser opens with it selected. The setting itself stays empty until a commit.
    std::vector<std::string> identifiers = objectContainerIdentifiersToPrint();
    if (identifiers.empty())
        if (auto primary = document->primaryObjectsContainer())
            identifiers.push_back(primary->uniqueIdentifier());
    const auto chosen = document->objectsContainersWithUniqueIdentifiers(identifiers);
    // An earlier chooser is closed before its pointer is replaced, because afterwards this
    // controller could no longer reach it.
    if (m_chooser)
        m_chooser->close();
    m_chooser = std::make_shared<SelectObjectsContainerWidget>();
    m_chooser->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        SelectObjectsContainerWidget::ObjectsContainerList(document->objectsContainers().begin(), document->objectsContainers().end()),
        SelectObjectsContainerWidget::ObjectsContainerList(chosen.begin(), chosen.end()), document, true, false);
    m_chooser->setCommitTarget(sender);
    // The controller owns the chooser and the chooser owns this action, so a strong capture would
    // form a cycle that keeps both alive.
    std::weak_ptr<MyDocumentPrintAccessoryViewController> weak = weak_from_this();
    m_chooser->setCommitAction([weak](BaseFloatingWidget& widget) {
        auto self = weak.lock();
        if (auto* chooser = dynamic_cast<SelectObjectsContainerWidget*>(&widget); self && chooser)
            self->manageObjectContainerIdentifiersToPrintDidCommit(*chooser);
    });
    m_chooser->showAttachedToViewWithSizeAndPreferredEdge(sender, QSize(), BaseFloatingWidget::MinYEdge);
}

void MyDocumentPrintAccessoryViewController::manageObjectContainerIdentifiersToPrintDidCommit(SelectObjectsContainerWidget& widget)
{
    const auto identifiers = widget.selectedObjectsContainerIdentifiers();
    // The chooser offers no "none"; an empty commit would silently mean the primary canvas.
    if (identifiers.empty())
        return;
    setObjectContainerIdentifiersToPrint(identifiers);
}

// The names come from the print view and not from the stored identifiers, so updateControls has
// the print view update its properties before it calls this.
void MyDocumentPrintAccessoryViewController::updateCanvasNames()
{
    if (!m_canvasNames || !m_printView)
        return;
    QStringList names;
    for (const auto& canvas : m_printView->objectsContainersToPrint())
        names << QString::fromStdString(canvas->userReadableTitleOrPlaceholderInDocument(m_printView->document().get()));
    m_canvasNames->setText(names.join(", "));
}

// --- The tab -------------------------------------------------------------------------------------------

QWidget* MyDocumentPrintAccessoryViewController::view()
{
    // m_view is a QPointer and turns null when the dialog deletes the tab. The next call then
    // builds a new tab and points the widget members at the new controls.
    if (m_view)
        return m_view;
    auto* view = new QWidget();
    view->setObjectName("MyDocumentPrintAccessoryViewController");
    view->setWindowTitle(text("_MyDocumentPrintAccessory_Title"));
    auto* form = new QFormLayout();
    // The object name equals the property name, so a control can be found with findChild by the
    // property it edits.
    auto check = [&](const char* name, const char* key) {
        auto* box = new QCheckBox(text(key), view);
        box->setObjectName(name);
        return box;
    };
    m_cutMarks = check("printCutMarks", "_MyDocumentPrintAccessory_CutMarks");
    m_canvasBorder = check("printCanvasBorder", "_MyDocumentPrintAccessory_CanvasBorder");
    m_backgroundObjects = check("printBackgroundObjects", "_MyDocumentPrintAccessory_BackgroundObjects");
    // The signals are connected further down, so a value that setRange moves into the range is not
    // stored as a setting.
    auto spin = [&](const char* name, int minimum, int maximum) {
        auto* box = new QSpinBox(view);
        box->setObjectName(name);
        box->setRange(minimum, maximum);
        return box;
    };
    m_dpi = spin("rasterDPI", int(MNPrintOptions::kMinimumDPI), int(MNPrintOptions::kMaximumDPI));
    m_dpi->setSingleStep(50);
    m_columns = spin("columnsPerPage", int(MNPrintOptions::kMinimumCount), int(MNPrintOptions::kMaximumCount));
    m_rows = spin("rowsPerPage", int(MNPrintOptions::kMinimumCount), int(MNPrintOptions::kMaximumCount));
    m_copies = spin("copiesPerObjectContainer", int(MNPrintOptions::kMinimumCount), int(MNPrintOptions::kMaximumCount));
    m_margins = new QDoubleSpinBox(view);
    m_margins->setObjectName("marginsFactor");
    m_margins->setRange(0, MNPrintOptions::kMaximumMarginsFactor);
    m_margins->setSingleStep(0.05);
    m_margins->setDecimals(2);
    m_canvasNames = new QLabel(view);
    m_canvasNames->setObjectName("canvasNames");
    m_canvasNames->setWordWrap(true);
    // Canvas titles are free text. With QLabel's automatic format detection, a title that looks
    // like markup would be rendered as rich text.
    m_canvasNames->setTextFormat(Qt::PlainText);
    m_chooseCanvases = new QPushButton(text("_MyDocumentPrintAccessory_ChooseCanvases"), view);
    m_chooseCanvases->setObjectName("manageObjectContainerIdentifiersToPrint");
    m_previewButton = new QPushButton(text("_MyDocumentPrintAccessory_Preview"), view);
    m_previewButton->setObjectName("openPrintPreview");
    m_preview = new QLabel(view);
    m_preview->setObjectName("printPreview");
    // A fixed size keeps the layout still when the picture changes between portrait, landscape and
    // none.
    m_preview->setFixedSize(kPreviewSide, kPreviewSide);
    m_preview->setAlignment(Qt::AlignCenter);

    form->addRow(m_cutMarks);
    form->addRow(m_canvasBorder);
    form->addRow(m_backgroundObjects);
    form->addRow(text("_MyDocumentPrintAccessory_RasterDPI"), m_dpi);
    form->addRow(text("_MyDocumentPrintAccessory_Columns"), m_columns);
    form->addRow(text("_MyDocumentPrintAccessory_Rows"), m_rows);
    form->addRow(text("_MyDocumentPrintAccessory_Copies"), m_copies);
    form->addRow(text("_MyDocumentPrintAccessory_Margins"), m_margins);
    form->addRow(text("_MyDocumentPrintAccessory_Canvases"), m_chooseCanvases);
    form->addRow(m_canvasNames);
    auto* side = new QVBoxLayout();
    side->addWidget(m_preview);
    side->addWidget(m_previewButton);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(view);
    // The stretch factor gives spare width to the form, and the stretch at the end of the side
    // column keeps the picture and its button at the top.
    layout->addLayout(form, 1);
    layout->addLayout(side);

    std::weak_ptr<MyDocumentPrintAccessoryViewController> weak = weak_from_this();
    // Wraps a setter in a slot that does nothing once the controller is gone or while
    // updateControls fills the widgets. Ticking the cut marks box, for example, sends
    // toggled(true) to setPrintCutMarks(true); the refill that follows sets the box to the state
    // it already has. The value parameter is generic because the signals carry bool, int or
    // double.
    auto bind = [weak](auto apply) {
        return [weak, apply](auto value) {
            auto self = weak.lock();
            if (self && !self->m_updatingControls)
                apply(*self, value);
        };
    };
    QObject::connect(m_cutMarks, &QCheckBox::toggled, view, bind([](auto& self, bool on) { self.setPrintCutMarks(on); }));
    QObject::connect(m_canvasBorder, &QCheckBox::toggled, view, bind([](auto& self, bool on) { self.setPrintCanvasBorder(on); }));
    QObject::connect(m_backgroundObjects, &QCheckBox::toggled, view,
                     bind([](auto& self, bool on) { self.setPrintBackgroundObjects(on); }));
    QObject::connect(m_dpi, &QSpinBox::valueChanged, view, bind([](auto& self, int value) { self.setRasterDPI(float(value)); }));
    QObject::connect(m_columns, &QSpinBox::valueChanged, view, bind([](auto& self, int value) { self.setColumnsPerPage(value); }));
    QObject::connect(m_rows, &QSpinBox::valueChanged, view, bind([](auto& self, int value) { self.setRowsPerPage(value); }));
    QObject::connect(m_copies, &QSpinBox::valueChanged, view,
                     bind([](auto& self, int value) { self.setCopiesPerObjectContainer(value); }));
    QObject::connect(m_margins, &QDoubleSpinBox::valueChanged, view,
                     bind([](auto& self, double value) { self.setMarginsFactor(float(value)); }));
    QObject::connect(m_chooseCanvases, &QPushButton::clicked, view, [weak, button = m_chooseCanvases] {
        if (auto self = weak.lock())
            self->manageObjectContainerIdentifiersToPrint(button);
    });
    // The action is looked up at the click, so it may be set after the tab was built; without one
    // the button does nothing.
    QObject::connect(m_previewButton, &QPushButton::clicked, view, [weak] {
        if (auto self = weak.lock(); self && self->m_openPreviewAction)
            self->m_openPreviewAction();
    });
    // m_view has to be set before the next two calls, since both return at once while it is null.
    m_view = view;
    updateControls();
    schedulePreview();
    return view;
}

void MyDocumentPrintAccessoryViewController::updateControls()
{
    if (!m_view)
        return;
    // setChecked and setValue emit their signals when the value changes. Without this flag the
    // displayed values would be written back over the stored ones: an absent column count reads as
    // 0, is shown as 1, and would then be stored as 1.
    m_updatingControls = true;
    m_cutMarks->setChecked(printCutMarks());
    m_canvasBorder->setChecked(printCanvasBorder());
    m_backgroundObjects->setChecked(printBackgroundObjects());
    // The conversion cuts off the fraction, so a stored 72.5 is given to the spin box as 72.
    m_dpi->setValue(int(rasterDPI()));
    // Clamping happens in 64 bits, before the narrowing to int. A stored 4294967297 becomes 100
    // this way, whereas narrowing it first would typically leave 1.
    m_columns->setValue(int(std::clamp<std::int64_t>(columnsPerPage(), 1, 100)));
    m_rows->setValue(int(std::clamp<std::int64_t>(rowsPerPage(), 1, 100)));
    m_copies->setValue(int(std::clamp<std::int64_t>(copiesPerObjectContainer(), 1, 100)));
    m_margins->setValue(double(marginsFactor()));
    m_updatingControls = false;
    if (m_printView)
        m_printView->updateProperties();
    updateCanvasNames();
}

void MyDocumentPrintAccessoryViewController::schedulePreview()
{
    if (!m_view || m_previewScheduled)
        return;
    // The first change in a pass queues the redraw and later ones return early. Three setters
    // called in a row thus give one redraw, which reads all three new values.
    m_previewScheduled = true;
    std::weak_ptr<MyDocumentPrintAccessoryViewController> weak = weak_from_this();
    QTimer::singleShot(0, m_view, [weak] {
        if (auto self = weak.lock())
            self->redrawPreviewNow();
    });
}

void MyDocumentPrintAccessoryViewController::redrawPreviewNow()
{
    // Cleared ahead of the early return and the drawing, so that neither a missing print view nor
    // a change made during the drawing blocks the next request.
    m_previewScheduled = false;
    if (!m_preview || !m_printOperation || !m_printView)
        return;
    ++m_previewDrawCount;
    const MNPrintInfo& info = m_printOperation->printInfo();
    auto pages = PrintPreviewPages::printedPages(m_printView->document(), info, kPreviewDPI);
    // The longer side of the paper decides the scale, so the whole page fits the square. Paper of
    // 595 by 842 gives 180 / 842, about 0.214, and a picture of roughly 127 by 180. The test for a
    // positive length avoids a division by zero; in that case, or without pages, a null image
    // clears the label.
    const double longest = std::max(info.paperSize.width, info.paperSize.height);
    const QImage page = pages && longest > 0 ? PrintPreviewPages::pageImage(*pages, 0, kPreviewSide / longest) : QImage();
    m_preview->setPixmap(QPixmap::fromImage(page));
}

// Reads back what the label shows and draws nothing, so a redraw that is still queued is not in
// the result; call redrawPreviewNow() first to have it included.
QImage MyDocumentPrintAccessoryViewController::previewImage() const
{
    return m_preview ? m_preview->pixmap().toImage() : QImage();
}
