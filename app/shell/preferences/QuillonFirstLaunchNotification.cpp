/*
 * Decides whether the first-launch notice is still due and, if so, posts it in the background.
 * checkFirstLaunch looks for the record under completeKeyForFirstLaunch and then asks noticeURL,
 * which gives nothing without consent or an accepted address. The record is written in the reply
 * handler, so a request that fails in transport leaves it unset and a later check tries again.
 * Key, identifier and version sit in one Settings object for the whole process and have to be set
 * before the check.
 */
#include "app/shell/preferences/QuillonFirstLaunchNotification.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPRequest.h"

#include <QCoreApplication>
#include <QLocale>
#include <QOperatingSystemVersion>

namespace {

struct Settings {
    std::string preferenceKey;
    std::string identifier;
    std::int32_t version = 0;
};

Settings& settings()
{
    static Settings values;
    return values;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The length test has to come first: with a text shorter than the suffix, the unsigned
    // subtraction would wrap round.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string orUnknown(const QString& text)
{
    return text.isEmpty() ? std::string("UNKOWN") : text.toStdString();
}

} // namespace

QuillonFirstLaunchNotification& QuillonFirstLaunchNotification::shared()
{
    // Never deleted, so a reply that arrives while the program is ending still finds the object
    // its handler captured.
    static QuillonFirstLaunchNotification* notification = new QuillonFirstLaunchNotification;
    return *notification;
}

void QuillonFirstLaunchNotification::setPreferenceKeyForFirstLaunchCheck(const std::string& key) { settings().preferenceKey = key; }
void QuillonFirstLaunchNotification::setIdentifierForFirstLaunchCheck(const std::string& identifier) { settings().identifier = identifier; }
void QuillonFirstLaunchNotification::setFirstLaunchVersion(std::int32_t version) { settings().version = version; }
const std::string& QuillonFirstLaunchNotification::preferenceKeyForFirstLaunchCheck() { return settings().preferenceKey; }
const std::string& QuillonFirstLaunchNotification::identifierForFirstLaunchCheck() { return settings().identifier; }

std::string QuillonFirstLaunchNotification::completeKeyForFirstLaunch()
{
    // The key "Launch" with version 3 gives "Launch3", so a raised version has no record yet and
    // makes the notice due again.
    if (settings().version == 0)
        return settings().preferenceKey;
    return settings().preferenceKey + std::to_string(settings().version);
}

std::optional<std::string> QuillonFirstLaunchNotification::noticeURL()
{
    auto& defaults = platform::UserDefaults::standard();
    const platform::Value consent = defaults.objectForKey(kConsentDefaultsKey);
    if (!consent.asBool() || !*consent.asBool())
        return std::nullopt;
    const std::string endpoint = defaults.objectForKey(kEndpointDefaultsKey).stringValue();
    if (!endsWith(endpoint, "/firstlaunch.php") || !platform::net::HTTPClient::isAllowedURL(endpoint))
        return std::nullopt;
    using platform::net::HTTPClient;
    std::string product = settings().identifier;
    if (product.empty())
        product = orUnknown(QCoreApplication::applicationName());
    const std::string version = orUnknown(QCoreApplication::applicationVersion());
    const QOperatingSystemVersion system = QOperatingSystemVersion::current();
    // Qt gives -1 for a part of the version it does not know; as 0, a system known only as 14.2 is
    // sent as 14.2.0.
    const std::string systemText = std::to_string(std::max(0, system.majorVersion())) + "." +
                                   std::to_string(std::max(0, system.minorVersion())) + "." +
                                   std::to_string(std::max(0, system.microVersion()));
    const QStringList languages = QLocale::system().uiLanguages();
    const std::string locale = languages.isEmpty() ? std::string("UNKOWN") : languages.front().toStdString();
    return endpoint + "?product=" + HTTPClient::percentEncode(product) + "&version=" + HTTPClient::percentEncode(version) +
           "&system=" + HTTPClient::percentEncode(systemText) + "&locale=" + HTTPClient::percentEncode(locale);
}

bool QuillonFirstLaunchNotification::checkFirstLaunch()
{
    const std::string key = completeKeyForFirstLaunch();
    // Without a key a completed notice could not be recorded, so none is sent.
    if (key.empty())
        return false;
    const platform::Value recorded = platform::UserDefaults::standard().objectForKey(key);
    if (recorded.asBool() && *recorded.asBool())
        return false;
    const auto url = noticeURL();
    if (!url)
        return false;
    platform::net::HTTPRequest request;
    request.url = *url;
    request.method = "POST";
    // The handler runs after this method has returned, so it keeps its own copy of the key; the
    // record then goes under the key that was checked, even if the settings change meanwhile.
    platform::net::HTTPClient::performAsync(std::move(request), [this, key](platform::net::HTTPResponse response) {
        // Any reply, error statuses included, means the server heard us.
        const bool completed = !response.transportError;
        if (completed) {
            platform::UserDefaults::standard().setBoolForKey(true, key);
            (void)platform::UserDefaults::standard().synchronize();
        }
        // Told last, so that a test woken by it finds the record already written.
        if (m_observer)
            m_observer(completed);
    });
    return true;
}
