// The shaded-material and brush sheets, measured as a person uses them, each against the 16.7 ms
// of one frame at 60 Hz (goal: under a quarter frame, 4.2 ms), and each against a baseline that
// does the same work without the sheet in the same run:
//
// - ShadedMaterialDragStep: one drag step on the 300 x 300 pt sphere of a material with 8
//   lights (a real mouse move, the light turned, the map rendered anew at 384 x 384 px on
//   oneTBB's workers, the handles drawn); baseline: the light turned and the same map rendered
//   straight from the model on one thread. Both maps must be the same pixels.
// - BrushEditDragStep: one drag step of a point in the editor of a brush with 4 strokes of 20
//   points (a real mouse move, the point moved, the view drawn); baseline: the point moved and
//   the view's drawing called directly. Both pictures must be the same pixels.
// - BrushChooserFirstScreen: the chooser opened on an object until every thumbnail of its first
//   screen is drawn (presets read from their files, thumbnails on the browser's workers);
//   baseline: the same thumbnails drawn one at a time on the main thread. Same pixels.
//
// Argument: threads (1, or 0 for every core). Wall time is real time; CPU is the whole
// process's processor time, worker threads included. Counter "frameMs" is the frame to compare with.

#include "app/sheets/EditPathStrokesBrushSheet.h"
#include "app/sheets/EditPathStrokesBrushSheetEditView.h"
#include "app/sheets/EditShadedMaterialPreviewView.h"
#include "app/sheets/EditShadedMaterialSheet.h"
#include "app/sheets/SelectBrushSheet.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialLight.h"
#include "core/helpers/HVNormalValue.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPathBrush.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "core/paths_text/MNPathStrokesBrushSegment.h"
#include "core/paths_text/MNPathStrokesBrushSegmentPoint.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Measures three editing sheets by driving real widgets and checks after timing that the sheet's
// pixels match a picture made straight from the model. The fixtures are function-local statics
// built on first use and shared by later benchmarks, so lights and brush points stay where an
// earlier run left them. A drag benchmark presses on a handle, sends one move per iteration, draws
// into an image and releases after the loop. The sheet benchmarks throw when a press misses or
// pixels differ, since the time would then describe other work. This variable exists for its
// initializer, which runs during static initialization, before a benchmark creates the
// application.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("editing-sheets");

// About 16.67 ms; it goes out as a counter and is not enforced as a limit here.
constexpr double kFrameMilliseconds = 1000.0 / 60.0;

// A positive argument is taken as it is; 0 asks oneTBB for its default concurrency, so Arg(1)
// gives 1 and Arg(0) gives, for example, 8 on a machine where oneTBB reports 8.
int threadsFor(std::int64_t argument)
{
    return argument > 0 ? int(argument) : int(tbb::info::default_concurrency());
}

