/*
 * Runs one screen colour pick at a time, either through the desktop portal or with two windows of
 * its own: a shield that takes the input and a ring that follows the pointer. start() chooses the
 * road and makes the controller hold a reference to itself, so a pick survives its caller letting
 * go. On the window road a timer calls update() to move the windows and retry the input grabs.
 * Both roads end in stop(), which undoes everything and gives up that reference; the delegate
 * hears only of a picked colour, before stop() runs.
 */
#include "app/color/ColorPickerScreenPixelPickerController.h"

#include "app/color/ColorPickerScreenColorPortal.h"
#include "app/color/ColorPickerScreenPixelPickerControllerCursorWindow.h"
#include "app/color/ColorPickerScreenPixelPickerControllerShieldingWindow.h"
#include "platform/foundation/Bundle.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

// An empty function means that the real screen is captured.
ColorPickerScreenPixelPickerController::CaptureSource& captureSourceForTesting()
{
    static ColorPickerScreenPixelPickerController::CaptureSource source;
    return source;
}

std::shared_ptr<ColorPickerScreenColorPortal>& colorPortalForTesting()
{
    static std::shared_ptr<ColorPickerScreenColorPortal> portal;
    return portal;
}

// Three states: unset lets the platform name decide, true or false forces the road.
std::optional<bool>& usesColorPortalOverride()
{
    static std::optional<bool> uses;
    return uses;
}

// Without the bundle the key itself is shown.
QString appString(const char* key)
{
    const auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string(key));
}

// Accepts null. The grabs are released while the native window still exists, and deletion is
// deferred because the window's own event handler may be what led here.
void closeWindow(QWidget* window)
{
    if (!window)
        return;
    QWindow* handle = window->windowHandle();
    if (handle && ColorPickerScreenPixelPickerController::shapesWindows()) {
        handle->setMouseGrabEnabled(false);
        handle->setKeyboardGrabEnabled(false);
    }
    window->hide();
    window->deleteLater();
}

} // namespace

std::shared_ptr<ColorPickerScreenPixelPickerController> ColorPickerScreenPixelPickerController::create(
    const std::shared_ptr<ColorPickerScreenPixelPickerControllerDelegate>& delegate)
{
    // The controller must be owned by a shared_ptr, since both roads call shared_from_this().
    auto controller = std::make_shared<ColorPickerScreenPixelPickerController>();
    controller->initWithDelegate(delegate);
    return controller;
}

void ColorPickerScreenPixelPickerController::initWithDelegate(
    const std::shared_ptr<ColorPickerScreenPixelPickerControllerDelegate>& delegate)
{
    m_delegate = delegate;
}

ColorPickerScreenPixelPickerController::~ColorPickerScreenPixelPickerController()
{
    // After stop() these members are all cleared, so this cleanup only has work if the controller
    // goes without it.
    if (m_updateTimer)
        m_updateTimer->deleteLater();
    if (m_overridesCursor)
        QGuiApplication::restoreOverrideCursor();
    closeWindow(m_cursorWindow);
    closeWindow(m_shieldingWindow);
}

ColorPickerScreenPixelPickerControllerCursorWindow* ColorPickerScreenPixelPickerController::cursorWindow() const
{
    return m_cursorWindow;
}

ColorPickerScreenPixelPickerControllerShieldingWindow* ColorPickerScreenPixelPickerController::shieldingWindow() const
{
    return m_shieldingWindow;
}

platform::Rect ColorPickerScreenPixelPickerController::cursorWindowFrameForPointerLocation(platform::Point p)
{
    // Centres a 65-unit square on the pointer's pixel, with 32 on each side: x = 100.2 rounds up
    // to 101, the left edge is 68, and the middle cell starts at 68 + 32 = 100.
    return platform::Rect(std::ceil(float(p.x)) - 33, std::ceil(float(p.y)) - 33, 65, 65);
}

float ColorPickerScreenPixelPickerController::quantizedComponent(double component)
{
    // Written as a negated comparison so that NaN also becomes 0.
    const double unit = !(component > 0.0) ? 0.0 : std::min(component, 1.0);
    // Snaps to the 255 steps of an 8-bit channel: 0.5 gives 127.5, rounded to 128, so the result
    // is 128/255, about 0.502.
    return float(std::round(unit * 255.0) / 255.0);
}

