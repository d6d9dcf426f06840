/*
 * Puts a document's showroom in a sheet, with the 3-D view on the left, its property editors on
 * the right and a bar of buttons below. The plain widgets are built first; the view, the
 * showroom's UI controller and the editors follow when the sheet is about to appear, and teardown
 * releases them again. Edits are noted in the showroom's own undo history, while closing writes
 * the showroom's state to the document as one undoable change. Stills are rendered through a
 * callback, so the code that gets them holds the sheet weakly and checks that it is still open.
 */
#include "app/sheets/ShowroomSheet.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/sheets/SheetControls.h"
#include "core/model/MNDocument.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomUndoHistory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imageio/ImageEncoder.h"
#include "core/showroom/qt/MNShowroomViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Returned by reference, so the setter below and sheetWillAppear work on the same object. While it
// is empty, the sheet builds the real Qt Quick view.
ShowroomSheet::SceneViewFactory& sceneViewFactory()
{
    static ShowroomSheet::SceneViewFactory factory;
    return factory;
}

// Kept in the same way as the view factory. While it is empty, the share menu opens the folder
// through QDesktopServices.
ShowroomSheet::FolderOpener& folderOpener()
{
    static ShowroomSheet::FolderOpener opener;
    return opener;
}

// The showroom's Qt Quick 3D view with its mouse handling; its widget belongs to the container,
// the view object to the sheet.
ShowroomSheet::SceneViewParts makeShowroomViewWidget(QWidget* container)
{
    auto view = std::make_shared<MNShowroomViewWidget>(container);
    return {view->renderer(), view->widget(), view};
}

// Runs a callback when the watched widget is resized or its window's state changes.
class WidgetWatcher : public QObject {
public:
    // Either callback may be empty and is then skipped. The parent owns the watcher, but teardown
    // deletes it earlier because its callbacks point at the sheet.
    WidgetWatcher(QObject* parent, std::function<void()> resized, std::function<void()> leftFullScreen)
        : QObject(parent), m_resized(std::move(resized)), m_leftFullScreen(std::move(leftFullScreen))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_resized)
            m_resized();
        // Qt sends this event for other state changes too, such as minimizing, and the test below
        // only says that the window is not full screen now. The callback must therefore check for
        // itself that the sheet was in full screen.
        if (event->type() == QEvent::WindowStateChange && m_leftFullScreen) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && !(widget->windowState() & Qt::WindowFullScreen))
                m_leftFullScreen();
        }
        // The base answers false, so the watched widget still gets the event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_resized;
    std::function<void()> m_leftFullScreen;
};

QString text(const char* key, const char* fallback)
{
    return SheetControls::appText(key, fallback);
}

// Replaces whatever is at the path and tells whether all of it was written. A file that cannot be
// opened sets the stream's fail bit, which makes the write do nothing and the result false.
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the result is read, so an error that shows only when the buffer is flushed,
    // such as a full disk, counts as a failure too.
    out.close();
    return bool(out);
}

// Each run registers the state it replaces and then sets the new one. Going from A to B registers
// A; undoing calls this again with A, which registers B and so leaves the way back. The handler
// holds the undo manager weakly, since the manager keeps the handler and a strong pointer would
// tie the two in a cycle. Without a manager the state is still set, only not undoable.
void setShowroomStateUndoably(MNDocument& document, std::optional<platform::ValueDictionary> state,
                              const std::weak_ptr<platform::UndoManager>& weakUndoManager)
{
    if (auto undoManager = weakUndoManager.lock()) {
        // The old state is captured here, before setShowroomSaveState below overwrites it.
        undoManager->registerUndo(document, [old = document.showroomSaveState(), weakUndoManager](MNDocument& d) {
            setShowroomStateUndoably(d, old, weakUndoManager);
        });
        undoManager->setActionName(text("_ShowroomSheet_Title", "Showroom").toStdString());
    }
    document.setShowroomSaveState(std::move(state));
}

