/*
 * Mouse, wheel and key-press events pass a common gate before they reach the canvas view: the view
 * must exist, it must have a document, and its delegates must allow the event. What is turned away
 * is ignored or left to the base class. Pen data arrives ahead of the mouse event it belongs to,
 * so it is parked in a member and handed over once. Key text is parked the same way around
 * keyDown, where the handler installed by the constructor picks it up. Input-method events go to
 * the text client directly, and a timer decides when a leave counts as a real exit.
 */
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"

#include "core/modelbase/MNCanvasTextInputClient.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/canvas/qt/MNQtGeometry.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QTabletEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

double roundHalfAwayFromZero(double value)
{
    return std::round(value); // std::round rounds halves away from zero
}

// One presenter is shared by all canvas widgets. It starts empty, and contextMenuEvent takes an
// empty one to mean the modal default.
MNDocumentCanvasViewWidget::MenuPresenter& menuPresenter()
{
    static MNDocumentCanvasViewWidget::MenuPresenter presenter;
    return presenter;
}

// Both sides hold UTF-16, so the units are copied as they are. The size counts code units: a
// character outside the basic plane counts as two.
std::u16string toU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

} // namespace

// The base class gets a copy of the pointer, so the parameter can still be tested and used in the
// body. A null view leaves a widget whose event handlers find no canvas.
MNDocumentCanvasViewWidget::MNDocumentCanvasViewWidget(std::shared_ptr<MNDocumentCanvasView> view, QWidget* parent)
    : MNAcceleratedContextViewWidget(view, parent)
{
    // Without tracking, Qt sends moves only while a button is held, and the hover branch of
    // mouseMoveEvent would never run.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // The same for a pen: moves without contact are delivered too.
    setAttribute(Qt::WA_TabletTracking, true);
    setAcceptDrops(true);
    m_pointerWatch.setInterval(100);
    // Runs every 100 ms after a leave that was held back. It has three outcomes: the pointer is
    // back and no pop-up is open, so the watch ends; the pointer is outside, so the exit is
    // reported; or something still covers the canvas, so the watch goes on.
    m_pointerWatch.callOnTimeout(this, [this] {
        if (underMouse() && !QApplication::activePopupWidget())
            m_pointerWatch.stop(); // the canvas has the pointer again, with its events
        else if (!pointerIsOverCanvas())
            reportPointerExit();
    });
    if (view) {
        // A dropped file that cannot be imported is explained on the window, without blocking.
        view->setErrorPresenter([this](const std::string& message) { showDropError(QString::fromStdString(message)); });
        // Inserts the text of the key press being handled. Outside keyPressEvent's call to keyDown
        // the pending text is empty and nothing is inserted. The kNotFound location stands for no
        // explicit range to replace.
        view->setInterpretKeyEventsHandler([this] {
            auto* canvas = canvasView();
            auto* client = canvas ? canvas->textInputClient() : nullptr;
            if (client && !m_pendingKeyText.isEmpty())
                client->insertText(toU16(m_pendingKeyText), {MNCanvasTextInputClient::kNotFound, 0});
        });
    }
}

MNDocumentCanvasViewWidget::~MNDocumentCanvasViewWidget()
{
    // Both handlers capture this widget, while the view is shared and may outlive it, so they are
    // taken off first. The base class still holds the view at this point.
    if (auto* canvas = canvasView()) {
        canvas->setInterpretKeyEventsHandler(nullptr);
        canvas->setErrorPresenter(nullptr);
    }
}

// Null when there is no view or it is of another type, so callers test the result before using it.
MNDocumentCanvasView* MNDocumentCanvasViewWidget::canvasView() const
{
    return dynamic_cast<MNDocumentCanvasView*>(view().get());
}

