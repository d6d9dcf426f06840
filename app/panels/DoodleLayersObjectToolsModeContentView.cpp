/*
 * Lists the layers of an MNDoodleController as rows with thumbnail, name, eye button and colour
 * well, above buttons that add, delete and duplicate. The controller holds the state: clicks,
 * buttons and drops change it, and its observers and delegate calls bring the result back, through
 * reloadTableView() for the list and updateSelectionAndButtonsInTableView() for the selection. A
 * cell observes its own layer and puts off its thumbnail until it is visible. Rows are reordered
 * by a drag whose payload names the controller and the layer's index. teardown() must end the
 * observations while the controller is still held.
 */
#include "app/panels/DoodleLayersObjectToolsModeContentView.h"

#include "app/color/ColorPickerControlView.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/inspector/PropertyEditorImages.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/doodle/MNDoodleController.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Answers the key itself when the bundle is not found, so a label then shows the raw key.
std::string coreString(const char* key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// Uses the image as a stencil: SourceIn keeps its alpha and replaces its colours with light grey
// for the dark tint or dark grey otherwise. An image that cannot be found gives an empty icon.
QIcon tintedIcon(const char* name)
{
    QImage image = PropertyEditorImages::imageForValue(platform::Value(name));
    if (image.isNull())
        return {};
    // The stencil needs an alpha channel, which the loaded format may lack.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintDark;
    painter.fillRect(image.rect(), dark ? QColor(235, 235, 235) : QColor(40, 40, 40));
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

// Graphics effects misplace children when a window is grabbed: the half-transparent look of a
// hidden layer is painted into the label's colour and the thumbnail itself instead.
QPixmap withAlpha(const QPixmap& pixmap, double alpha)
{
    if (pixmap.isNull() || alpha >= 1)
        return pixmap;
    QPixmap faded(pixmap.size());
    // size() counts device pixels, so the copy needs the same ratio before painting; otherwise the
    // source would cover only part of it on a high-density screen.
    faded.setDevicePixelRatio(pixmap.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(alpha);
    painter.drawPixmap(0, 0, pixmap);
    return faded;
}

} // namespace

// --- The controller's reports ----------------------------------------------------------------

class DoodleLayersObjectToolsModeContentView::ControllerDelegate : public MNDoodleControllerDelegate {
public:
    explicit ControllerDelegate(DoodleLayersObjectToolsModeContentView* panel) : m_panel(panel) {}
    void layerHasBeenChangedIsCurrentlyDoingLiveUpdates(const MNDoodleControllerLayerPointer& layer, bool live) override
    {
        // Changes reported as live are skipped, so a thumbnail is not rendered again for the steps
        // of a running edit.
        if (m_panel && !live)
            m_panel->updateThumbnailOfDoodleLayer(layer);
    }
    void didChangeIsInInProgressBrushToShowInPostAlteringMode(MNDoodleController&) override
    {
        if (m_panel)
            m_panel->updateSelectionAndButtonsInTableView();
    }

private:
    // Turns null with the panel, so a report that arrives later is dropped.
    QPointer<DoodleLayersObjectToolsModeContentView> m_panel;
};

// --- The list ----------------------------------------------------------------------------------

// The rows' parent: it takes layer drops between rows and offers the file menu.
class DoodleLayersObjectToolsModeContentView::TableView : public QWidget {
public:
    TableView(DoodleLayersObjectToolsModeContentView& panel, QWidget* parent) : QWidget(parent), m_panel(panel)
    {
        setAcceptDrops(true);
        setAutoFillBackground(false);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { answer(event, event->position().toPoint().y()); }
    void dragMoveEvent(QDragMoveEvent* event) override { answer(event, event->position().toPoint().y()); }
    void dropEvent(QDropEvent* event) override
    {
        // The answer is worked out again from the drop position instead of being remembered from
        // the last move.
        const auto row = m_panel.dropRowForListY(event->position().toPoint().y());
        if (row && m_panel.acceptDrop(event->mimeData(), *row)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = m_panel.makeContextMenu();
        // popup() returns while the menu is still open, so the menu has to delete itself on
        // closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // A click below the last row clears nothing: the controller keeps its layer.
        QWidget::mousePressEvent(event);
    }

private:
    // Shared by enter and move, so the drag cursor follows the position: accepted near a gap
    // between rows, refused over the middle of a row or where the layer would not move.
    void answer(QDropEvent* event, int y)
    {
        const auto row = m_panel.dropRowForListY(y);
        if (row && m_panel.validateDrop(event->mimeData(), *row)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

    DoodleLayersObjectToolsModeContentView& m_panel;
};

// --- Cell --------------------------------------------------------------------------------------

DoodleLayersObjectToolsModeContentViewCellView::DoodleLayersObjectToolsModeContentViewCellView(
    DoodleLayersObjectToolsModeContentView& panel, QWidget* parent)
    : QWidget(parent), m_panel(panel)
{
    // dropRowForListY() divides by this height to find a gap, so rows must stay exactly this tall
    // with no spacing between them.
    setFixedHeight(kRowHeight);
    m_previewImageView = new QLabel(this);
    m_previewImageView->setAlignment(Qt::AlignCenter);
    m_previewImageView->setFixedSize(kPreviewImageWidth, kRowHeight - 8);
    m_nameTextField = new QLabel(this);
    m_nameTextField->setTextInteractionFlags(Qt::NoTextInteraction);
    // The well edits this private colour, not the layer's. updateColorInColorPickerView() copies
    // from the layer into it and colorPickerChanged() copies back.
    m_colorHandle = MNColorHandle::createWithColor(nullptr, nullptr, platform::Color::rgb(0, 0, 0, 1));
    m_colorPickerControlView = new ColorPickerControlView(this);
    m_colorPickerControlView->setColorHandle(m_colorHandle);
    m_colorPickerControlView->setAction([this](ColorPickerControlView&) { colorPickerChanged(); });
    m_enabledButton = new QToolButton(this);
    m_enabledButton->setAutoRaise(true);
    m_enabledButton->setFocusPolicy(Qt::NoFocus);
    m_enabledButton->setFixedSize(16, 16);
    m_enabledButton->setIconSize(QSize(16, 16));
    QObject::connect(m_enabledButton, &QToolButton::clicked, this, [this] { toggleEnabled(); });
    m_colorPickerControlView->setFixedSize(32, 28);
    // Thumbnail, 8 points, the name (which takes the rest), the eye, 8 points, the well.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 8, 4);
    row->setSpacing(0);
    row->addWidget(m_previewImageView);
    row->addSpacing(8);
    row->addWidget(m_nameTextField, 1);
    row->addWidget(m_enabledButton);
    row->addSpacing(8);
    row->addWidget(m_colorPickerControlView);
    // Single shot and restarted by delayedUpdatePreview(), so a burst of changes ends in one
    // rendering.
    m_delayedUpdatePreviewTimer = new QTimer(this);
    m_delayedUpdatePreviewTimer->setSingleShot(true);
    m_delayedUpdatePreviewTimer->setInterval(kDelayedPreviewMilliseconds);
    QObject::connect(m_delayedUpdatePreviewTimer, &QTimer::timeout, this, [this] { updatePreview(); });
}

DoodleLayersObjectToolsModeContentViewCellView::~DoodleLayersObjectToolsModeContentViewCellView()
{
    stopObserving();
    m_delayedUpdatePreviewTimer->stop();
    if (m_colorPickerControlView)
        m_colorPickerControlView->teardown();
}

// The tokens belong to the layer currently held, so this has to run before m_doodleLayer is
// replaced.
void DoodleLayersObjectToolsModeContentViewCellView::stopObserving()
{
    if (m_doodleLayer)
        for (const auto& token : m_observations)
            m_doodleLayer->removeObserver(token);
    m_observations.clear();
}

// Moves the cell to another layer; null only detaches it, which is how the panel releases cells it
// drops. Passing the present layer again does nothing, so the observers are not registered twice.
void DoodleLayersObjectToolsModeContentViewCellView::setDoodleLayer(const MNDoodleControllerLayerPointer& layer)
{
    if (layer == m_doodleLayer)
        return;
    stopObserving();
    m_doodleLayer = layer;
    if (!layer)
        return;
    std::weak_ptr<void> owner = m_observationOwner;
    QPointer<DoodleLayersObjectToolsModeContentViewCellView> self(this);
    // The name, the colour and the eye icon are set nowhere but in these callbacks, so a new cell
    // relies on the initial notification for its first values.
    const auto options = platform::ObservingOptions::Initial;
    m_observations.push_back(layer->addObserver(owner, "localizedDisplayName", options, [self](const platform::ObservedChange&) {
        if (self && self->m_doodleLayer) {
            self->m_nameTextField->setText(QString::fromStdString(self->m_doodleLayer->localizedDisplayName()));
            self->layoutSubviews();
        }
    }));
    m_observations.push_back(layer->addObserver(owner, "platformStrokePathColor", options, [self](const platform::ObservedChange&) {
        if (self)
            self->updateColorInColorPickerView();
    }));
    m_observations.push_back(layer->addObserver(owner, "enabled", options, [self](const platform::ObservedChange&) {
        if (self)
            self->updateForChangedEnabledState();
    }));
    updatePreview();
}

void DoodleLayersObjectToolsModeContentViewCellView::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void DoodleLayersObjectToolsModeContentViewCellView::updateColorInColorPickerView()
{
    if (!m_doodleLayer || !m_colorHandle || !m_colorHandle->color())
        return;
    // Writing the handle's colour can come back as the well's action; the flag makes
    // colorPickerChanged() ignore that, so a mere display update is not written to the layer as an
    // edit.
    m_isUpdatingColorPickerControlView = true;
    m_colorHandle->color()->setFromPlatformColor(m_doodleLayer->platformStrokePathColorOrDefaultFallbackColor());
    m_isUpdatingColorPickerControlView = false;
    m_colorPickerControlView->update();
}

void DoodleLayersObjectToolsModeContentViewCellView::colorPickerChanged()
{
    if (m_isUpdatingColorPickerControlView || !m_doodleLayer || !m_colorHandle)
        return;
    m_doodleLayer->setPlatformStrokePathColor(m_colorHandle->platformColor());
}

// Changes only the layer; the icon and the dimming follow through the observer of "enabled".
void DoodleLayersObjectToolsModeContentViewCellView::toggleEnabled()
{
    if (m_doodleLayer)
        m_doodleLayer->setEnabled(!m_doodleLayer->enabled());
}

// Shows a disabled layer at half strength and with the closed eye. A cell without a layer counts
// as enabled.
void DoodleLayersObjectToolsModeContentViewCellView::updateForChangedEnabledState()
{
    const bool enabled = !m_doodleLayer || m_doodleLayer->enabled();
    QPalette palette = m_nameTextField->palette();
    QColor text = this->palette().color(QPalette::WindowText);
    text.setAlphaF(enabled ? 1.0f : 0.5f);
    palette.setColor(QPalette::WindowText, text);
    m_nameTextField->setPalette(palette);
    // Fades from the stored full-strength pixmap; fading the label's own picture would add up,
    // from 0.5 to 0.25 on a second pass.
    if (!m_previewPixmap.isNull())
        m_previewImageView->setPixmap(withAlpha(m_previewPixmap, enabled ? 1.0 : 0.5));
    m_enabledButton->setIcon(tintedIcon(enabled ? "OpenEyeIcon" : "ClosedEyeIcon"));
}

// Starting a running timer begins its interval anew, so the thumbnail is drawn once the calls have
// paused for that long.
void DoodleLayersObjectToolsModeContentViewCellView::delayedUpdatePreview()
{
    m_delayedUpdatePreviewTimer->start();
}

// Renders the thumbnail now, or only notes that it is due if the cell is not visible or its window
// has no native handle yet. The handle supplies the pixel ratio, and showEvent() picks up the
// note.
void DoodleLayersObjectToolsModeContentViewCellView::updatePreview()
{
    // This call does the work of a pending timer, which would otherwise render the same thumbnail
    // a second time.
    m_delayedUpdatePreviewTimer->stop();
    if (!isVisible() || !window() || !window()->windowHandle()) {
        m_needsUpdateWhenMovingToWindow = true;
        return;
    }
    m_needsUpdateWhenMovingToWindow = false;
    if (!m_doodleLayer)
        return;
    ++m_previewRenderCount;
    const double scale = window()->windowHandle()->devicePixelRatio();
    const platform::Image image = m_doodleLayer->previewImageRefWithSizeContentsScale(
        platform::Size(kPreviewImageWidth, kPreviewImageWidth), scale);
    // A layer that yields no image gets the list placeholder, which is shown at a ratio of 1 as it
    // was not rendered for this screen.
    QImage shown = image.isNull() ? QImage() : MNQtColor::qImage(image);
    if (shown.isNull())
        shown = PropertyEditorImages::imageForValue(platform::Value("ListImagePlaceholder"));
    QPixmap pixmap = QPixmap::fromImage(shown);
    pixmap.setDevicePixelRatio(image.isNull() ? 1 : scale);
    // The limit is in points but scaledToHeight() takes pixels: at a ratio of 2, a limit of 40
    // points would mean 80 pixels. Smaller images are not enlarged.
    const int side = kRowHeight - 8;
    if (pixmap.height() / pixmap.devicePixelRatio() > side)
        pixmap = pixmap.scaledToHeight(int(side * pixmap.devicePixelRatio()), Qt::SmoothTransformation);
    // Kept at full strength so updateForChangedEnabledState() can fade or restore it without
    // rendering again.
    m_previewPixmap = pixmap;
    m_previewImageView->setPixmap(withAlpha(pixmap, m_doodleLayer->enabled() ? 1.0 : 0.5));
}

void DoodleLayersObjectToolsModeContentViewCellView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Goes through the timer, so quick hiding and showing does not render each time.
    if (m_needsUpdateWhenMovingToWindow)
        delayedUpdatePreview();
}

void DoodleLayersObjectToolsModeContentViewCellView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Marks the thumbnail as due, because updatePreview() draws nothing while the cell is hidden;
    // the next showing renders it afresh.
    m_needsUpdateWhenMovingToWindow = true;
}

void DoodleLayersObjectToolsModeContentViewCellView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

// Drops the cached layout sizes, so the row is arranged again for a name of another length.
void DoodleLayersObjectToolsModeContentViewCellView::layoutSubviews()
{
    if (layout())
        layout()->invalidate();
}

void DoodleLayersObjectToolsModeContentViewCellView::paintEvent(QPaintEvent*)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    QColor selection = palette().color(QPalette::Highlight);
    // Translucent, so whatever lies behind the list still shows through a selected row.
    selection.setAlphaF(0.35f);
    painter.fillRect(rect(), selection);
}

void DoodleLayersObjectToolsModeContentViewCellView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to QWidget, whose default handler ignores the press and lets the parent
    // have it.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressPosition = event->position().toPoint();
    const auto& cells = m_panel.cells();
    // The row is looked up at each press, since a reorder or reload changes a cell's position
    // while the cell itself is kept.
    const auto found = std::find(cells.begin(), cells.end(), this);
    if (found != cells.end())
        m_panel.rowWasClicked(int(found - cells.begin()));
}

// Starts a drag once the pointer has moved the platform's drag distance from the press, counted as
// horizontal plus vertical movement.
void DoodleLayersObjectToolsModeContentViewCellView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPosition || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - *m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first, so one press starts at most one drag.
    m_pressPosition.reset();
    const auto& cells = m_panel.cells();
    const auto found = std::find(cells.begin(), cells.end(), this);
    if (found == cells.end())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(m_panel.mimeDataForRow(int(found - cells.begin())));
    drag->setPixmap(grab());
    // exec() runs its own event loop, so the drop and the table reload it causes happen before it
    // returns. The cell may be on its way out by then, and nothing here uses it afterwards.
    drag->exec(Qt::MoveAction);
}

// --- Panel -------------------------------------------------------------------------------------

DoodleLayersObjectToolsModeContentView::DoodleLayersObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView)
{
    // Null when the object being edited is not a doodle controller; the panel then stays an empty
    // list with its buttons disabled.
    m_doodleController = std::dynamic_pointer_cast<MNDoodleController>(objectForSingleObjectToolsMode());
    m_controllerDelegate = std::make_shared<ControllerDelegate>(this);
    if (!m_doodleController)
        return;
    m_doodleController->addDelegate(m_controllerDelegate);
    std::weak_ptr<void> owner = m_panelObservationOwner;
    QPointer<DoodleLayersObjectToolsModeContentView> self(this);
    // No initial notification is asked for: the table does not exist yet, and createSubviews()
    // fills it itself.
    m_controllerObservations.push_back(m_doodleController->addObserver(
        owner, "layers", platform::ObservingOptions::None, [self](const platform::ObservedChange&) {
            if (self)
                self->reloadTableView();
        }));
    m_controllerObservations.push_back(m_doodleController->addObserver(
        owner, "selectedLayer", platform::ObservingOptions::None, [self](const platform::ObservedChange&) {
            if (self)
                self->updateSelectionAndButtonsInTableView();
        }));
}