// The text of the editor description (searched through groups) whose target key is `key`.
const std::string* textDescriptionForKey(const platform::ValueArray& descriptions, const std::string& key)
{
    // Depth first: an entry's own text is tried before its group, and a group before the next
    // entry. An entry with the right key but an empty text does not end the search. The result
    // points into the given array and is valid only as long as that array is.
    for (const auto& entry : descriptions) {
        const auto* description = entry.asDictionary();
        if (!description)
            continue;
        const auto target = description->find(MNPropertyDescriptionKeys::kValueTargetKey);
        const auto text = description->find(MNPropertyDescriptionKeys::kTextDescription);
        if (target != description->end() && target->second.asString() && *target->second.asString() == key &&
            text != description->end() && text->second.asString() && !text->second.asString()->empty())
            return text->second.asString();
        const auto group = description->find(MNPropertyDescriptionKeys::kGroupValueDescriptionProperties);
        if (group != description->end() && group->second.asArray())
            if (const auto* found = textDescriptionForKey(*group->second.asArray(), key))
                return found;
    }
    return nullptr;
}

} // namespace

// Has to be called before the sheet appears, because sheetWillAppear reads the factory when it
// builds the view. An empty function brings the real view back.
void ShowroomSheet::setSceneViewFactoryForTesting(SceneViewFactory factory)
{
    sceneViewFactory() = std::move(factory);
}

// Read when the menu item is chosen, so it can still be set while the sheet is open.
void ShowroomSheet::setFolderOpenerForTesting(FolderOpener opener)
{
    folderOpener() = std::move(opener);
}

ShowroomSheet::ShowroomSheet(std::shared_ptr<MNDocument> document, std::optional<std::string> possibleFileNameForSharing)
    : m_document(std::move(document)), m_possibleFileNameForSharing(std::move(possibleFileNameForSharing))
{
}

// Covers a sheet that goes away without teardown. After a teardown the sharing path is reset and
// the controller pointer is null, so nothing is done twice.
ShowroomSheet::~ShowroomSheet()
{
    removeSharingFile();
    if (m_showroomUIController)
        m_showroomUIController->teardown();
}

// The sheet calls shared_from_this for its delayed work, so it must be owned by a shared_ptr, as
// the one returned here.
std::shared_ptr<ShowroomSheet> ShowroomSheet::initWithDocumentAndPossibleFileNameForSharing(
    std::shared_ptr<MNDocument> document, std::optional<std::string> possibleFileNameForSharing)
{
    return create<ShowroomSheet>(std::move(document), std::move(possibleFileNameForSharing));
}

std::optional<std::string> ShowroomSheet::title() const
{
    return text("_ShowroomSheet_Title", "").toStdString();
}

// Builds only what needs neither document nor renderer. The cover is the sole widget in the view's
// cell until sheetWillAppear puts the 3-D view beneath it, and the editors' pane has an empty
// layout until then.
QWidget* ShowroomSheet::createContentView()
{
    m_content = new QWidget;
    m_content->setObjectName("ShowroomSheet");
    m_content->resize(950, 560);
    auto* rows = new QVBoxLayout(m_content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    m_splitter = new QSplitter(Qt::Horizontal, m_content);
    m_splitter->setObjectName("splitter");
    m_splitter->setChildrenCollapsible(false);
    m_showroomViewContainerView = new QWidget(m_splitter);
    m_showroomViewContainerView->setObjectName("showroomViewContainerView");
    m_showroomViewContainerView->setMinimumWidth(400);
    // The view and, over it in the same cell, the cover that stands for "the view is hidden": a
    // 3-D view that is really hidden draws no frames, and the showroom waits for a frame before
    // it takes the busy indicator away.
    auto* viewLayout = new QGridLayout(m_showroomViewContainerView);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_showroomViewCover = new QWidget(m_showroomViewContainerView);
    m_showroomViewCover->setObjectName("showroomViewCover");
    m_showroomViewCover->setAutoFillBackground(true);
    viewLayout->addWidget(m_showroomViewCover, 0, 0);
    m_propertiesEditorViewContainerView = new QWidget(m_splitter);
    m_propertiesEditorViewContainerView->setObjectName("propertiesEditorViewContainerView");
    m_propertiesEditorViewContainerView->setMinimumWidth(260);
    auto* propertiesLayout = new QVBoxLayout(m_propertiesEditorViewContainerView);
    propertiesLayout->setContentsMargins(0, 0, 0, 0);
    // This order gives the view index 0 and the editors index 1, which the stretch factors and
    // sizes below rely on.
    m_splitter->addWidget(m_showroomViewContainerView);
    m_splitter->addWidget(m_propertiesEditorViewContainerView);
    // Extra width goes to the view, while the editors keep theirs.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // 650 and 300 add up to the content's starting width of 950.
    m_splitter->setSizes({650, 300});
    rows->addWidget(m_splitter, 1);

    auto* bar = new QWidget(m_content);
    bar->setObjectName("bottomBar");
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 10);
    m_saveAsImageButton = new QPushButton(text("_ShowroomSheet_SaveImage", "Save Image…"), bar);
    m_saveAsImageButton->setObjectName("saveAsImage");
    m_shareImageButton = new QPushButton(text("_ShowroomSheet_ShareImage", "Share…"), bar);
    m_shareImageButton->setObjectName("shareImage");
    m_progressIndicator = new QProgressBar(bar);
    m_progressIndicator->setObjectName("progressIndicator");
    // Busy: the showroom cannot say how far a scene has loaded.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setFixedWidth(120);
    m_showFullscreenButton = new QPushButton(bar);
    m_showFullscreenButton->setObjectName("toggleFullscreen");
    // Hidden and without a text for now: nibDidLoad sets the text and sheetWillAppear shows the
    // button.
    m_showFullscreenButton->hide();
    m_closeButton = new QPushButton(text("_ShowroomSheet_Close", "Done"), bar);
    m_closeButton->setObjectName("close");
    m_closeButton->setDefault(true);
    buttons->addWidget(m_saveAsImageButton);
    buttons->addWidget(m_shareImageButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_progressIndicator);
    buttons->addStretch(1);
    buttons->addWidget(m_showFullscreenButton);
    buttons->addWidget(m_closeButton);
    rows->addWidget(bar);

    QObject::connect(m_saveAsImageButton, &QPushButton::clicked, [this] { saveAsImage(); });
    // The button goes along as the anchor above which the share menu opens.
    QObject::connect(m_shareImageButton, &QPushButton::clicked, [this] { shareImage(m_shareImageButton); });
    QObject::connect(m_showFullscreenButton, &QPushButton::clicked, [this] { toggleFullscreen(); });
    QObject::connect(m_closeButton, &QPushButton::clicked, [this] { closeSheet(); });
    return m_content;
}

void ShowroomSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    if (m_showFullscreenButton)
        m_showFullscreenButton->setText(text("_ShowroomSheet_EnterFullscreen", "Full Screen"));
}

// The order matters: the renderer must exist before the UI controller that takes it, the
// controller before the editors are filled from it, and the scroll view and editor view before
// they are fitted to the pane.
void ShowroomSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    if (m_progressIndicator)
        m_progressIndicator->hide();
    // Cleared before the controller gets this sheet as its delegate, so a progress call from the
    // controller is not overwritten here.
    m_progressShown = false;

    const SceneViewFactory& factory = sceneViewFactory();
    // The container is the parent in both cases. A factory may return parts without a widget,
    // which is why the widget is checked below.
    SceneViewParts parts = factory ? factory(m_showroomViewContainerView) : makeShowroomViewWidget(m_showroomViewContainerView);
    m_renderer = parts.renderer;
    m_showroomViewWidget = parts.widget;
    m_showroomViewHost = parts.host;
    m_showroomUIController = MNShowroomUIController::initWithDocumentAndDelegate(m_document, this, m_renderer);
    // Drags and wheel turns on the view go to the showroom's camera.
    if (auto* host = dynamic_cast<MNShowroomViewEvents*>(m_showroomViewHost.get()))
        host->setShowroomView(m_showroomUIController->showroomView());
    if (m_showroomViewWidget) {
        m_showroomViewWidget->setObjectName("showroomView");
        if (auto* layout = qobject_cast<QGridLayout*>(m_showroomViewContainerView->layout()))
            layout->addWidget(m_showroomViewWidget, 0, 0);
        // The view joins the cover's grid cell later and would lie on top of it; lowering it lets
        // the cover hide it.
        m_showroomViewWidget->lower();
        m_showroomViewWidget->show();
    }
    updateShowroomViewHidden();

    m_propertyEditorScrollView = new QScrollArea(m_propertiesEditorViewContainerView);
    m_propertyEditorScrollView->setObjectName("propertyEditorScrollView");
    m_propertyEditorScrollView->setFrameShape(QFrame::NoFrame);
    m_propertyEditorScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_propertyEditorScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // adjustPropertyEditorViewSize sets the editors' size itself; a resizable scroll area would
    // override it.
    m_propertyEditorScrollView->setWidgetResizable(false);
    m_propertyEditorScrollView->viewport()->setAutoFillBackground(false);
    m_propertiesEditorViewContainerView->layout()->addWidget(m_propertyEditorScrollView);

    // Starts without descriptions or target; updatePropertyEditorView below fills it from the
    // controller.
    m_propertyEditorView = PropertyEditorView::create(nullptr, nullptr, {}, std::nullopt, nullptr);
    m_propertyEditorView->setDelegate(this);
    m_propertyEditorView->setAnimationsEnabled(true);
    m_propertyEditorView->setLeftAndRightSpacing(0);
    m_propertyEditorView->setTopSpacing(0);
    m_propertyEditorScrollView->setWidget(m_propertyEditorView);

    // One watcher serves two widgets: the editors' pane for its size and the sheet's window for
    // its state. A resize of either fits the editors again.
    auto* watcher = new WidgetWatcher(
        m_content, [this] { adjustPropertyEditorViewSize(); },
        [this] {
            // Acts only when full screen was left by some way other than the sheet's button, since
            // toggleFullscreen attaches the window itself.
            if (m_isInFullScreenMode && !m_isCurrentlyExitingFullScreenFromToggle)
                windowDidExitFullScreen();
        });
    m_watcher = watcher;
    m_propertiesEditorViewContainerView->installEventFilter(watcher);
    if (sheet())
        sheet()->installEventFilter(watcher);

    updatePropertyEditorView();
    if (m_showFullscreenButton)
        m_showFullscreenButton->show();
    takeWindowsUndoItems();
}