// Bits add up: Ctrl with Shift gives kCommandKeyMask | kShiftKeyMask. Qt modifiers not tested
// here, such as the keypad one, are dropped.
std::uint64_t MNDocumentCanvasViewWidget::modifierFlags(Qt::KeyboardModifiers modifiers)
{
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= MNDocumentCanvasView::kShiftKeyMask;
    if (modifiers & Qt::MetaModifier)
        flags |= MNDocumentCanvasView::kControlKeyMask;
    if (modifiers & Qt::AltModifier)
        flags |= MNDocumentCanvasView::kOptionKeyMask;
    if (modifiers & Qt::ControlModifier)
        flags |= MNDocumentCanvasView::kCommandKeyMask;
    return flags;
}

// Letters and digits give -1; for them keyPressEvent passes the typed text along with the code.
// Backtab shares Tab's code, and the Shift that tells them apart is added in keyPressEvent. Note
// that kKeyDelete is Backspace, while Qt's Delete is kKeyForwardDelete.
int MNDocumentCanvasViewWidget::keyCodeForQtKey(int key)
{
    switch (key) {
    case Qt::Key_Return: return MNDocumentCanvasView::kKeyReturn;
    case Qt::Key_Enter: return MNDocumentCanvasView::kKeyEnter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return MNDocumentCanvasView::kKeyTab;
    case Qt::Key_Space: return MNDocumentCanvasView::kKeySpace;
    case Qt::Key_Backspace: return MNDocumentCanvasView::kKeyDelete;
    case Qt::Key_Delete: return MNDocumentCanvasView::kKeyForwardDelete;
    case Qt::Key_Escape: return MNDocumentCanvasView::kKeyEscape;
    case Qt::Key_Left: return MNDocumentCanvasView::kKeyLeft;
    case Qt::Key_Right: return MNDocumentCanvasView::kKeyRight;
    case Qt::Key_Down: return MNDocumentCanvasView::kKeyDown;
    case Qt::Key_Up: return MNDocumentCanvasView::kKeyUp;
    default: return -1;
    }
}

// Rounding comes before the flip, in widget coordinates: (10.5, -0.5) becomes (11, -1) and is then
// flipped. Negative values occur when a drag leaves the widget. The height is read on each call,
// so a point is only good for the current widget size.
platform::Point MNDocumentCanvasViewWidget::viewPointForWidgetPoint(const QPointF& point) const
{
    return MNQtGeometry::flipPoint(QPointF(roundHalfAwayFromZero(point.x()), roundHalfAwayFromZero(point.y())), height());
}

// Only reads the event. It leaves the pending pen data alone, so asking the delegates does not use
// up what the real call needs afterwards.
MNDocumentCanvasViewInputEvent MNDocumentCanvasViewWidget::inputEventFor(const QEvent& event) const
{
    using Kind = MNDocumentCanvasViewInputEvent::Kind;
    MNDocumentCanvasViewInputEvent input;
    // The cast holds only for mouse events, so this may be called only from the mouse cases below.
    const auto mouse = [&](Kind kind, bool mainButton) {
        const auto& e = static_cast<const QMouseEvent&>(event);
        input.kind = kind;
        input.mainButton = mainButton;
        input.modifierFlags = modifierFlags(e.modifiers());
        input.viewPoint = viewPointForWidgetPoint(e.position());
    };
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        mouse(Kind::MouseDown, static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton);
        break;
    case QEvent::MouseButtonRelease:
        mouse(Kind::MouseUp, static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton);
        break;
    case QEvent::MouseMove:
        // A move has no button of its own, so button() would never say left here; the held buttons
        // tell a drag from a hover.
        mouse(Kind::MouseMoved, (static_cast<const QMouseEvent&>(event).buttons() & Qt::LeftButton) != 0);
        break;
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        input.kind = Kind::ScrollWheel;
        input.modifierFlags = modifierFlags(wheel.modifiers());
        input.viewPoint = viewPointForWidgetPoint(wheel.position());
        break;
    }
    // Key events carry no position, so viewPoint keeps its default.
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        input.kind = event.type() == QEvent::KeyPress ? Kind::KeyDown : Kind::KeyUp;
        input.modifierFlags = modifierFlags(static_cast<const QKeyEvent&>(event).modifiers());
        break;
    default:
        break;
    }
    return input;
}

