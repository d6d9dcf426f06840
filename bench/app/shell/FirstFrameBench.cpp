// From opening a document file to the first frame of its window, for an empty document and one
// of 10,000 objects, against a bare QMainWindow's first paint in the same run. Offscreen.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "tests/core/model/DocumentTestSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        char pattern[] = "/tmp/mondrel-bench-XXXXXX";
        ::setenv("MONDREL_HOME", ::mkdtemp(pattern), 1);
        auto* made = new QApplication(argc, argv);
        platform::QtRunLoopDriver::installOnMainRunLoop();
        MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
        StartupWindowController::sharedStartupWindowController().hide();
        return made;
    }();
    return *app;
}

std::string writeDocument(int objects)
{
    doctest::Rect::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    for (int g = 0; g < objects / 100; ++g) {
        auto group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        for (int i = 0; i < 100; ++i)
            group->addSubObject(doctest::Rect::make(canvas, platform::Rect(i * 5.0, g * 5.0, 4, 4)));
    }
    const std::string path = "/tmp/mondrel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(objects) + ".mondrel";
    (void)MNDocument::writeDocumentToPath(document, path);
    document->teardown();
    return path;
}

void pumpUntil(const std::function<bool()>& done)
{
    while (!done())
        platform::RunLoop::main().runOnePass();
}

void openToFirstFrame(benchmark::State& state, int objects)
{
    application();
    const std::string path = writeDocument(objects);
    auto& controller = MyDocumentController::sharedDocumentController();
    std::size_t canvases = 0;
    for (auto _ : state) {
        std::shared_ptr<MyDocument> document;
        controller.openDocumentWithContentsOfURL(path, false, [&](std::shared_ptr<MyDocument> opened, bool, const auto&) {
            document = std::move(opened);
        });
        if (!document) {
            state.SkipWithError("the document did not open");
            break;
        }
        bool painted = false;
        document->mainWindow()->setFirstFrameHandler([&] { painted = true; });
        document->showWindows();
        pumpUntil([&] { return painted; });
        canvases = document->document()->objectsContainers().size();
        state.PauseTiming();
        document->close();
        document.reset();
        platform::RunLoop::main().runUntilIdle();
        // Outside an event loop deleteLater waits for ever; closed windows must really go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["canvases"] = double(canvases);
    ::unlink(path.c_str());
}

void BM_OpenEmptyDocumentToFirstFrame(benchmark::State& state)
{
    openToFirstFrame(state, 0);
}
BENCHMARK(BM_OpenEmptyDocumentToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Open10000ObjectDocumentToFirstFrame(benchmark::State& state)
{
    openToFirstFrame(state, 10000);
}
BENCHMARK(BM_Open10000ObjectDocumentToFirstFrame)->Unit(benchmark::kMillisecond);

// The baseline: the same kind of window with a widget that only fills itself.
class FirstPaintWidget : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override { painted = true; }
};

void BM_BareMainWindowFirstPaint(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        auto* window = new QMainWindow;
        auto* widget = new FirstPaintWidget;
        window->setCentralWidget(widget);
        window->resize(960, 680);
        window->show();
        pumpUntil([&] { return widget->painted; });
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMainWindowFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