// Delivers the event synchronously: sendEvent returns once the widget has handled it, so the event
// can live on the stack and the caller can read the widget's new state on the next line.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at)
{
    // Qt keeps the button that caused the event apart from the buttons held during it. A press has
    // left and left, a move has none and left, a release has left and none. A move without the
    // held left button would be a hover and not a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Byte equality with no tolerance. A null first image counts as a mismatch, so two missing
// pictures do not pass as equal. The sizes are compared before memcmp, which would otherwise read
// past the end of the shorter buffer.
bool samePixels(const platform::Image& a, const platform::Image& b)
{
    return !a.isNull() && a.width() == b.width() && a.height() == b.height() && a.dataSize() == b.dataSize() &&
           std::memcmp(a.data(), b.data(), a.dataSize()) == 0;
}

// The time per step is read against kFrameMilliseconds in the output.
void reportFrames(benchmark::State& state, int threads)
{
    state.counters["threads"] = threads;
    state.counters["frameMs"] = kFrameMilliseconds;
}

// --- Shaded material ----------------------------------------------------------------------------

struct MaterialSetup {
    // Declared first and so destroyed last, after the sheet that was opened on this window.
    std::unique_ptr<QWidget> host;
    std::shared_ptr<MNShadedMaterial> material;
    std::shared_ptr<EditShadedMaterialSheet> sheet;

    MaterialSetup()
    {
        // Has to come before any widget, because Qt needs a QApplication to exist first. That is
        // also why the host is made in the body and not in a member initializer, which would run
        // earlier.
        benchsupport::qtApplication();
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
        material = MNShadedMaterial::create();
        for (int i = 0; i < 8; ++i) {
            auto light = MNShadedMaterialLight::create(material);
            // Steps of 0.785 rad, nearly an eighth of a turn, spread the eight lights around a
            // ring so that their handles lie apart and a press can pick out one of them.
            const double angle = i * 0.785;
            // The normals have unit length: 0.6 squared plus 0.8 squared is 1, whatever the angle.
            light->setNormal(HVNormalValue::create(float(0.6 * std::cos(angle)), float(0.6 * std::sin(angle)), 0.8f));
            material->addLight(light);
        }
        sheet = EditShadedMaterialSheet::initWithShadedMaterial(material);
        sheet->openAsSheetModalForWindow(host.get());
        // Lets the pending show and layout events run, so that the sphere has its final size
        // before a benchmark checks it.
        QApplication::processEvents();
    }
    EditShadedMaterialPreviewView* sphere() const { return sheet->materialPreviewView(); }
};

// Built on the first call and kept until the program exits. The sheet benchmark, its thread
// variants and the model baseline all turn lights of this one material.
MaterialSetup& materialSetup()
{
    static MaterialSetup shared;
    return shared;
}

// The point a drag step goes to: a small circle inside the dome.
QPointF dragPoint(std::int64_t step, double side)
{
    // 64 steps of 0.098 rad make 6.27 rad, just short of a full turn, and then the angle starts
    // again at 0. With side 300 the circle has a radius of 90 around (150, 150), so step 0 is
    // (240, 150) and neighbouring steps lie about 8.8 pt apart.
    const double angle = double(step % 64) * 0.098;
    return QPointF(side / 2 + side * 0.3 * std::cos(angle), side / 2 + side * 0.3 * std::sin(angle));
}

// Times move, handling and drawing together. The press and release stay outside the loop, as does
// the pixel comparison, so an iteration holds exactly one drag step.
void BM_ShadedMaterialDragStep_Sheet(benchmark::State& state)
{
    MaterialSetup& s = materialSetup();
    const int threads = threadsFor(state.range(0));
    // The limit holds while this object lives and ends with the function, so it has to stay a
    // named local. It also covers the comparison render below.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    EditShadedMaterialPreviewView* sphere = s.sphere();
    // dragPoint and the map sizes below are written for a side of 300; with another size the drag
    // would follow a different path and the comparison would no longer fit.
    if (sphere->width() != 300 || sphere->height() != 300)
        throw std::runtime_error("the sphere is not 300 x 300");
    QImage frame(sphere->size(), QImage::Format_ARGB32_Premultiplied);
    // The handle's place is asked for at each call, because an earlier run has moved this light
    // away from its first position.
    sendMouse(sphere, QEvent::MouseButtonPress, sphere->rectForLight(*s.material->lights()[0]).center());
    // Without this check a missed press would leave the moves with nothing to drag, and the loop
    // would report a flattering time.
    if (sphere->clickedLight() != s.material->lights()[0])
        throw std::runtime_error("the press missed the first handle");
    std::int64_t step = 0;
    for (auto _ : state) {
        sendMouse(sphere, QEvent::MouseMove, dragPoint(step++, 300));
        // Clears the previous step's picture. The painter is made inside the loop so that it has
        // ended before the next fill touches the image.
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        sphere->drawIntoPainter(painter, 1);
    }
    sendMouse(sphere, QEvent::MouseButtonRelease, dragPoint(step, 300));
    // The map the sheet drew equals the model's own render of the same lights.
    const platform::Image drawn = s.material->sphereMapWithSuggestedSizeWithRotation(platform::Size(300, 300), 0);
    // 384 is the size the model is expected to choose for a suggested 300. If that choice changes,
    // samePixels fails on the width, and these numbers have to follow.
    const platform::Image direct =
        MNShadedMaterial::renderSphereMapWithRenderValuesWithWidthAndHeightWithRotation(*s.material->renderValues(), 384, 384, 0);
    if (!samePixels(drawn, direct))
        throw std::runtime_error("the sheet's sphere differs from the model's render");
    reportFrames(state, threads);
}

// Does the same step without widget, mouse event or handles: the point is turned into a normal by
// the view's own static function and set on the light directly. It moves the second light, while
// the sheet benchmark drags the first.
void BM_ShadedMaterialDragStep_ModelOnOneThread(benchmark::State& state)
{
    MaterialSetup& s = materialSetup();
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const auto light = s.material->lights()[1];
    // Lives outside the loop so that the last timed map is still there for the comparison.
    platform::Image map;
    std::int64_t step = 0;
    for (auto _ : state) {
        const QPointF at = dragPoint(step++, 300);
        const auto normal = EditShadedMaterialPreviewView::normalForPointInSize(at, platform::Size(300, 300));
        // The normal is dereferenced unchecked, so the points have to lie where one exists;
        // dragPoint keeps them 90 pt from the centre of the 300 pt square.
        light->setNormal(HVNormalValue::create((*normal)[0], (*normal)[1], (*normal)[2]));
        map = s.material->sphereMapWithSuggestedSizeWithRotation(platform::Size(300, 300), 0);
        // Keeps the compiler from dropping a map whose pixels the loop itself never reads.
        benchmark::DoNotOptimize(map.data());
    }
    const platform::Image direct =
        MNShadedMaterial::renderSphereMapWithRenderValuesWithWidthAndHeightWithRotation(*s.material->renderValues(), 384, 384, 0);
    if (!samePixels(map, direct))
        throw std::runtime_error("the model's map differs from a fresh render");
    reportFrames(state, 1);
}

// --- Brush editor -------------------------------------------------------------------------------

struct BrushSetup {
    std::unique_ptr<QWidget> host;
    std::shared_ptr<MNPathStrokesBrush> brush;
    std::shared_ptr<EditPathStrokesBrushSheet> editor;

    BrushSetup()
    {
        benchsupport::qtApplication();
        host = std::make_unique<QWidget>();
        host->resize(1000, 800);
        host->show();
        brush = MNPathStrokesBrush::create();
        // Empties the new brush first, so that it ends with exactly the four segments added below,
        // whatever create() put in.
        brush->setSegments({});
        for (int s = 0; s < 4; ++s) {
            auto segment = brush->addNewSegment();
            std::vector<std::shared_ptr<MNPathStrokesBrushSegmentPoint>> points;
            for (int p = 0; p < 20; ++p) {
                auto point = MNPathStrokesBrushSegmentPoint::createWithSegment(segment);
                // Each segment is a sine wave of 20 points, 15 apart in x, with neighbouring
                // segments 30 apart in y. Point 10 of segment 1, the one dragged later, starts at
                // x 150 and y 30 + 8 * sin(7), about 35.3.
                point->setPosition(platform::Point(p * 15.0, s * 30.0 + 8 * std::sin(p * 0.7)));
                // Widths run through 2 to 6, and every third point, from the first on, is not
                // smooth, so that the drawing meets both kinds of point.
                point->setWidth(float(2 + (p % 5)));
                point->setSmooth(p % 3 != 0);
                points.push_back(point);
            }
            segment->setPoints(points);
        }
        editor = EditPathStrokesBrushSheet::initWithBrush(brush);
        editor->openAsSheetModalForWindow(host.get());
        // The benchmarks drag a point of segment 1, so that segment has to be the current one
        // before the press.
        editor->setCurrentSegment(brush->segments()[1]);
        QApplication::processEvents();
    }
    EditPathStrokesBrushSheetEditView* view() const { return editor->editView(); }
    // Gives the centre of a point's handle in widget coordinates. rectForPoint measures y from the
    // bottom and Qt from the top, hence the flip: in a view 400 high, a rect at y 100 with height
    // 10 has its centre at 400 - 105 = 295.
    QPointF handleOf(const MNPathStrokesBrushSegmentPoint& point) const
    {
        const platform::Rect r = view()->rectForPoint(point);
        return QPointF(r.origin.x + r.size.width / 2, view()->height() - (r.origin.y + r.size.height / 2));
    }
};

// One brush for both brush benchmarks. The sheet benchmark leaves its point displaced, while the
// direct one puts it back.
BrushSetup& brushSetup()
{
    static BrushSetup shared;
    return shared;
}

// Both brush benchmarks and the final comparison draw through here, so a difference between
// pictures comes from the point and not from the way of drawing. The frame must have the view's
// size; the white fill wipes the previous step.
QImage drawnView(EditPathStrokesBrushSheetEditView* view, QImage& frame)
{
    frame.fill(Qt::white);
    QPainter painter(&frame);
    view->drawIntoPainter(painter);
    return frame;
}

void BM_BrushEditDragStep_Sheet(benchmark::State& state)
{
    BrushSetup& s = brushSetup();
    EditPathStrokesBrushSheetEditView* view = s.view();
    const auto point = s.brush->segments()[1]->points()[10];
    // Read at each call, since an earlier run leaves the point where its last step put it. All
    // offsets of this run are counted from here.
    const QPointF start = s.handleOf(*point);
    QImage frame(view->size(), QImage::Format_ARGB32_Premultiplied);
    sendMouse(view, QEvent::MouseButtonPress, start);
    if (view->currentPoint() != point)
        throw std::runtime_error("the press missed the point");
    std::int64_t step = 0;
    for (auto _ : state) {
        // Runs from -20 to 19 and then jumps back: step 0 gives -20, step 39 gives 19, step 40
        // gives -20 again. Measuring from the start point keeps the drag from creeping away over
        // thousands of iterations.
        const double offset = double(step++ % 40) - 20;
        sendMouse(view, QEvent::MouseMove, start + QPointF(offset, offset / 2));
        drawnView(view, frame);
    }
    // Taken before the release, which is sent at the start position, so that nothing the release
    // changes can reach this picture.
    const QImage sheetPicture = frame.copy();
    sendMouse(view, QEvent::MouseButtonRelease, start);
    // The same place set directly and drawn directly gives the same picture.
    const double offset = double((step - 1) % 40) - 20;
    // step is one past the last move, hence the step - 1 above: after 50 iterations the last
    // offset is 49 % 40 - 20 = -11.
    const platform::Point t = view->translationForBrushPath();
    const QPointF at = start + QPointF(offset, offset / 2);
    // Turns the widget position back into brush coordinates: flip y, then take off the view's
    // translation. With a view 400 high, a translation of (20, 30) and the pointer at (170, 295),
    // the point becomes (150, 75).
    point->setPosition(platform::Point(at.x() - t.x, (view->height() - at.y()) - t.y));
    QImage direct(view->size(), QImage::Format_ARGB32_Premultiplied);
    if (drawnView(view, direct) != sheetPicture)
        throw std::runtime_error("the dragged view differs from the direct drawing");
    state.counters["points"] = 80;
    reportFrames(state, 1);
}

void BM_BrushEditDragStep_DirectDrawing(benchmark::State& state)
{
    BrushSetup& s = brushSetup();
    EditPathStrokesBrushSheetEditView* view = s.view();
    const auto point = s.brush->segments()[1]->points()[10];
    const platform::Point origin = point->position();
    QImage frame(view->size(), QImage::Format_ARGB32_Premultiplied);
    std::int64_t step = 0;
    for (auto _ : state) {
        const double offset = double(step++ % 40) - 20;
        // A pointer that goes down by offset / 2 lowers y in the brush, whose y axis points up, so
        // the sign is turned against the sheet benchmark's move.
        point->setPosition(platform::Point(origin.x + offset, origin.y - offset / 2));
        drawnView(view, frame);
    }
    // Restores the shared brush, so that this benchmark does not shift the point for a later one.
    point->setPosition(origin);
    state.counters["points"] = 80;
    reportFrames(state, 1);
}

// --- Brush chooser ------------------------------------------------------------------------------

struct ChooserSetup {
    std::unique_ptr<QWidget> host;
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNRectObject> rect;

    ChooserSetup()
    {
        benchsupport::qtApplication();
        host = std::make_unique<QWidget>();
        host->resize(1000, 800);
        host->show();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->primaryObjectsContainer(), std::nullopt);
        rect->setMaskTransform(platform::transformMakeScale(200, 120));
        document->primaryObjectsContainer()->addObject(rect);
    }
};

