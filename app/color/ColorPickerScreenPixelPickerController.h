#pragma once

// The pipette of the colour chooser. While it runs, a transparent window covers the screen under
// the pointer so that clicks reach no other window, the pointer is a crosshair, and a small ring
// follows the pointer showing the colour of the screen pixel under it. A left click reports that
// pixel (sRGB, each component a multiple of 1/255) to the delegate; any key cancels. The picker
// view makes one controller per use and lets go of it: the controller keeps itself alive until it
// stops.
//
// X11: the shielding window covers the screen under the pointer and the ring window lies above
// it, both refreshed every 0.05 s; the pixel is the first of a 32 x 32 grab of that screen at the
// pointer. Without a compositing manager X draws translucent windows opaque, so neither window
// may stand on the pixel read: the ring is shaped to its ring, and while the pointer and keyboard
// grabs hold (they bring every click and key to the shield wherever it lands) the shield is
// shaped to a pixel under the ring. A capture that fails ends the pick without a result, and the
// ring shows mid grey meanwhile.
//
// Wayland: no windows; the desktop portal is asked, and its chosen colour is the pick. A missing
// portal or a refusal means no permission (the alert); a cancel ends quietly.

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ColorPickerScreenColorPortal;
class ColorPickerScreenPixelPickerController;
class ColorPickerScreenPixelPickerControllerCursorWindow;
class ColorPickerScreenPixelPickerControllerShieldingWindow;
class QTimer;

class ColorPickerScreenPixelPickerControllerDelegate {
public:
    virtual ~ColorPickerScreenPixelPickerControllerDelegate() = default;
    // Each component from 0 to 1, a multiple of 1/255.
    virtual void colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(
        ColorPickerScreenPixelPickerController& controller, float r, float g, float b) = 0;
};

class ColorPickerScreenPixelPickerController : public std::enable_shared_from_this<ColorPickerScreenPixelPickerController> {
public:
    static constexpr double kUpdateInterval = double(0.05f);
    static constexpr int kPickDelayMilliseconds = 10;

    // The pixels of the screen at a global point (Qt's coordinates): the first pixel is the one
    // at the point; a null image when the screen cannot be read.
    using CaptureSource = std::function<QImage(QPoint globalPosition)>;

    static std::shared_ptr<ColorPickerScreenPixelPickerController> create(
        const std::shared_ptr<ColorPickerScreenPixelPickerControllerDelegate>& delegate);
    void initWithDelegate(const std::shared_ptr<ColorPickerScreenPixelPickerControllerDelegate>& delegate);
    ~ColorPickerScreenPixelPickerController();

    // A second start restarts cleanly.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // X11: YES. (The portal's answer decides under Wayland.)
    bool canRecordScreen() const;
    void update();
    void pickCurrentColorFromShieldingWindow();
    void cancelFromSheildingWindow();

    const platform::Value& userData() const { return m_userData; }
    void setUserData(const platform::Value& userData) { m_userData = userData; }

    ColorPickerScreenPixelPickerControllerCursorWindow* cursorWindow() const;
    ColorPickerScreenPixelPickerControllerShieldingWindow* shieldingWindow() const;
    // Whether the shield holds the pointer and keyboard grabs.
    bool shieldHoldsGrabs() const { return m_shieldHoldsGrabs; }

    // The ring window's frame for a pointer at p, both in y-up screen coordinates.
    static platform::Rect cursorWindowFrameForPointerLocation(platform::Point p);
    // c x 255 rounded (halves away from zero), over 255, in single precision.
    static float quantizedComponent(double component);
    // The first pixel of a capture as quantised sRGB; none for an empty capture.
    static std::optional<std::array<float, 3>> colorOfFirstPixel(const QImage& capture);
    // A portal's chosen colour: three numbers from 0 to 1 under "color"; none for anything else.
    static std::optional<std::array<float, 3>> colorOfPortalResults(const QVariantMap& results);

    // Where pixels come from (the screen unless a test says otherwise); null restores the screen.
    static void setCaptureSourceForTesting(CaptureSource source);
    static QImage captureScreenAt(QPoint globalPosition);
    // The portal asked under Wayland; a test may put its own and choose the portal road anywhere.
    static void setColorPortalForTesting(std::shared_ptr<ColorPickerScreenColorPortal> portal);
    static void setUsesColorPortalForTesting(std::optional<bool> usesPortal);
    static bool usesColorPortal();
    // Whether the windows take shapes and grabs: on X11, where they matter.
    static bool shapesWindows();

private:
    void startWithWindows();
    void startWithPortal();
    void portalDidAnswer(std::uint64_t request, std::uint32_t response, const QVariantMap& results);
    void showNoPermissionAlert();
    void reportColor(const std::array<float, 3>& color);
    void updateShieldShape();
    void tryToGrabInputForShield();

    std::shared_ptr<ColorPickerScreenPixelPickerControllerDelegate> m_delegate;
    QPointer<ColorPickerScreenPixelPickerControllerCursorWindow> m_cursorWindow;
    QPointer<ColorPickerScreenPixelPickerControllerShieldingWindow> m_shieldingWindow;
    QPointer<QTimer> m_updateTimer;
    platform::Value m_userData;
    std::shared_ptr<ColorPickerScreenPixelPickerController> m_selfRetain;
    bool m_running = false;
    bool m_shieldHoldsGrabs = false;
    bool m_overridesCursor = false;
    // Each start counts; an answer of an earlier request is dropped.
    std::uint64_t m_requestCount = 0;
};