DoodleLayersObjectToolsModeContentView::~DoodleLayersObjectToolsModeContentView()
{
    // Qualified, because a virtual call in a destructor does not reach a subclass anyway.
    DoodleLayersObjectToolsModeContentView::teardown();
}

// Can be called again: the flag limits this class's part to the first call, while the base part
// runs each time.
void DoodleLayersObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        if (m_doodleController) {
            m_doodleController->removeDelegate(m_controllerDelegate);
            for (const auto& token : m_controllerObservations)
                m_doodleController->removeObserver(token);
        }
        m_controllerObservations.clear();
        // Cells hold layers and observers of their own, which go before the panel lets go of the
        // controller.
        for (auto* cell : m_cells)
            cell->setDoodleLayer(nullptr);
        m_doodleController.reset();
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::string DoodleLayersObjectToolsModeContentView::displayName() const
{
    return coreString("_DoodleLayersObjectToolsModeContentView_Title");
}

void DoodleLayersObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    m_layersTableScrollView = new QScrollArea(viewForSubviews());
    m_layersTableScrollView->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the viewport's width and fill its height, with the stretch below the
    // rows taking up the rest.
    m_layersTableScrollView->setWidgetResizable(true);
    m_layersTableScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layersTableScrollView->viewport()->setAutoFillBackground(false);
    // Created without a parent, as setWidget() hands it to the scroll area.
    m_layersTableView = new TableView(*this, nullptr);
    m_layersTableView->setObjectName("DoodleLayersTable");
    auto* rows = new QVBoxLayout(m_layersTableView);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch(1);
    m_layersTableScrollView->setWidget(m_layersTableView);
    auto makeButton = [this](const char* key, void (DoodleLayersObjectToolsModeContentView::*action)()) {
        auto* button = new QPushButton(QString::fromStdString(coreString(key)), viewForSubviews());
        QFont font = button->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        button->setFont(font);
        // Measured after the font is reduced, because alignButtonsAndReturnHeightInRect() later
        // lays the buttons out by these sizes.
        button->resize(button->sizeHint().boundedTo(QSize(200, 200)));
        QObject::connect(button, &QPushButton::clicked, button, [this, action] { (this->*action)(); });
        return button;
    };
    m_addButton = makeButton("_DoodleLayersObjectToolsModeContentView_Add", &DoodleLayersObjectToolsModeContentView::addLayer);
    m_deleteButton =
        makeButton("_DoodleLayersObjectToolsModeContentView_Delete", &DoodleLayersObjectToolsModeContentView::deleteLayer);
    m_duplicateButton = makeButton("_DoodleLayersObjectToolsModeContentView_Duplicate",
                                   &DoodleLayersObjectToolsModeContentView::duplicateLayer);
    for (auto* button : {m_addButton, m_deleteButton, m_duplicateButton})
        button->show();
    m_layersTableScrollView->show();
    reloadTableView();
    frameDidChange();
}