// Hands the pen data out once. The member is empty afterwards, so a later plain mouse event gets
// the neutral record instead of an old pressure or tilt.
std::shared_ptr<MNDocumentCanvasViewEventInformation> MNDocumentCanvasViewWidget::takeEventInformation()
{
    auto info = std::move(m_pendingTabletInformation);
    m_pendingTabletInformation = nullptr;
    return info ? info : MNDocumentCanvasViewEventInformation::neutral();
}

bool MNDocumentCanvasViewWidget::event(QEvent* event)
{
    auto* canvas = canvasView();
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Tab never reaches keyPressEvent: the focus chain would take it first.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Returning without the base class skips QWidget's own focus change, even when the
            // canvas view has no use for the key.
            keyPressEvent(key);
            return true;
        }
        break;
    }
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        // The pen's data rides along with the mouse event Qt makes from it; a hovering pen
        // moves without contact and tells its height above the tablet.
        auto* tablet = static_cast<QTabletEvent*>(event);
        // Qt gives tilt in degrees from -60 to 60, so this maps it to -1 to 1: a tilt of 30
        // becomes 0.5. A newer tablet event replaces data not yet taken.
        m_pendingTabletInformation = MNDocumentCanvasViewEventInformation::forPen(
            tablet->xTilt() / 60.0, tablet->yTilt() / 60.0, tablet->pressure(), tablet->z());
        // Qt makes a mouse event only from a tablet event that was not accepted. Accepting it here
        // would keep the pen from pressing or dragging at all.
        event->ignore();
        return false;
    }
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (!canvas || !canvas->document())
            return true;
        const auto point = viewPointForWidgetPoint(gesture->position());
        // The first argument of the gesture calls is the phase: 1 begins, 2 changes, 3 ends.
        // Beginning opens both a magnification and a rotation, since either may follow, so the end
        // closes both.
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            m_gestureMagnification = 0;
            m_gestureRotation = 0;
            canvas->magnifyGesture(1, 0, point);
            canvas->rotateGesture(1, 0);
            break;
        case Qt::ZoomNativeGesture:
            // Qt reports the change since the last event, while the canvas view is given the total
            // since the gesture began: steps of 0.1 and 0.05 are passed on as 0.1 and then 0.15.
            m_gestureMagnification += gesture->value();
            canvas->magnifyGesture(2, m_gestureMagnification, point);
            break;
        case Qt::RotateNativeGesture:
            m_gestureRotation += gesture->value();
            canvas->rotateGesture(2, m_gestureRotation);
            break;
        case Qt::EndNativeGesture:
            canvas->magnifyGesture(3, m_gestureMagnification, point);
            canvas->rotateGesture(3, m_gestureRotation);
            break;
        default:
            break;
        }
        return true;
    }
    default:
        break;
    }
    return MNAcceleratedContextViewWidget::event(event);
}

void MNDocumentCanvasViewWidget::press(QMouseEvent* event)
{
    auto* canvas = canvasView();
    // The gate comes before the click state is touched, so a refused press neither counts as a
    // click nor moves the point the next one is compared with.
    if (!canvas || !canvas->document() || event->button() != Qt::LeftButton ||
        !canvas->delegatesAllowEvent(inputEventFor(*event))) {
        event->ignore();
        return;
    }
    const QPointF position = event->position();
    const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QApplication::styleHints()->mouseDoubleClickDistance();
    // Time and distance are measured from the previous press, and the timer is invalid before the
    // first one. The distance is the sum of both axes: with a limit of 5, an offset of (3, 2)
    // still continues the series and (3, 3) starts a new one.
    const bool continues = m_lastPressTime.isValid() && m_lastPressTime.elapsed() <= interval &&
                           (position - m_lastPressPosition).manhattanLength() <= distance;
    // Quick presses count 1, 2, 3 and then stay at 3. Drags and the release reuse this number
    // until the next press.
    m_clickCount = continues ? std::min(m_clickCount + 1, 3) : 1;
    m_lastPressTime.start();
    m_lastPressPosition = position;
    // The first drag step is measured from the press itself.
    m_lastDragPosition = position;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    canvas->platformMouseDown(viewPointForWidgetPoint(position), modifierFlags(event->modifiers()), m_clickCount,
                              takeEventInformation());
    // The press may have changed whether the canvas takes text, so this has to follow
    // platformMouseDown.
    updateInputMethodEnabled();
    event->accept();
}

