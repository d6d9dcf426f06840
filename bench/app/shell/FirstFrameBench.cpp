// From opening a document file to the first frame of its window, for an empty document and
// documents of 10,000 and 100,000 rectangles (each written beforehand by a child run of this
// program), against a comparable Qt window in the same run: a
// QMainWindow of the same size whose one widget paints the same rectangles (anti-aliased QPainter,
// filled and outlined as the shape's default style draws them) on its first paint. The bare
// window (a widget that paints nothing) is kept as the floor of any window's first frame. The
// document side reads, decodes and lays out its file; the baseline starts from rectangles in
// memory. Offscreen; the document's drawing uses every thread, QPainter one.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gpu/DeviceWorkers.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "core/objects/MNRectObject.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QApplication& application()
{
    return benchsupport::qtApplication([] {
        MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
        StartupWindowController::sharedStartupWindowController().hide();
    });
}

// Rectangles of 4 x 4 points, 100 to a group, the groups in rows down the canvas, written to
// `path`.
void writeDocumentTo(int objects, const std::string& path)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    if (objects > 0)
        canvas->setSize(platform::Size(500, std::max(500.0, objects / 100 * 5.0)));
    for (int g = 0; g < objects / 100; ++g) {
        auto group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        for (int i = 0; i < 100; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            rect->setMaskTransform(platform::transformConcat(platform::transformMakeScale(4, 4),
                                                             platform::transformMakeTranslation(i * 5.0, g * 5.0)));
            group->addSubObject(rect);
        }
    }
    (void)MNDocument::writeDocumentToPath(document, path);
    document->teardown();
}

// The document is written by another run of this program (its objects and archive never live in
// the process that opens it, whose peak memory is then the opening's own): the child sees
// kWriteDocumentVariable = "<objects>:<path>", writes the file before the benchmarks start and
// exits.
constexpr const char* kWriteDocumentVariable = "MONDREL_BENCH_WRITE_DOCUMENT";

[[maybe_unused]] const bool writerChild = [] {
    const char* request = std::getenv(kWriteDocumentVariable);
    if (!request)
        return false;
    const std::string text(request);
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        std::_Exit(2);
    writeDocumentTo(std::atoi(text.substr(0, colon).c_str()), text.substr(colon + 1));
    std::_Exit(0);
}();

std::string writeDocument(int objects)
{
    const std::string path =
        "/tmp/mondrel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(objects) + ".mondrel";
    // The environment with the request, made before the fork: the child only calls execve.
    std::vector<std::string> variables{std::string(kWriteDocumentVariable) + "=" + std::to_string(objects) + ":" + path};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kWriteDocumentVariable, std::strlen(kWriteDocumentVariable)) != 0)
            variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        // Straight into a fresh copy of the program: nothing of this process's state goes along.
        ::execve(program, argv, envp.data());
        std::_Exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    return path;
}

// One group of 16,000 coloured rectangles, as flat clip art or a vectorized picture comes.
std::string writeOneGroupSVG()
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1600' height='1000'><g>";
    for (int i = 0; i < 16000; ++i)
        svg += "<rect x='" + std::to_string((i % 160) * 10) + "' y='" + std::to_string((i / 160) * 10) +
               "' width='8' height='8' fill='#" + std::to_string(100000 + i) + "'/>";
    svg += "</g></svg>";
    const std::string path = "/tmp/mondrel-bench-" + std::to_string(::getpid()) + "-one-group.svg";
    (void)platform::FileSystem::writeFile(path, platform::ValueData(svg.begin(), svg.end()));
    return path;
}

void openFileToFirstFrame(benchmark::State& state, const std::string& path);