// Lays the buttons out left to right with a 4 point overlap, wraps when the next one does not fit,
// and moves finished rows to the right edge. Returns the total height; with reallySetFrames false
// it only measures. Three buttons of 80 x 24 in a width of 200: the first two start at 0 and 76,
// the third would reach 228 and wraps. The first row shifts by 44 to 44 and 120, ending at 200;
// the third button shifts by 120. The height is 48.
int DoodleLayersObjectToolsModeContentView::alignButtonsAndReturnHeightInRect(const QRect& rect, bool reallySetFrames)
{
    std::vector<QPushButton*> row;
    int x0 = rect.x(), y0 = rect.y(), rowHeight = 0;
    auto closeRow = [&] {
        if (reallySetFrames) {
            // x0 already has the overlap taken off, so x0 + 4 is the right edge of the row's last
            // button.
            const int shift = int(std::trunc(double(rect.x() + rect.width()) - (x0 + 4)));
            for (auto* button : row)
                button->move(button->x() + shift, button->y());
        }
        y0 += rowHeight;
        row.clear();
        rowHeight = 0;
        x0 = rect.x();
    };
    for (auto* button : {m_addButton, m_deleteButton, m_duplicateButton}) {
        if (!button)
            continue;
        const int bw = button->width(), bh = button->height();
        // A button wider than the rect still gets a row; without the test for an empty row it
        // would first close one that holds nothing.
        if (x0 - 4 + bw > rect.x() + rect.width() && !row.empty())
            closeRow();
        if (reallySetFrames)
            button->move(x0, y0);
        row.push_back(button);
        rowHeight = std::max(rowHeight, bh);
        x0 = x0 + bw - 4;
    }
    if (rowHeight != 0)
        closeRow();
    return y0 - rect.y();
}

void DoodleLayersObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    // The base class may report a frame before createSubviews() has made the list.
    if (!m_layersTableScrollView)
        return;
    const QRect b = viewForSubviews()->rect();
    // The height must be known first, because the buttons sit at the bottom. With a view 300 high
    // and buttons needing 48, they start at 246, which leaves 6 points below them, and the list
    // takes the 246 above.
    const int h = alignButtonsAndReturnHeightInRect(b, false);
    alignButtonsAndReturnHeightInRect(QRect(b.x(), b.y() + b.height() - 6 - h, b.width(), h), true);
    m_layersTableScrollView->setGeometry(b.x(), b.y(), b.width(), std::max(0, b.height() - h - 6));
}

// --- Table -------------------------------------------------------------------------------------

int DoodleLayersObjectToolsModeContentView::numberOfRows() const
{
    // Zero without a controller, so the row checks that use it refuse all rows.
    return m_doodleController ? int(m_doodleController->layers().size()) : 0;
}

DoodleLayersObjectToolsModeContentViewCellView*
DoodleLayersObjectToolsModeContentView::cellForLayer(const MNDoodleControllerLayerPointer& layer) const
{
    for (auto* cell : m_cells)
        if (cell->doodleLayer() == layer)
            return cell;
    return nullptr;
}

