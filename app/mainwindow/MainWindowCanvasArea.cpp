#include "app/mainwindow/MainWindowCanvasArea.h"

#include "app/mainwindow/ApplicationResponderChain.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewModifiersHelp.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace {

// Copies the canvas view's topmost due help into the area whenever the view's stack changes.
class ModifiersHelpListener : public MNDocumentCanvasViewDelegate
{
public:
    explicit ModifiersHelpListener(MainWindowCanvasArea& area) : m_area(area) {}
    void canvasDidChangeModifierHelpStack(MNDocumentCanvasView& view) override
    {
        const auto help = view.topmostModifiersHelpToDisplay();
        if (!help) {
            m_area.setTopmostModifiersHelpToDisplay(std::nullopt);
            return;
        }
        ModifiersHelpEntryList entries;
        for (const auto& entry : help->helpEntries())
            entries.push_back(std::make_shared<const ModifiersHelpEntry>(static_cast<std::uint32_t>(entry->modifierMask()),
                                                                         entry->label()));
        m_area.setTopmostModifiersHelpToDisplay(std::move(entries));
    }

private:
    MainWindowCanvasArea& m_area;
};

} // namespace

MainWindowCanvasArea::MainWindowCanvasArea(ApplicationResponder& window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setMinimumSize(200, 150);
    m_canvasView = MNDocumentCanvasView::create(platform::Size(std::max(1, width()), std::max(1, height())));
    m_canvasWidget = new MNDocumentCanvasViewWidget(m_canvasView, this);
    // Keys and focus stay with the area, which passes commands on to the window.
    m_canvasWidget->setFocusPolicy(Qt::NoFocus);
    m_canvasWidget->setGeometry(rect());
    m_canvasWidget->installEventFilter(this);
    m_modifiersHelpListener = std::make_shared<ModifiersHelpListener>(*this);
    m_canvasView->addDelegate(m_modifiersHelpListener);
}

MainWindowCanvasArea::~MainWindowCanvasArea()
{
    if (m_canvasView)
        m_canvasView->removeDelegate(m_modifiersHelpListener);
    if (m_canvasView)
        m_canvasView->setDocument(nullptr);
}

void MainWindowCanvasArea::setDocument(std::shared_ptr<MNDocument> document)
{
    m_document = std::move(document);
    m_canvasView->setDocument(m_document);
    m_canvasView->setRenderingMode(static_cast<std::int32_t>(m_renderingMode));
    m_canvasView->needsRedisplay();
}

bool MainWindowCanvasArea::autoAdjustZoomSizeToFitIfViewIsResized() const
{
    return m_canvasView->autoAdjustZoomSizeToFitIfViewIsResized();
}

void MainWindowCanvasArea::setAutoAdjustZoomSizeToFitIfViewIsResized(bool adjust)
{
    m_canvasView->setAutoAdjustZoomSizeToFitIfViewIsResized(adjust);
}

void MainWindowCanvasArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_canvasWidget->setGeometry(rect());
}

bool MainWindowCanvasArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_canvasWidget && event->type() == QEvent::Paint) {
        ++m_paintCount;
        if (m_firstFrameHandler && !m_firstFrameCheckQueued) {
            // Looked at after this paint has finished: the paint may draw the first frame, and a
            // grab then shows it.
            m_firstFrameCheckQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_firstFrameCheckQueued = false;
                if (!m_firstFrameHandler || m_canvasWidget->frameImage().isNull())
                    return;
                auto handler = std::move(m_firstFrameHandler);
                m_firstFrameHandler = nullptr;
                handler();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindowCanvasArea::keyPressEvent(QKeyEvent* event)
{
    if (passModifierKeyToCanvas(event))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_canvasView->isInSingleObjectToolMode()) {
            m_canvasView->exitSingleObjectToolMode();
            return;
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Deleting what is being dragged would leave the drag holding objects that are gone;
        // with a floating widget open the key belongs to the widget.
        if (!m_canvasView->userIsCurrentlyModifyingObjects() && !BaseFloatingWidget::isAnyWidgetVisible()) {
            ApplicationResponderChain::sendAction("delete:", *this);
            return;
        }
        break;
    case Qt::Key_Escape:
        if (m_canvasView->handleESCKeyEvent())
            return;
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void MainWindowCanvasArea::keyReleaseEvent(QKeyEvent* event)
{
    if (!passModifierKeyToCanvas(event))
        QWidget::keyReleaseEvent(event);
}

bool MainWindowCanvasArea::passModifierKeyToCanvas(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        // The canvas widget never takes the focus, so a modifier pressed or let go without
        // moving the pointer (Alt held for X-ray) reaches it only from here. It leaves the key
        // unaccepted, which hands the same event back up to this area: passed on once only.
        if (m_canvasWidget && !m_passingModifierKey) {
            m_passingModifierKey = true;
            QCoreApplication::sendEvent(m_canvasWidget, event);
            m_passingModifierKey = false;
        }
        event->ignore();
        return true;
    default:
        return false;
    }
}

void MainWindowCanvasArea::setZoomFactor(double factor)
{
    if (!(factor >= minimumZoomFactor()))
        factor = minimumZoomFactor();
    factor = std::min(factor, maximumZoomFactor());
    if (factor == zoomFactor())
        return;
    m_canvasView->setZoomFactor(factor);
    if (m_changeHandler)
        m_changeHandler();
}

double MainWindowCanvasArea::zoomFactor() const
{
    return m_canvasView->zoomFactor();
}

std::shared_ptr<MNObjectsContainer> MainWindowCanvasArea::activeObjectsContainer() const
{
    return m_canvasView->activeObjectsContainer();
}

void MainWindowCanvasArea::setTopmostModifiersHelpToDisplay(std::optional<ModifiersHelpEntryList> help)
{
    m_modifiersHelp = std::move(help);
    if (m_changeHandler)
        m_changeHandler();
}

void MainWindowCanvasArea::setRenderingMode(std::int64_t mode)
{
    // Only the three modes exist; anything else would reach the compositors unchecked.
    if (mode < 0 || mode > 2 || mode == m_renderingMode)
        return;
    m_renderingMode = mode;
    m_canvasView->setRenderingMode(static_cast<std::int32_t>(mode));
    if (m_changeHandler)
        m_changeHandler();
}

std::optional<bool> MainWindowCanvasArea::validateMenuAction(const std::string&, QAction&)
{
    return std::nullopt; // the canvas commands come with the canvas view
}

bool MainWindowCanvasArea::performMenuAction(const std::string&)
{
    return false;
}

QWidget* MainWindowCanvasArea::canvasWidget() const
{
    return m_canvasWidget;
}
