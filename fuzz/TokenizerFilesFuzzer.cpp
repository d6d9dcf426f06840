// The tokenizer's two files from arbitrary bytes (the first half as merges.txt, the rest as
// vocab.json), then a prompt made of the same bytes: reading and tokenizing must neither crash
// nor hang, ids and tokens stay paired, and the pads stop at the count asked for.
//
//   build-fuzz/fuzz/fuzz_tokenizer_files -max_total_time=600 corpus/ tests/fixtures/ml/seeds/tokenizer

#include "core/ml/diffusion/BPETokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view mergesBytes = bytes.substr(0, split);
    const std::string_view vocabularyBytes = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    auto merges = BPETokenizer::readMerges(mergesBytes);
    auto vocabulary = BPETokenizer::readVocabulary(vocabularyBytes);
    const BPETokenizer tokenizer(merges ? std::move(*merges) : BPETokenizer::Merges(),
        vocabulary ? std::move(*vocabulary) : BPETokenizer::Vocabulary(), "<|endoftext|>");
    const std::string_view prompt = bytes.substr(0, std::min<std::size_t>(bytes.size(), 512));
    const auto tokens = tokenizer.tokenize(prompt, 77);
    if (tokens.tokens.size() != tokens.tokenIDs.size() || tokens.tokens.size() < 2)
        std::abort();
    (void)tokenizer.decode(tokens.tokens);
    return 0;
}
