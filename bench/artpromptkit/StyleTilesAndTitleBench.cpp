// The image-generation sheet's views offscreen, on the main thread (one thread), in the same run:
// - the style view with 40 tiles laid out again at a new width, against building those 40 tiles
//   once into an empty view (the baseline); the relayout must keep every tile, and both views
//   drawn at the same width must give the same pixels. Goal: the relayout at least 5x faster.
// - one frame of the title with its twelve flying dots at scale 2, against painting the still
//   title at scale 2 (the baseline); both pictures must agree but for the dots. Goal: the frame
//   at most 1.5x the still title.
// Wall and CPU time are the two time columns; "threads" states the one thread.

#include "artpromptkit/MLContentGenerationSheetStyleSelectionView.h"
#include "core/helpers/HelperLog.h"
#include "core/ml/catalogue/MNMLModelManagerModel.h"
#include "core/ml/qt/MNMLTitleShowcaseView.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include "bench/support/PictureAgreement.h"
#include "bench/support/QtBenchApplication.h"
#include "tests/support/TestOutput.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTiles = 40;
constexpr int kNarrow = 300;
constexpr int kWide = 520;

using View = MLContentGenerationSheetStyleSelectionView;

void setUp(bool animate)
{
    benchsupport::qtApplication();
    HelperLog::setSink([](HelperLog::Channel, std::string_view, int, std::string_view) {});
    MNPreferenceController::userDefaults().setBoolForKey(animate, MondrelCorePreference_AnimateGUI);
}

std::vector<View::Object> fortyModels()
{
    std::vector<View::Object> objects;
    for (int i = 0; i < kTiles; ++i) {
        MNMLModelManagerModel::Fields fields;
        fields.identifier = "model-" + std::to_string(i);
        objects.emplace_back(MNMLModelManagerModel::make(fields, nullptr));
    }
    return objects;
}

QImage render(QWidget& widget)
{
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bench::PictureSummary summaryOf(const QImage& image)
{
    return bench::summarize(image.constBits(), std::size_t(image.width()), std::size_t(image.height()),
                                   std::size_t(image.bytesPerLine()));
}

// The same objects drawn by two views at one width must be the same pixels.
bool sameTiles(benchmark::State& state, View& a, View& b)
{
    a.resize(kWide, int(a.requiredHeightForWidth(kWide)));
    b.resize(kWide, int(b.requiredHeightForWidth(kWide)));
    const QImage first = render(a), second = render(b);
    first.save(QString::fromStdString(mondrel::test::picturePath("artpromptkit-bench/forty-style-tiles.png")));
    if (first.isNull() || first != second) {
        state.SkipWithError("the relaid-out tiles draw other pixels than freshly built ones");
        return false;
    }
    return true;
}

void BM_BuildFortyStyleTiles(benchmark::State& state)
{
    setUp(false);
    const auto objects = fortyModels();
    std::unique_ptr<View> view;
    for (auto _ : state) {
        state.PauseTiming();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view = std::make_unique<View>();
        view->resize(kNarrow, 1000);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        view->setModelsOrModelConfigurations(objects);
    }
    if (int(view->itemViews().size()) != kTiles)
        state.SkipWithError("the build does not end in one tile per model");
    View other;
    other.show();
    other.setModelsOrModelConfigurations(objects);
    sameTiles(state, *view, other);
    state.counters["threads"] = 1;
    state.counters["tiles"] = double(view->itemViews().size());
}
BENCHMARK(BM_BuildFortyStyleTiles)->Unit(benchmark::kMicrosecond);

void BM_RelayoutFortyStyleTilesAtANewWidth(benchmark::State& state)
{
    setUp(false);
    const auto objects = fortyModels();
    View view;
    view.resize(kNarrow, 1000);
    // Shown, so that a new size reaches the view as a resize event, as in the sheet.
    view.show();
    view.setModelsOrModelConfigurations(objects);
    QApplication::processEvents();
    const auto tiles = view.itemViews();
    bool narrow = false;
    for (auto _ : state) {
        view.resize(narrow ? kNarrow : kWide, 1000);
        narrow = !narrow;
    }
    if (view.itemViews() != tiles)
        state.SkipWithError("the relayout did not keep the tiles");
    View fresh;
    fresh.show();
    fresh.setModelsOrModelConfigurations(objects);
    sameTiles(state, view, fresh);
    state.counters["threads"] = 1;
    state.counters["tiles"] = double(view.itemViews().size());
}
BENCHMARK(BM_RelayoutFortyStyleTilesAtANewWidth)->Unit(benchmark::kMicrosecond);

struct Title {
    MNMLTitleShowcaseView view;
    explicit Title(bool flying)
    {
        setUp(true);
        view.resize(825, 260);
        // Not shown, so no resize event: laid out for the pictures.
        view.layoutLayers();
        if (flying) {
            view.addProgressFlyingDecorationsAnimation();
            view.animateProgressFlyingDecorations();
            view.showFlightAtTime(1.1);
        }
    }
};

// The flying frame against the still title: the dots add a little paint, nothing else moves.
void compareTitles(benchmark::State& state, const QImage& flying, const QImage& still)
{
    if (flying == still) {
        state.SkipWithError("the flying frame draws no dots");
        return;
    }
    const double difference = bench::meanDifference(flying.constBits(), std::size_t(flying.bytesPerLine()),
                                                           still.constBits(), std::size_t(still.bytesPerLine()),
                                                           std::size_t(flying.width()), std::size_t(flying.height()));
    bench::picturesAgree(state, summaryOf(flying), summaryOf(still), difference, 2.0);
}

void BM_StillTitleAtScale2(benchmark::State& state)
{
    Title still(false);
    QImage image;
    for (auto _ : state)
        image = render(still.view);
    Title flying(true);
    compareTitles(state, render(flying.view), image);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_StillTitleAtScale2)->Unit(benchmark::kMicrosecond);

void BM_FlyingDotsTitleFrameAtScale2(benchmark::State& state)
{
    Title flying(true);
    QImage image;
    for (auto _ : state)
        image = render(flying.view);
    Title still(false);
    image.save(QString::fromStdString(mondrel::test::picturePath("artpromptkit-bench/title-flying-frame.png")));
    compareTitles(state, image, render(still.view));
    state.counters["threads"] = 1;
    state.counters["dots"] = flying.view.flyingDecorationCount();
}
BENCHMARK(BM_FlyingDotsTitleFrameAtScale2)->Unit(benchmark::kMicrosecond);

} // namespace
