// One frame of the newsletter header at scale 2 (1040 x 400 pixels) with all eight rings and
// their 40 orbiting shapes shown, the envelope open and the paper risen: ours evaluates every
// animation and paints, against replaying the same static scene recorded once (a QPicture of
// the frame's draw calls). The pictures are compared at the frame's moment. Also the sign-up's
// multipart body, figure only. One thread; offscreen.

#include "bench/support/PictureAgreement.h"
#include "bench/support/QtBenchApplication.h"
#include "newsletter/HeaderAnimationView.h"
#include "newsletter/QuillonNewsletter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

namespace {

constexpr double kStart = 10.0;
// Every ring is up and turning, the envelope has opened.
constexpr double kFrameTime = kStart + 5.0;

HeaderAnimationView& header()
{
    static HeaderAnimationView* view = [] {
        benchsupport::qtApplication();
        QuillonNewsletter::shared().setTintColor(platform::Color::rgb(0.0, 0.48, 1.0));
        auto* made = new HeaderAnimationView;
        made->resize(520, 200);
        made->setRandomSeedForTesting(3);
        made->setMediaTimeForTesting(kStart);
        made->envelopeRect = newsletter::Rect {50, 50, 100, 100};
        made->layout();
        made->startEnvelopeAnimation();
        return made;
    }();
    return *view;
}

QImage canvas()
{
    QImage image(1040, 400, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    return image;
}

QImage ours()
{
    QImage image = canvas();
    QPainter painter(&image);
    header().paintScene(painter, kFrameTime);
    return image;
}

const QPicture& recordedScene()
{
    static const QPicture picture = [] {
        QPicture recorded;
        QPainter painter(&recorded);
        header().paintScene(painter, kFrameTime);
        painter.end();
        return recorded;
    }();
    return picture;
}

QImage staticScene()
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPicture(0, 0, recordedScene());
    return image;
}

bool agree(benchmark::State& state)
{
    const QImage a = ours();
    const QImage b = staticScene();
    int shapes = 0;
    for (const auto& ring : header().ringLayers())
        shapes += int(ring->decorationShapeLayers.size());
    state.counters["rings"] = double(header().ringLayers().size());
    state.counters["shapes"] = double(shapes);
    const auto summaryA = bench::summarize(a.constBits(), std::size_t(a.width()), std::size_t(a.height()), std::size_t(a.bytesPerLine()));
    const auto summaryB = bench::summarize(b.constBits(), std::size_t(b.width()), std::size_t(b.height()), std::size_t(b.bytesPerLine()));
    const double difference = bench::meanDifference(a.constBits(), std::size_t(a.bytesPerLine()), b.constBits(),
                                                    std::size_t(b.bytesPerLine()), std::size_t(a.width()), std::size_t(a.height()));
    if (shapes != 40) {
        state.SkipWithError("the scene does not hold 40 shapes");
        return false;
    }
    return bench::picturesAgree(state, summaryA, summaryB, difference);
}

void BM_NewsletterHeaderFrame_StaticSceneReplay(benchmark::State& state)
{
    if (!agree(state))
        return;
    for (auto _ : state) {
        QImage image = staticScene();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_NewsletterHeaderFrame_Ours(benchmark::State& state)
{
    if (!agree(state))
        return;
    for (auto _ : state) {
        QImage image = ours();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_NewsletterMultipartBody(benchmark::State& state)
{
    QuillonNewsletter newsletter;
    newsletter.setApplicationInfo("Mondrel", "5.0");
    const auto fields = newsletter.formFields("ada@example.org", std::string("Ada"), std::string("Lovelace"));
    const std::string boundary = "2F6A1C0E-4B7D-4E59-9E0A-7D2B4C1F8A33-4711-0000000000000001";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto body = QuillonNewsletter::dataForPOSTWithDictionaryWithDictionary(fields, boundary);
        bytes = body ? body->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}

BENCHMARK(BM_NewsletterHeaderFrame_StaticSceneReplay)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_NewsletterHeaderFrame_Ours)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_NewsletterMultipartBody)->Unit(benchmark::kNanosecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
