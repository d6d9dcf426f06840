/*
 * Builds catalogue entries as a tree: a model owns its configurations, a configuration owns its
 * example prompts, and the links back up are weak, so no ownership cycle forms. Both make
 * functions create the parent first, because its children take a pointer to it. Questions about
 * the disk and the server go through the manager pointer handed to make and answer false or empty
 * when it is null. Entries compare by identifier, so one from an earlier catalogue still matches
 * its replacement.
 */
#include "core/ml/catalogue/MNMLModelManagerModel.h"

#include "core/ml/catalogue/MNMLModelManager.h"
#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Without the core bundle the key itself is returned, so a caller gets some text rather than none.
std::string coreText(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key) : key;
}

// The leading decimal integer of a text, as a number reader of texts takes it: blanks, a sign,
// digits; anything else gives 0.
std::int64_t integerValue(const std::string& text)
{
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would be taken for this one's.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == ERANGE ? (value < 0 ? INT64_MIN : INT64_MAX) : value;
}

// The blank depends on the prefix or suffix alone, not on the text: prefix "a" with text "cat"
// gives "a cat", and with no text gives "a " with the blank kept.
std::string modified(const std::string& prefix, const std::optional<std::string>& text, const std::string& suffix)
{
    std::string result = text.value_or("");
    if (!prefix.empty())
        result = prefix + " " + result;
    if (!suffix.empty())
        result += " " + suffix;
    return result;
}

} // namespace

MNMLModelManagerModelConfigurationExamplePrompt::MNMLModelManagerModelConfigurationExamplePrompt(
    const std::string& text, std::weak_ptr<MNMLModelManagerModelConfiguration> configuration)
    : m_modelConfiguration(std::move(configuration))
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop has no condition because the last part has no semicolon after it and must be stored
    // before the break. Even an empty text gives one part, so its prompt is set but empty.
    for (std::size_t at = text.find(';'); ; at = text.find(';', start)) {
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    // "a cat;42" gives the prompt "a cat" and seed 42; "a;b;c" has three parts and leaves the
    // prompt unset and the seed 0.
    if (parts.size() == 2) {
        m_prompt = parts[0];
        // The cast keeps the low 32 bits: "4294967297" becomes 1 and "-1" becomes 4294967295.
        m_seed = static_cast<std::uint32_t>(integerValue(parts[1]));
    } else if (parts.size() == 1) {
        m_prompt = parts[0];
    }
}

std::shared_ptr<MNMLModelManagerModelConfiguration> MNMLModelManagerModelConfiguration::make(
    const Fields& fields, std::weak_ptr<MNMLModelManagerModel> model)
{
    // Plain new, because make_shared cannot reach the private constructor.
    std::shared_ptr<MNMLModelManagerModelConfiguration> configuration(new MNMLModelManagerModelConfiguration);
    configuration->m_fields = fields;
    configuration->m_model = std::move(model);
    for (const std::string& text : fields.examplePrompts)
        configuration->m_examplePrompts.push_back(
            std::make_shared<MNMLModelManagerModelConfigurationExamplePrompt>(text, configuration));
    return configuration;
}

std::string MNMLModelManagerModelConfiguration::localizedDisplayName() const
{
    return coreText("_MLModelConfigurations_" + identifier());
}

std::string MNMLModelManagerModelConfiguration::thumbnailImageName() const
{
    auto owner = model();
    // The model is held weakly and may be gone; the name then has an empty middle part,
    // "MLThumbnails__" and the identifier.
    return "MLThumbnails_" + (owner ? owner->identifierWithoutSpecification() : std::string()) + "_" + identifier();
}

std::string MNMLModelManagerModelConfiguration::modifiedPromptForUserPrompt(const std::optional<std::string>& prompt) const
{
    return modified(promptPrefix(), prompt, promptSuffix());
}

std::string MNMLModelManagerModelConfiguration::negativeModifiedPromptForUserPrompt(const std::optional<std::string>& prompt) const
{
    return modified(negativePromptPrefix(), prompt, negativePromptSuffix());
}

// The owning model is not compared, so styles of two models with the same identifier count as
// equal.
bool MNMLModelManagerModelConfiguration::isEqual(const MNMLModelManagerModelConfiguration* other) const
{
    return other && (other == this || other->identifier() == identifier());
}

std::shared_ptr<MNMLModelManagerModel> MNMLModelManagerModel::make(const Fields& fields, MNMLModelManager* manager)
{
    std::shared_ptr<MNMLModelManagerModel> model(new MNMLModelManagerModel);
    // A raw pointer that nothing in this class clears: the manager must outlive the calls that
    // reach it, such as isDownloaded and localModelURL.
    model->m_manager = manager;
    model->m_identifier = fields.identifier;
    model->m_zipName = fields.zipName;
    model->m_sha256 = fields.sha256;
    model->m_size = fields.size;
    model->m_memoryEnvironment = fields.memoryEnvironment;
    for (const auto& configuration : fields.configurations)
        model->m_configurations.push_back(MNMLModelManagerModelConfiguration::make(configuration, model));
    return model;
}

std::string MNMLModelManagerModel::identifierWithoutSpecification() const
{
    // Without "_" find gives npos, and substr then takes the whole identifier.
    return m_identifier.substr(0, m_identifier.find('_'));
}

std::string MNMLModelManagerModel::localizedDisplayName() const
{
    return coreText("_MLModels_" + identifierWithoutSpecification());
}

std::string MNMLModelManagerModel::thumbnailImageName() const
{
    return "MLThumbnails_" + identifierWithoutSpecification();
}

// Nothing is remembered here: the manager is asked for its downloaded models on each call, so the
// answer follows downloads and deletions.
bool MNMLModelManagerModel::isDownloaded() const
{
    if (!m_manager)
        return false;
    const auto downloaded = m_manager->downloadedModels();
    return std::any_of(downloaded.begin(), downloaded.end(), [&](const auto& model) { return model->isEqual(this); });
}

// When the manager has no base URL the result is the bare package name, so a non-empty text does
// not prove that there is an address.
std::string MNMLModelManagerModel::downloadURL() const
{
    return m_manager ? m_manager->baseRemoteURLForModels() + m_zipName : std::string();
}

std::filesystem::path MNMLModelManagerModel::localModelURL() const
{
    return m_manager ? m_manager->localModelsBaseURL() / m_identifier : std::filesystem::path();
}

bool MNMLModelManagerModel::isEqual(const MNMLModelManagerModel* other) const
{
    return other && (other == this || other->identifier() == identifier());
}

std::uint64_t MNMLModelManagerModel::addIsDownloadedObserver(Observer observer)
{
    // Tokens count up from 1 and are not reused, so 0 can stand for "not registered", and a late
    // removal cannot hit another observer.
    const std::uint64_t token = m_nextObserver++;
    m_observers.emplace(token, std::move(observer));
    return token;
}

void MNMLModelManagerModel::removeIsDownloadedObserver(std::uint64_t token)
{
    m_observers.erase(token);
}

void MNMLModelManagerModel::announceIsDownloadedChange()
{
    // The copy lets an observer add or remove observers while it is told. One removed during the
    // round is still called in that round.
    const auto observers = m_observers;
    for (const auto& [token, observer] : observers)
        observer();
}
