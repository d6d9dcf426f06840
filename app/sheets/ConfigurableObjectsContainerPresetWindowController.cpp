/*
 * Shows a window with a design made by a configurable preset, lets the user change it through
 * pop-overs at its marked points, and hands the result over as a new document. The first call of
 * open builds the views and the preset, and a successful one puts the controller in a shared list
 * that keeps it alive while the window is open. The preset calls back as its delegate when a
 * marker is clicked or a clipart is wanted. Create and Discard both close the window, and
 * windowWillClose then lets the controller go.
 */
#include "app/sheets/ConfigurableObjectsContainerPresetWindowController.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/ApplicationDocuments.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/panels/BackgroundView.h"
#include "app/panels/ContainerViewWidget.h"
#include "app/panels/ObjectToolsModePanelRegistration.h"
#include "app/panels/SelectClipartObjectToolsModeContentView.h"
#include "app/sheets/ConfigurableObjectsContainerPresetWindowControllerBottomBar.h"
#include "app/sheets/ConfigurableObjectsContainerPresetWindowPointOfInterestWidget.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <mutex>

using Controller = ConfigurableObjectsContainerPresetWindowController;
using Preset = MNBaseConfigurableObjectsContainerPreset;

namespace {

// The controllers whose windows are open, held strongly: open adds one and windowWillClose takes
// it out. Being a local static, the list is built on first use.
std::vector<std::shared_ptr<Controller>>& openList()
{
    static std::vector<std::shared_ptr<Controller>> list;
    return list;
}

QString appText(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey(key));
}

std::string coreText(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key);
}

// The window itself: it tells its controller about resizes and its closing.
class PresetWindow : public QWidget {
public:
    PresetWindow(std::function<void()> resized, std::function<void()> closing)
        : QWidget(nullptr, Qt::Window), m_resized(std::move(resized)), m_closing(std::move(closing))
    {
        setObjectName("ConfigurableObjectsContainerPresetWindow");
        // Closing merely hides the window. The controller still holds the pointer afterwards and
        // deletes the window in its own destructor.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_resized)
            m_resized();
    }
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        // The controller hears of the closing only if the event was accepted; a refused close
        // leaves the window and its controller as they are.
        if (event->isAccepted() && m_closing)
            m_closing();
    }

private:
    std::function<void()> m_resized;
    std::function<void()> m_closing;
};

} // namespace

const platform::ClassInfo& Controller::classInfo()
{
    // The clipart chooser calls the controller by this action's name, from the user data the
    // controller gives it.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Controller>("ConfigurableObjectsContainerPresetWindowController", platform::Object::classInfo())
            .factory({})
            .action("didSelectClipartPath:", &Controller::didSelectClipartPath)
            .registerClass();
    return info;
}

// The preset class is kept by address, so the ClassInfo must outlive the controller. createPreset
// dereferences it, which means a controller has to be made here before it is opened.
std::shared_ptr<Controller> Controller::initWithPresetClass(const platform::ClassInfo& presetClass)
{
    auto controller = std::make_shared<Controller>();
    controller->m_presetClass = &presetClass;
    return controller;
}

Controller::~ConfigurableObjectsContainerPresetWindowController()
{
    // The canvas lets go of its layers and document before the preset is torn down, and the
    // delegate is cleared first so that the teardown cannot call back into a controller that is
    // being destroyed.
    if (m_canvasView) {
        m_canvasView->removeAllCustomExternalLayers();
        m_canvasView->setDocument(nullptr);
    }
    if (m_preset) {
        m_preset->setDelegate(nullptr);
        m_preset->teardown();
    }
    if (m_window)
        m_window->deleteLater();
}

// Returns a copy, so a caller can close windows while walking the result even though each closing
// shortens the list itself.
std::vector<std::shared_ptr<Controller>> Controller::openControllers()
{
    return openList();
}

// --- Opening and closing --------------------------------------------------------------------------