std::optional<std::array<float, 3>> ColorPickerScreenPixelPickerController::colorOfFirstPixel(const QImage& capture)
{
    if (capture.isNull() || capture.width() < 1 || capture.height() < 1)
        return std::nullopt;
    // Every colour space computes as sRGB here, so the bytes are the colour.
    const QRgb pixel = capture.pixel(0, 0);
    // Each byte is already a whole step, so quantizing returns the same step: 51 gives 0.2.
    return std::array<float, 3>{quantizedComponent(qRed(pixel) / 255.0), quantizedComponent(qGreen(pixel) / 255.0),
                                quantizedComponent(qBlue(pixel) / 255.0)};
}

std::optional<std::array<float, 3>> ColorPickerScreenPixelPickerController::colorOfPortalResults(const QVariantMap& results)
{
    const QVariant color = results.value(QStringLiteral("color"));
    // A missing colour yields an invalid variant and is turned away here too.
    if (color.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList components = color.toList();
    if (components.size() != 3)
        return std::nullopt;
    std::array<float, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        const QVariant& component = components[i];
        const int type = component.typeId();
        if (type != QMetaType::Double && type != QMetaType::Float && type != QMetaType::Int && type != QMetaType::UInt &&
            type != QMetaType::LongLong && type != QMetaType::ULongLong)
            return std::nullopt;
        const double value = component.toDouble();
        // NaN fails both comparisons, so it is refused along with values outside the range;
        // nothing is clamped on this road.
        if (!(value >= 0.0 && value <= 1.0))
            return std::nullopt;
        rgb[std::size_t(i)] = quantizedComponent(value);
    }
    return rgb;
}

void ColorPickerScreenPixelPickerController::setCaptureSourceForTesting(CaptureSource source)
{
    captureSourceForTesting() = std::move(source);
}

QImage ColorPickerScreenPixelPickerController::captureScreenAt(QPoint globalPosition)
{
    if (const auto& source = captureSourceForTesting())
        return source(globalPosition);
    // There may be no screen at a position, for instance in a gap between monitors of different
    // size; the primary screen then stands in.
    QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The grab takes positions relative to the screen: global x 2000 on a screen that starts at
    // 1920 is 80. The requested position is thus the top left pixel of the capture.
    const QPoint local = globalPosition - screen->geometry().topLeft();
    return screen->grabWindow(0, local.x(), local.y(), 32, 32).toImage();
}

void ColorPickerScreenPixelPickerController::setColorPortalForTesting(std::shared_ptr<ColorPickerScreenColorPortal> portal)
{
    colorPortalForTesting() = std::move(portal);
}

void ColorPickerScreenPixelPickerController::setUsesColorPortalForTesting(std::optional<bool> usesPortal)
{
    usesColorPortalOverride() = usesPortal;
}

