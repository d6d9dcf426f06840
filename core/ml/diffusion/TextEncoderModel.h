#pragma once

// What the pipeline holds of a prompt encoder: its models' loading, and the embedding of a text
// that conditions the U-Net.

#include "core/ml/diffusion/ResourceManaging.h"
#include "platform/ml/ShapedArray.h"

#include <string>

class TextEncoderModel : public ResourceManaging {
public:
    virtual platform::Result<platform::ml::FloatShapedArray> encode(const std::string& text) = 0;
};