// Looks at the cover again, since a scene may have come in between the two steps of appearing.
void ShowroomSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    updateShowroomViewHidden();
}

void ShowroomSheet::updateShowroomViewHidden()
{
    // The view is covered while the showroom is busy and also while there is no renderer or no
    // scene, so an empty view is not seen before the first scene.
    const bool hidden = m_progressShown || !m_renderer || m_renderer->scene() == nullptr;
    if (m_showroomViewCover) {
        m_showroomViewCover->setVisible(hidden);
        m_showroomViewCover->raise();
    }
}

// Runs once on appearing and again whenever the controller reports changed descriptions. It does
// nothing before the editor view and the controller exist.
void ShowroomSheet::updatePropertyEditorView()
{
    if (!m_propertyEditorView || !m_showroomUIController)
        return;
    ++m_editorRebuilds;
    m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(
        m_showroomUIController->propertyEditDictionaries(), nullptr, true);
    // Other editors can need another height, so each rebuild is followed by a new fit.
    adjustPropertyEditorViewSize();
}

// Gives the editors the pane's width, less the scroll bar when they are taller than the pane, and
// at least the pane's height. In a pane 300 wide and 500 high, editors that need 800 with a scroll
// bar of 15 become 285 by 800; editors that need 200 become 300 by 500.
void ShowroomSheet::adjustPropertyEditorViewSize()
{
    if (!m_propertyEditorView || !m_propertyEditorScrollView || !m_propertiesEditorViewContainerView)
        return;
    const int containerWidth = m_propertiesEditorViewContainerView->width();
    const int containerHeight = m_propertiesEditorViewContainerView->height();
    const auto required = m_propertyEditorView->requiredHeightForWidth(containerWidth);
    int visibleWidth = m_propertyEditorScrollView->viewport()->width();
    // The scroller takes its room only when the editors are taller than the container.
    if (required > containerHeight && m_propertyEditorScrollView->verticalScrollBar())
        visibleWidth = containerWidth - m_propertyEditorScrollView->verticalScrollBar()->sizeHint().width();
    else
        visibleWidth = containerWidth;
    // The lower bound of 1 keeps the width positive when the pane is no wider than the scroll bar.
    m_propertyEditorView->setGeometry(0, 0, std::max(visibleWidth, 1), int(std::max<std::int64_t>(required, containerHeight)));
}

// --- Undo

std::shared_ptr<platform::UndoManager> ShowroomSheet::showroomUndoManager() const
{
    // The history belongs to the UI controller, so there is no undo manager before the sheet
    // appears or after teardown.
    const auto history = m_showroomUIController ? m_showroomUIController->undoHistory() : nullptr;
    return history ? history->undoManager() : nullptr;
}

