/*
 * Fills the bar under the canvas and keeps its zoom, render mode, help and progress controls in
 * step with the canvas. The controls are made on first request, and initializeCanvasButtonBar
 * gathers them into the item list that the bar returns to after showing help. A choice made in a
 * control goes to canvasServices(), and the controls are then set again from what the canvas
 * reports, so the canvas holds the true state. The items point to views they share with the
 * window, so teardownCanvasButtonBar empties the bar before it deletes them.
 */
#include "app/mainwindow/MainWindow.h"

#include "app/color/LatePopupComboBox.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ButtonBar.h"
#include "app/panels/ButtonBarItemView.h"
#include "app/panels/NSBeginEndSlider.h"
#include "app/mainwindow/MainWindowDocument.h"
#include "app/panels/ModifiersHelpEntryButtonBarView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QProgressBar>
#include <QLocale>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// An entry carries two values: under this role the value to apply, a zoom factor or a render mode,
// and under the next a tag by which the entry is found.
constexpr int kRepresentedObjectRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
// These tags mark the two rows added for a zoom factor the menu does not list. A row without a tag
// reads as 0, so a tag here must not be 0.
constexpr int kUnmatchedSeparatorTag = 5000;
constexpr int kUnmatchedEntryTag = 5001;

std::string coreText(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

QPixmap appIcon(const char* name)
{
    const auto bundle = platform::Bundle::named("app");
    QPixmap icon(QString::fromStdString(bundle->pathForImageResource(name, true)));
    // An image 36 pixels wide gets the ratio 36 / 18 = 2 and so draws 18 units wide; one of 18
    // pixels or fewer keeps its ratio.
    if (!icon.isNull() && icon.width() > 18)
        icon.setDevicePixelRatio(icon.width() / 18.0);
    // The second lookup is used as it comes, without scaling. If it fails too, the caller gets a
    // null pixmap.
    if (icon.isNull())
        icon = QPixmap(QString::fromStdString(bundle->pathForImageResource(name)));
    return icon;
}

// "%@ %" with at most one fraction digit, in the user's number format.
// Every percentage of the zoom controls in the user's locale ("12,5 %" or "12.5 %" alike), whole
// ones without decimals and without a group separator.
QString percentTitle(double percent)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(percent, 'f', 1);
    // With a point as the decimal sign, 100 is first "100.0" and loses its ".0", while 12.5 stays
    // "12.5".
    const QString zero = QString(locale.decimalPoint()) + "0";
    if (text.endsWith(zero))
        text.chop(zero.size());
    return text + " %";
}

// Separators get no represented object, which is how zoomPopUpButtonChanged and
// updateZoomPopUpMenu tell them from real entries. The automatic entry comes first and carries -1,
// a value no real factor can have.
void fillZoomMenu(QComboBox& box)
{
    box.clear();
    auto add = [&box](const QString& title, double factor) {
        box.addItem(title);
        box.setItemData(box.count() - 1, factor, kRepresentedObjectRole);
    };
    add(QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey("_MainWindow_AutoZoomFactor", "")), -1);
    box.insertSeparator(box.count());
    // These factors are exact in binary, so going through float loses nothing and 0.125 gives
    // exactly 12.5.
    for (float factor : {0.125f, 0.25f, 0.5f, 0.75f})
        add(percentTitle(double(factor) * 100), double(factor));
    box.insertSeparator(box.count());
    add(percentTitle(100), 1.0);
    box.insertSeparator(box.count());
    for (float factor : {1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 6.0f, 8.0f, 10.0f})
        add(percentTitle(double(factor) * 100), double(factor));
}

} // namespace

// Usable once createContentViews has made m_canvasArea; the pointer is not tested here.
MainWindowCanvasViewServices& MainWindow::canvasServices() const
{
    return *m_canvasArea;
}

std::shared_ptr<ButtonBarItem> MainWindow::makeCanvasButtonItem(const std::string& identifier, const char* icon,
                                                                const char* titleKey, const std::string& selector)
{
    auto item = ButtonBarItem::initWithIdentifier(identifier);
    item->setIcon(appIcon(icon));
    item->setTitle(coreText(titleKey));
    item->setAlignment(0);
    // The selector is copied into the action because the argument is gone by the time of a click.
    // The clicked view goes along as the sender.
    item->setMouseUpAction([this, selector](ButtonBarItemView& view) { performCanvasButtonBarAction(selector, &view); });
    return item;
}

