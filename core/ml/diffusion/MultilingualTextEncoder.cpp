/*
 * Turns a prompt into a float array of shape {1, 256, dimension}, or into whatever an optional
 * adapter model makes of that array. The constructor settles the embedding and creates an adapter
 * only when it is given a path. encode asks the embedding for token vectors, lays them row by row
 * into a double buffer, and then either converts the buffer to float or runs the adapter on it.
 * Loading and unloading treat the two as a pair, and failures travel back as Result values.
 */
#include "core/ml/diffusion/MultilingualTextEncoder.h"

#include <algorithm>

using platform::ml::DoubleShapedArray;
using platform::ml::FeatureProvider;
using platform::ml::FloatShapedArray;

std::string_view scriptRawValue(Script script)
{
    switch (script) {
    case Script::cyrillic: return "cyrillic";
    case Script::cjk: return "cjk";
    case Script::latin: break;
    }
    // Latin leaves the switch by break, so a value outside the enumerators also reads as latin and
    // each path returns something.
    return "latin";
}

// Searches the names scriptRawValue gives, so both directions share one spelling. A new script
// must join this list too, or its name reads back as nullopt.
std::optional<Script> scriptFromRawValue(std::string_view rawValue)
{
    for (Script script : {Script::latin, Script::cyrillic, Script::cjk})
        if (scriptRawValue(script) == rawValue)
            return script;
    return std::nullopt;
}

platform::ml::WritingScript platformScript(Script script)
{
    switch (script) {
    case Script::cyrillic: return platform::ml::WritingScript::cyrillic;
    case Script::cjk: return platform::ml::WritingScript::simplifiedChinese;
    case Script::latin: break;
    }
    return platform::ml::WritingScript::latin;
}

platform::Error MultilingualTextEncoder::error(ErrorCode code, std::string_view expected, std::string_view actual)
{
    std::string text;
    switch (code) {
    case ErrorCode::incompatibleAdapterInputDataFormat:
        text = "The adapter model input expected to be " + std::string(expected) + " but is " + std::string(actual) + ".";
        break;
    case ErrorCode::incompatibleAdapterOutputDataFormat:
        text = "The adapter model output expected to be " + std::string(expected) + " but is " + std::string(actual) + ".";
        break;
    case ErrorCode::missingEmbeddingResource:
        text = "Resources required for generating embeddings are missing. Make sure that your device is connected to "
               "the internet and try again.";
        break;
    case ErrorCode::missingAdapterInput: text = "The adapter model is missing an input."; break;
    case ErrorCode::missingAdapterOutput: text = "The adapter model is missing an output."; break;
    }
    // The enumerator's number becomes the reported code, for example 3 for
    // missingEmbeddingResource, so renumbering the enumerators changes what is reported.
    return platform::Error {kErrorDomain, static_cast<std::int64_t>(code), std::move(text), {}};
}

MultilingualTextEncoder::MultilingualTextEncoder(const std::optional<std::filesystem::path>& modelAt,
                                                 const platform::ml::ModelConfiguration& configuration, Script script,
                                                 std::shared_ptr<platform::ml::ContextualEmbedding> embedding)
    : m_embeddingModel(embedding ? std::move(embedding) : platform::ml::ContextualEmbedding::forScript(platformScript(script)))
{
    if (modelAt)
        m_adapter = ManagedMLModel::create(*modelAt, configuration);
    // The request is only started here and its outcome is not looked at; encode asks whether the
    // assets are there on each call.
    m_embeddingModel->requestEmbeddingAssets();
}

platform::Result<void> MultilingualTextEncoder::loadResources()
{
    // An adapter that fails to load ends the call before the embedding is touched, so its error is
    // the one returned.
    if (m_adapter)
        if (auto loaded = m_adapter->loadResources(); !loaded)
            return loaded;
    return m_embeddingModel->load();
}

void MultilingualTextEncoder::unloadResources()
{
    if (m_adapter)
        m_adapter->unloadResources();
    m_embeddingModel->unload();
}

platform::Result<FloatShapedArray> MultilingualTextEncoder::encode(const std::string& text)
{
    if (!m_embeddingModel->hasAvailableAssets())
        return error(ErrorCode::missingEmbeddingResource);
    auto vectors = m_embeddingModel->tokenVectors(text);
    if (!vectors)
        return vectors.error();
    // A negative dimension counts as 0, because the casts to size_t below would turn it into a
    // huge number. Each row then has no columns and nothing is copied.
    const std::int64_t dimension = std::max<std::int64_t>(m_embeddingModel->dimension(), 0);
    // The zeros are the padding: with 5 tokens, rows 5 to 255 keep them, as does the tail of a
    // vector shorter than the dimension.
    auto buffer = DoubleShapedArray::make({1, m_maximumEmbeddingSequenceLength, dimension}, 0.0);
    if (!buffer)
        return buffer.error();
    // Row k holds token k; tokens past the last row are left out, and a vector longer than the
    // dimension is cut to it.
    const std::size_t rows = std::min<std::size_t>(vectors->size(), static_cast<std::size_t>(m_maximumEmbeddingSequenceLength));
    for (std::size_t k = 0; k < rows; ++k) {
        const auto& vector = (*vectors)[k];
        const std::size_t columns = std::min<std::size_t>(vector.size(), static_cast<std::size_t>(dimension));
        // With one batch, row k begins at k * dimension: for a dimension of 512, token 2 starts at
        // element 1024. The limit on columns keeps a long vector from running into the next row.
        std::copy_n(vector.begin(), columns, buffer->data() + k * static_cast<std::size_t>(dimension));
    }
    if (!m_adapter)
        return buffer->converted<float>();

    return m_adapter->perform([&](const platform::ml::Model& model) -> platform::Result<FloatShapedArray> {
        const auto& description = model.description();
        if (description.inputs.empty())
            return error(ErrorCode::missingAdapterInput);
        // The adapter gets the double buffer under the name of its first declared input; the
        // conversion to float belongs to the path without an adapter.
        auto result = model.prediction(FeatureProvider {{description.inputs.front().name, *buffer}});
        if (!result)
            return result.error();
        if (description.outputs.empty())
            return error(ErrorCode::missingAdapterOutput);
        const platform::ml::FeatureDescription& output = description.outputs.front();
        const platform::ml::FeatureValue* value = result->featureValueForName(output.name);
        // An absent output and one that cannot be read as a float array both end as nullopt and
        // share the format error below, which names the type the model declares.
        auto array = value ? platform::ml::floatMultiArray(*value) : std::nullopt;
        if (!array)
            return error(ErrorCode::incompatibleAdapterOutputDataFormat,
                platform::ml::featureTypeName(platform::ml::FeatureType::multiArray), platform::ml::featureTypeName(output.type));
        return std::move(*array);
    });
}
