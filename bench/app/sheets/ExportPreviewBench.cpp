// The export sheet's live preview of a PNG job on a 2,000 x 2,000 pt canvas of 1,000 shapes
// (a copy of the job run by the preview's controller, the file decoded, the picture drawn into
// the preview) against running the same job alone through a controller in the same run. Both
// must give the same picture before anything is timed.
//
// And: typing ten values into the scale field while the preview renders schedules exactly one
// further rendering (counter "renderings" = 2 per iteration).
//
// Argument: threads (1, or 0 for every core). Wall time is the real time of one preview or one
// job, CPU the whole process's processor time, worker threads included.

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobConfigurationView.h"
#include "app/sheets/ExportSheetPreviewView.h"
#include "app/sheets/ExportSheetPreviewViewBitmapImageTypeView.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/io/MNExportController.h"
#include "core/io/MNExportControllerJobContainer.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/RunLoop.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

// Times the export sheet's preview, the bare PNG job and a burst of typing, all on documents made
// from the same formula. A fixture builds the document, the job and an unopened sheet, and waits
// for the first rendering, so a benchmark starts with an idle preview. Rendering and export finish
// asynchronously, so each step is followed by runUntil, which keeps both the platform run loop and
// Qt's events going on this thread. The preview benchmark first compares its picture with that of
// a job run alone and skips itself if they differ.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("export-preview");

// Each benchmark calls this before it builds anything else, because the fixture creates widgets
// and Qt needs the application first. The startup window is hidden after the launch step, so that
// it takes no part in the measurement.
QApplication& application()
{
    return benchsupport::qtApplication([] {
        MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
        StartupWindowController::sharedStartupWindowController().hide();
    });
}

// Everything follows from the index, with no random numbers, so each call gives an equal document
// and the preview and the lone job face the same load.
std::shared_ptr<MNDocument> shapesDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(2000, 2000));
    for (int i = 0; i < 1000; ++i) {
        std::shared_ptr<MNBaseAffineTransformObject> shape;
        if (i % 2)
            shape = std::make_shared<MNEllipseObject>();
        else
            shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Steps of 37 and 53, wrapped at 1900, scatter the shapes over the canvas. Shape 100 is a
        // rectangle at x 3700 - 1900 = 1800 and y 5300 - 2 * 1900 = 1500.
        const double x = std::fmod(i * 37.0, 1900), y = std::fmod(i * 53.0, 1900);
        // The scale runs from 40 to 99 in x and from 30 to 79 in y; shape 100 gets 80 by 30. As
        // the offsets stay below 1900, offset plus scale stays below the canvas size of 2000.
        shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(40 + i % 60, 30 + i % 50),
                                                          platform::transformMakeTranslation(x, y)));
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        // Each channel is wrapped to 0 to 255 and then divided down to 0 to 1. Shape 100 gets 188,
        // 36 and 84 out of 255; alpha is 1, so the fills are opaque.
        fill->setColor(platform::Color::rgb((i * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1));
        shape->filterCollection()->setFilters({fill});
        canvas->addObject(shape);
    }
    return document;
}

int threadsFor(std::int64_t argument)
{
    return argument > 0 ? int(argument) : int(tbb::info::default_concurrency());
}

// Checks the condition before it waits, so one that already holds costs nothing. There is no time
// limit: the condition must be one that the run loop or Qt's events will bring about. The two are
// served in turn, in short slices, so that neither starves the other.
void runUntil(const std::function<bool()>& condition)
{
    while (!condition()) {
        platform::RunLoop::main().runUntil(condition, 0.05);
        QApplication::processEvents();
    }
}