// Matches the cells to the controller's layers. A layer that is still there keeps its cell, and so
// its thumbnail and observers; new layers get new cells, and the rows are then put in the new
// order.
void DoodleLayersObjectToolsModeContentView::reloadTableView()
{
    if (!m_layersTableView)
        return;
    // rowWasClicked() leaves the selection alone while this is set.
    m_isCurrentlyReloadingTableView = true;
    // A row's cell is kept for the same layer only.
    std::vector<DoodleLayersObjectToolsModeContentViewCellView*> cells;
    std::vector<DoodleLayersObjectToolsModeContentViewCellView*> old = m_cells;
    if (m_doodleController)
        for (const auto& layer : m_doodleController->layers()) {
            auto found = std::find_if(old.begin(), old.end(), [&](auto* c) { return c->doodleLayer() == layer; });
            DoodleLayersObjectToolsModeContentViewCellView* cell = nullptr;
            if (found != old.end()) {
                cell = *found;
                // Taking used cells out leaves in old just those whose layers are gone.
                old.erase(found);
            } else {
                cell = new DoodleLayersObjectToolsModeContentViewCellView(*this, m_layersTableView);
                // Shown before it gets its layer, since updatePreview() renders only for a visible
                // cell and would otherwise put the first thumbnail off.
                cell->show();
                cell->setDoodleLayer(layer);
            }
            cells.push_back(cell);
        }
    for (auto* gone : old) {
        // Detached at once, because deleteLater() leaves the cell alive until control returns to
        // the event loop and its layer could still report to it. Direct deletion could destroy a
        // cell whose own mouse handler led here.
        gone->setDoodleLayer(nullptr);
        gone->hide();
        gone->deleteLater();
    }
    m_cells = cells;
    // The rows top down in the layers' order, the free space below them.
    auto* rows = static_cast<QVBoxLayout*>(m_layersTableView->layout());
    // Deletes only the layout items, including the old stretch; the cells stay children of the
    // list and are added again below.
    while (rows->count() > 0)
        delete rows->takeAt(0);
    for (auto* cell : m_cells)
        rows->addWidget(cell);
    rows->addStretch(1);
    // Places the rows now instead of at the next layout pass.
    rows->activate();
    m_isCurrentlyReloadingTableView = false;
    frameDidChange();
    updateSelectionAndButtonsInTableView();
}

