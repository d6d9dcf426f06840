// A drag in the floating colour picker on a busy canvas: 1,000 rectangles whose colour fills share
// 50 palette colours; the well of the first fill opens the picker and a drag on its wheel makes
// 100 changes (each written through the handle, bracketed, the strips, the colours list and the
// well kept current). The baseline writes the same 100 colours through the same handle with no
// picker open. Before timing, both documents must end with equal palettes. Wall time and the
// whole process's CPU time are reported, on one thread and on all.

#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerControlView.h"
#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerWidget.h"
#include "bench/support/QtBenchApplication.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UserDefaults.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr int kObjects = 1000;
// With 1,000 objects, each palette colour is shared by 20 fills.
constexpr int kColours = 50;
constexpr int kChanges = 100;

// Stops the whole process, so no times are reported for two sides that did different work.
[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

// One document with its fills in object order. Both sides of the comparison build it the same way,
// so they start from equal palettes.
struct Canvas {
    std::shared_ptr<MNDocument> document;
    std::vector<std::shared_ptr<MNFillWithColorFilter>> fills;

    Canvas()
    {
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        for (int i = 0; i < kObjects; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // Forty objects to a row, 10 units apart: object 41 is moved by (10, 10).
            rect->setMaskTransform(platform::transformConcat(platform::transformMakeScale(8, 8),
                                                             platform::transformMakeTranslation(10 * (i % 40), 10 * (i / 40))));
            canvas->addObject(rect);
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            fill->setEnabled(true);
            // This is a copy of the list, so the new fill only takes effect through setFilters().
            auto filters = rect->filterCollection()->filters();
            filters.push_back(fill);
            rect->filterCollection()->setFilters(filters);
            // Object 53 gets colour 3, which is (0.06, 0.5, 0.94, 1), the same components as
            // object 3.
            const int c = i % kColours;
            fill->setColor(platform::Color::rgb(double(c) / kColours, 0.5, 1.0 - double(c) / kColours, 1));
            fills.push_back(fill);
        }
        benchsupport::pumpUntil([] { return true; });
    }
    // Members are destroyed after this body, so the fills still exist during the teardown.
    ~Canvas() { document->teardown(); }
    // The picker and the baseline both write through the handle of the first fill.
    std::shared_ptr<MNColorHandle> handle() const { return fills.front()->colorHandle(); }
    // The palette as sorted components, for comparing two canvases.
    std::vector<std::tuple<double, double, double, double, std::size_t>> palette() const
    {
        std::vector<std::tuple<double, double, double, double, std::size_t>> colours;
        // The number of handles is part of each entry, so palettes with the same colours but
        // different sharing do not count as equal.
        for (const auto& colour : document->primaryObjectsContainer()->colorsContainer()->colors())
            colours.emplace_back(colour->r(), colour->g(), colour->b(), colour->a(), colour->numberOfColorHandles());
        std::sort(colours.begin(), colours.end());
        return colours;
    }
};

// The points of the drag on the wheel (y-up, wheel coordinates): a circle around the centre.
std::vector<platform::Point> dragPoints(const ColorPickerColorChooserColorWheelView& wheel)
{
    const platform::Rect R = wheel.rectForColorWheel();
    const platform::Point centre(R.origin.x + R.size.width / 2, R.origin.y + R.size.height / 2);
    std::vector<platform::Point> points;
    for (int i = 0; i < kChanges; ++i) {
        const double angle = 2 * M_PI * i / kChanges;
        // The circle has 0.7 of the wheel's radius. Point 0 lies to the right of the centre and
        // point 25 straight above it; point 99 stops one step short of the start, so no position
        // repeats.
        points.emplace_back(centre.x + 0.7 * R.size.width / 2 * std::cos(angle), centre.y + 0.7 * R.size.height / 2 * std::sin(angle));
    }
    return points;
}

// The canvas is declared before the window and so is destroyed after it: the well and its picker
// go while the document still exists. The window owns the well.
struct PickerRun {
    Canvas canvas;
    std::unique_ptr<QWidget> window;
    ColorPickerControlView* well = nullptr;
    int actions = 0;

    PickerRun()
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 800);
        well = new ColorPickerControlView(window.get());
        well->setGeometry(20, 20, 60, 24);
        well->initWithColorHandle(canvas.handle());
        // The action captures this object's address, so a run must stay where it was built.
        well->setAction([this](ColorPickerControlView&) { ++actions; });
        window->show();
        QApplication::processEvents();
    }
    void open()
    {
        // Without an open picker the drag would have no wheel to work on, so a failure ends the
        // process.
        if (!well->openColorPicker())
            disagree("the well opens its picker");
        QApplication::processEvents();
    }
    // Drags in the open picker and closes it; the colours the chooser produced are returned.
    std::vector<std::array<double, 4>> drag()
    {
        ColorPickerView* picker = well->colorPickerWidget()->colorPickerView();
        auto* wheel = picker->colorChooserView()->colorWheelView();
        const auto send = [wheel](QEvent::Type type, const platform::Point& at, Qt::MouseButtons buttons) {
            const QPointF local = wheel->widgetPointForPoint(at);
            QMouseEvent event(type, local, wheel->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
            // sendEvent() returns after the wheel has handled the event, so the resulting colour
            // can be read straight away.
            QApplication::sendEvent(wheel, &event);
        };
        std::vector<std::array<double, 4>> written;
        const auto points = dragPoints(*wheel);
        // The press makes the first change and the 99 moves make the others, which gives 100.
        send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                send(QEvent::MouseMove, points[i], Qt::LeftButton);
            // The handle is asked again after each event, so the components recorded are those it
            // holds at that moment.
            const auto colour = canvas.handle()->color();
            written.push_back({colour->r(), colour->g(), colour->b(), colour->a()});
        }
        // A release event reports the buttons still down, hence none here.
        send(QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
        // Closing is part of the drag and therefore of the timed section.
        well->colorPickerWidget()->close();
        return written;
    }
};

