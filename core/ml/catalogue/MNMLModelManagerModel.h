#pragma once

// The entries of the model catalogue: a downloadable model set, its styles ("configurations",
// which change the prompt and the vectorization) and their example prompts. Entries are made
// from the catalogue file by the model manager and replaced with it; holders match them by
// identifier. A model's identifier names its folder on disk, so only identifiers of
// [A-Za-z0-9._-] without ".." ever reach an entry (the manager drops the others).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNMLModelManager;
class MNMLModelManagerModel;
class MNMLModelManagerModelConfiguration;

class MNMLModelManagerModelConfigurationExamplePrompt {
public:
    // "prompt" or "prompt;seed"; any other number of semicolons gives neither.
    MNMLModelManagerModelConfigurationExamplePrompt(const std::string& text,
                                                    std::weak_ptr<MNMLModelManagerModelConfiguration> configuration);

    std::shared_ptr<MNMLModelManagerModelConfiguration> modelConfiguration() const { return m_modelConfiguration.lock(); }
    const std::optional<std::string>& prompt() const { return m_prompt; }
    void setPrompt(std::optional<std::string> prompt) { m_prompt = std::move(prompt); }
    // 0 means none.
    std::uint32_t seed() const { return m_seed; }
    void setSeed(std::uint32_t seed) { m_seed = seed; }

private:
    std::weak_ptr<MNMLModelManagerModelConfiguration> m_modelConfiguration;
    std::optional<std::string> m_prompt;
    std::uint32_t m_seed = 0;
};

class MNMLModelManagerModelConfiguration {
public:
    struct Fields {
        std::string identifier;
        std::string promptPrefix, promptSuffix, negativePromptPrefix, negativePromptSuffix;
        double vectorizeDetailFactor = 0;
        bool shouldTryToRemoveBackground = false;
        std::int64_t cropImageByPixels = 0;
        bool shouldConvertToGrayscale = false;
        std::vector<std::string> examplePrompts;
    };
    static std::shared_ptr<MNMLModelManagerModelConfiguration> make(const Fields& fields,
                                                                    std::weak_ptr<MNMLModelManagerModel> model);

    std::shared_ptr<MNMLModelManagerModel> model() const { return m_model.lock(); }
    const std::string& identifier() const { return m_fields.identifier; }
    const std::string& promptPrefix() const { return m_fields.promptPrefix; }
    const std::string& promptSuffix() const { return m_fields.promptSuffix; }
    const std::string& negativePromptPrefix() const { return m_fields.negativePromptPrefix; }
    const std::string& negativePromptSuffix() const { return m_fields.negativePromptSuffix; }
    double vectorizeDetailFactor() const { return m_fields.vectorizeDetailFactor; }
    bool shouldTryToRemoveBackground() const { return m_fields.shouldTryToRemoveBackground; }
    std::int64_t cropImageByPixels() const { return m_fields.cropImageByPixels; }
    bool shouldConvertToGrayscale() const { return m_fields.shouldConvertToGrayscale; }
    const std::vector<std::shared_ptr<MNMLModelManagerModelConfigurationExamplePrompt>>& examplePrompts() const
    {
        return m_examplePrompts;
    }

    // The core string table's "_MLModelConfigurations_<identifier>".
    std::string localizedDisplayName() const;
    // The name of the style's thumbnail image: "MLThumbnails_<model base name>_<identifier>".
    std::string thumbnailImageName() const;
    // Prefix, blank, the user's text, blank, suffix (each blank only beside a non-empty part).
    std::string modifiedPromptForUserPrompt(const std::optional<std::string>& prompt) const;
    std::string negativeModifiedPromptForUserPrompt(const std::optional<std::string>& prompt) const;
    bool isEqual(const MNMLModelManagerModelConfiguration* other) const;

private:
    MNMLModelManagerModelConfiguration() = default;
    Fields m_fields;
    std::weak_ptr<MNMLModelManagerModel> m_model;
    std::vector<std::shared_ptr<MNMLModelManagerModelConfigurationExamplePrompt>> m_examplePrompts;
};

class MNMLModelManagerModel {
public:
    struct Fields {
        std::string identifier;
        std::string zipName;
        // Our catalogue's additions: the package's SHA-256 (lower-case hex) and byte size (0: unknown).
        std::string sha256;
        std::uint64_t size = 0;
        std::int32_t memoryEnvironment = 0;
        std::vector<MNMLModelManagerModelConfiguration::Fields> configurations;
    };
    static std::shared_ptr<MNMLModelManagerModel> make(const Fields& fields, MNMLModelManager* manager);

    MNMLModelManager* mlModelManager() const { return m_manager; }
    const std::string& identifier() const { return m_identifier; }
    const std::string& zipName() const { return m_zipName; }
    const std::string& sha256() const { return m_sha256; }
    std::uint64_t size() const { return m_size; }
    std::int32_t memoryEnvironment() const { return m_memoryEnvironment; }
    const std::vector<std::shared_ptr<MNMLModelManagerModelConfiguration>>& configurations() const { return m_configurations; }

    // The identifier up to its first "_" (all of it without one): the base of display texts and thumbnails.
    std::string identifierWithoutSpecification() const;
    // The core string table's "_MLModels_<base name>".
    std::string localizedDisplayName() const;
    // "MLThumbnails_<base name>".
    std::string thumbnailImageName() const;
    bool isDownloaded() const;
    std::string downloadURL() const;
    std::filesystem::path localModelURL() const;
    bool isEqual(const MNMLModelManagerModel* other) const;

    // Observers of "isDownloaded": told whenever it may have changed.
    using Observer = std::function<void()>;
    std::uint64_t addIsDownloadedObserver(Observer observer);
    void removeIsDownloadedObserver(std::uint64_t token);
    void announceIsDownloadedChange();

private:
    MNMLModelManagerModel() = default;
    MNMLModelManager* m_manager = nullptr;
    std::string m_identifier, m_zipName, m_sha256;
    std::uint64_t m_size = 0;
    std::int32_t m_memoryEnvironment = 0;
    std::vector<std::shared_ptr<MNMLModelManagerModelConfiguration>> m_configurations;
    std::map<std::uint64_t, Observer> m_observers;
    std::uint64_t m_nextObserver = 1;
};
