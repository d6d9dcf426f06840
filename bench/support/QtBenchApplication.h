#pragma once

// What the window benchmarks share: one offscreen application per process with a settings
// folder of its own (so a benchmark never reads or changes the user's), the model's run loop
// driven by Qt's, and the bare-window baseline their first frames are measured against.

#include "bench/support/PrivateBenchHome.h"
#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace benchsupport {

// `setUp` runs once, right after the application is made; later calls only return it.
inline QApplication& qtApplication(const std::function<void()>& setUp = {})
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [&] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        usePrivateHome("window");
        auto* made = new QApplication(argc, argv);
        platform::QtRunLoopDriver::installOnMainRunLoop();
        if (setUp)
            setUp();
        return made;
    }();
    return *app;
}

inline void pumpUntil(const std::function<bool()>& done)
{
    while (!done())
        platform::RunLoop::main().runOnePass();
}

class FirstPaintWidget : public QWidget
{
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override { painted = true; }
};

// The baseline: a bare window of the given size whose one widget only notes its first paint.
inline void bareMainWindowFirstPaint(benchmark::State& state, int width, int height)
{
    for (auto _ : state) {
        auto* window = new QMainWindow;
        auto* widget = new FirstPaintWidget;
        window->setCentralWidget(widget);
        window->resize(width, height);
        window->show();
        pumpUntil([&] { return widget->painted; });
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace benchsupport
