// The manual viewer on a manual of 300 pages and more, written by our manual writer from the
// user's guide repeated: searching it for "colour" through the viewer's search field until every
// page is searched and every match is listed with its trimmed context, against QPdfSearchModel
// alone searching the same document page by page as fast as its interface allows (the same
// matches, page and place, are checked). Also opening the viewer on a cached manual until page 1
// is painted (figure only), beside loading the PDF and rendering page 1 at the same size with
// Qt PDF alone, and the bare window. Searching runs on one thread (the main one) on both sides;
// the viewer renders its pages on one more. Offscreen.

#include "help/viewer/ManualViewer.h"
#include "platform/zip/ZipUnpacker.h"

#include "bench/support/QtBenchApplication.h"
#include "tests/support/TestOutput.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWantedPages = 300;
const QString kSearched = QStringLiteral("colour");

// Runs the event loop, waiting for events, until `done` holds (false after 60 s).
bool pumpUntil(const std::function<bool()>& done)
{
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { late = true; });
    deadline.start(60000);
    while (!done() && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !late;
}

bool run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A cache folder ("manual.pdf", "info.json") of the guide repeated `copies` times; empty when it
// cannot be made.
std::string writeManual(const std::string& name, int copies)
{
    const fs::path scratch = mondrel::test::scratchPath(name);
    fs::create_directories(scratch);
    std::ifstream in(MONDREL_GUIDE_PATH);
    std::stringstream text;
    text << in.rdbuf();
    const std::string guide = text.str();
    const auto firstChapter = guide.find("\n## ");
    std::ofstream out(scratch / "GUIDE.md");
    out << guide.substr(0, firstChapter) << "\n";
    for (int copy = 0; copy < copies; ++copy)
        out << guide.substr(firstChapter) << "\n";
    out.close();
    if (!run({MONDREL_WRITE_MANUAL, (scratch / "GUIDE.md").string(), (scratch / "server").string(), "--pictures",
              fs::path(MONDREL_GUIDE_PATH).parent_path().string()}))
        return {};
    const std::string folder = (scratch / "5.1_1_en").string();
    if (!platform::zip::ZipUnpacker::unpack((scratch / "server" / "5.1" / "en.zip").string(), folder).ok())
        return {};
    return folder;
}

// The long manual: enough copies of the guide for 300 pages, made once.
const std::string& longManual()
{
    static const std::string folder = [] {
        benchsupport::qtApplication();
        std::string made = writeManual("guide-1", 1);
        QPdfDocument probe;
        if (made.empty() || probe.load(QString::fromStdString(made + "/manual.pdf")) != QPdfDocument::Error::None)
            return std::string();
        const int perCopy = std::max(1, probe.pageCount() - 2);
        return writeManual("guide-long", (kWantedPages + perCopy - 1) / perCopy);
    }();
    return folder;
}

const std::string& shippedManual()
{
    static const std::string folder = [] {
        const std::string made = mondrel::test::scratchPath("shipped/5.1_1_en");
        fs::create_directories(fs::path(made).parent_path());
        const bool ok = platform::zip::ZipUnpacker::unpack(MONDREL_SHIPPED_MANUAL, made).ok();
        return ok ? made : std::string();
    }();
    return folder;
}

struct Match {
    int page;
    QPointF location;
    bool operator==(const Match&) const = default;
};

// The baseline: the model searches every page at once when asked for the page's results.
std::vector<Match> searchWithModelAlone(QPdfSearchModel& model, std::vector<QString>* contexts)
{
    std::vector<Match> matches;
    model.setSearchString(kSearched);
    const int pages = model.document()->pageCount();
    for (int page = 0; page < pages; ++page)
        for (const QPdfLink& link : model.resultsOnPage(page)) {
            matches.push_back({link.page(), link.location()});
            if (contexts)
                contexts->push_back(link.contextBefore() + kSearched + link.contextAfter());
        }
    return matches;
}

const std::vector<Match>& baselineMatches()
{
    static const std::vector<Match> matches = [] {
        QPdfDocument document;
        document.load(QString::fromStdString(longManual() + "/manual.pdf"));
        QPdfSearchModel model;
        model.setDocument(&document);
        return searchWithModelAlone(model, nullptr);
    }();
    return matches;
}

// The viewer lists the same matches, each at most 15 characters either side of the word and on
// one line.
bool viewerAgrees(help::ManualViewer& viewer, std::string& why)
{
    const auto& expected = baselineMatches();
    QStandardItemModel& listed = *viewer.resultsModel();
    if (std::size_t(listed.rowCount()) != expected.size()) {
        why = "the viewer lists " + std::to_string(listed.rowCount()) + " matches, the model finds " +
              std::to_string(expected.size());
        return false;
    }
    for (int row = 0; row < listed.rowCount(); ++row) {
        const QStandardItem& item = *listed.item(row);
        const Match match {item.data(Qt::UserRole + 1).toInt(), item.data(Qt::UserRole + 2).toPointF()};
        const QString text = item.text();
        if (!(match == expected[row]) || text.size() > 15 + int(kSearched.size()) + 15 ||
            !text.contains(kSearched, Qt::CaseInsensitive) || text.contains('\n') || text.contains(QChar(0x23CE))) {
            why = "row " + std::to_string(row) + " differs: " + text.toStdString();
            return false;
        }
    }
    return true;
}