// False while there is no history; otherwise the history decides.
bool ShowroomSheet::acceptsUndoOrRedo() const
{
    const auto history = m_showroomUIController ? m_showroomUIController->undoHistory() : nullptr;
    return history && history->acceptsUndoOrRedo();
}

// Names an undo step after the text of the edited property. When no description has a text for the
// key, the sheet's title is used, or an empty name if there is none.
std::string ShowroomSheet::undoNameForKey(const std::string& key)
{
    if (m_showroomUIController) {
        // The editors' descriptions come back by value: the found text points into them, so they
        // must outlive the read of it.
        const auto descriptions = m_showroomUIController->propertyEditDictionaries();
        if (const auto* text = textDescriptionForKey(descriptions, key))
            return *text;
    }
    return title().value_or("");
}

void ShowroomSheet::valueInPropertyEditorViewDidChangeForKey(PropertyEditorView&, const std::string& key)
{
    if (const auto history = m_showroomUIController ? m_showroomUIController->undoHistory() : nullptr)
        history->noteEdit(undoNameForKey(key));
}

void ShowroomSheet::valueInGroupOfPropertyEditorViewDidChangeForKey(const std::string& key)
{
    // Every showroom editor sits in a group (scene, lighting, camera, each place).
    if (const auto history = m_showroomUIController ? m_showroomUIController->undoHistory() : nullptr)
        history->noteEdit(undoNameForKey(key));
}

// A continuous change is bracketed: beginEdit here, endEdit when it is over. The step gets its
// name only at the end, which is why the key is not used here.
void ShowroomSheet::propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string&)
{
    if (const auto history = m_showroomUIController ? m_showroomUIController->undoHistory() : nullptr)
        history->beginEdit();
}

void ShowroomSheet::propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key)
{
    if (const auto history = m_showroomUIController ? m_showroomUIController->undoHistory() : nullptr)
        history->endEdit(undoNameForKey(key));
}

// Adds the undo and redo items of the document window to the sheet's window as well. Nothing is
// taken when either window is missing.
void ShowroomSheet::takeWindowsUndoItems()
{
    // The window's own items (their validation and names included) answer the keys inside the
    // sheet's window too; the document hands them the showroom's history while the sheet is open.
    QWidget* window = windowForSheet();
    if (!window || !sheet())
        return;
    // The items are found by object name, at any depth below the window, and there may be several
    // for one name.
    for (const char* selector : {"undo:", "redo:"})
        for (QAction* item : window->findChildren<QAction*>(QString::fromLatin1(selector))) {
            // Adding an action does not pass on its ownership: the item still belongs to the
            // document window, and the list kept here is only for removing it again.
            sheet()->addAction(item);
            m_windowsUndoItems.emplace_back(item);
        }
}

// Takes the items off the sheet's window without deleting them. It needs sheet(), so it runs
// before the base class is torn down. Items that are gone by now are skipped.
void ShowroomSheet::giveBackWindowsUndoItems()
{
    for (const auto& item : m_windowsUndoItems)
        if (item && sheet())
            sheet()->removeAction(item);
    m_windowsUndoItems.clear();
}

// --- Delegates of the showroom

void ShowroomSheet::showroomUIControllerWantsToShowProgressIndicator(MNShowroomUIController&)
{
    // Set first, because updateShowroomViewHidden reads it to decide on the cover.
    m_progressShown = true;
    updateShowroomViewHidden();
    if (m_progressIndicator)
        m_progressIndicator->show();
}

// The end of progress alone does not uncover the view: the cover stays as long as the renderer has
// no scene.
void ShowroomSheet::showroomUIControllerWantsToHideProgressIndicator(MNShowroomUIController&)
{
    m_progressShown = false;
    updateShowroomViewHidden();
    if (m_progressIndicator)
        m_progressIndicator->hide();
}

void ShowroomSheet::propertyEditorDictionariesDidChangeForShowroomUIController(MNShowroomUIController&)
{
    updatePropertyEditorView();
}

// --- Stills

void ShowroomSheet::renderStill(std::function<void(std::vector<std::uint8_t>)> withPNG)
{
    // The callback gets only a non-empty PNG. Without a controller, with a null image, after a
    // failed encoding or once the sheet is gone, it is not called at all.
    if (!m_showroomUIController || !m_showroomUIController->showroomController())
        return;
    // The image arrives through a completion handler, which must not keep the sheet alive while it
    // waits.
    std::weak_ptr<HVBaseSheet> weak = shared_from_this();
    m_showroomUIController->showroomController()->platformImageFromCurrentSceneWithCompletionHandler(
        [weak, withPNG = std::move(withPNG)](platform::Image image) {
            if (!weak.lock() || image.isNull())
                return;
            auto png = platform::ImageEncoder::pngData(image);
            if (!png.ok() || png->empty())
                return;
            withPNG(std::move(*png));
        });
}

