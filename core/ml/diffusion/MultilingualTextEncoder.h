#pragma once

// The prompt encoder of multilingual model sets: per-token vectors of the system's contextual
// embedding for a writing script, 256 token rows (tokens past them are left out), optionally
// through a projection model (the adapter). This platform offers no contextual embedding, so
// `encode` fails with missingEmbeddingResource before any model runs; nothing in the system
// chooses this encoder, and tests give it an embedding of their own.

#include "core/ml/diffusion/ManagedMLModel.h"
#include "core/ml/diffusion/TextEncoderModel.h"
#include "platform/ml/ContextualEmbedding.h"

#include <optional>
#include <string_view>

enum class Script : std::int32_t {
    latin,
    cyrillic,
    cjk,
};
// "latin", "cyrillic", "cjk"; exactly these (case-sensitive) read back.
std::string_view scriptRawValue(Script script);
std::optional<Script> scriptFromRawValue(std::string_view rawValue);
// Latin, Cyrillic, Simplified Chinese.
platform::ml::WritingScript platformScript(Script script);

class MultilingualTextEncoder : public TextEncoderModel {
public:
    static constexpr const char* kErrorDomain = "MultilingualTextEncoder.Error";
    enum class ErrorCode : std::int64_t {
        incompatibleAdapterInputDataFormat = 1,
        incompatibleAdapterOutputDataFormat = 2,
        missingEmbeddingResource = 3,
        missingAdapterInput = 4,
        missingAdapterOutput = 5,
    };
    // The errors with their texts; the two format errors name the feature types they compare.
    static platform::Error error(ErrorCode code, std::string_view expected = {}, std::string_view actual = {});

    // `embedding` stands in for the system's (ContextualEmbedding::forScript when null).
    MultilingualTextEncoder(const std::optional<std::filesystem::path>& modelAt,
                            const platform::ml::ModelConfiguration& configuration, Script script,
                            std::shared_ptr<platform::ml::ContextualEmbedding> embedding = nullptr);

    const std::shared_ptr<ManagedMLModel>& adapter() const { return m_adapter; }
    const std::shared_ptr<platform::ml::ContextualEmbedding>& embeddingModel() const { return m_embeddingModel; }
    std::int64_t maximumEmbeddingSequenceLength() const { return m_maximumEmbeddingSequenceLength; }

    platform::Result<void> loadResources() override;
    void unloadResources() override;
    platform::Result<platform::ml::FloatShapedArray> encode(const std::string& text) override;

private:
    std::shared_ptr<ManagedMLModel> m_adapter;
    std::shared_ptr<platform::ml::ContextualEmbedding> m_embeddingModel;
    std::int64_t m_maximumEmbeddingSequenceLength = 256;
};
