// The screen pipette on a real X display (a private Xvfb the test process starts): over a window
// of ours painted pure red, a click on the shield reports exactly that red once, while the rest
// of the screen stays visible through the shield; any key cancels; a second start restarts and
// reports at most once; a screen that cannot be read ends the pick without a result. The ring
// over a coloured window is written as a picture for a person to look at.

#include "app/color/ColorPickerScreenPixelPickerController.h"
#include "app/color/ColorPickerScreenPixelPickerControllerCursorWindow.h"
#include "app/color/ColorPickerScreenPixelPickerControllerShieldingWindow.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "support/XvfbDisplay.h"
#include "tests/app/color/ScreenPipetteTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

void pump(double seconds = 0.0)
{
    platform::RunLoop::main().runUntilIdle();
    if (seconds > 0)
        platform::RunLoop::main().runFor(seconds);
    QApplication::processEvents();
}

// A frameless window of stripes in the given colours, side by side.
class StripesWindow : public QWidget {
public:
    explicit StripesWindow(std::vector<QColor> colors)
        : QWidget(nullptr, Qt::FramelessWindowHint), m_colors(std::move(colors))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int n = int(m_colors.size());
        for (int i = 0; i < n; ++i)
            painter.fillRect(QRect(width() * i / n, 0, width() * (i + 1) / n - width() * i / n, height()), m_colors[std::size_t(i)]);
    }

private:
    std::vector<QColor> m_colors;
};

using RecordingDelegate = colortest::RecordingPipetteDelegate;

class ScreenPipette : public ::testing::Test {
protected:
    virtual double scale() const { return 1.0; }
    void SetUp() override
    {
        mondreltest::ensureQtApplicationOnXvfb(scale());
        static bool driven = [] {
            platform::QtRunLoopDriver::installOnMainRunLoop();
            MNPreferenceController::setStandardUserDefaults(false);
            return true;
        }();
        (void)driven;
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        delegate = std::make_shared<RecordingDelegate>();
    }
    void TearDown() override
    {
        ColorPickerScreenPixelPickerController::setCaptureSourceForTesting(nullptr);
        pump(0.05);
    }
    std::unique_ptr<StripesWindow> showWindow(std::vector<QColor> colors, QRect frame)
    {
        auto window = std::make_unique<StripesWindow>(std::move(colors));
        window->setGeometry(frame);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        pump(0.1);
        return window;
    }
    static QColor screenPixel(QPoint at)
    {
        const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
        return grab.isNull() ? QColor() : grab.pixelColor(0, 0);
    }
    static void clickShield(ColorPickerScreenPixelPickerController& controller)
    {
        QWidget* shield = controller.shieldingWindow();
        ASSERT_TRUE(shield);
        QTest::mouseClick(shield, Qt::LeftButton, Qt::NoModifier, shield->mapFromGlobal(QCursor::pos()));
    }

    std::shared_ptr<RecordingDelegate> delegate;
};

} // namespace

TEST_F(ScreenPipette, AClickOverARedWindowReportsPureRedOnceAndTheScreenStaysVisible)
{
    auto red = showWindow({QColor(255, 0, 0)}, QRect(100, 100, 300, 300));
    QCursor::setPos(250, 250);
    pump(0.05);
    auto controller = ColorPickerScreenPixelPickerController::create(delegate);
    controller->start();
    pump(0.2);
    ASSERT_TRUE(controller->isRunning());
    EXPECT_TRUE(controller->shieldHoldsGrabs()) << "the shield holds the pointer and the keyboard";
    EXPECT_EQ(controller->shieldingWindow()->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(controller->cursorWindow()->geometry(), QRect(250 - 33, 250 - 32, 65, 65));
    EXPECT_EQ(controller->cursorWindow()->ringColor(), QColor(255, 0, 0)) << "the ring shows the pixel under the pointer";
    // Without a compositing manager a translucent cover would be drawn black: the shield covers
    // nothing that can be seen, the ring only its ring.
    EXPECT_EQ(screenPixel(QPoint(150, 150)), QColor(255, 0, 0));
    EXPECT_EQ(screenPixel(QPoint(250, 250)), QColor(255, 0, 0)) << "the pixel under the pointer is the window's";
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);

    clickShield(*controller);
    pump(0.1);
    ASSERT_EQ(delegate->picks.size(), 1u);
    EXPECT_EQ(delegate->picks[0], (std::array<float, 3>{1, 0, 0}));
    EXPECT_FALSE(controller->isRunning());
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the arrow is back";
    // Moving on: the pointer over another colour, a second pick.
    auto green = showWindow({QColor(0, 128, 255)}, QRect(500, 100, 100, 100));
    QCursor::setPos(550, 150);
    controller->start();
    pump(0.15);
    clickShield(*controller);
    pump(0.1);
    ASSERT_EQ(delegate->picks.size(), 2u);
    EXPECT_EQ(delegate->picks[1], (std::array<float, 3>{0, 128 / 255.0f, 1}));
}

