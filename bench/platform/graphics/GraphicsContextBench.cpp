#include "platform/graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace platform;

namespace {

struct RandomShape {
    Path path;
    Color color;
};

std::vector<RandomShape> makeShapes(int count)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, 2048);
    std::uniform_real_distribution<double> delta(-120, 120);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<RandomShape> shapes;
    shapes.reserve(count);
    for (int i = 0; i < count; ++i) {
        MutablePath m;
        const Point start(pos(rng), pos(rng));
        m.moveTo(start);
        Point p = start;
        for (int k = 0; k < 4; ++k) {
            const Point next(p.x + delta(rng), p.y + delta(rng));
            if (k % 2 == 0) {
                m.lineTo(next);
            } else {
                m.cubicTo({p.x + delta(rng), p.y + delta(rng)}, {next.x + delta(rng), next.y + delta(rng)}, next);
            }
            p = next;
        }
        m.close();
        shapes.push_back({m.path(), Color::rgb(unit(rng), unit(rng), unit(rng), 0.3 + 0.7 * unit(rng))});
    }
    return shapes;
}

// Fills 10,000 random closed paths (lines and cubic curves, about 240 units across, translucent
// colours) into a 2,048 x 2,048 bitmap context.
void BM_Fill10000RandomPaths(benchmark::State& state)
{
    const std::vector<RandomShape> shapes = makeShapes(10000);
    auto ctx = GraphicsContext::createBitmap(Size(2048, 2048));
    for (auto _ : state) {
        for (const RandomShape& s : shapes) {
            ctx->setFillColor(s.color);
            ctx->fillPath(s.path);
        }
        benchmark::DoNotOptimize(ctx->data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shapes.size()));
}
BENCHMARK(BM_Fill10000RandomPaths)->Unit(benchmark::kMillisecond);

} // namespace