bool Controller::open(QWidget* alertWindow)
{
    // An open controller answers true at once; its window is neither moved nor raised again.
    if (m_isOpen)
        return true;
    // Installed before the preset is created, so the preset has a file panel from the start.
    installImageOpenPanel();
    if (!m_window)
        windowDidLoad();
    // On this path the controller has not entered the list or taken a reference to itself, so it
    // lives only as long as its caller holds it. The window built above was not shown and goes
    // with the controller.
    if (!m_preset || !m_preset->currentDocument()) {
        // A preset document that cannot be read: say so rather than show an empty window.
        AlertRequest request;
        request.messageText = coreText("_ConfigurablePresets_CouldNotOpenPresetMessage");
        request.informativeText = coreText("_ConfigurablePresets_CouldNotOpenPresetInformative");
        request.buttons = {coreText("_Common_OK")};
        request.window = alertWindow ? alertWindow : QApplication::activeWindow();
        ApplicationAlert::runAlert(request);
        return false;
    }
    // The controller owns itself from here until windowWillClose, so the caller may drop its
    // pointer. The same pointer goes into the list, where the closing code looks for it.
    m_self = std::static_pointer_cast<Controller>(shared_from_this());
    openList().push_back(m_self);
    // Set before the window is shown, because layoutWindow starts the zoom timer only while this
    // is true, and windowWillClose does nothing without it.
    m_isOpen = true;
    if (QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen()) {
        // The available geometry leaves out task bars and docks. On a 1920 by 1040 area at the
        // origin, whose centre is (959, 519), a window of 1000 by 700 moves to (459, 169).
        const QRect available = screen->availableGeometry();
        m_window->move(available.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // Showing the window delivers a resize that was still pending, so the canvas has been laid out
    // before this zoom is computed.
    zoomToFit();
    ApplicationDocuments::shared().closeStartupWindow();
    return true;
}

void Controller::windowWillClose()
{
    if (!m_isOpen)
        return;
    // Cleared first, so a second close event, or one arriving while the pop-overs are being
    // closed, returns at the check above.
    m_isOpen = false;
    m_appearanceObserver = {};
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    auto& list = openList();
    // Must run before m_self is moved away below, since the entry is found by comparing with it.
    list.erase(std::remove(list.begin(), list.end(), m_self), list.end());
    // createDocument sets m_createdDocument before it closes the window, so the startup window is
    // not brought back when the design has just become a document.
    if (!m_createdDocument)
        ApplicationDocuments::shared().showStartupWindowIfNoDocumentsAreOpen();
    // Let go of itself once the event that closed the window is over.
    platform::RunLoop::main().post([self = std::move(m_self)]() mutable { self.reset(); });
}

// Builds the window once, on the first open. It needs a controller already owned by a shared_ptr,
// since shared_from_this is used here and in the methods it calls. The views come before the
// preset, which needs the canvas and the window title, and the window is sized after the preset,
// whose design gives the proportions.
void Controller::windowDidLoad()
{
    std::weak_ptr<Controller> weak = std::static_pointer_cast<Controller>(shared_from_this());
    auto* window = new PresetWindow(
        [weak] {
            if (auto self = weak.lock())
                self->layoutWindow();
        },
        [weak] {
            if (auto self = weak.lock())
                self->windowWillClose();
        });
    m_window = window;
    window->resize(kInitialWidth, kInitialHeight);
    window->setMinimumSize(kMinimumWidth, 360);
    createViews();
    createPreset();
    sizeWindowToPreset();
    zoomToFit();
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock())
                self->appearanceChanged();
        });
    // Called once by hand, because the observer reports only later changes.
    appearanceChanged();
}