TEST_F(ScreenPipette, AnyKeyCancelsAndASecondStartRestartsReportingAtMostOnce)
{
    auto red = showWindow({QColor(255, 0, 0)}, QRect(100, 100, 300, 300));
    QCursor::setPos(200, 200);
    auto controller = ColorPickerScreenPixelPickerController::create(delegate);
    for (int key : {Qt::Key_Escape, Qt::Key_Space}) {
        controller->start();
        pump(0.1);
        QTest::keyClick(controller->shieldingWindow(), Qt::Key(key));
        pump(0.1);
        EXPECT_FALSE(controller->isRunning());
        EXPECT_FALSE(QGuiApplication::overrideCursor());
    }
    EXPECT_TRUE(delegate->picks.empty());

    controller->start();
    pump(0.1);
    QWidget* first = controller->shieldingWindow();
    controller->start();
    pump(0.1);
    EXPECT_NE(controller->shieldingWindow(), first);
    int shields = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shields += dynamic_cast<ColorPickerScreenPixelPickerControllerShieldingWindow*>(widget) && widget->isVisible();
    EXPECT_EQ(shields, 1) << "the old windows closed";
    clickShield(*controller);
    clickShield(*controller);
    pump(0.1);
    EXPECT_EQ(delegate->picks.size(), 1u);
}

TEST_F(ScreenPipette, AScreenThatCannotBeReadEndsThePickWithoutAResult)
{
    ColorPickerScreenPixelPickerController::setCaptureSourceForTesting([](QPoint) { return QImage(); });
    auto controller = ColorPickerScreenPixelPickerController::create(delegate);
    controller->start();
    pump(0.1);
    EXPECT_EQ(controller->cursorWindow()->ringColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    clickShield(*controller);
    pump(0.1);
    EXPECT_FALSE(controller->isRunning());
    EXPECT_TRUE(delegate->picks.empty());
}

namespace {

// Pictures at scale 2 (the scale holds when this test makes the process's application, as ctest
// runs it).
class ScreenPipettePicture : public ScreenPipette {
protected:
    double scale() const override { return 2.0; }
};

} // namespace

TEST_F(ScreenPipettePicture, TheRingOverAColouredWindow)
{
    auto stripes = showWindow({QColor(230, 60, 50), QColor(250, 200, 40), QColor(40, 160, 90), QColor(40, 90, 220)},
                              QRect(60, 60, 320, 160));
    QCursor::setPos(300, 140); // on the blue stripe, near the green one
    auto controller = ColorPickerScreenPixelPickerController::create(delegate);
    controller->start();
    pump(0.2);
    const QPixmap grab = QGuiApplication::primaryScreen()->grabWindow(0, 40, 40, 360, 200);
    // Where a person looks, else the test process's own folder.
    const char* folder = mondrel::test::keptPicturesFolder();
    const char* home = std::getenv("MONDREL_HOME");
    const std::string path = std::string(folder ? folder : home ? home : ".") + "/pipette-ring-over-window.png";
    EXPECT_TRUE(grab.save(QString::fromStdString(path))) << path;
    EXPECT_EQ(controller->cursorWindow()->ringColor(), QColor(40, 90, 220));
    controller->stop();
}