void MainWindow::performCanvasButtonBarAction(const std::string& selector, QObject* sender)
{
    // The application document receives the settings requests.
    if (m_owner)
        m_owner->performMenuActionWithSender(selector, sender);
}

// Asking for the slider and the two buttons creates them and sets them from the canvas, so the
// canvas area and the bar must exist before this runs.
void MainWindow::initializeCanvasButtonBar()
{
    ButtonBarItemList items;
    items.push_back(makeCanvasButtonItem("SnappingSettings", "Snapping", "_Toolbar_Snapping", "snapping:"));
    items.push_back(makeCanvasButtonItem("GridSettings", "Grid", "_Toolbar_Grid", "grid:"));
    items.push_back(makeCanvasButtonItem("LabelsSettings", "Labels", "_Toolbar_Labels", "labels:"));
    auto slider = ButtonBarItem::initWithIdentifier("ZoomSlider");
    slider->setCustomView(zoomSlider());
    slider->setAlignment(2);
    items.push_back(slider);
    auto zoom = ButtonBarItem::initWithIdentifier("Zoom");
    zoom->setCustomView(zoomPopupButton());
    zoom->setTitle(coreText("_Toolbar_Zoom"));
    zoom->setAlignment(2);
    items.push_back(zoom);
    auto render = ButtonBarItem::initWithIdentifier("RenderMode");
    render->setCustomView(mainWindowRenderModePopupButton());
    render->setTitle(coreText("_Toolbar_RenderMode"));
    render->setAlignment(2);
    items.push_back(render);
    // A second call without a teardown in between reuses the indicator instead of making another.
    if (!m_canvasViewProgressIndicator) {
        // The bar shows its item's view; the busy bar inside it is hidden while nothing rebuilds.
        m_canvasViewProgressIndicator = new QWidget;
        m_canvasViewProgressIndicator->setObjectName("canvasViewProgressIndicator");
        m_canvasViewProgressIndicator->setFixedSize(40, 12);
        auto* busy = new QProgressBar(m_canvasViewProgressIndicator);
        // An empty range makes QProgressBar show a moving busy bar instead of a share of work
        // done.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setGeometry(0, 0, 40, 12);
        // The explicit hide matters: a child that was never hidden by a call would appear as soon
        // as its parent is shown.
        busy->hide();
    }
    auto progress = ButtonBarItem::initWithIdentifier("Progress");
    progress->setCustomView(m_canvasViewProgressIndicator);
    progress->setAlignment(1);
    items.push_back(progress);
    m_canvasButtonBarTopLevelItems = items;
    // The first frame of the window already shows the bar; later changes wait for the delay.
    m_canvasButtonBar->setItemsAndRebuildWithoutDelay(items);
    // Run at the end because help may be due already, and because the grid button still needs its
    // enabled state.
    updateCanvasButtonBar();
}

// Chooses between the help lines and the normal items. Help wins when the canvas offers a list and
// the preference is on; a list that is present but empty also wins and leaves the bar without
// items.
void MainWindow::updateCanvasButtonBar()
{
    if (canvasServices().topmostModifiersHelpToDisplay()
        && MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_ShowHintsForModifiersWhenDragging)) {
        updateForModifiersHelp();
        validateCanvasButtonBar();
        return;
    }
    m_canvasButtonBar->setItems(m_canvasButtonBarTopLevelItems);
    validateCanvasButtonBar();
    if (!m_modifiersHelpLines.empty()) {
        // The help views stay until the bar has dropped their items.
        m_canvasButtonBar->rebuild(false);
        m_modifiersHelpLines.clear();
    }
}

void MainWindow::updateForModifiersHelp()
{
    const auto help = canvasServices().topmostModifiersHelpToDisplay();
    // A line still shown keeps its item and view; the bar matches them by identifier.
    std::map<std::uint64_t, ModifiersHelpLine> lines;
    ButtonBarItemList items;
    for (const auto& entry : help ? *help : ModifiersHelpEntryList{}) {
        // A null entry or a repeated serial is passed over, since two items with one identifier
        // could not be told apart.
        if (!entry || lines.count(entry->serial()))
            continue;
        auto& line = lines[entry->serial()];
        if (auto kept = m_modifiersHelpLines.find(entry->serial()); kept != m_modifiersHelpLines.end()) {
            line = std::move(kept->second);
        } else {
            // The entry's own serial: an identifier that a later entry can never take over.
            line.item = ButtonBarItem::initWithIdentifier("Help " + std::to_string(entry->serial()));
            auto view = std::make_unique<ModifiersHelpEntryButtonBarView>(entry);
            const int width = view->requiredWidth();
            view->setGeometry(0, 0, width, 20);
            // The item gets a plain pointer while the line owns the view. The line must therefore
            // outlive the bar's use of the item.
            line.item->setCustomView(view.get());
            line.view = std::move(view);
            // Equal minimum and maximum pin the item to the width its view asks for.
            line.item->setMinWidth(width);
            line.item->setMaxWidth(width);
            line.item->setAlignment(1);
        }
        items.push_back(line.item);
    }
    m_canvasButtonBar->setItemsAndRebuildWithoutDelay(items);
    // Lines no longer shown go now that the bar let go of their views.
    m_modifiersHelpLines = std::move(lines);
}