void DoodleLayersObjectToolsModeContentView::updateThumbnailOfDoodleLayer(const MNDoodleControllerLayerPointer& layer)
{
    // The layer may have no row, for instance when it is reported before the list is reloaded; the
    // report is then dropped, and a new cell renders its own thumbnail.
    if (auto* cell = cellForLayer(layer))
        cell->delayedUpdatePreview();
}

// Brings the highlights in line with the controller's selection. If the selected layer has no row
// yet, the old highlights stay until reloadTableView() ends by calling this again; the buttons are
// updated in any case.
void DoodleLayersObjectToolsModeContentView::updateSelectionAndButtonsInTableView()
{
    const auto selected = m_doodleController ? m_doodleController->selectedLayer() : nullptr;
    if (!selected) {
        for (auto* cell : m_cells)
            cell->setSelected(false);
    } else if (cellForLayer(selected)) {
        for (auto* cell : m_cells)
            cell->setSelected(cell->doodleLayer() == selected);
    }
    updateButtonStates();
}

// A brush in progress disables the three buttons. Otherwise adding needs just a controller, while
// deleting and duplicating also need a selected layer.
void DoodleLayersObjectToolsModeContentView::updateButtonStates()
{
    const bool brush = m_doodleController && m_doodleController->isInInProgressBrushToShowInPostAlteringMode();
    const bool selected = m_doodleController && m_doodleController->selectedLayer();
    if (m_addButton)
        m_addButton->setEnabled(m_doodleController && !brush);
    if (m_deleteButton)
        m_deleteButton->setEnabled(selected && !brush);
    if (m_duplicateButton)
        m_duplicateButton->setEnabled(selected && !brush);
}

bool DoodleLayersObjectToolsModeContentView::shouldSelectRow(int row) const
{
    // The range is tested before the subscript, so a row outside the list is refused without
    // touching the layers.
    return m_doodleController && row >= 0 && row < numberOfRows() &&
           m_doodleController->canSelectLayer(m_doodleController->layers()[std::size_t(row)]);
}

// Passes a click to the controller, which may refuse the layer; the selection is then validated
// instead. The highlights are read back from the controller afterwards, so they show what it kept,
// not what was clicked.
void DoodleLayersObjectToolsModeContentView::rowWasClicked(int row)
{
    if (!m_doodleController || m_isCurrentlyReloadingTableView)
        return updateButtonStates();
    if (shouldSelectRow(row))
        m_doodleController->setSelectedLayer(m_doodleController->layers()[std::size_t(row)]);
    else
        m_doodleController->validateSelectedLayerForChangedLayers();
    updateSelectionAndButtonsInTableView();
}