// Lets the event loop settle (the window painted, the pages in view rendered) before timing.
void settle(int milliseconds)
{
    bool over = false;
    QTimer::singleShot(milliseconds, [&] { over = true; });
    pumpUntil([&] { return over; });
}

void BM_ViewerSearchListsEveryMatchOfColour(benchmark::State& state)
{
    benchsupport::qtApplication();
    if (longManual().empty()) {
        state.SkipWithError("the long manual could not be written");
        return;
    }
    help::ManualViewer viewer;
    viewer.resize(1000, 720);
    if (!viewer.openWithHelpURL(longManual())) {
        state.SkipWithError("the viewer cannot open the long manual");
        return;
    }
    settle(300);
    bool checked = false;
    for (auto _ : state) {
        viewer.searchField()->setText(kSearched);
        if (!pumpUntil([&] { return !viewer.isSearching(); })) {
            state.SkipWithError("the search did not finish");
            break;
        }
        state.PauseTiming();
        if (!checked) {
            std::string why;
            if (!viewerAgrees(viewer, why)) {
                state.SkipWithError(why.c_str());
                break;
            }
            checked = true;
        }
        viewer.searchField()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = viewer.document()->pageCount();
    state.counters["matches"] = double(baselineMatches().size());
    state.counters["agree"] = checked ? 1 : 0;
    state.counters["threads"] = 1;
}
BENCHMARK(BM_ViewerSearchListsEveryMatchOfColour)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_QPdfSearchModelAloneFindsEveryMatchOfColour(benchmark::State& state)
{
    benchsupport::qtApplication();
    if (longManual().empty()) {
        state.SkipWithError("the long manual could not be written");
        return;
    }
    QPdfDocument document;
    document.load(QString::fromStdString(longManual() + "/manual.pdf"));
    QPdfSearchModel model;
    model.setDocument(&document);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<QString> contexts;
        const auto matches = searchWithModelAlone(model, &contexts);
        benchmark::DoNotOptimize(contexts.data());
        state.PauseTiming();
        found = matches.size();
        if (matches != baselineMatches()) {
            state.SkipWithError("the model found other matches than before");
            break;
        }
        model.setSearchString(QString());
        state.ResumeTiming();
    }
    state.counters["pages"] = document.pageCount();
    state.counters["matches"] = double(found);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_QPdfSearchModelAloneFindsEveryMatchOfColour)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

const std::string& manualForArgument(int argument)
{
    return argument == 0 ? shippedManual() : longManual();
}

// Notes when page 1 (index 0) has come back from the view's renderer and the view has painted
// since.
class FirstPageWatch : public QObject {
public:
    explicit FirstPageWatch(QPdfView& view) : m_view(view)
    {
        if (auto* renderer = view.findChild<QPdfPageRenderer*>())
            connect(renderer, &QPdfPageRenderer::pageRendered, this, [this](int page) {
                if (page == 0)
                    m_rendered = true;
            });
        view.viewport()->installEventFilter(this);
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view.viewport() && event->type() == QEvent::Paint && m_rendered)
            m_painted = true;
        return false;
    }

private:
    QPdfView& m_view;
    bool m_rendered = false;
    bool m_painted = false;
};

void BM_OpenViewerOnCachedManualUntilPageOneIsPainted(benchmark::State& state)
{
    benchsupport::qtApplication();
    const std::string& folder = manualForArgument(int(state.range(0)));
    if (folder.empty()) {
        state.SkipWithError("the manual could not be unpacked");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        auto* viewer = new help::ManualViewer;
        viewer->resize(1000, 720);
        FirstPageWatch watch(*viewer->pageView());
        if (!viewer->openWithHelpURL(folder) || !pumpUntil([&] { return watch.painted(); })) {
            state.SkipWithError("page 1 was not painted");
            delete viewer;
            break;
        }
        state.PauseTiming();
        pages = viewer->document()->pageCount();
        delete viewer;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    // The main thread and the view's page renderer.
    state.counters["threads"] = 2;
}
BENCHMARK(BM_OpenViewerOnCachedManualUntilPageOneIsPainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Qt PDF alone: load the same file and render page 1 at the width the viewer shows it.
void BM_QtPdfLoadsAndRendersPageOne(benchmark::State& state)
{
    benchsupport::qtApplication();
    const std::string& folder = manualForArgument(int(state.range(0)));
    if (folder.empty()) {
        state.SkipWithError("the manual could not be unpacked");
        return;
    }
    const QString path = QString::fromStdString(folder + "/manual.pdf");
    for (auto _ : state) {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None) {
            state.SkipWithError("the manual does not load");
            break;
        }
        const QSizeF points = document.pagePointSize(0);
        const int width = 700;
        const QImage page = document.render(0, QSize(width, int(width * points.height() / points.width())));
        benchmark::DoNotOptimize(page.constBits());
    }
    state.counters["threads"] = 1;
}
BENCHMARK(BM_QtPdfLoadsAndRendersPageOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The floor of any window's first frame: a bare window of the viewer's size.
void BM_BareWindowFirstPaint(benchmark::State& state)
{
    benchsupport::qtApplication();
    benchsupport::bareMainWindowFirstPaint(state, 1000, 720);
}
BENCHMARK(BM_BareWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