void MainWindow::validateCanvasButtonBar()
{
    // Without an answer from the canvas the button keeps its last state. The stored items are
    // updated even while help is shown, so the grid button is right when they come back.
    const auto canShowGrid = canvasServices().canDisplaySmartGridForActiveObjectsContainer();
    if (!canShowGrid)
        return;
    for (const auto& item : m_canvasButtonBarTopLevelItems)
        if (item->identifier() == "GridSettings")
            item->setEnabled(*canShowGrid);
}

QComboBox* MainWindow::zoomPopupButton()
{
    if (!m_zoomPopupButton) {
        m_zoomPopupButton = new LatePopupComboBox;
        m_zoomPopupButton->setObjectName("zoomPopupButton");
        QFont font;
        font.setPixelSize(11);
        m_zoomPopupButton->setFont(font);
        fillZoomMenu(*m_zoomPopupButton);
        // Measured after the menu is filled, so the longest entry fits; 80 is the least width.
        m_zoomPopupButton->resize(std::max(80, m_zoomPopupButton->sizeHint().width()), 24);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so
        // updateZoomPopUpMenu does not come back here.
        QObject::connect(m_zoomPopupButton, &QComboBox::activated, this, [this](int index) { zoomPopUpButtonChanged(index); });
        updateZoomPopUpMenu();
    }
    return m_zoomPopupButton;
}

NSBeginEndSlider* MainWindow::zoomSlider()
{
    if (!m_zoomSlider) {
        m_zoomSlider = new NSBeginEndSlider;
        m_zoomSlider->setObjectName("zoomSlider");
        m_zoomSlider->resize(100, 20);
        // valueChanged also fires when updateZoomSlider moves the handle; the flag lets only
        // changes from elsewhere reach the canvas.
        QObject::connect(m_zoomSlider, &QSlider::valueChanged, this, [this] {
            if (!m_updatingZoomControls)
                zoomSliderChanged();
        });
        m_zoomSlider->setBeginAction([this] { canvasServices().willBeginLiveZoom(); });
        m_zoomSlider->setEndAction([this] { canvasServices().didEndLiveZoom(); });
        const double mn = canvasServices().minimumZoomFactor(), mx = canvasServices().maximumZoomFactor();
        const double d = mx - mn;
        m_zoomSliderValueMapper = SliderValueMapper();
        // The ranges meet at their ends, so no slider position is left out. For factors from 1 to
        // 10, position 0.6 stands for 4, 0.75 for 7 and 1 for 10: the lowest third of the factors
        // gets 60 % of the track, where small steps matter most.
        m_zoomSliderValueMapper.addSliderRangeFromSliderValueToSliderValueToValueFromToValue(0, 0.6, mn, mn + d * 0.3333333333333333);
        m_zoomSliderValueMapper.addSliderRangeFromSliderValueToSliderValueToValueFromToValue(
            0.6, 0.75, mn + d * 0.3333333333333333, mn + d * 0.6666666666666666);
        m_zoomSliderValueMapper.addSliderRangeFromSliderValueToSliderValueToValueFromToValue(0.75, 1, mn + d * 0.6666666666666666, mx);
        // Needs the three ranges above, because the factor is converted through the mapper.
        updateZoomSlider();
    }
    return m_zoomSlider;
}

void MainWindow::zoomPopUpButtonChanged(int index)
{
    const QVariant represented = m_zoomPopupButton->itemData(index, kRepresentedObjectRole);
    if (!represented.isValid())
        return;
    // The automatic entry turns fitting on and sets no factor of its own; the other entries hold
    // positive factors.
    if (std::llround(represented.toDouble()) == -1 && represented.toDouble() < 0) {
        canvasServices().setAutoAdjustZoomSizeToFitIfViewIsResized(true);
        updateZoomPopUpMenu();
        return;
    }
    // Fitting must be off before the menu is updated, or the automatic entry would be matched in
    // place of the chosen factor.
    canvasServices().setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    canvasServices().setZoomFactor(double(float(represented.toDouble())));
    canvasViewDidChangeZoomFactor();
}

