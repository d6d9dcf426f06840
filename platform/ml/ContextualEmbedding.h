#pragma once

// Per-token vectors of a text from a language model of the system for one writing script, as
// the multilingual prompt encoder reads them. This platform has no such embeddings: the one
// `forScript` gives reports no available assets, loads with an error and embeds nothing.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ml {

enum class WritingScript : std::int32_t {
    latin,
    cyrillic,
    simplifiedChinese,
};

class ContextualEmbedding {
public:
    virtual ~ContextualEmbedding() = default;

    virtual WritingScript script() const = 0;
    // Whether the model's files are on this machine.
    virtual bool hasAvailableAssets() const = 0;
    // Asks for the files in the background; the outcome is not reported.
    virtual void requestEmbeddingAssets() = 0;
    virtual platform::Result<void> load() = 0;
    virtual void unload() = 0;
    // The length of every token vector.
    virtual std::int64_t dimension() const = 0;
    // One vector per token of the text, in text order.
    virtual platform::Result<std::vector<std::vector<double>>> tokenVectors(const std::string& text) = 0;

    static std::shared_ptr<ContextualEmbedding> forScript(WritingScript script);
};

inline constexpr const char* kContextualEmbeddingErrorDomain = "MLContextualEmbedding";

} // namespace platform::ml
