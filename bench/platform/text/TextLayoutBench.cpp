#include "platform/graphics/Path.h"
#include "platform/text/TextLayout.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

std::u16string paragraph()
{
    const std::u16string words = u"Mondrel lays out every letter of a text object as its own outline, with kerning, "
                                 u"tracking and alignment. ";
    std::u16string text;
    while (text.size() < 1000)
        text += words;
    text.resize(1000);
    return text;
}

// Layout and one outline per glyph, the way a text container builds its letters.
void LayoutAndOutlineParagraph(benchmark::State& state)
{
    const std::u16string text = paragraph();
    TextStyle style(*Font::withName("Helvetica Bold", 24));
    style.ligatures = false;
    style.tracking = 1.5;
    style.alignment = TextAlignment::Center;
    for (auto _ : state) {
        Size size = TextLayout::suggestFrameSize(text, style, Size(600, 10000));
        TextLayout layout(text, style, Rect(Point(0, 0), size));
        size_t elements = 0;
        for (size_t i = 0; i < layout.glyphs().size(); ++i)
            elements += layout.glyphOutline(i).elementCount();
        benchmark::DoNotOptimize(elements);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(LayoutAndOutlineParagraph)->Unit(benchmark::kMillisecond);

void LayoutOnly(benchmark::State& state)
{
    const std::u16string text = paragraph();
    TextStyle style(*Font::withName("Helvetica Bold", 24));
    for (auto _ : state) {
        TextLayout layout(text, style, Rect(0, 0, 600, 10000));
        benchmark::DoNotOptimize(layout.lines().size());
    }
}
BENCHMARK(LayoutOnly)->Unit(benchmark::kMillisecond);

} // namespace
