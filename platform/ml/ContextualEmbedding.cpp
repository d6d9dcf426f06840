/*
 * Hands out, for every script, an embedding that reports no assets and a dimension of 0, and whose
 * load() and tokenVectors() fail.
 */
#include "platform/ml/ContextualEmbedding.h"

namespace platform::ml {

namespace {

class UnavailableEmbedding : public ContextualEmbedding {
public:
    explicit UnavailableEmbedding(WritingScript script) : m_script(script) {}

    WritingScript script() const override { return m_script; }
    bool hasAvailableAssets() const override { return false; }
    void requestEmbeddingAssets() override {}
    platform::Result<void> load() override { return unavailable(); }
    void unload() override {}
    std::int64_t dimension() const override { return 0; }
    platform::Result<std::vector<std::vector<double>>> tokenVectors(const std::string&) override { return unavailable(); }

private:
    static platform::Error unavailable()
    {
        // load() and tokenVectors() share this error, so callers see the same domain and code from
        // both.
        return platform::Error {kContextualEmbeddingErrorDomain, 1, "No contextual embedding is available on this system.", {}};
    }

    WritingScript m_script;
};

} // namespace

std::shared_ptr<ContextualEmbedding> ContextualEmbedding::forScript(WritingScript script)
{
    // The result is not null even though nothing can be loaded; callers learn that from
    // hasAvailableAssets() or a failed load().
    return std::make_shared<UnavailableEmbedding>(script);
}

} // namespace platform::ml
