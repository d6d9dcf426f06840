// One keystroke into a text of 1,000 letters while it is edited on the canvas (the input
// method's insertion, which lays the whole text out again, then its removal) against laying
// that text out once. Both must reach the same letters: checked once before timing.

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "platform/text/Font.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kLetters = 1000;
constexpr std::size_t kNotFound = MNCanvasTextInputClient::kNotFound;

std::u16string thousandLetters()
{
    const std::u16string words = u"Typing on the canvas lays every letter out again. ";
    std::u16string text;
    while (text.size() < kLetters)
        text += words;
    text.resize(kLetters);
    text.back() = u'x';
    return text;
}

std::shared_ptr<MNTextContainer> container(const std::u16string& text)
{
    auto named = platform::Font::withName("NimbusSans-Bold", 24);
    auto c = MNTextContainer::create();
    c->beginChanges();
    c->setFont(named ? *named : platform::Font::defaultFont(24));
    c->setMaximumWidth(2000);
    c->setText(text);
    c->endChanges();
    return c;
}

const bool checked = [] {
    auto typed = container(thousandLetters());
    typed->insertText(u"K", {kNotFound, 0});
    auto once = container(u"K" + thousandLetters());
    if (typed->text() != once->text() || typed->letters().size() != once->letters().size() ||
        typed->frameForUntransformedLetters() != once->frameForUntransformedLetters()) {
        std::fprintf(stderr, "typing and laying out once disagree\n");
        std::abort();
    }
    return true;
}();

void BM_KeystrokeIntoThousandLetters(benchmark::State& state)
{
    auto c = container(thousandLetters());
    bool inserted = false;
    for (auto _ : state) {
        // A letter typed at the caret, then taken out again, so the text keeps its length.
        if (inserted)
            c->insertText(u"", {0, 1});
        else
            c->insertText(u"K", {kNotFound, 0});
        inserted = !inserted;
        benchmark::DoNotOptimize(c->letters().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeystrokeIntoThousandLetters)->Unit(benchmark::kMillisecond);

void BM_LayoutOfThousandLettersOnce(benchmark::State& state)
{
    auto c = container(thousandLetters());
    for (auto _ : state) {
        c->updateLetters();
        benchmark::DoNotOptimize(c->letters().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayoutOfThousandLettersOnce)->Unit(benchmark::kMillisecond);

} // namespace
