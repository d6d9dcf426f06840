/*
 * Turns a prompt into the embedding that conditions the U-Net: tokenizes it to the length the
 * model's first input declares, runs the model and returns its "last_hidden_state" with every sign
 * flipped. The input's name and shape are read from the model on each call, so differing lengths
 * work without a change here. Unsuitable inputs or outputs come back as errors.
 */
#include "core/ml/diffusion/TextEncoder.h"

#include "core/ml/diffusion/ModelPartErrors.h"

#include <cstdio>

using platform::ml::FeatureProvider;
using platform::ml::FloatShapedArray;

TextEncoder::TextEncoder(BPETokenizer tokenizer, const std::filesystem::path& modelAt,
                         const platform::ml::ModelConfiguration& configuration)
    : m_tokenizer(std::move(tokenizer))
    , m_model(ManagedMLModel::create(modelAt, configuration))
{
}

platform::Result<FloatShapedArray> TextEncoder::encode(const std::string& text)
{
    return m_model->perform([&](const platform::ml::Model& model) -> platform::Result<FloatShapedArray> {
        const auto& inputs = model.description().inputs;
        if (inputs.empty() || inputs.front().type != platform::ml::FeatureType::multiArray)
            return modelPartError(ModelPartErrorCode::modelHasNoInput, "The text encoder has no multi-array input.");
        const platform::ml::FeatureDescription& input = inputs.front();
        const std::int64_t inputLength = input.shape.back();
        // The count test requires every axis but the last to be 1: [1, 77] holds 77 elements and
        // passes, [2, 77] holds 154 and is refused.
        if (inputLength < 1 || inputLength > kMaximumInputLength
            || *platform::ml::elementCount(input.shape) != inputLength)
            return modelPartError(ModelPartErrorCode::unexpectedInputShape,
                "The text encoder's input " + platform::ml::shapeDescription(input.shape) + " is not one row of 1 to 4096 tokens.");

        BPETokenizer::Tokens tokens = m_tokenizer.tokenize(text, inputLength);
        // With 80 ids for 77 places the last three go. Both lists are cut alike so the printed
        // text matches what the model receives.
        if (static_cast<std::int64_t>(tokens.tokenIDs.size()) > inputLength) {
            tokens.tokens.resize(static_cast<std::size_t>(inputLength));
            tokens.tokenIDs.resize(static_cast<std::size_t>(inputLength));
            const std::string line = "Needed to truncate input '" + text + "' to '" + m_tokenizer.decode(tokens.tokens) + "'\n";
            // Written by length, not as a format string, so a '%' in the prompt is printed
            // literally.
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        }
        FloatShapedArray ids = FloatShapedArray::uninitialized(input.shape);
        // Ids travel as floats, which hold integers exactly up to 16,777,216.
        for (std::size_t i = 0; i < tokens.tokenIDs.size(); ++i)
            ids[i] = static_cast<float>(tokens.tokenIDs[i]);

        auto result = model.prediction(FeatureProvider {{input.name, std::move(ids)}});
        if (!result)
            return result.error();
        const platform::ml::FeatureValue* hidden = result->featureValueForName("last_hidden_state");
        // An absent output and one that doesn't convert to floats both end in the error below.
        auto embedding = hidden ? platform::ml::floatMultiArray(*hidden) : std::nullopt;
        if (!embedding)
            return modelPartError(ModelPartErrorCode::modelHasNoOutput,
                "The text encoder gave no multi-array \"last_hidden_state\".");
        // Negation is exact in every precision: negating the float is negating the value.
        for (float& value : embedding->scalars())
            value = -value;
        return std::move(*embedding);
    });
}