// Runs a copy, so that the caller's job can be used again in the next iteration. Copying and
// teardown therefore count in the measured time, as does the wait for completion.
void runJobAlone(const std::shared_ptr<MNExportController>& controller, const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    auto copy = std::dynamic_pointer_cast<MNBaseExportControllerJob>(job->copy());
    bool done = false;
    std::optional<platform::Error> error;
    // The completion block writes to locals of this function by reference, so the function must
    // not return before the block has run; the wait below sees to that.
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock({copy}, false, nullptr,
                                                                                      [&](const auto& e) {
                                                                                          error = e;
                                                                                          done = true;
                                                                                      });
    runUntil([&] { return done; });
    // Stops the whole run, because an export that failed early would otherwise pass for a fast
    // one.
    if (error) {
        std::cerr << "export failed: " << error->description() << "\n";
        std::abort();
    }
    copy->teardown();
}

// Owns the document, the job and the sheet for one benchmark call. The view pointer belongs to the
// sheet's widgets and must not be used once the sheet is gone.
struct PreviewFixture {
    std::shared_ptr<MNDocument> document = shapesDocument();
    std::shared_ptr<MNPNGExportControllerJob> job = MNPNGExportControllerJob::create();
    std::shared_ptr<ExportSheet> sheet;
    ExportSheetPreviewViewBitmapImageTypeView* view = nullptr;