ChooserSetup& chooserSetup()
{
    static ChooserSetup shared;
    return shared;
}

// Keeps the browser's order, which the comparison with the presets by index depends on. Items of
// another type are passed over.
std::vector<platform::Image> thumbnailsOf(const SelectBrushSheet& sheet)
{
    std::vector<platform::Image> images;
    for (const auto& item : sheet.browserView()->items())
        if (auto thumbnail = std::dynamic_pointer_cast<ImageBrowserItem>(item))
            images.push_back(thumbnail->imageRef());
    return images;
}

// Opens a new sheet in each iteration, so that opening is part of the time. Only the thumbnails of
// the last iteration are compared with the presets.
void BM_BrushChooserFirstScreen_Sheet(benchmark::State& state)
{
    ChooserSetup& s = chooserSetup();
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    std::vector<platform::Image> shown;
    std::size_t count = 0;
    for (auto _ : state) {
        auto sheet = SelectBrushSheet::initWithObjectAndFurtherObjectsToApplyBrush(s.rect, {});
        sheet->openAsSheetModalForWindow(s.host.get());
        ImageBrowserView* browser = sheet->browserView();
        QApplication::processEvents();
        // Both conditions are needed: the list of missing images can be empty while a check is
        // still running. Events are processed while waiting because this is the main thread, which
        // would otherwise block the sheet.
        while (!browser->itemsWithMissingImage().empty() || browser->isCurrentlyCheckingForMissingImages())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Collecting the images and closing the sheet are not part of opening it, so the clock
        // stands still until the next round.
        state.PauseTiming();
        shown = thumbnailsOf(*sheet);
        count = shown.size();
        sheet->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const auto presets = MNPathBrush::allPresetBrushes();
    // The shown thumbnails are in device pixels: at a ratio of 2, each is compared with one drawn
    // for a cell twice as wide and twice as high.
    const double scale = qApp->devicePixelRatio();
    // Has to come before the loop, which indexes both lists with the same i.
    if (shown.size() != presets.size())
        throw std::runtime_error("the chooser does not show every preset");
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (!samePixels(shown[i], presets[i]->createThumbnailWithMaximumSize(
                                      platform::Size(SelectBrushSheet::kCellWidth * scale, SelectBrushSheet::kCellHeight * scale))))
            throw std::runtime_error("a thumbnail differs from the one drawn alone");
    state.counters["threads"] = threads;
    state.counters["thumbnails"] = double(count);
}

void BM_BrushChooserFirstScreen_OneAtATime(benchmark::State& state)
{
    std::size_t count = 0;
    for (auto _ : state) {
        // Asked for inside the loop, so that whatever fetching the presets costs counts in the
        // baseline too.
        const auto presets = MNPathBrush::allPresetBrushes();
        count = presets.size();
        for (const auto& brush : presets)
            benchmark::DoNotOptimize(
                brush->createThumbnailWithMaximumSize(platform::Size(SelectBrushSheet::kCellWidth, SelectBrushSheet::kCellHeight)).data());
    }
    state.counters["threads"] = 1;
    state.counters["thumbnails"] = double(count);
}

} // namespace

// Arg supplies the state.range(0) that the function reads, so it cannot be dropped. Real time is
// the measure because the main thread's own processor time would leave out the workers.
BENCHMARK(BM_ShadedMaterialDragStep_Sheet)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
// Takes no Arg: the function fixes its limit at one thread and never reads a range.
BENCHMARK(BM_ShadedMaterialDragStep_ModelOnOneThread)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushEditDragStep_Sheet)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushEditDragStep_DirectDrawing)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushChooserFirstScreen_Sheet)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushChooserFirstScreen_OneAtATime)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