// --- Actions -----------------------------------------------------------------------------------

void DoodleLayersObjectToolsModeContentView::addLayer()
{
    if (!m_doodleController)
        return;
    // The new layer joins the list before it is selected, because a highlight needs an existing
    // row.
    auto layer = MNDoodleControllerLayer::initWithDoodleController(m_doodleController);
    m_doodleController->addLayer(layer);
    m_doodleController->setSelectedLayer(layer);
}

void DoodleLayersObjectToolsModeContentView::deleteLayer()
{
    // Neither the rows nor the selection are touched here; changes to both come back through the
    // observers.
    if (m_doodleController && m_doodleController->selectedLayer())
        m_doodleController->removeLayer(m_doodleController->selectedLayer());
}

void DoodleLayersObjectToolsModeContentView::duplicateLayer()
{
    if (!m_doodleController || !m_doodleController->selectedLayer())
        return;
    // The cast is unchecked and relies on copy() of a layer giving a layer. As in addLayer(), the
    // copy is added first and selected second.
    auto copy = std::static_pointer_cast<MNDoodleControllerLayer>(m_doodleController->selectedLayer()->copy());
    m_doodleController->addLayer(copy);
    m_doodleController->setSelectedLayer(copy);
}

QMenu* DoodleLayersObjectToolsModeContentView::makeContextMenu()
{
    // The caller owns the menu (the panel may go while it is open).
    auto* menu = new QMenu();
    // The menu can outlive the panel, so its actions check that the panel still exists.
    QPointer<DoodleLayersObjectToolsModeContentView> self(this);
    menu->addAction(QString::fromStdString(coreString("_DoodleLayersObjectToolsModeContentView_SaveLayers")), menu, [self] {
        if (self)
            self->saveLayers();
    })->setObjectName("saveLayers");
    menu->addAction(QString::fromStdString(coreString("_DoodleLayersObjectToolsModeContentView_LoadLayers")), menu, [self] {
        if (self)
            self->loadLayers();
    })->setObjectName("loadLayers");
    return menu;
}

void DoodleLayersObjectToolsModeContentView::saveLayers()
{
    if (!m_doodleController)
        return;
    QPointer<DoodleLayersObjectToolsModeContentView> self(this);
    DocumentFileDialogs::ExportPanelRequest request;
    request.proposedName = std::string("Doodle.") + MNDoodleController::kLayersFileExtension;
    request.allowedExtension = MNDoodleController::kLayersFileExtension;
    request.formatName = "Doodle Layers";
    // The answer can come after the panel is gone or torn down, and without a path when no file
    // was chosen; in these cases nothing happens.
    DocumentFileDialogs::runExportPanel(window(), request, [self](std::optional<std::string> path) {
        if (!self || !self->m_doodleController || !path)
            return;
        // Taken after the file is chosen, so changes made while the dialog was open are saved too.
        // Failing to produce the data and failing to write it give the same alert.
        const auto data = self->m_doodleController->dataForLayers();
        if (!data || !platform::FileSystem::writeFile(*path, *data))
            ApplicationAlert::runErrorAlert(platform::Error{MNDoodleController::kErrorDomain, 10,
                                                            coreString("_MNDoodleController_SaveLayersFailed"), {}},
                                            self->window());
    });
}

// Restores layers from a chosen file. Nothing is refreshed here on success: the rows follow
// through the observer of "layers".
void DoodleLayersObjectToolsModeContentView::loadLayers()
{
    if (!m_doodleController)
        return;
    QPointer<DoodleLayersObjectToolsModeContentView> self(this);
    const std::string filter = std::string("Doodle Layers (*.") + MNDoodleController::kLayersFileExtension + ")";
    DocumentFileDialogs::runPlacementPanel(
        window(), DocumentFileDialogs::Kind::Open, coreString("_DoodleLayersObjectToolsModeContentView_LoadLayers"), filter,
        [self](std::optional<std::string> path) {
            if (!self || !self->m_doodleController || !path)
                return;
            const auto bytes = platform::FileSystem::readFile(*path);
            // An unreadable file is turned into an error result, so it takes the same alert path
            // as data the controller rejects.
            auto result = bytes ? self->m_doodleController->restoreLayersAndRecalculateLiveUpdatesWithData(*bytes)
                                : platform::Result<void>(platform::Error{MNDoodleController::kErrorDomain, 4, "", {}});
            if (!result.ok()) {
                platform::Error error = result.error();
                // The specific description moves to the suggestion before the general message
                // replaces it; in the other order it would be lost.
                error.recoverySuggestion = error.localizedDescription;
                error.localizedDescription = coreString("_MNDoodleController_LoadLayersFailed");
                ApplicationAlert::runErrorAlert(error, self->window());
            }
        });
}