    PreviewFixture()
    {
        // The job is put into the document before the sheet is created from that document.
        document->exportControllerJobContainer()->setJobsForMode(std::vector<ExportSheet::JobPointer>{job},
                                                                 MNExportController::kModePNG);
        sheet = HVBaseSheet::create<ExportSheet>(document, false, MNExportController::kModePNG);
        // A fixed size, so that the area the preview draws does not depend on the screen.
        sheet->contentView()->resize(1176, 696);
        sheet->enterExportContentViewWithCurrentSettings();
        sheet->contentView()->show();
        QApplication::processEvents();
        // Unopened, the sheet does not follow the list's selection: the preview gets the job here.
        sheet->previewView()->setJobToPreview(job);
        // The configuration view needs the same job as the preview; otherwise a value typed into
        // the scale field would not concern the job being shown.
        sheet->jobConfigurationView()->setJob(job);
        // Asked for after the job is set, since the view must be the one for that job's type. The
        // cast gives null for any other type, and the run stops there.
        view = dynamic_cast<ExportSheetPreviewViewBitmapImageTypeView*>(sheet->previewView()->currentTypeView());
        if (!view) {
            std::cerr << "no bitmap preview\n";
            std::abort();
        }
        // Finishes the first rendering during construction, so that it does not fall into the
        // first timed iteration.
        waitForPreview();
    }
    // The sheet goes first and pending events are handled, and only then is the document it was
    // built on torn down.
    ~PreviewFixture()
    {
        sheet->contentView()->hide();
        sheet.reset();
        QApplication::processEvents();
        document->teardown();
    }
    // Waits for two things: no rendering in progress, and no reload noted during one. Checking the
    // first alone could end the wait between a rendering and the follow-up it still owes.
    void waitForPreview()
    {
        runUntil([&] { return !view->isRendering() && !view->reloadHasBeenCalledWhileExecuting(); });
    }
    // A rendering as the user gets it: run, decode, and the preview drawn.
    void preview()
    {
        // The wait that follows relies on reload() having marked the view as rendering by the time
        // it returns; otherwise the wait would end at once.
        view->reload();
        waitForPreview();
        QImage target(view->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        view->render(&painter);
    }
};

void BM_PreviewOfPNGJob(benchmark::State& state)
{
    application();
    const int threads = threadsFor(state.range(0));
    // Declared before the fixture, so the limit already holds for the fixture's first rendering
    // and is lifted after the fixture has been destroyed.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    PreviewFixture fixture;
    // The preview shows the job's own picture.
    auto controller = MNExportController::create(fixture.document, MNExportController::kModePNG);
    // A copy, so that running it leaves the previewed job as it was.
    auto alone = std::dynamic_pointer_cast<MNBaseExportControllerJob>(fixture.job->copy());
    bool done = false;
    // The false keeps the result at the job's temporary location, which is where it is read from
    // below.
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock({alone}, false, nullptr,
                                                                                      [&](const auto&) { done = true; });
    runUntil([&] { return done; });
    const QImage reference(QString::fromStdString(alone->temporaryURLToSaveExecuteWithDocumentResultTo()));
    // Both are brought to one format, so that the comparison is about pixels and not about how
    // each picture is stored. A file that cannot be loaded gives a null reference and counts as a
    // disagreement.
    if (reference.isNull() || reference.convertToFormat(QImage::Format_ARGB32) !=
                                  fixture.view->loadedImage().convertToFormat(QImage::Format_ARGB32)) {
        state.SkipWithError("the preview and the job disagree");
        // Leaves before the timing loop, so no time is reported for a wrong picture.
        return;
    }
    // Comes after the picture has been loaded and compared, because the comparison needs the job's
    // file.
    alone->teardown();
    controller->teardown();
    for (auto _ : state)
        fixture.preview();
    state.counters["threads"] = threads;
    state.SetLabel("preview: job copy, run, decode, draw; 1,000 shapes, 2,000 x 2,000 pt");
}

// The baseline for the preview: the same shapes and the same kind of job, without decoding or
// drawing. The difference between the two times is what the preview adds.
void BM_PNGJobAlone(benchmark::State& state)
{
    application();
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = shapesDocument();
    auto controller = MNExportController::create(document, MNExportController::kModePNG);
    auto job = MNPNGExportControllerJob::create();
    for (auto _ : state)
        runJobAlone(controller, job);
    state.counters["threads"] = threads;
    state.SetLabel("PNG job alone; 1,000 shapes, 2,000 x 2,000 pt");
    // The controller was made for this document, so it is torn down first.
    controller->teardown();
    document->teardown();
}

void BM_TypingIntoScaleWhileThePreviewRenders(benchmark::State& state)
{
    application();
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    PreviewFixture fixture;
    // Found by its Qt object name, so renaming the field in the sheet makes this benchmark skip
    // itself.
    auto* scale = fixture.sheet->jobConfigurationView()->findChild<QLineEdit*>("scaleTextField");
    if (!scale) {
        state.SkipWithError("no scale field");
        return;
    }
    std::int64_t renderings = 0;
    std::int64_t iterations = 0;
    for (auto _ : state) {
        // The view's counter keeps running over its whole life and already includes the fixture's
        // first rendering, so the difference is taken for each iteration.
        const auto before = fixture.view->numberOfRenderings();
        for (int i = 0; i < 10; ++i) {
            // Odd entries give 0.5, even ones 1, 1.02, 1.04, 1.06 and 1.08. Each differs from the
            // one before, also across iterations, where 0.5 is followed by 1, so no entry repeats
            // the current value.
            scale->setText(QString::number(i % 2 ? 0.5 : 1.0 + i * 0.01));
            // setText does not emit textEdited, which Qt keeps for edits by the user, so the
            // signal is sent by hand. No events are processed between the ten entries.
            emit scale->textEdited(scale->text());
        }
        fixture.waitForPreview();
        renderings += fixture.view->numberOfRenderings() - before;
        ++iterations;
    }
    state.counters["threads"] = threads;
    // The mean per iteration: 6 renderings in 3 iterations give 2. The lower bound of 1 avoids a
    // division by zero.
    state.counters["renderings"] = double(renderings) / double(std::max<std::int64_t>(iterations, 1));
    state.SetLabel("ten scale entries during a rendering");
}

// One set of options for all three, so that their times can be compared. Arg supplies the thread
// count read through state.range(0), and MinTime asks for at least two seconds of measuring for
// each variant.
#define PREVIEW_BENCHMARK(name)                                                                                         \
    BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2)

PREVIEW_BENCHMARK(BM_PNGJobAlone);
PREVIEW_BENCHMARK(BM_PreviewOfPNGJob);
PREVIEW_BENCHMARK(BM_TypingIntoScaleWhileThePreviewRenders);

} // namespace
