/*
 * Builds the document window, connects it to its document and takes it apart again. The
 * constructor sets the frame and menu bar, registers the panel and sheet classes, creates the
 * views and then attaches to the canvas. From then on setDocument() hands a document to the canvas
 * area and the panel containers. Menu actions begin at the canvas area, and this window passes on
 * to its document. teardown() clears m_owner, and that null is what the close, menu and activation
 * code checks to know the document is gone.
 */
#include "app/mainwindow/MainWindow.h"

#include "app/color/ColorPickerWidget.h"
#include "app/inspector/CanvasLabelsConfigurationWidget.h"
#include "app/sheets/EditCanvasSheet.h"
#include "app/sheets/ImageEnhanceSheet.h"
#include "app/sheets/ImageMaskingSheet.h"
#include "app/sheets/EditLabelsSheet.h"
#include "app/sheets/EditShadedMaterialSheet.h"
#include "app/sheets/SelectBrushSheet.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/sheets/EditLineDashSheet.h"
#include "app/sheets/PresetsLabSheet.h"
#include "app/sheets/VectoriziationSheet.h"
#include "app/mainwindow/MainWindowDocumentCanvasViewDelegate.h"
#include "app/mainwindow/ToolsContentView.h"
#include "app/panels/ObjectTemplatesWidgetOpener.h"
#include "app/panels/InspectorContentView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "app/mainwindow/MainWindowSplitView.h"
#include "app/panels/BackgroundView.h"
#include "app/panels/ButtonBar.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/FloatingWindowContainerView.h"
#include "app/panels/LayersContentView.h"
#include "app/panels/ObjectToolsModePanelRegistration.h"
#include "app/panels/SharedFilterCollectionsContentView.h"
#include "app/panels/StylePresetsContentView.h"
#include "app/panels/StylesContentView.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/mainwindow/MainWindowDocument.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Geometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <utility>

MainWindow::MainWindow(MainWindowDocument& owner) : m_owner(&owner)
{
    setMinimumSize(400, 300);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen this is an empty rectangle, and the window gets its minimum size, 400 x
    // 300, at 0,0.
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    setGeometry(initialFrameForVisibleFrame(visible, minimumSize()));
    // Passed as a callback because m_canvasArea is still null here; calling it before the views
    // are created would dereference null.
    owner.buildMenuBarForWindow(*menuBar(), [this]() -> ApplicationResponder& { return firstResponder(); });
    initSubViewPlacementObserving();
    ToolsContentView::registerClass();
    InspectorContentView::registerClass();
    StylesContentView::registerClasses();
    StylePresetsContentView::registerClass();
    SharedFilterCollectionsContentView::registerClasses();
    LayersContentView::registerClasses();
    ObjectToolsModePanelRegistration::registerClasses();
    SelectBrushSheet::registerClass();
    EditShadedMaterialSheet::registerClass();
    ObjectTemplatesWidgetOpener::registerClass();
    EditLineDashSheet::registerSheetClass();
    EditCanvasSheet::registerSheetClass();
    ImageMaskingSheet::registerSheetClass();
    ImageEnhanceSheet::registerSheetClass();
    PresetsLabSheet::registerClass();
    VectoriziationSheet::registerSheetClass();
    // This hook and the labels sheet opener below belong to their classes, not to this window.
    // They capture nothing, so they stay usable after the window is gone, and each new window sets
    // them again.
    FilterSelectWidget::setQuestionPresenter([](const FilterSelectWidget::Question& question, std::function<void(int)> completion) {
        AlertRequest request;
        request.messageText = question.messageText;
        request.informativeText = question.informativeText;
        request.buttons = question.buttons;
        request.window = question.window;
        request.iconName = question.iconName;
        ApplicationAlert::runAlert(std::move(request), std::move(completion));
    });
    CanvasLabelsConfigurationWidget::setEditLabelsSheetOpener(
        [](const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNDocument>& document, QWidget* window) {
            EditLabelsSheet::initWithObjectsContainerAndDocument(container, document)->openAsSheetModalForWindow(window);
        });
    createContentViews();
    initializeCanvasButtonBar();
    initializeToolbar();
    // m_canvasArea starts as null, so this and the delegate must come after the views are created.
    m_canvasArea->canvasView()->setRebuildingStatusObserver([this](bool) { updateCanvasViewProgressIndicator(); });
    m_canvasViewDelegate = std::make_shared<MainWindowDocumentCanvasViewDelegate>(*this);
    m_canvasArea->canvasView()->addDelegate(m_canvasViewDelegate);
    // The handler receives the container the request is about, and editLabelsRequest() drops
    // requests for a container that is not active in this window.
    m_labelsEditRequestObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNLabelsEditRequestInObjectsContainerNotificationName, nullptr,
        [this](const platform::Notification& notification) { editLabelsRequest(notification.object); });
}