void MainWindow::zoomSliderChanged()
{
    canvasServices().setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    canvasServices().setZoomFactor(m_zoomSliderValueMapper.convertSliderValueToValue(m_zoomSlider->doubleValue()));
    // The slider already stands at the new value, so only the menu is brought up to date here.
    updateZoomPopUpMenu();
}

void MainWindow::updateZoomSlider()
{
    if (!m_zoomSlider)
        return;
    // Without the flag, moving the handle would run zoomSliderChanged, which turns automatic
    // fitting off: a zoom caused by fitting would end the fitting.
    m_updatingZoomControls = true;
    m_zoomSlider->setDoubleValue(m_zoomSliderValueMapper.convertValueToSliderValue(canvasServices().zoomFactor()));
    m_updatingZoomControls = false;
}

// Selects the entry for the current factor, or keeps one extra entry for a factor not listed. At
// 1.37 a separator and "137 %" are added; at 1.42 the same entry becomes "142 %"; at 1.0 both rows
// go and "100 %" is selected.
void MainWindow::updateZoomPopUpMenu()
{
    if (!m_zoomPopupButton)
        return;
    const float z = float(canvasServices().zoomFactor());
    if (m_zoomPopupButton->count() == 0)
        fillZoomMenu(*m_zoomPopupButton);
    int match = -1;
    // The first match wins, and the automatic entry stands first, so with fitting on it is chosen
    // even if the factor equals a listed one.
    for (int i = 0; i < m_zoomPopupButton->count() && match < 0; ++i) {
        const QVariant represented = m_zoomPopupButton->itemData(i, kRepresentedObjectRole);
        // The extra entry is left out: matched against its own factor, it would be removed below
        // before it could be selected.
        if (!represented.isValid() || m_zoomPopupButton->itemData(i, kTagRole).toInt() == kUnmatchedEntryTag)
            continue;
        const float value = float(represented.toDouble());
        if (std::fabs(value - z) < 0.00001f || (canvasServices().autoAdjustZoomSizeToFitIfViewIsResized() && value == -1))
            match = i;
    }
    m_updatingZoomControls = true;
    auto removeTagged = [this](int tag) {
        // Runs backwards because removing a row shifts the ones after it.
        for (int i = m_zoomPopupButton->count() - 1; i >= 0; --i)
            if (m_zoomPopupButton->itemData(i, kTagRole).toInt() == tag)
                m_zoomPopupButton->removeItem(i);
    };
    if (match >= 0) {
        // The extra rows stand at the end, so removing them leaves the matched index valid.
        removeTagged(kUnmatchedEntryTag);
        removeTagged(kUnmatchedSeparatorTag);
        m_zoomPopupButton->setCurrentIndex(match);
    } else {
        int entry = m_zoomPopupButton->findData(kUnmatchedEntryTag, kTagRole);
        if (entry < 0) {
            m_zoomPopupButton->insertSeparator(m_zoomPopupButton->count());
            m_zoomPopupButton->setItemData(m_zoomPopupButton->count() - 1, kUnmatchedSeparatorTag, kTagRole);
            m_zoomPopupButton->addItem(QString());
            entry = m_zoomPopupButton->count() - 1;
            m_zoomPopupButton->setItemData(entry, kUnmatchedEntryTag, kTagRole);
        }
        m_zoomPopupButton->setItemText(entry, percentTitle(double(z) * 100));
        // Stored with the entry so that picking it later applies this factor like any other.
        m_zoomPopupButton->setItemData(entry, double(z), kRepresentedObjectRole);
        m_zoomPopupButton->setCurrentIndex(entry);
    }
    m_updatingZoomControls = false;
}

// Both calls return at once while their control does not exist, so this may run before the bar is
// filled or after teardown.
void MainWindow::canvasViewDidChangeZoomFactor()
{
    updateZoomPopUpMenu();
    updateZoomSlider();
}

