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

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QApplication& application()
{
    return benchsupport::qtApplication([] {
        MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
        StartupWindowController::sharedStartupWindowController().hide();
    });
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
    const std::string path =
        "/tmp/mondrel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(objects) + ".mondrel";
    (void)MNDocument::writeDocumentToPath(document, path);
    document->teardown();
    return path;
}

void openToFirstFrame(benchmark::State& state, int objects)
{
    application();
    const std::string path = writeDocument(objects);
    auto& controller = MyDocumentController::sharedDocumentController();
    std::size_t canvases = 0;
    for (auto _ : state) {
        std::shared_ptr<MyDocument> document;
        controller.openDocumentWithContentsOfURL(
            path, false,
            [&](std::shared_ptr<MyDocument> opened, bool, const auto&) { document = std::move(opened); });
        if (!document) {
            state.SkipWithError("the document did not open");
            break;
        }
        bool painted = false;
        document->mainWindow()->setFirstFrameHandler([&] { painted = true; });
        document->showWindows();
        benchsupport::pumpUntil([&] { return painted; });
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
    struct stat file {};
    if (::stat(path.c_str(), &file) == 0)
        state.counters["file_MB"] = double(file.st_size) / (1024.0 * 1024.0);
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

// A large document: one iteration, with the process's peak resident memory beside the file's
// size (run this row alone for a peak of its own).
void BM_Open100000ObjectDocumentToFirstFrame(benchmark::State& state)
{
    openToFirstFrame(state, 100000);
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Open100000ObjectDocumentToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The baseline: the same kind of window with a widget that only notes its first paint.
void BM_BareMainWindowFirstPaint(benchmark::State& state)
{
    application();
    benchsupport::bareMainWindowFirstPaint(state, 960, 680);
}
BENCHMARK(BM_BareMainWindowFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
