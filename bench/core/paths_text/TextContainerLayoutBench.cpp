// Laying out a text of 1,000 letters: the container's full layout (glyph outlines, centring,
// letter objects, change report) against the bare per-glyph layout of the same string, and one
// letter edit on that text (a rotation, which lays the whole text out again). Both layouts must
// give the same number of outlines and the same ink box (checked once before timing). The
// edit is also timed on a text object, which takes the outline the renderer reads after it.

#include "core/helpers/HVPathsHelper.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/text/Font.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kLetters = 1000;

std::u16string thousandLetters()
{
    const std::u16string words = u"Letters keep their own transforms through every edit of the text. ";
    std::u16string text;
    while (text.size() < kLetters)
        text += words;
    text.resize(kLetters);
    // No control character at either end: every character makes a letter.
    text.back() = u'x';
    return text;
}

platform::Font font()
{
    auto named = platform::Font::withName("NimbusSans-Bold", 24);
    return named ? *named : platform::Font::defaultFont(24);
}

std::vector<platform::Path> bareLayout(const std::u16string& text, const platform::Font& f)
{
    return HVPathsHelper::
        separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
               &text, &f, 2, 1, 0, 2000, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false)
            .value_or(std::vector<platform::Path>());
}

std::shared_ptr<MNTextContainer> container(const std::u16string& text, const platform::Font& f)
{
    auto c = MNTextContainer::create();
    c->beginChanges();
    c->setFont(f);
    c->setMaximumWidth(2000);
    c->setText(text);
    c->endChanges();
    return c;
}

const bool checked = [] {
    const std::u16string text = thousandLetters();
    const platform::Font f = font();
    const auto bare = bareLayout(text, f);
    auto c = container(text, f);
    platform::Rect ink;
    for (const auto& p : bare)
        if (!p.isEmpty())
            ink = ink == platform::Rect() ? p.boundingBox() : platform::rectUnion(ink, p.boundingBox());
    const platform::Rect letters = c->frameForUntransformedLetters();
    if (bare.size() != c->letters().size() || std::fabs(ink.size.width - letters.size.width) > 1e-6 ||
        std::fabs(ink.size.height - letters.size.height) > 1e-6) {
        std::fprintf(stderr, "the container and the bare layout disagree\n");
        std::abort();
    }
    return true;
}();

void BM_ContainerLayoutOfThousandLetters(benchmark::State& state)
{
    const std::u16string text = thousandLetters();
    auto c = container(text, font());
    for (auto _ : state) {
        c->updateLetters();
        benchmark::DoNotOptimize(c->letters().data());
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_ContainerLayoutOfThousandLetters)->Unit(benchmark::kMillisecond);

void BM_BareGlyphLayoutOfThousandLetters(benchmark::State& state)
{
    const std::u16string text = thousandLetters();
    const platform::Font f = font();
    for (auto _ : state) {
        auto paths = bareLayout(text, f);
        benchmark::DoNotOptimize(paths.data());
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_BareGlyphLayoutOfThousandLetters)->Unit(benchmark::kMillisecond);

void BM_OneLetterEditOnThousandLetters(benchmark::State& state)
{
    auto c = container(thousandLetters(), font());
    auto letter = c->letters()[500];
    float angle = 0;
    for (auto _ : state) {
        angle = angle == 0 ? 15.0f : 0.0f;
        letter->setRotation(angle);
        benchmark::DoNotOptimize(c->letters().data());
    }
}
BENCHMARK(BM_OneLetterEditOnThousandLetters)->Unit(benchmark::kMillisecond);

// The same edit on a text object: the layout plus the outline snapshot the renderer reads.
void BM_OneLetterEditOnThousandLetterTextObject(benchmark::State& state)
{
    auto object = MNTextObject::create(nullptr);
    auto c = object->textContainer();
    c->beginChanges();
    c->setFont(font());
    c->setMaximumWidth(2000);
    c->setText(thousandLetters());
    c->endChanges();
    auto letter = c->letters()[500];
    float angle = 0;
    for (auto _ : state) {
        angle = angle == 0 ? 15.0f : 0.0f;
        letter->setRotation(angle);
        benchmark::DoNotOptimize(c->letters().data());
    }
    object->teardown();
}
BENCHMARK(BM_OneLetterEditOnThousandLetterTextObject)->Unit(benchmark::kMillisecond);

} // namespace