// Builds the view tree: the background fills the window, its content view holds the canvas
// container and the bottom bar, and the labels and buttons sit in the bar. The sizes come from
// layoutWindow at the end, which needs all of these views to exist.
void Controller::createViews()
{
    m_backgroundView = new BackgroundView(m_window);
    m_backgroundView->setBackgroundMode(3);
    m_mainContentView = new QWidget(m_backgroundView->viewForSubViews());
    m_mainContentView->setObjectName("mainContentView");
    m_canvasViewContainerView = new QWidget(m_mainContentView);
    m_canvasViewContainerView->setObjectName("canvasViewContainerView");

    m_canvasView = MNDocumentCanvasView::create(platform::Size(kInitialWidth, kInitialHeight - kBottomBarHeight));
    // A look at the design: nothing is edited or zoomed here, and no object's overhang widens
    // the scrollable area.
    m_canvasView->setIsUserEditable(false);
    m_canvasView->setIsUserZoomable(false);
    m_canvasView->setOverlappingObjectsExtendScrollableSize(false);
    m_canvasViewWidget = new MNDocumentCanvasViewWidget(m_canvasView, m_canvasViewContainerView);
    m_canvasViewWidget->setObjectName("presetCanvasView");

    m_bottomBar = new ConfigurableObjectsContainerPresetWindowControllerBottomBar(m_mainContentView);
    m_hintLabel = new QLabel(appText("_ConfigurableObjectsContainerPresetWindow_Hint"), m_bottomBar);
    m_hintLabel->setObjectName("hintLabel");
    m_hintLabel->setWordWrap(true);
    m_resetButton = new QPushButton(appText("_ConfigurableObjectsContainerPresetWindow_Reset"), m_bottomBar);
    m_resetButton->setObjectName("resetButton");
    m_discardButton = new QPushButton(appText("_ConfigurableObjectsContainerPresetWindow_Discard"), m_bottomBar);
    m_discardButton->setObjectName("discardButton");
    m_createButton = new QPushButton(appText("_ConfigurableObjectsContainerPresetWindow_Create"), m_bottomBar);
    m_createButton->setObjectName("createButton");
    m_createButton->setDefault(true);
    std::weak_ptr<Controller> weak = std::static_pointer_cast<Controller>(shared_from_this());
    // Turns a member function into a click handler that locks the controller for the length of the
    // call. This keeps the controller alive while createDocument or discard closes the window
    // under it.
    auto act = [weak](void (Controller::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    QObject::connect(m_createButton, &QPushButton::clicked, m_createButton, act(&Controller::createDocument));
    QObject::connect(m_discardButton, &QPushButton::clicked, m_discardButton, act(&Controller::discard));
    QObject::connect(m_resetButton, &QPushButton::clicked, m_resetButton, act(&Controller::reset));

    // Each layout of an open window starts the timer again, which pushes its end back. A drag with
    // many resize events therefore leads to one zoom, kLiveResizeEndMilliseconds after the last of
    // them.
    m_liveResizeTimer = new QTimer(m_window);
    m_liveResizeTimer->setSingleShot(true);
    m_liveResizeTimer->setInterval(kLiveResizeEndMilliseconds);
    QObject::connect(m_liveResizeTimer, &QTimer::timeout, m_window, [weak] {
        if (auto self = weak.lock())
            self->zoomToFit();
    });
    layoutWindow();
}

void Controller::layoutWindow()
{
    // The window can report a resize before createViews has made the views, and there is nothing
    // to lay out then.
    if (!m_window || !m_backgroundView)
        return;
    const QRect bounds = m_window->rect();
    m_backgroundView->setGeometry(bounds);
    // The background's content view fills it; taken from the window, because a window not yet
    // shown lays its children out only when it is.
    m_backgroundView->viewForSubViews()->setGeometry(QRect(QPoint(0, 0), bounds.size()));
    m_mainContentView->setGeometry(QRect(QPoint(0, 0), bounds.size()));
    const int w = m_mainContentView->width(), h = m_mainContentView->height();
    // The canvas takes what the bottom bar leaves. In a window lower than the bar its height stops
    // at 0 rather than turning negative.
    m_canvasViewContainerView->setGeometry(0, 0, w, std::max(0, h - kBottomBarHeight));
    m_canvasViewWidget->setGeometry(m_canvasViewContainerView->rect());
    m_bottomBar->setGeometry(0, std::max(0, h - kBottomBarHeight), w, kBottomBarHeight);
    const int buttonHeight = 30, buttonWidth = 110, gap = 10, y = (kBottomBarHeight - buttonHeight) / 2;
    // Create sits at the right edge with Discard to its left, and Reset at the left edge. With a
    // width of 1000 they start at x 874, 754 and 16, and the hint runs from 142 to 738, which is
    // 596 wide.
    m_createButton->setGeometry(w - 16 - buttonWidth, y, buttonWidth, buttonHeight);
    m_discardButton->setGeometry(w - 16 - 2 * buttonWidth - gap, y, buttonWidth, buttonHeight);
    m_resetButton->setGeometry(16, y, buttonWidth, buttonHeight);
    // The hint takes the room between Reset and Discard, on two lines when one does not hold it.
    const int hintLeft = 16 + buttonWidth + 16, hintRight = w - 16 - 2 * buttonWidth - gap - 16;
    m_hintLabel->setGeometry(hintLeft, 0, std::max(0, hintRight - hintLeft), kBottomBarHeight);
    // Zoomed to fit again once the resize pauses, not at every step of it.
    if (m_liveResizeTimer && m_isOpen)
        m_liveResizeTimer->start();
}

// --- The preset -----------------------------------------------------------------------------------

void Controller::createPreset()
{
    // Also runs on Reset, when an earlier preset is still on show. Pop-overs, marker layers and
    // the document leave the screen before that preset is torn down, so nothing displayed refers
    // to it any more.
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    m_canvasView->removeAllCustomExternalLayers();
    m_canvasView->setDocument(nullptr);
    if (m_preset) {
        m_preset->setDelegate(nullptr);
        m_preset->teardown();
    }
    m_preset = Preset::createPresetOfClass(*m_presetClass);
    // Without a preset or a document the canvas stays empty. On the first load, open then finds no
    // current document and shows its alert.
    if (!m_preset)
        return;
    m_preset->setDelegate(std::static_pointer_cast<Controller>(shared_from_this()));
    const auto document = m_preset->document();
    if (!document)
        return;
    // Shown as the design alone: no rulers, no guides, nothing beyond the card's edges.
    for (const auto& container : document->objectsContainers()) {
        container->setShowRulers(false);
        container->setShowRulerGuides(false);
        container->setClipsToBounds(true);
    }
    m_canvasView->setDocument(document);
    // The markers go on after the document is set, as they are placed in the space of its
    // containers.
    m_preset->addPointsOfInterestToCanvas(m_canvasView);
    m_window->setWindowTitle(QString::fromStdString(m_preset->categoryName() + " - " + m_preset->title()));
}

void Controller::sizeWindowToPreset()
{
    // The canvas shows the design at its own proportions: the window widens (or narrows) by
    // what the canvas needs for the height it has.
    const platform::Rect content = m_canvasView->requiredRectOfAllObjectContainerLayers(false, false, false);
    // Without a document, or with an empty one, there are no proportions to follow. The check also
    // keeps the division below from dividing by zero.
    if (!(content.size.width > 0 && content.size.height > 0))
        return;
    const float aspect = float(content.size.width) / float(content.size.height);
    // The width of the window outside the canvas. A design of 800 by 400 has an aspect of 2, so a
    // canvas 600 high asks for 1200 plus this.
    const int chrome = m_window->width() - m_canvasViewContainerView->width();
    int width = int(aspect * float(m_canvasViewContainerView->height())) + chrome;
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1920;
    // The screen limit is applied last and so wins over the minimum width when the two conflict. A
    // width of 1920 stands in when no screen is known.
    width = std::min(std::max(width, m_window->minimumWidth()), screenWidth - kScreenWidthMargin);
    m_window->resize(width, m_window->height());
}

void Controller::zoomToFit()
{
    if (m_canvasView && m_canvasView->document())
        m_canvasView->canvasZoomSizeToFit();
}

void Controller::appearanceChanged()
{
    if (m_bottomBar)
        m_bottomBar->update();
    if (m_backgroundView)
        m_backgroundView->principalBackgroundColorDidChange();
}

// --- Points of interest and cliparts --------------------------------------------------------------

QPoint Controller::widgetPointForPointOfInterest(const MNBaseConfigurableObjectsContainerPresetPointOfInterest& point) const
{
    if (!m_canvasView || !m_canvasViewWidget)
        return {};
    // Converts from the container's own space to the visible part of the canvas, so the result
    // follows the current zoom and scroll position.
    const platform::Point view = m_canvasView->convertObjectContainerSpacePointToViewBounds(point.pointInCanvas(), point.objectsContainer());
    // The canvas view counts y upwards.
    return QPoint(int(std::lround(view.x)), m_canvasViewWidget->height() - int(std::lround(view.y)));
}

std::shared_ptr<ConfigurableObjectsContainerPresetWindowPointOfInterestWidget> Controller::pointOfInterestWidget() const
{
    // The controller does not own its pop-overs. A widget that is gone and one that still exists
    // but has been closed both give null, so callers need one check.
    auto widget = m_pointOfInterestWidget.lock();
    return widget && widget->isOpen() ? widget : nullptr;
}

std::shared_ptr<ContainerViewWidget> Controller::clipartWidget() const
{
    auto widget = m_clipartWidget.lock();
    return widget && widget->isOpen() ? widget : nullptr;
}

void Controller::configurableObjectsContainerPresetPointOfInterestHasBeenClicked(
    MNBaseConfigurableObjectsContainerPreset& preset,
    const std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>& pointOfInterest)
{
    // A call from any preset but the current one is ignored, such as one that Reset has replaced.
    if (&preset != m_preset.get() || !pointOfInterest)
        return;
    // Closes what is open, including the pop-over of an earlier marker, before the new one is
    // made.
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    auto widget = ConfigurableObjectsContainerPresetWindowPointOfInterestWidget::initWithPresetAndPointOfInterest(m_preset,
                                                                                                                 pointOfInterest);
    widget->setDoNotForceCloseWidgetIfOtherWidgetWillOpen(true);
    // A press elsewhere in the window closes it (and may open the next marker's).
    widget->setPopOverClosingBehaviour(BaseFloatingWidget::SemiTransient);
    // At the marker, which is where the pointer is when the marker is clicked.
    widget->showAtPointOfView(widgetPointForPointOfInterest(*pointOfInterest), m_canvasViewWidget);
    m_pointOfInterestWidget = widget;
}

void Controller::configurableObjectsContainerPresetRequestsClipart(MNBaseConfigurableObjectsContainerPreset& preset)
{
    if (&preset != m_preset.get())
        return;
    QPoint at = m_canvasViewWidget->rect().center();
    // The position is taken before the pop-overs are closed, since afterwards the open one can no
    // longer be asked. Without one, the chooser appears at the middle of the canvas.
    if (auto open = pointOfInterestWidget())
        at = open->positioningRect().center();
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    // A window without a document window registers the panels itself.
    ObjectToolsModePanelRegistration::registerClasses();
    // The chooser gets its target and action as data: this controller and the name registered in
    // classInfo. The two names must match exactly, or the choice does not arrive at
    // didSelectClipartPath.
    platform::ValueDictionary userData{
        {SelectClipartObjectToolsModeContentView::kSelectorToSetClipartPathKey, platform::Value("didSelectClipartPath:")},
        {SelectClipartObjectToolsModeContentView::kObjectToSetClipartPathKey, platform::Value(shared_from_this())},
    };
    auto widget = ContainerViewWidget::create(SelectClipartObjectToolsModeContentView::kClassName, nullptr,
                                              platform::Value(std::move(userData)));
    widget->setPopOverClosingBehaviour(BaseFloatingWidget::SemiTransient);
    widget->showAtPointOfView(at, m_canvasViewWidget);
    m_clipartWidget = widget;
}

void Controller::didSelectClipartPath(const platform::Value& sender)
{
    // A sender that carries no path descriptor is ignored, and the design stays as it was.
    const auto descriptor = sender.objectAs<MNPathDescriptor>();
    if (!descriptor || !m_preset)
        return;
    m_preset->delegateDidSelectClipart(descriptor->pathRef());
}

// --- The bottom bar -------------------------------------------------------------------------------

void Controller::createDocument()
{
    if (!m_preset || !m_preset->currentDocument())
        return;
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    // Held in a local variable, so the document stays alive while the canvas lets go of it below.
    const auto document = m_preset->currentDocument();
    for (const auto& container : document->objectsContainers()) {
        // Undoes the hiding done in createPreset, as the document is now to be edited in an
        // ordinary window.
        container->setShowRulers(true);
        container->setShowRulerGuides(true);
    }
    // The canvas must drop the markers and the document before another window shows the same
    // document.
    m_canvasView->removeAllCustomExternalLayers();
    m_canvasView->setDocument(nullptr);
    // From here the new document owns the design; the preset is not used again.
    m_preset->setDelegate(nullptr);
    m_createdDocument = ApplicationDocuments::shared().openNewChangedDocumentShowingDocument(m_preset->takeDocument());
    // Closing leads to windowWillClose, so m_createdDocument has to be set by now.
    if (m_window)
        m_window->close();
}

// Closes without asking. The design goes with the preset when the controller is destroyed, and the
// startup window returns if no document is open.
void Controller::discard()
{
    if (m_window)
        m_window->close();
}

// Starts over with a new preset of the same class, dropping the changes made so far. The window
// keeps the size the user gave it, so only the zoom is fitted again.
void Controller::reset()
{
    createPreset();
    zoomToFit();
}

// --- The file panel of the picture slots -----------------------------------------------------------

void Controller::installImageOpenPanel()
{
    static std::once_flag installed;
    // The panel belongs to the preset class and not to one controller, so a single installation
    // serves every window. The function captures nothing and looks up the active window when it
    // runs, so it does not depend on the controller that installed it.
    std::call_once(installed, [] {
        Preset::setImageOpenPanel([](std::function<void(std::optional<std::string>)> completion) {
            QString filter = "Images (";
            for (const auto& extension : Preset::allowedImageFileExtensions())
                filter += QString("*.%1 *.%2 ").arg(QString::fromStdString(extension), QString::fromStdString(extension).toUpper());
            filter = filter.trimmed() + ")";
            DocumentFileDialogs::runPlacementPanel(QApplication::activeWindow(), DocumentFileDialogs::Kind::AddImage,
                                                   coreText("_ConfigurablePresets_SelectPictureButton"), filter.toStdString(),
                                                   std::move(completion));
        });
    });
}