void openToFirstFrame(benchmark::State& state, int objects)
{
    const std::string path = writeDocument(objects);
    if (path.empty()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    application();
    openFileToFirstFrame(state, path);
}

void openFileToFirstFrame(benchmark::State& state, const std::string& path)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    std::size_t canvases = 0;
    bool fitted = false;
    double zoom = 0;
    std::int64_t frames = 0;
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
        if (auto* area = document->mainWindow()->documentCanvasView(); area && area->canvasView())
            frames = area->canvasView()->framesDrawnCount();
        // The document is shown fitted: the whole canvas inside the view.
        if (auto* area = document->mainWindow()->documentCanvasView(); area && area->canvasView()) {
            const auto& view = area->canvasView();
            const auto canvas = document->document()->primaryObjectsContainer();
            const auto layer = view->objectsContainerLayerForObjectsContainer(canvas);
            const platform::Rect whole({0, 0}, canvas->size());
            fitted = view->autoAdjustZoomSizeToFitIfViewIsResized() && layer &&
                     platform::rectContainsRect(layer->visibleRectInObjectSpace(), whole);
            zoom = view->zoomFactor();
        }
        document->close();
        document.reset();
        platform::RunLoop::main().runUntilIdle();
        // Outside an event loop deleteLater waits for ever; closed windows must really go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["canvases"] = double(canvases);
    state.counters["fitted"] = fitted ? 1 : 0;
    state.counters["zoom%"] = zoom * 100;
    // Canvas frames drawn up to the first one shown.
    state.counters["frames"] = double(frames);
    state.counters["threads"] = platform::gpu::DeviceWorkers::shared().participants();
    struct stat file {};
    if (::stat(path.c_str(), &file) == 0)
        state.counters["file_MB"] = double(file.st_size) / (1024.0 * 1024.0);
    ::unlink(path.c_str());
}

void BM_OpenEmptyDocumentToFirstFrame(benchmark::State& state)
{
    openToFirstFrame(state, 0);
}
BENCHMARK(BM_OpenEmptyDocumentToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_Open10000ObjectDocumentToFirstFrame(benchmark::State& state)
{
    openToFirstFrame(state, 10000);
}
BENCHMARK(BM_Open10000ObjectDocumentToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A large document: one iteration, with the process's peak resident memory beside the file's
// size (run this row alone for a peak of its own).
void BM_Open100000ObjectDocumentToFirstFrame(benchmark::State& state)
{
    openToFirstFrame(state, 100000);
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Open100000ObjectDocumentToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// An SVG file of one group of 16,000 rectangles opened as a document (imported into a new
// untitled one) to its first frame.
void BM_Open16000RectangleSVGToFirstFrame(benchmark::State& state)
{
    application();
    openFileToFirstFrame(state, writeOneGroupSVG());
}
BENCHMARK(BM_Open16000RectangleSVGToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The floor: the same kind of window with a widget that only notes its first paint.
void BM_BareMainWindowFirstPaint(benchmark::State& state)
{
    application();
    benchsupport::bareMainWindowFirstPaint(state, 960, 680);
}
BENCHMARK(BM_BareMainWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The comparable scene: the document's rectangles, fitted into the widget as the document
// window fits its canvas, painted by QPainter.
class RectanglesWidget : public QWidget
{
public:
    explicit RectanglesWidget(int objects) : objects_(objects) {}
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        const int groups = std::max(1, objects_ / 100);
        const double extent = std::max(100 * 5.0, groups * 5.0);
        const double scale = std::min(width(), height()) / extent;
        painter.scale(scale, scale);
        painter.setPen(QPen(Qt::black, 1.0 / scale));
        painter.setBrush(QColor(200, 200, 200));
        for (int g = 0; g < objects_ / 100; ++g)
            for (int i = 0; i < 100; ++i)
                painter.drawRect(QRectF(i * 5.0, g * 5.0, 4, 4));
        painted = true;
    }

private:
    int objects_;
};

void BM_QtWindowPaintingTheSameRectangles(benchmark::State& state)
{
    application();
    const int objects = int(state.range(0));
    for (auto _ : state) {
        auto* window = new QMainWindow;
        auto* widget = new RectanglesWidget(objects);
        window->setCentralWidget(widget);
        window->resize(960, 680);
        window->show();
        benchsupport::pumpUntil([&] { return widget->painted; });
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_QtWindowPaintingTheSameRectangles)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