// --- Drag and drop -----------------------------------------------------------------------------

QMimeData* DoodleLayersObjectToolsModeContentView::mimeDataForRow(int row) const
{
    // A row outside the list gives data without the layer format, which ownLayerIndex() refuses,
    // so such a drag cannot be dropped here.
    auto* data = new QMimeData;
    if (!m_doodleController || row < 0 || row >= numberOfRows())
        return data;
    const auto payload = m_doodleController->layers()[std::size_t(row)]->pasteboardPropertyList();
    QJsonObject object;
    // Written as text to keep the full 64 bits. ownLayerIndex() reads the index through a double,
    // which is exact for integers up to 2^53 and so ample for a row, but not for an arbitrary
    // token.
    object[MNDoodleControllerLayer::kPasteboardControllerTokenKey] =
        QString::number(*payload.at(MNDoodleControllerLayer::kPasteboardControllerTokenKey).asInt64());
    object[MNDoodleControllerLayer::kPasteboardLayerIndexKey] =
        qint64(*payload.at(MNDoodleControllerLayer::kPasteboardLayerIndexKey).asInt64());
    data->setData(MNDoodleControllerLayer::kPasteboardTypeForDrag, QJsonDocument(object).toJson(QJsonDocument::Compact));
    return data;
}

namespace {

// The dragged layer's index when the payload is this controller's, else none.
std::optional<std::int64_t> ownLayerIndex(const QMimeData* data, const MNDoodleController& controller)
{
    // Checks run from format to JSON object to token to index, and the first that fails gives
    // none. The token is what tells apart a layer of another controller, whose index would point
    // at an unrelated layer here.
    if (!data || !data->hasFormat(MNDoodleControllerLayer::kPasteboardTypeForDrag))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(data->data(MNDoodleControllerLayer::kPasteboardTypeForDrag));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    bool ok = false;
    // A missing token reads as an empty string, which does not convert, so ok is false and the
    // drop is refused.
    const qint64 token = object.value(MNDoodleControllerLayer::kPasteboardControllerTokenKey).toString().toLongLong(&ok);
    if (!ok || !controller.isOwnDragToken(platform::Value(std::int64_t(token))))
        return std::nullopt;
    const QJsonValue index = object.value(MNDoodleControllerLayer::kPasteboardLayerIndexKey);
    if (!index.isDouble())
        return std::nullopt;
    // Not checked against the number of layers; validateDrop() does that.
    return std::int64_t(index.toDouble());
}

} // namespace

// proposedRow names a gap, not a row: 0 lies above the first row and numberOfRows() below the
// last, so both ends are valid. With four layers and layer 1 dragged, gaps 1 and 2 are refused
// because they touch its own row, while 0, 3 and 4 are accepted.
bool DoodleLayersObjectToolsModeContentView::validateDrop(const QMimeData* data, int proposedRow) const
{
    if (!m_doodleController)
        return false;
    const auto index = ownLayerIndex(data, *m_doodleController);
    if (!index || *index < 0 || *index >= numberOfRows() || proposedRow < 0 || proposedRow > numberOfRows())
        return false;
    // Just above or just below its own row leaves the layer where it is.
    if (*index < proposedRow ? *index == proposedRow - 1 : *index == proposedRow)
        return false;
    return true;
}

bool DoodleLayersObjectToolsModeContentView::acceptDrop(const QMimeData* data, int row)
{
    // Checked again at the drop, as the list may have changed since the last move. It also
    // guarantees the controller and the index used below.
    if (!validateDrop(data, row))
        return false;
    const auto index = ownLayerIndex(data, *m_doodleController);
    // row is passed as a gap in the present list, counted with the dragged layer still in its old
    // place.
    m_doodleController->reorderLayerToIndex(m_doodleController->layers()[std::size_t(*index)], row);
    return true;
}

// Finds the gap nearest to y, or none if it is farther off than the tolerance. If rows were 48
// high with a tolerance of 6, y = 100 would be 4 from the boundary at 96 and give gap 2, while y =
// 118 would be 22 away and give none.
std::optional<int> DoodleLayersObjectToolsModeContentView::dropRowForListY(int y) const
{
    const int h = DoodleLayersObjectToolsModeContentViewCellView::kRowHeight;
    const int boundary = int(std::lround(double(y) / h));
    if (std::abs(y - boundary * h) > kDropBetweenRowsTolerance)
        return std::nullopt; // on a row
    // Boundaries computed above the list or in the free space below the last row become the first
    // or last gap.
    return std::clamp(boundary, 0, numberOfRows());
}
