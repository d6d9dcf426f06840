// The prompt tokenizer on 1,000 prompts of 20 words each (a figure only: there is no baseline to
// set it against). The merges are every pair of letters and then the words' own pieces, as a
// trained list would hold them; the vocabulary holds every symbol the merges make.

#include "core/ml/diffusion/BPETokenizer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kWords = {"logo", "badge", "golden", "lion", "vintage", "emblem", "mountain", "coffee",
    "shop", "minimal", "geometric", "fox", "ribbon", "circle", "crest", "watercolor", "neon", "sunset", "bold", "script",
    "retro", "star", "ocean", "wave", "leaf", "forest", "studio", "bakery", "crown", "shield"};

BPETokenizer makeTokenizer()
{
    BPETokenizer::Merges merges;
    BPETokenizer::Vocabulary vocabulary {{"<|startoftext|>", 0}, {"<|endoftext|>", 1}};
    std::int64_t rank = 0;
    const auto addSymbol = [&](const std::string& symbol) { vocabulary.emplace(symbol, static_cast<std::int64_t>(vocabulary.size())); };
    for (char a = 'a'; a <= 'z'; ++a) {
        addSymbol(std::string(1, a));
        addSymbol(std::string(1, a) + "</w>");
    }
    // Each word merged from the left, piece by piece.
    for (const std::string& word : kWords) {
        std::string piece(1, word[0]);
        for (std::size_t i = 1; i < word.size(); ++i) {
            const std::string next = i + 1 == word.size() ? std::string(1, word[i]) + "</w>" : std::string(1, word[i]);
            merges[{piece, next}] = rank++;
            piece += next;
            addSymbol(piece);
        }
    }
    return BPETokenizer(std::move(merges), std::move(vocabulary), "<|endoftext|>");
}

std::vector<std::string> makePrompts()
{
    std::vector<std::string> prompts;
    std::uint32_t state = 12345;
    for (int p = 0; p < 1000; ++p) {
        std::string prompt;
        for (int w = 0; w < 20; ++w) {
            state = state * 1664525u + 1013904223u;
            prompt += (w ? (w % 7 == 0 ? ", " : " ") : "") + kWords[(state >> 16) % kWords.size()];
        }
        prompts.push_back(prompt);
    }
    return prompts;
}

void BM_Tokenize1000PromptsOf20Words(benchmark::State& state)
{
    const BPETokenizer tokenizer = makeTokenizer();
    const std::vector<std::string> prompts = makePrompts();
    std::size_t tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        for (const std::string& prompt : prompts)
            tokens += tokenizer.tokenize(prompt, 77).tokenIDs.size();
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["threads"] = 1;
    state.counters["tokens"] = static_cast<double>(tokens);
}

BENCHMARK(BM_Tokenize1000PromptsOf20Words)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
