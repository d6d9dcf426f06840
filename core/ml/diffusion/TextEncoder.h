#pragma once

// The prompt encoder of a model set: the tokenizer's ids through the text-encoder model,
// negated ("last_hidden_state", shape [1, input length, hidden size]). A prompt longer than the
// model's input is cut to it, and a line on standard output says so.

#include "core/ml/diffusion/BPETokenizer.h"
#include "core/ml/diffusion/ManagedMLModel.h"
#include "core/ml/diffusion/TextEncoderModel.h"

class TextEncoder : public TextEncoderModel {
public:
    // The longest input a text-encoder model may declare (its token count).
    static constexpr std::int64_t kMaximumInputLength = 4096;

    TextEncoder(BPETokenizer tokenizer, const std::filesystem::path& modelAt, const platform::ml::ModelConfiguration& configuration);

    const BPETokenizer& tokenizer() const { return m_tokenizer; }
    const std::shared_ptr<ManagedMLModel>& model() const { return m_model; }

    platform::Result<void> loadResources() override { return m_model->loadResources(); }
    void unloadResources() override { m_model->unloadResources(); }
    platform::Result<platform::ml::FloatShapedArray> encode(const std::string& text) override;

private:
    BPETokenizer m_tokenizer;
    std::shared_ptr<ManagedMLModel> m_model;
};