void baselineWrites(Canvas& canvas, const std::vector<std::array<double, 4>>& colours)
{
    const auto handle = canvas.handle();
    // The colour is fetched from the handle for each write, so the loop keeps up if the handle has
    // moved to another colour object.
    for (const auto& c : colours)
        handle->color()->setRAndGAndBAndAFromColorHandle(c[0], c[1], c[2], c[3], handle);
}

// Log lines go to a sink that drops them and GUI animation is turned off, so neither adds to the
// times.
void quiet()
{
    benchsupport::qtApplication([] {
        HelperLog::setSink([](HelperLog::Channel, std::string_view, int, std::string_view) {});
        MNPreferenceController::setStandardUserDefaults(false);
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    });
}

// Filled by checkPalettesAgree() and replayed by the baseline; empty until that check has run.
std::vector<std::array<double, 4>>& dragColours()
{
    static std::vector<std::array<double, 4>> colours;
    return colours;
}

void checkPalettesAgree()
{
    // Comes first because the widgets below need the Qt application.
    quiet();
    PickerRun run;
    run.open();
    dragColours() = run.drag();
    Canvas plain;
    // Replays the recorded components on a fresh canvas. The comparison below is exact, with no
    // tolerance, so the components are kept as full doubles.
    baselineWrites(plain, dragColours());
    benchsupport::pumpUntil([] { return true; });
    if (run.canvas.palette() != plain.palette())
        disagree("the picker's drag and the plain writes leave equal palettes");
    // One update fewer than the changes is accepted, so 99 passes and 98 does not.
    if (run.actions < kChanges - 1)
        disagree("the well followed every change");
    std::cerr << "palettes agree: " << plain.palette().size() << " colours, " << run.actions << " well updates\n";
}

// Arg: 0 all threads, 1 one thread.
void BM_DragThroughTheFloatingPicker(benchmark::State& state)
{
    // The function is entered for each argument, but the check, which also sets up the
    // application, is needed once.
    static bool checked = false;
    if (!checked) {
        checkPalettesAgree();
        checked = true;
    }
    // The limit lasts as long as this object, so it covers every iteration and is lifted on
    // return. It applies to TBB's workers.
    std::optional<tbb::global_control> oneCore;
    if (state.range(0) == 1)
        oneCore.emplace(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state) {
        // Each iteration gets a new document and picker, since a drag changes the palette.
        // Building and destroying them happen with the clock stopped.
        state.PauseTiming();
        auto run = std::make_unique<PickerRun>();
        run->open();
        state.ResumeTiming();
        benchmark::DoNotOptimize(run->drag());
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    // For all threads this is the machine's hardware thread count, not a measured number.
    state.counters["threads"] = state.range(0) == 1 ? 1.0 : double(std::thread::hardware_concurrency());
    state.SetLabel("100 wheel changes in the open picker, 1,000 objects on 50 colours");
}
// The count of 30 is fixed, so both benchmarks average over the same number of drags. The CPU time
// is that of the whole process, which includes work on TBB's threads.
BENCHMARK(BM_DragThroughTheFloatingPicker)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SameColoursThroughTheHandle(benchmark::State& state)
{
    // When this benchmark runs alone through a filter, the colours are not there yet; the check
    // records them and sets up the application.
    if (dragColours().empty())
        checkPalettesAgree();
    std::optional<tbb::global_control> oneCore;
    if (state.range(0) == 1)
        oneCore.emplace(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state) {
        // A fresh canvas for each iteration, built off the clock, so the writes start from the
        // original palette as the drag does.
        state.PauseTiming();
        auto canvas = std::make_unique<Canvas>();
        state.ResumeTiming();
        baselineWrites(*canvas, dragColours());
        state.PauseTiming();
        canvas.reset();
        state.ResumeTiming();
    }
    state.counters["threads"] = state.range(0) == 1 ? 1.0 : double(std::thread::hardware_concurrency());
    state.SetLabel("the same 100 colours through the handle, no picker");
}
// Same arguments, iterations and clocks as the drag, so the two results can be compared line by
// line.
BENCHMARK(BM_SameColoursThroughTheHandle)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