bool ColorPickerScreenPixelPickerController::usesColorPortal()
{
    if (usesColorPortalOverride())
        return *usesColorPortalOverride();
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool ColorPickerScreenPixelPickerController::canRecordScreen() const
{
    // X11 hands every client the screen's pixels; only the portal road can be refused, and its
    // answer says so.
    return true;
}

void ColorPickerScreenPixelPickerController::start()
{
    // Ends a pick still in progress, so its windows, timer and cursor are not left behind by the
    // new one.
    stop();
    // The new number makes a portal answer to an earlier request recognisable as stale.
    ++m_requestCount;
    if (usesColorPortal())
        startWithPortal();
    else if (!canRecordScreen())
        showNoPermissionAlert();
    else
        startWithWindows();
}

void ColorPickerScreenPixelPickerController::startWithWindows()
{
    // Held until stop(), so the pick goes on even if the caller drops its pointer.
    m_selfRetain = shared_from_this();
    m_running = true;
    auto* shield = new ColorPickerScreenPixelPickerControllerShieldingWindow(shared_from_this());
    auto* cursor = new ColorPickerScreenPixelPickerControllerCursorWindow();
    m_shieldingWindow = shield;
    m_cursorWindow = cursor;
    // The ring window knows which display the pointer is on, so it is made first and the shield
    // takes its display from it.
    shield->updateWithDisplay(cursor->currentDisplay());
    shield->show();
    cursor->update();
    cursor->show();
    // The ring above the shield, the shield the window that takes the keys.
    cursor->raise();
    shield->activateWindow();
    shield->setFocus(Qt::OtherFocusReason);
    // Tried after show(), because the grab goes through the native window handle. The shape is set
    // next, as it depends on whether the grab worked.
    tryToGrabInputForShield();
    updateShieldShape();
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    // Records that one override cursor is on the application's stack, so that it is taken off
    // exactly once.
    m_overridesCursor = true;
    auto* timer = new QTimer();
    timer->setInterval(int(std::lround(kUpdateInterval * 1000)));
    // The timer holds the controller weakly, so a tick alone cannot keep it alive.
    std::weak_ptr<ColorPickerScreenPixelPickerController> weak = shared_from_this();
    QObject::connect(timer, &QTimer::timeout, timer, [weak] {
        if (const auto controller = weak.lock())
            controller->update();
    });
    m_updateTimer = timer;
    timer->start();
}

bool ColorPickerScreenPixelPickerController::shapesWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void ColorPickerScreenPixelPickerController::tryToGrabInputForShield()
{
    QWindow* handle = m_shieldingWindow ? m_shieldingWindow->windowHandle() : nullptr;
    if (!handle || !shapesWindows())
        return;
    // Both grabs or neither: if the keyboard is refused, the mouse is released again and a later
    // tick retries.
    m_shieldHoldsGrabs = handle->setMouseGrabEnabled(true) && handle->setKeyboardGrabEnabled(true);
    if (!m_shieldHoldsGrabs)
        handle->setMouseGrabEnabled(false);
}

void ColorPickerScreenPixelPickerController::updateShieldShape()
{
    ColorPickerScreenPixelPickerControllerShieldingWindow* shield = m_shieldingWindow;
    if (!shield)
        return;
    // Without the grabs the shield must keep its full area to receive presses itself. With them,
    // input arrives whatever its shape, so it can shrink to one pixel.
    if (!m_shieldHoldsGrabs) {
        if (!shield->mask().isEmpty())
            shield->clearMask();
        return;
    }
    // One pixel under the ring's painted band, where nothing is ever read.
    const QPoint underRing = QCursor::pos() + QPoint(0, 25) - shield->geometry().topLeft();
    // The mask is in the shield's own coordinates: with the pointer at (500, 300) and the shield
    // at (0, 0) the pixel is (500, 325). It moves with the pointer on each tick.
    shield->setMask(QRegion(underRing.x(), underRing.y(), 1, 1));
}

void ColorPickerScreenPixelPickerController::update()
{
    if (!m_running)
        return;
    // The ring moves first, since the shield then follows the display the ring reports.
    if (m_cursorWindow)
        m_cursorWindow->update();
    if (m_shieldingWindow && m_cursorWindow)
        m_shieldingWindow->updateWithDisplay(m_cursorWindow->currentDisplay());
    // A window not yet shown cannot take the grabs; every tick tries again.
    if (!m_shieldHoldsGrabs)
        tryToGrabInputForShield();
    updateShieldShape();
    // Replaces the top cursor instead of pushing another; pushing on each tick would leave cursors
    // behind after the single restore in stop().
    if (m_overridesCursor)
        QGuiApplication::changeOverrideCursor(QCursor(Qt::CrossCursor));
}

void ColorPickerScreenPixelPickerController::pickCurrentColorFromShieldingWindow()
{
    if (!m_running || !m_cursorWindow)
        return;
    // The delegate may drop its pointer to the controller during the call, and stop() still has to
    // run on a live object.
    const auto keepAlive = shared_from_this();
    // A capture that fails ends the pick without a colour: the delegate wants three components
    // or no call at all.
    if (const auto color = m_cursorWindow->getCenterPixelFromScreen())
        reportColor(*color);
    stop();
}

void ColorPickerScreenPixelPickerController::cancelFromSheildingWindow()
{
    // Ends the pick without a call to the delegate.
    stop();
}

void ColorPickerScreenPixelPickerController::reportColor(const std::array<float, 3>& color)
{
    if (m_delegate)
        m_delegate->colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(*this, color[0], color[1], color[2]);
}

// Can be called at any time, also twice or before a start: each part checks its own state first,
// and the members are cleared afterwards.
void ColorPickerScreenPixelPickerController::stop()
{
    if (m_updateTimer) {
        m_updateTimer->stop();
        m_updateTimer->deleteLater();
        m_updateTimer = nullptr;
    }
    if (m_overridesCursor) {
        // The flag is cleared together with the restore, so neither a second stop() nor the
        // destructor takes off a cursor that someone else has set.
        m_overridesCursor = false;
        QGuiApplication::restoreOverrideCursor();
    }
    closeWindow(m_cursorWindow);
    closeWindow(m_shieldingWindow);
    m_cursorWindow = nullptr;
    m_shieldingWindow = nullptr;
    m_shieldHoldsGrabs = false;
    // From here on update(), a press on the shield and a late portal answer all return early.
    m_running = false;
    if (m_selfRetain) {
        // Given up after the current event, so a controller stopping itself lives to return.
        QTimer::singleShot(0, qApp, [keep = std::move(m_selfRetain)] {});
        // The reference now lives in the queued callback and is released once the event loop has
        // run it.
        m_selfRetain = nullptr;
    }
}

void ColorPickerScreenPixelPickerController::startWithPortal()
{
    std::shared_ptr<ColorPickerScreenColorPortal> portal = colorPortalForTesting();
    if (!portal)
        portal = ColorPickerScreenColorPortal::desktopPortal();
    // Nothing else need hold the controller while the portal's dialog is open; the callback below
    // has only a weak pointer.
    m_selfRetain = shared_from_this();
    m_running = true;
    // Copied now, because the member will have moved on if another pick starts before the answer
    // comes.
    const std::uint64_t request = m_requestCount;
    std::weak_ptr<ColorPickerScreenPixelPickerController> weak = shared_from_this();
    portal->pickColor([weak, request](std::uint32_t response, const QVariantMap& results) {
        if (const auto controller = weak.lock())
            controller->portalDidAnswer(request, response, results);
    });
}

void ColorPickerScreenPixelPickerController::portalDidAnswer(std::uint64_t request, std::uint32_t response,
                                                            const QVariantMap& results)
{
    // If pick 1 answers after pick 2 has started, 1 differs from 2 and the answer is dropped. The
    // running flag covers a pick that was stopped with no new one begun.
    if (request != m_requestCount || !m_running)
        return;
    // Needed through the delegate's call and through the alert, which runs after stop() has given
    // up the controller's own reference.
    const auto keepAlive = shared_from_this();
    if (response == ColorPickerScreenColorPortal::kResponseSuccess) {
        // An answer that is not three numbers from 0 to 1 is no colour.
        if (const auto color = colorOfPortalResults(results))
            reportColor(*color);
        // Runs for an unusable colour as well, so the pick ends without a report.
        stop();
    } else if (response == ColorPickerScreenColorPortal::kResponseCancelled) {
        stop();
    } else {
        // Stopped before the alert, since exec() runs an event loop of its own and the pick must
        // not still count as running during it.
        stop();
        showNoPermissionAlert();
    }
}

void ColorPickerScreenPixelPickerController::showNoPermissionAlert()
{
    QMessageBox alert(QMessageBox::Warning, QString(),
                      appString("_ColorPickerScreenPixelPickerController_NoPermissionMessage"), QMessageBox::Ok);
    alert.setObjectName("ColorPickerScreenPixelPickerControllerNoPermissionAlert");
    alert.setInformativeText(appString("_ColorPickerScreenPixelPickerController_NoPermissionInformative"));
    alert.setWindowModality(Qt::ApplicationModal);
    // Blocks until the user dismisses the alert, while other events of the application go on being
    // handled.
    alert.exec();
}