// Renders the still first and asks for a place second, so the panel opens only when there is a
// picture to write.
void ShowroomSheet::saveAsImage()
{
    std::weak_ptr<HVBaseSheet> weak = shared_from_this();
    renderStill([weak](std::vector<std::uint8_t> png) {
        // The cast holds because the weak pointer was made from this very sheet. The check for an
        // open sheet follows because it may have been closed during rendering.
        auto self = std::static_pointer_cast<ShowroomSheet>(weak.lock());
        if (!self || !self->isOpen())
            return;
        std::string name = self->m_possibleFileNameForSharing.value_or("");
        // Only the bare name is kept: "folder/Plan.ext" becomes "Plan" and is offered as
        // "Plan.png". Without a name the panel gets an empty suggestion.
        name = platform::FileSystem::deletingPathExtension(platform::FileSystem::lastPathComponent(name));
        DocumentFileDialogs::runExportPanel(self->sheet(), name.empty() ? std::string() : name + ".png", "png",
                                            [weak, png = std::move(png)](std::optional<std::string> path) {
                                                auto self = std::static_pointer_cast<ShowroomSheet>(weak.lock());
                                                // Without a path there is nowhere to write, and no
                                                // alert is shown.
                                                if (!path || !self)
                                                    return;
                                                if (writeBytes(*path, png))
                                                    return;
                                                // Silence would let a person believe the still is there.
                                                AlertRequest request;
                                                request.messageText = text("_ShowroomSheet_ImageNotWritten",
                                                                           "The image could not be saved.")
                                                                          .toStdString();
                                                request.informativeText = *path;
                                                request.buttons = {SheetControls::coreText("_Common_OK", "OK").toStdString()};
                                                request.window = self->sheet();
                                                ApplicationAlert::runAlert(std::move(request));
                                            });
    });
}

// Writes the still to a temporary file and offers a menu that works on that file. The file stays
// until teardown, or the destructor, removes it.
void ShowroomSheet::shareImage(QWidget* sender)
{
    std::weak_ptr<HVBaseSheet> weak = shared_from_this();
    // Becomes null if the button is destroyed before the still is ready; the menu then opens at
    // the mouse pointer.
    QPointer<QWidget> anchor = sender;
    renderStill([weak, anchor](std::vector<std::uint8_t> png) {
        auto self = std::static_pointer_cast<ShowroomSheet>(weak.lock());
        if (!self || !self->isOpen())
            return;
        // The path is chosen once and kept, so sharing again overwrites the same file instead of
        // adding another.
        if (!self->m_savedURLForImageForSharing) {
            std::string stem = platform::FileSystem::deletingPathExtension(
                platform::FileSystem::lastPathComponent(self->m_possibleFileNameForSharing.value_or("")));
            // A missing name, or one that only stands for a folder, is replaced by a fresh UUID.
            if (stem.empty() || stem == "." || stem == "..")
                stem = platform::Identifiers::makeUUIDString();
            self->m_savedURLForImageForSharing = (std::filesystem::temp_directory_path() / (stem + ".png")).string();
        }
        if (!writeBytes(*self->m_savedURLForImageForSharing, png)) {
            // Never leave a half-written picture in the shared temporary folder.
            self->removeSharingFile();
            AlertRequest request;
            request.messageText = text("_ShowroomSheet_ImageNotWritten", "The image could not be saved.").toStdString();
            request.buttons = {SheetControls::coreText("_Common_OK", "OK").toStdString()};
            request.window = self->sheet();
            ApplicationAlert::runAlert(std::move(request));
            return;
        }
        self->showShareMenu(anchor);
    });
}

