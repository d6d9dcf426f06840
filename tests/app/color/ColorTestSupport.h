#pragma once

// What the colour picker's widget tests share: one offscreen application with the core's
// settings registered, the main run loop on Qt, real mouse events sent to widgets at the y-up
// points the layouts are written in, and pictures written where a person looks at them
// (MONDREL_TEST_PICTURES, else a folder of the test's own).

#include "core/model/MNPreferenceController.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RuntimeDiagnostics.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "support/QtTestApplication.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace colortest {

// A free colour (of no palette) of the components, or of hue, saturation and value.
inline std::shared_ptr<MNColor> freeColor(double r, double g, double b, double a = 1)
{
    auto color = MNColor::create(nullptr, true);
    color->setR(r);
    color->setG(g);
    color->setB(b);
    color->setA(a);
    return color;
}

inline std::shared_ptr<MNColor> hsvColor(double h, double s, double v, double a = 1)
{
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(h, s, v, &r, &g, &b);
    return freeColor(r, g, b, a);
}

inline void ensureApplication()
{
    static bool done = [] {
        mondreltest::ensureQtApplication();
        platform::QtRunLoopDriver::installOnMainRunLoop();
        MNPreferenceController::setStandardUserDefaults(false);
        return true;
    }();
    (void)done;
}

// Runs the main loop (and with it Qt) for a while.
inline void pump(double seconds = 0.0)
{
    platform::RunLoop::main().runUntilIdle();
    if (seconds > 0)
        platform::RunLoop::main().runFor(seconds);
    QApplication::processEvents();
    platform::RunLoop::main().runUntilIdle();
}

// A real mouse event at a point of the widget (Qt's pixels).
inline void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = {})
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

inline void drag(QWidget* widget, QPointF to, Qt::KeyboardModifiers modifiers = {})
{
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
}

inline void release(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = {})
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

inline void click(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = {})
{
    press(widget, at, modifiers);
    release(widget, at, modifiers);
}

// The widget drawn at a scale (2 for the pictures a person looks at), on a plain background.
inline QImage pictureOf(QWidget* widget, double scale, QColor background = QColor(236, 236, 236))
{
    QImage image(QSize(int(widget->width() * scale), int(widget->height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    widget->render(&image);
    return image;
}

inline std::string pictureFolder()
{
    if (const char* folder = mondrel::test::keptPicturesFolder())
        return folder;
    const char* home = std::getenv("MONDREL_HOME");
    const std::string folder = std::string(home ? home : std::filesystem::temp_directory_path().string()) + "/pictures";
    std::filesystem::create_directories(folder);
    return folder;
}

inline void savePicture(const QImage& image, const std::string& name)
{
    const std::string path = pictureFolder() + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
}

// Closes a palette the test made, as a document does when it closes: colours keep their undo
// manager and undo steps keep colours and palettes, so the steps go first, then the palette.
inline void closePalette(const std::shared_ptr<MNColorsContainer>& palette)
{
    if (!palette)
        return;
    if (const auto undo = palette->undoManager())
        undo->removeAllActions();
    palette->teardown();
}

class ColorWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        auto& defaults = MNPreferenceController::userDefaults();
        defaults.setBoolForKey(true, MondrelPreference_ShowOtherColorsOnColorWheel);
        defaults.setBoolForKey(true, MondrelPreference_SnapToOtherColorsOnColorWheel);
        // Slides happen at once unless a test turns animations on.
        defaults.setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        m_previousDiagnostics =
            platform::setRuntimeDiagnosticHandler([this](const std::string& message) { runtimeProblems.push_back(message); });
    }
    void TearDown() override
    {
        platform::setRuntimeDiagnosticHandler(m_previousDiagnostics);
        // An unknown key or a value of the wrong kind is a binding mistake of ours.
        EXPECT_TRUE(runtimeProblems.empty()) << (runtimeProblems.empty() ? "" : runtimeProblems.front());
    }

    std::vector<std::string> runtimeProblems;

private:
    platform::RuntimeDiagnosticHandler m_previousDiagnostics;
};

} // namespace colortest