QComboBox* MainWindow::mainWindowRenderModePopupButton()
{
    if (!m_renderModePopupButton) {
        m_renderModePopupButton = new LatePopupComboBox;
        m_renderModePopupButton->setObjectName("renderModePopupButton");
        QFont font;
        font.setPixelSize(11);
        m_renderModePopupButton->setFont(font);
        m_renderModePopupButton->resize(84, 24);
        const char* keys[] = {"_Toolbar_RenderMode_Full", "_Toolbar_RenderMode_PixelAligned", "_Toolbar_RenderMode_Wireframe"};
        // The position in keys is the mode number, and it serves as both tag and value; reordering
        // the titles would change which mode an entry sets.
        for (int mode = 0; mode < 3; ++mode) {
            m_renderModePopupButton->addItem(QString::fromStdString(coreText(keys[mode])));
            m_renderModePopupButton->setItemData(mode, mode, kTagRole);
            m_renderModePopupButton->setItemData(mode, mode, kRepresentedObjectRole);
        }
        // Wide enough for its longest entry in the font and language it is shown in.
        m_renderModePopupButton->resize(std::max(84, m_renderModePopupButton->sizeHint().width()), 24);
        QObject::connect(m_renderModePopupButton, &QComboBox::activated, this, [this](int index) {
            setRenderMode(m_renderModePopupButton->itemData(index, kRepresentedObjectRole).toInt());
        });
        updateRenderModeButton();
    }
    return m_renderModePopupButton;
}

void MainWindow::setRenderMode(std::int64_t mode)
{
    // The rendering modes are 0 full, 1 pixel-aligned and 2 wireframe; nothing else reaches
    // the canvas.
    if (mode < 0 || mode > 2)
        return;
    canvasServices().setRenderingMode(mode);
    updateRenderModeButton();
}

void MainWindow::updateRenderModeButton()
{
    if (!m_renderModePopupButton)
        return;
    // Searches by tag, so a mode without an entry leaves the selection alone.
    const int index = m_renderModePopupButton->findData(int(canvasServices().renderingMode()), kTagRole);
    if (index >= 0)
        m_renderModePopupButton->setCurrentIndex(index);
}

// Switches between wireframe and full: 2 goes to 0, while 0 and 1 both go to 2, so pixel-aligned
// is not restored by a second call. It reads the button's current entry, so the button must have
// been made.
void MainWindow::toggleRenderMode()
{
    const int selectedTag = m_renderModePopupButton->currentData(kTagRole).toInt();
    const std::int64_t mode = selectedTag == 2 ? 0 : 2;
    canvasServices().setRenderingMode(mode);
    updateRenderModeButton();
    setRenderMode(m_renderModePopupButton->currentData(kRepresentedObjectRole).toInt());
}

// The order matters: the bar lets go of the items first, then the help lines and controls they
// point to are deleted. The pointers are reset so that the update methods and a timer still
// waiting find nothing to touch.
void MainWindow::teardownCanvasButtonBar()
{
    m_canvasButtonBarTopLevelItems.clear();
    if (m_canvasButtonBar)
        m_canvasButtonBar->teardown();
    m_modifiersHelpLines.clear();
    delete m_zoomPopupButton;
    m_zoomPopupButton = nullptr;
    delete m_zoomSlider;
    m_zoomSlider = nullptr;
    delete m_renderModePopupButton;
    m_renderModePopupButton = nullptr;
    delete m_canvasViewProgressIndicator;
    m_canvasViewProgressIndicator = nullptr;
    m_zoomSliderValueMapper.teardown();
}

void MainWindow::updateCanvasViewProgressIndicator()
{
    if (!m_canvasViewProgressIndicator || m_progressIndicatorUpdatePending)
        return;
    // A burst of changes within a tenth of a second gives one update, and a rebuild shorter
    // than that never makes the indicator blink.
    m_progressIndicatorUpdatePending = true;
    // The state is read when the timer fires, not when the update was asked for. Having the window
    // as context drops the call if the window is destroyed first.
    QTimer::singleShot(100, this, [this] {
        m_progressIndicatorUpdatePending = false;
        // A teardown may have happened during the wait, so the pointers are tested again.
        if (!m_canvasViewProgressIndicator || !m_canvasArea)
            return;
        auto* busy = m_canvasViewProgressIndicator->findChild<QProgressBar*>();
        const bool rebuilding = m_canvasArea->canvasView()->anyObjectContainerLayerCompositorIsRebuilding();
        // Nothing to do when the bar already agrees: rebuilding and not hidden, or idle and
        // hidden. isHidden() gives the bar's own setting even while the window itself is not
        // visible.
        if (!busy || busy->isHidden() == !rebuilding)
            return;
        busy->setVisible(rebuilding);
    });
}