void MainWindow::editLabelsRequest(const std::shared_ptr<platform::Object>& objectsContainer)
{
    const auto active = m_canvasArea ? m_canvasArea->activeObjectsContainer() : nullptr;
    // The cast brings both pointers to the same base type for the comparison. With no active
    // container nothing opens.
    if (!active || objectsContainer != std::static_pointer_cast<platform::Object>(active))
        return;
    // One sheet at a time: a second request while it is open changes nothing.
    for (auto* dialog : findChildren<QDialog*>())
        if (auto* open = dynamic_cast<HVBaseSheetWindow*>(dialog);
            open && open->isVisible() && dynamic_cast<EditLabelsSheet*>(open->baseSheet()))
            return;
    EditLabelsSheet::initWithObjectsContainerAndDocument(active, m_document)->openAsSheetModalForWindow(this);
}

MainWindow::~MainWindow()
{
    // The QObject base deletes the child widgets after this body, so the canvas area and the
    // containers can still be called here.
    teardown();
}

QRect MainWindow::initialFrameForVisibleFrame(const QRect& visibleFrame, const QSize& minimumSize)
{
    // The factors are single-precision constants.
    double width = double(float(visibleFrame.width()) * 0.95f);
    double height = double(float(visibleFrame.height()) * 0.9f);
    // The minimum is applied before the caps, so a minimum above 1500 x 800 would still be cut to
    // them.
    width = std::max(width, double(minimumSize.width()));
    height = std::max(height, double(minimumSize.height()));
    width = std::min(width, 1500.0);
    height = std::min(height, 800.0);
    const int w = int(width), h = int(height);
    // A 1280 x 720 screen at 0,0 has its centre at 639,359, so a 1216 x 648 window starts at
    // 31,35. With no valid screen the centre is half the window, which puts the origin at 0,0.
    const QPoint centre = visibleFrame.isValid() ? visibleFrame.center() : QPoint(w / 2, h / 2);
    return QRect(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

void MainWindow::setDocument(const std::shared_ptr<MNDocument>& document)
{
    // Setting the same document again leaves the canvas and panels untouched.
    if (document == m_document)
        return;
    m_document = document;
    m_canvasArea->setDocument(document);
    for (ContainerView* container : {m_leftToolsContainerView, m_leftTopContainerView, m_leftBottomContainerView,
                                     m_rightTopContainerView, m_rightBottomContainerView})
        container->setDocument(document);
    for (const auto& floating : m_floatingContainerViews)
        floating->setDocument(document);
}

void MainWindow::restorePositionsWithFileName(const std::string& fileName)
{
    if (fileName.empty())
        return;
    const auto stored = platform::UserDefaults::standard().stringForKey(fileName + "MainWindowRect");
    if (!stored)
        return;
    // The size test below is a negated range, so a NaN width or height is refused too.
    const auto frame = platform::rectFromString(*stored);
    // A frame from another screen layout must not put the window out of reach.
    if (!(frame.size.width >= 200 && frame.size.height >= 150 && frame.size.width < 20000 && frame.size.height < 20000))
        return;
    const QRect rect(int(frame.origin.x), int(frame.origin.y), int(frame.size.width), int(frame.size.height));
    // With no screens to compare against, the stored frame is taken as it is.
    bool onScreen = QGuiApplication::screens().isEmpty();
    // At least 50 x 30 points must lie on a single screen. On a screen 1920 wide starting at 0, a
    // frame at x 1870 shows 50 and passes; one at 1880 shows 40 and does not.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersected(rect).width() >= 50 && screen->availableGeometry().intersected(rect).height() >= 30)
            onScreen = true;
    // Refusing the frame leaves the geometry the window already has.
    if (!onScreen)
        return;
    setGeometry(rect);
}

void MainWindow::savePositionsWithFileName(const std::string& fileName) const
{
    if (fileName.empty())
        return;
    // geometry() leaves out the window decorations, as does setGeometry() when restoring, so the
    // window does not drift with each save and restore.
    const QRect frame = geometry();
    platform::UserDefaults::standard().setStringForKey(
        platform::stringFromRect(platform::Rect(frame.x(), frame.y(), frame.width(), frame.height())),
        fileName + "MainWindowRect");
}

void MainWindow::documentIsDoneLoadingMainWindow()
{
    m_documentHasFullyLoadedAndConfiguredMainWindow = true;
}

void MainWindow::teardown()
{
    // Nothing to undo when the views were never created.
    if (!m_canvasArea)
        return;
    // Cleared first, so a close, menu lookup or activation during the steps below no longer
    // reaches the document.
    m_owner = nullptr;
    if (m_canvasViewDelegate) {
        // The delegate was built with a reference to this window, so it is shut down and detached
        // before the window goes.
        m_canvasViewDelegate->teardown();
        m_canvasArea->canvasView()->removeDelegate(m_canvasViewDelegate);
        // Open pickers are not closed here; they no longer report back.
        m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap.clear();
    }
    m_labelsEditRequestObserver.remove();
    teardownsSubViewPlacementObserving();
    for (ContainerView* container : {m_leftToolsContainerView, m_leftTopContainerView, m_leftBottomContainerView,
                                     m_rightTopContainerView, m_rightBottomContainerView})
        if (container)
            container->teardown();
    for (const auto& floating : m_floatingContainerViews)
        floating->teardown();
    m_floatingContainerViews.clear();
    teardownCanvasButtonBar();
    // The canvas area outlives this call as a child widget, so it has to let go of the document
    // and the change handler here.
    m_canvasArea->setDocument(nullptr);
    m_canvasArea->setChangeHandler(nullptr);
    m_document.reset();
}

void MainWindow::closeForDocument()
{
    // Must be set before close(), which calls closeEvent() before it returns.
    m_closingForDocument = true;
    close();
}

void MainWindow::setFirstFrameHandler(std::function<void()> handler)
{
    m_canvasArea->setFirstFrameHandler(std::move(handler));
}

ApplicationResponder& MainWindow::firstResponder()
{
    return *m_canvasArea;
}

// The answer has three states: true or false for an action this window knows, and no value for one
// it does not, which leaves the question to the next responder. A selector answered here must also
// be handled in performMenuAction(), or its item would look enabled while performing it returns
// false.
std::optional<bool> MainWindow::validateMenuAction(const std::string& selector, QAction&)
{
    if (selector == "toggleRenderMode:")
        return true;
    if (selector == "checkForVectorExport:")
        return !m_owner || !m_owner->isInViewingMode();
    return std::nullopt;
}

bool MainWindow::performMenuActionWithSender(const std::string& selector, QObject* sender)
{
    // Only this action uses its sender, to place the list it opens; other selectors go to
    // performMenuAction(), which has no sender to pass on.
    if (selector == "checkForVectorExport:") {
        checkForVectorExport(sender);
        return true;
    }
    return performMenuAction(selector);
}

bool MainWindow::performMenuAction(const std::string& selector)
{
    if (selector == "checkForVectorExport:") {
        checkForVectorExport(nullptr);
        return true;
    }
    if (selector == "toggleRenderMode:") {
        toggleRenderMode();
        return true;
    }
    return false;
}

ApplicationResponder* MainWindow::nextResponder() const
{
    // Null after teardown, which ends the chain at this window.
    return m_owner;
}

void MainWindow::changeEvent(QEvent* event)
{
    // The panels and the title follow whether this window is the active one.
    if (event->type() == QEvent::ActivationChange)
        validateToolbar();
    // The toolbar is validated on both gaining and losing activation, but the document is told
    // only about gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_owner)
        m_owner->windowDidBecomeActive();
    // Activation can change before the views exist; the tools container stands for all five in
    // this check.
    if (event->type() == QEvent::ActivationChange && m_leftToolsContainerView)
        for (ContainerView* container : {m_leftToolsContainerView, m_leftTopContainerView, m_leftBottomContainerView,
                                         m_rightTopContainerView, m_rightBottomContainerView})
            container->windowStateDidChange();
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // True when the document has decided to close, or when teardown has left nobody to ask.
    if (m_closingForDocument || !m_owner) {
        event->accept();
        return;
    }
    // The document decides (and may ask to save); it closes the window itself when it may.
    event->ignore();
    // When the document agrees, closeForDocument() brings the window back through this method with
    // the flag set, and the close is accepted.
    m_owner->performClose();
}
