#pragma once

// The diffusion pipeline of one model set. So far the layout of its model folder: fourteen
// fixed file and folder names, resolved against the folder without touching the disk (whether
// each exists is decided when the pipeline is made from the folder).
//
// A "<Name>.mlmodelc" entry is a folder holding one model for our runtime (platform/ml/Model.h).

#include <array>
#include <filesystem>
#include <string_view>

class StableDiffusionPipeline {
public:
    struct ResourceURLs {
        explicit ResourceURLs(const std::filesystem::path& resourcesAt);

        std::filesystem::path textEncoderURL;
        std::filesystem::path unetURL;
        std::filesystem::path unetChunk1URL;
        std::filesystem::path unetChunk2URL;
        std::filesystem::path decoderURL;
        std::filesystem::path encoderURL;
        std::filesystem::path safetyCheckerURL;
        std::filesystem::path vocabURL;
        std::filesystem::path mergesURL;
        std::filesystem::path controlNetDirURL;
        std::filesystem::path controlledUnetURL;
        std::filesystem::path controlledUnetChunk1URL;
        std::filesystem::path controlledUnetChunk2URL;
        std::filesystem::path multilingualTextEncoderProjectionURL;

        // The fourteen names, in the order of the fields above.
        static constexpr std::array<std::string_view, 14> names {
            "TextEncoder.mlmodelc",
            "Unet.mlmodelc",
            "UnetChunk1.mlmodelc",
            "UnetChunk2.mlmodelc",
            "VAEDecoder.mlmodelc",
            "VAEEncoder.mlmodelc",
            "SafetyChecker.mlmodelc",
            "vocab.json",
            "merges.txt",
            "controlnet",
            "ControlledUnet.mlmodelc",
            "ControlledUnetChunk1.mlmodelc",
            "ControlledUnetChunk2.mlmodelc",
            "MultilingualTextEncoderProjection.mlmodelc",
        };

        // The fourteen locations, in the same order.
        std::array<std::filesystem::path, 14> all() const;
    };
};