void MNDocumentCanvasViewWidget::setMenuPresenterForTesting(MenuPresenter presenter)
{
    menuPresenter() = std::move(presenter);
}

void MNDocumentCanvasViewWidget::contextMenuEvent(QContextMenuEvent* event)
{
    auto* canvas = canvasView();
    if (!canvas || !canvas->document()) {
        event->ignore();
        return;
    }
    // Accepted before a menu is known, so an area without one does not pass the click on to the
    // parent widget.
    event->accept();
    // The returned menu is owned here and deleted on return, so a presenter must not keep a
    // reference to it.
    std::unique_ptr<QMenu> menu(canvas->menuForEventAtViewPoint(viewPointForWidgetPoint(event->pos())));
    if (!menu)
        return;
    if (menuPresenter())
        menuPresenter()(*menu, event->globalPos());
    else
        menu->exec(event->globalPos());
}

void MNDocumentCanvasViewWidget::mousePressEvent(QMouseEvent* event)
{
    press(event);
}

void MNDocumentCanvasViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt turns the second press into this event; the count is worked out in press().
    press(event);
}

void MNDocumentCanvasViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    auto* canvas = canvasView();
    if (!canvas || !canvas->document() || !canvas->delegatesAllowEvent(inputEventFor(*event))) {
        event->ignore();
        return;
    }
    const auto point = viewPointForWidgetPoint(event->position());
    if (event->buttons() & Qt::LeftButton) {
        // The step keeps its fractions, unlike the rounded point, and its y is negated because
        // widget y runs down: from (100, 100) to (103, 98) gives (3, 2). A move turned away above
        // leaves the last position alone, so the next step covers that distance too.
        const QPointF step = event->position() - m_lastDragPosition;
        m_lastDragPosition = event->position();
        canvas->platformMouseDragged(point, platform::Point(step.x(), -step.y()), modifierFlags(event->modifiers()),
                                     m_clickCount, takeEventInformation());
    } else {
        canvas->mouseMovedToPoint(point, modifierFlags(event->modifiers()), takeEventInformation());
    }
    event->accept();
}

void MNDocumentCanvasViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    auto* canvas = canvasView();
    if (!canvas || !canvas->document() || event->button() != Qt::LeftButton ||
        !canvas->delegatesAllowEvent(inputEventFor(*event))) {
        event->ignore();
        return;
    }
    canvas->platformMouseUp(viewPointForWidgetPoint(event->position()), modifierFlags(event->modifiers()), m_clickCount,
                            takeEventInformation());
    // Ending a click or drag can change the text state as well, so the input method is told again.
    updateInputMethodEnabled();
    event->accept();
}