// Does nothing until shareImage has written a file. A menu still open is closed first, so there is
// one at a time.
void ShowroomSheet::showShareMenu(QWidget* sender)
{
    if (!m_savedURLForImageForSharing)
        return;
    if (m_shareMenu)
        m_shareMenu->close();
    auto* menu = new QMenu(sheet());
    menu->setObjectName("shareMenu");
    // The menu deletes itself when it is closed, so nobody here has to.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions capture a copy of the path rather than the sheet, so they do not depend on its
    // members.
    const std::string path = *m_savedURLForImageForSharing;
    QAction* copy = menu->addAction(text("_ShowroomSheet_CopyImage", "Copy Image"));
    copy->setObjectName("copyImage");
    QObject::connect(copy, &QAction::triggered, [path] {
        // The file is read when the item is chosen. If it can no longer be read, the clipboard
        // keeps what it had.
        QImage image(QString::fromStdString(path));
        if (!image.isNull())
            QGuiApplication::clipboard()->setImage(image);
    });
    QAction* show = menu->addAction(text("_ShowroomSheet_ShowInFolder", "Show in Folder"));
    show->setObjectName("showInFolder");
    QObject::connect(show, &QAction::triggered, [path] {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (folderOpener())
            folderOpener()(folder);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
    });
    m_shareMenu = menu;
    // Above the button, where a menu from a bottom bar has room.
    QPoint at = sender ? sender->mapToGlobal(QPoint(0, 0)) : QCursor::pos();
    // The menu has not been shown yet, so its size hint stands in for its height. With the
    // button's top at 900 and a menu 60 high, the menu starts at 840.
    at.ry() -= menu->sizeHint().height();
    menu->popup(at);
}

// Uses the overload with an error code, which reports a failed removal without throwing; that
// matters because the destructor calls this. The path is reset, so a second call does nothing.
void ShowroomSheet::removeSharingFile()
{
    if (!m_savedURLForImageForSharing)
        return;
    std::error_code ignored;
    std::filesystem::remove(*m_savedURLForImageForSharing, ignored);
    m_savedURLForImageForSharing.reset();
}

// --- Full screen

void ShowroomSheet::toggleFullscreen()
{
    HVBaseSheetWindow* window = sheet();
    if (!window || !isOpen())
        return;
    if (!m_isInFullScreenMode) {
        m_showFullscreenButton->setText(text("_ShowroomSheet_ExitFullscreen", "Exit Full Screen"));
        // Remembered before the window grows, so attachAgainAsSheet can give it back.
        m_attachedSize = window->size();
        window->hide();
        // A window of its own, free of the document window, that can fill the screen.
        window->setParent(nullptr, Qt::Window);
        // Qt applies a changed modality only when the window is shown anew, hence the hide above.
        window->setWindowModality(Qt::NonModal);
        // Lifts the sheet's maximum size, which would keep the window from filling the screen.
        window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Set before the notice, so whoever reads the mode in answer to it sees the new one.
        m_isInFullScreenMode = true;
        didChangeValueForKey("shouldShowLargeHeaderWithTitle");
        window->showFullScreen();
        window->raise();
        window->activateWindow();
        return;
    }
    // showNormal changes the window's state, which the watcher notices. The flag keeps it from
    // starting a second return to the sheet.
    m_isCurrentlyExitingFullScreenFromToggle = true;
    m_showFullscreenButton->setText(text("_ShowroomSheet_EnterFullscreen", "Full Screen"));
    window->showNormal();
    window->hide();
    m_isCurrentlyExitingFullScreenFromToggle = false;
    attachAgainAsSheet();
}

// Handles full screen being left without the sheet's button: it does the same as the second half
// of toggleFullscreen, only one turn of the event loop later.
void ShowroomSheet::windowDidExitFullScreen()
{
    if (m_isCurrentlyExitingFullScreenFromToggle)
        return;
    std::weak_ptr<HVBaseSheet> weak = shared_from_this();
    // After the platform's own transition has finished.
    QTimer::singleShot(0, qApp, [weak] {
        // Everything is checked again, since the sheet may have been closed or put back by the
        // button before the timer ran.
        auto self = std::static_pointer_cast<ShowroomSheet>(weak.lock());
        if (!self || !self->isOpen() || !self->sheet() || !self->m_isInFullScreenMode)
            return;
        // A window with a parent is already attached to the document window.
        if (self->sheet()->parentWidget())
            return;
        self->m_showFullscreenButton->setText(text("_ShowroomSheet_EnterFullscreen", "Full Screen"));
        self->sheet()->hide();
        self->attachAgainAsSheet();
    });
}

