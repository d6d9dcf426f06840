#include "core/ml/diffusion/StableDiffusionPipeline.h"

StableDiffusionPipeline::ResourceURLs::ResourceURLs(const std::filesystem::path& resourcesAt)
    : textEncoderURL(resourcesAt / names[0])
    , unetURL(resourcesAt / names[1])
    , unetChunk1URL(resourcesAt / names[2])
    , unetChunk2URL(resourcesAt / names[3])
    , decoderURL(resourcesAt / names[4])
    , encoderURL(resourcesAt / names[5])
    , safetyCheckerURL(resourcesAt / names[6])
    , vocabURL(resourcesAt / names[7])
    , mergesURL(resourcesAt / names[8])
    , controlNetDirURL(resourcesAt / names[9])
    , controlledUnetURL(resourcesAt / names[10])
    , controlledUnetChunk1URL(resourcesAt / names[11])
    , controlledUnetChunk2URL(resourcesAt / names[12])
    , multilingualTextEncoderProjectionURL(resourcesAt / names[13])
{
}

std::array<std::filesystem::path, 14> StableDiffusionPipeline::ResourceURLs::all() const
{
    return {textEncoderURL, unetURL, unetChunk1URL, unetChunk2URL, decoderURL, encoderURL, safetyCheckerURL, vocabURL,
        mergesURL, controlNetDirURL, controlledUnetURL, controlledUnetChunk1URL, controlledUnetChunk2URL,
        multilingualTextEncoderProjectionURL};
}