void MNDocumentCanvasViewWidget::wheelEvent(QWheelEvent* event)
{
    auto* canvas = canvasView();
    if (!canvas || !canvas->document() || !canvas->delegatesAllowEvent(inputEventFor(*event))) {
        MNAcceleratedContextViewWidget::wheelEvent(event);
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // Touchpads usually give pixel distances, which are passed on as precise. Otherwise the angle
    // is used, in eighths of a degree with 120 to a usual wheel notch: 120 becomes 1 and 60
    // becomes 0.5.
    const bool precise = !pixels.isNull();
    const platform::Point delta = precise ? platform::Point(pixels.x(), pixels.y())
                                          : platform::Point(event->angleDelta().x() / 120.0, event->angleDelta().y() / 120.0);
    canvas->scrollWheelEvent(delta, precise, modifierFlags(event->modifiers()), viewPointForWidgetPoint(event->position()));
    event->accept();
}

void MNDocumentCanvasViewWidget::keyPressEvent(QKeyEvent* event)
{
    auto* canvas = canvasView();
    if (!canvas || !canvas->document() || !canvas->delegatesAllowEvent(inputEventFor(*event))) {
        event->ignore();
        return;
    }
    const auto flags = modifierFlags(event->modifiers());
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        // A modifier alone only reports the new flags. It stays ignored so that parent widgets see
        // it too.
        canvas->platformFlagsChanged(flags);
        event->ignore();
        return;
    case Qt::Key_Escape:
        // Escape ends here whether used or not, and does not go on to keyDown.
        if (canvas->handleESCKeyEvent())
            event->accept();
        else
            event->ignore();
        return;
    default:
        break;
    }
    int code = keyCodeForQtKey(event->key());
    std::uint64_t keyFlags = flags;
    // Backtab is Shift+Tab. Setting the bit again does no harm if Qt already reported Shift.
    if (event->key() == Qt::Key_Backtab)
        keyFlags |= MNDocumentCanvasView::kShiftKeyMask;
    // Set before keyDown because the handler from the constructor reads it during that call, and
    // cleared right after so that a later call cannot insert the same text twice.
    m_pendingKeyText = event->text();
    const bool used = canvas->keyDown(code, event->text().toStdString(), keyFlags, event->isAutoRepeat());
    m_pendingKeyText.clear();
    if (used)
        event->accept();
    else
        event->ignore();
}

// The delegates are not asked about releases, so a key held from an earlier press can still come
// up after they begin to refuse events.
void MNDocumentCanvasViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    auto* canvas = canvasView();
    if (!canvas || !canvas->document()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        canvas->platformFlagsChanged(modifierFlags(event->modifiers()));
        event->ignore();
        return;
    default:
        break;
    }
    // The window system repeats a held key as release-press pairs: those releases are not the
    // key coming up, and acting on them would make the space pan flicker.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (canvas->keyUp(keyCodeForQtKey(event->key())))
        event->accept();
    else
        event->ignore();
}

// One event may carry both a commit and a new composition. The commit is inserted first, then the
// preedit text is marked.
void MNDocumentCanvasViewWidget::inputMethodEvent(QInputMethodEvent* event)
{
    auto* canvas = canvasView();
    auto* client = canvas && canvas->document() ? canvas->textInputClient() : nullptr;
    if (!client || !client->wantsTextInputClientMethodsCalled()) {
        event->ignore();
        return;
    }
    const auto undoManager = canvas->document()->undoManager();
    // Read before any text changes, so that the naming call at the end covers only what this event
    // recorded.
    const auto serial = HVUndoManagerHelper::registrationSerialOf(undoManager);
    const auto marked = client->hasMarkedText();
    // Replacement offsets count from the start of the marked text if there is some, otherwise from
    // the start of the selection.
    const MNTextRange selection = marked ? client->markedRange() : client->selectedRange();
    // A replacement length with an empty commit string counts too: it replaces the range with
    // nothing.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        MNTextRange replacement{MNCanvasTextInputClient::kNotFound, 0};
        // With start and length both zero the range stays kNotFound, meaning that none was asked
        // for.
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            // Ranges reaching past the text are cut back to it.
            const auto textLength = client->attributedSubstringForProposedRange({0, static_cast<std::size_t>(-1) / 2}).size();
            // Signed arithmetic lets the offset go below zero before it is clamped. A base of 10
            // with offset -3 starts at 7; a base of 2 with the same offset starts at 0.
            const auto start = std::clamp<std::int64_t>(static_cast<std::int64_t>(selection.location) + event->replacementStart(), 0,
                                                        static_cast<std::int64_t>(textLength));
            // Limited to what is left after the start: in a text of 12 units, start 10 and length
            // 5 give 2.
            const auto length = std::clamp<std::int64_t>(event->replacementLength(), 0,
                                                         static_cast<std::int64_t>(textLength) - start);
            replacement = {static_cast<std::size_t>(start), static_cast<std::size_t>(length)};
        }
        client->insertText(toU16(event->commitString()), replacement);
    }
    const QString preedit = event->preeditString();
    if (!preedit.isEmpty()) {
        // The cursor sits at the end of the composition unless a Cursor attribute places it. A
        // position outside is pulled in: 9 in a preedit of 5 units becomes 5.
        std::size_t cursor = static_cast<std::size_t>(preedit.size());
        for (const auto& attribute : event->attributes()) {
            if (attribute.type == QInputMethodEvent::Cursor)
                cursor = static_cast<std::size_t>(std::clamp<int>(attribute.start, 0, static_cast<int>(preedit.size())));
        }
        client->setMarkedText(toU16(preedit), {cursor, 0}, {MNCanvasTextInputClient::kNotFound, 0});
    } else if (client->hasMarkedText() && event->commitString().isEmpty()) {
        // Text is still marked but the event has neither preedit nor commit: the composition has
        // ended, so its marking must go.
        client->unmarkText();
    }
    HVUndoManagerHelper::nameUndoStepRecordedSince(undoManager, serial, "Typing");
    event->accept();
}

QVariant MNDocumentCanvasViewWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto* canvas = canvasView();
    auto* client = canvas && canvas->document() ? canvas->textInputClient() : nullptr;
    const bool active = client && client->wantsTextInputClientMethodsCalled();
    switch (query) {
    case Qt::ImEnabled:
        return active;
    case Qt::ImCursorRectangle: {
        if (!active)
            return QRectF();
        // The canvas gives the rectangle with y up; Qt places its candidate window by widget
        // coordinates, hence the flip.
        const auto rect = client->firstRectForCharacterRange(client->selectedRange());
        return MNQtGeometry::flipRect(rect, height());
    }
    case Qt::ImCursorPosition:
        return active ? static_cast<qlonglong>(client->selectedRange().location) : 0;
    default:
        return MNAcceleratedContextViewWidget::inputMethodQuery(query);
    }
}

void MNDocumentCanvasViewWidget::updateInputMethodEnabled()
{
    auto* canvas = canvasView();
    auto* client = canvas ? canvas->textInputClient() : nullptr;
    // The attribute stays on at all times. Whether text is really wanted is answered through
    // ImEnabled in inputMethodQuery, which the update below makes the input method ask again.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    if (client && client->wantsTextInputClientMethodsCalled() && QApplication::inputMethod())
        QApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
}

void MNDocumentCanvasViewWidget::enterEvent(QEnterEvent* event)
{
    // The pointer is back, so a held-back leave needs no exit. The canvas view can therefore be
    // told of an entry twice with no exit between them.
    m_pointerWatch.stop();
    if (auto* canvas = canvasView(); canvas && canvas->document())
        canvas->mouseEnteredAtPoint(viewPointForWidgetPoint(event->position()), MNDocumentCanvasViewEventInformation::neutral());
    MNAcceleratedContextViewWidget::enterEvent(event);
}

void MNDocumentCanvasViewWidget::leaveEvent(QEvent* event)
{
    if (pointerIsOverCanvas())
        watchPointerUntilItLeaves();
    else
        reportPointerExit();
    MNAcceleratedContextViewWidget::leaveEvent(event);
}

bool MNDocumentCanvasViewWidget::pointerIsOverCanvas() const
{
    // Purely a matter of position: a window lying over the canvas does not count. A hidden widget
    // gives false, so a running watch reports the exit on its next tick.
    return isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void MNDocumentCanvasViewWidget::reportPointerExit()
{
    // Stopping first keeps the watch from reporting the same exit again every 100 ms.
    m_pointerWatch.stop();
    if (auto* canvas = canvasView(); canvas && canvas->document())
        canvas->mouseExited();
}

void MNDocumentCanvasViewWidget::watchPointerUntilItLeaves()
{
    // Starting a running timer would begin its interval anew, so repeated leaves could keep
    // putting the check off.
    if (!m_pointerWatch.isActive())
        m_pointerWatch.start();
}

void MNDocumentCanvasViewWidget::focusOutEvent(QFocusEvent* event)
{
    // X-ray held with Option ends when the window loses the keyboard.
    if (auto* canvas = canvasView())
        canvas->interpretNewKeyModifierFlagsForXray(0);
    MNAcceleratedContextViewWidget::focusOutEvent(event);
}