// Undoes what entering full screen changed: parent and flags, modality, maximum size and size. The
// caller hides the window first.
void ShowroomSheet::attachAgainAsSheet()
{
    HVBaseSheetWindow* window = sheet();
    if (!window)
        return;
    window->setParent(windowForSheet(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowModality(Qt::WindowModal);
    window->setMaximumSize(maxSheetSize());
    if (m_attachedSize.isValid())
        window->resize(m_attachedSize);
    m_isInFullScreenMode = false;
    didChangeValueForKey("shouldShowLargeHeaderWithTitle");
    // Giving the window a new parent leaves it hidden, so it has to be shown again.
    window->open();
}

// --- Closing

void ShowroomSheet::cancelOperation()
{
    closeSheet();
}

void ShowroomSheet::closeSheet()
{
    // Makes a second call harmless, such as one still waiting in the main queue after the sheet
    // has closed.
    if (!isOpen())
        return;
    if (m_showroomUIController && m_showroomUIController->showroomController() &&
        m_showroomUIController->showroomController()->isSwitchingScene()) {
        // A scene still coming in has no state yet: writing it now would empty the document's
        // showroom. Done finishes once the scene is in.
        std::weak_ptr<HVBaseSheet> weak = shared_from_this();
        // Queues itself again on each turn until the switch is over. The weak pointer lets the
        // sheet go in the meantime.
        platform::DispatchQueue::main().async([weak] {
            if (auto self = std::static_pointer_cast<ShowroomSheet>(weak.lock()))
                self->closeSheet();
        });
        return;
    }
    // Goes back to being an attached sheet first, so the window closes in its usual form.
    if (m_isInFullScreenMode)
        toggleFullscreen();
    if (m_showroomUIController && m_document) {
        const auto before = m_document->showroomSaveState();
        // Writes straight to the document, without an undo step. The states before and after are
        // therefore compared, and an unchanged showroom adds nothing to the undo history.
        m_showroomUIController->saveStateToDocument();
        const auto after = m_document->showroomSaveState();
        // A changed showroom is a change of the document: undoable, and asking to be saved.
        if (before != after) {
            // The old state goes back in first because setShowroomStateUndoably reads it from the
            // document. If A became B, this restores A, and the call below registers A for undo
            // and sets B; without it, undo would lead from B to B.
            m_document->setShowroomSaveState(before);
            setShowroomStateUndoably(*m_document, after, m_document->undoManager());
        }
    }
    // Comes last, because teardown drops the controller and the document that the saving above
    // needs.
    close();
}

// Takes things down from the outside in: first whatever could still call into the sheet, then the
// showroom and its editors, then the view, and finally the base class, since earlier steps still
// use sheet().
void ShowroomSheet::teardown()
{
    if (m_watcher) {
        if (m_propertiesEditorViewContainerView)
            m_propertiesEditorViewContainerView->removeEventFilter(m_watcher);
        if (sheet())
            sheet()->removeEventFilter(m_watcher);
        // Deleted now rather than with its parent, because its callbacks hold a plain pointer to
        // this sheet.
        delete m_watcher.data();
    }
    if (m_shareMenu)
        m_shareMenu->close();
    giveBackWindowsUndoItems();
    removeSharingFile();
    if (m_showroomUIController) {
        // Moved into a local first, so the member is already null while the controller shuts down.
        // Calls that reach the sheet meanwhile find no controller and do nothing with it.
        auto controller = std::move(m_showroomUIController);
        controller->teardown();
    }
    if (m_propertyEditorView) {
        // Cut off before its teardown, so the editor view cannot report a last change to this
        // sheet.
        m_propertyEditorView->setDelegate(nullptr);
        m_propertyEditorView->teardown();
    }
    // The scroll area owns the editor view set into it, so both go together once control is back
    // in the event loop.
    if (m_propertyEditorScrollView)
        m_propertyEditorScrollView->deleteLater();
    // The renderer lets go of its scene before its widget goes.
    if (auto* host = dynamic_cast<MNShowroomViewEvents*>(m_showroomViewHost.get()))
        host->setShowroomView(nullptr);
    m_renderer.reset();
    m_showroomViewHost.reset();
    if (m_showroomViewWidget) {
        m_showroomViewWidget->hide();
        m_showroomViewWidget->deleteLater();
    }
    m_document.reset();
    m_possibleFileNameForSharing.reset();
    BaseSheet::teardown();
}
