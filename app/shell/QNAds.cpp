/*
 * Asks a configured server for an active campaign and shows it through a presenter unless the
 * person has declined it. checkAndShowAdsWithDelegate starts a query once the waiting period since
 * the first launch is over and an endpoint is set. The reply is parsed on a worker and posted to
 * the main run loop, where QNAds drops the query, looks at the discard flags and schedules the
 * display. The first launch date, the endpoint and both kinds of discard flag are kept in the user
 * defaults.
 */
#include "app/shell/QNAds.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/HTTPRequest.h"

#include <plist/plist.h>
#include <sys/utsname.h>

#include <cstdio>
#include <utility>

namespace {

// One presenter serves every QNAds object, whichever one it was set through.
QNAds::Presenter& presenter()
{
    static QNAds::Presenter shown;
    return shown;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    // The size is compared first because the unsigned subtraction would wrap round for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A string value of the reply dictionary, or nothing when absent, not a string or empty.
std::optional<std::string> requiredString(plist_t dictionary, const char* key)
{
    // The node still belongs to the dictionary and must not be freed here.
    plist_t node = plist_dict_get_item(dictionary, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (!text || length == 0)
        return std::nullopt;
    // Copied out by length, because the text lies in the tree, which is freed when parsing ends.
    return std::string(text, std::size_t(length));
}

bool hasNoControlOrBlank(std::string_view url)
{
    // Compared as unsigned, since a byte above 0x7f can be negative as a plain char and would then
    // count as a control character.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

// The promoted page goes to the web browser: https only.
bool isHTTPSAddress(std::string_view url)
{
    return url.size() > 8 && url.substr(0, 8) == "https://" && hasNoControlOrBlank(url);
}

// The shown page is fetched by our own client: https, or http to this very machine (the client's
// rule for every server of ours, which lets a test serve the page).
bool isFetchableAddress(std::string_view url)
{
    return platform::net::HTTPClient::isAllowedURL(url) && hasNoControlOrBlank(url);
}

// Frees the tree on every way out of the parsing, early returns included. It must not be copied,
// as both copies would free the same tree.
struct PlistHolder {
    plist_t root = nullptr;
    ~PlistHolder()
    {
        if (root)
            plist_free(root);
    }
};

} // namespace

// The identifier becomes part of a defaults key, so only 1 to 64 ASCII letters, digits, dots,
// underscores and hyphens are taken: "spring-2.1" passes, "spring 2" fails for its blank.
bool QNAdsCampaign::isAcceptableCampaignID(std::string_view identifier)
{
    if (identifier.empty() || identifier.size() > 64)
        return false;
    for (char c : identifier) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

std::shared_ptr<QNAdsCampaign> QNAdsCampaign::adsCampaignFromPropertyListBytes(std::string_view bytes)
{
    // An empty or oversized reply never gets to the parser, and the size is checked before it is
    // narrowed to 32 bits.
    if (bytes.empty() || bytes.size() > QNAdsQuery::kMaximumReplyBytes)
        return nullptr;
    PlistHolder plist;
    plist_from_memory(bytes.data(), std::uint32_t(bytes.size()), &plist.root);
    if (!plist.root || plist_get_node_type(plist.root) != PLIST_DICT)
        return nullptr;
    auto identifier = requiredString(plist.root, kCampaignIDKey);
    auto title = requiredString(plist.root, kCampaignTitleKey);
    auto display = requiredString(plist.root, kDisplayURLKey);
    auto promoted = requiredString(plist.root, kPromotedURLKey);
    if (!identifier || !title || !display || !promoted)
        return nullptr;
    // The two addresses follow different rules because the app fetches one and the browser opens
    // the other. One bad field rejects the whole reply, so no half-filled campaign leaves this
    // method.
    if (!isAcceptableCampaignID(*identifier) || !isFetchableAddress(*display) || !isHTTPSAddress(*promoted))
        return nullptr;
    auto campaign = std::make_shared<QNAdsCampaign>();
    campaign->campaignID = std::move(*identifier);
    campaign->campaignTitle = std::move(*title);
    campaign->displayURL = std::move(*display);
    campaign->promotedURL = std::move(*promoted);
    // Present means overridden, whatever the value says.
    campaign->neverShowOverridden = plist_dict_get_item(plist.root, kNeverShowOverriddenKey) != nullptr;
    return campaign;
}

std::string QNAdsCampaign::campaignDiscaredKeyForPreferences() const
{
    // The identifier "spring" gives "QNAdsCampaign_spring_Discarded". Reading and writing both
    // take the key from here; another format would bring back campaigns that people have already
    // discarded.
    return "QNAdsCampaign_" + campaignID + "_Discarded";
}

bool QNAdsCampaign::hasCampaignBeenDiscardedBefore() const
{
    return platform::UserDefaults::standard().boolForKey(campaignDiscaredKeyForPreferences());
}

void QNAdsCampaign::discardCampaign() const
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setBoolForKey(true, campaignDiscaredKeyForPreferences());
    (void)defaults.synchronize();
}

bool QNAdsCampaign::globalNeverShowAgainFlagIsSet()
{
    return platform::UserDefaults::standard().boolForKey(kGlobalNeverShowAgainKey);
}

void QNAdsCampaign::setGlobalNeverShowAgainFlag()
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setBoolForKey(true, kGlobalNeverShowAgainKey);
    (void)defaults.synchronize();
}

// Absent values are left out and the first one present gets the question mark: version 2.0 without
// an identifier, in language en, gives "?version=2.0&language=en" after the endpoint, followed by
// the system version if there is one. Values are percent-encoded, names are not. The endpoint must
// not bring a query of its own, which campaignEndpoint checks.
std::string QNAdsQuery::queryURL(const std::string& endpoint, const std::optional<std::string>& version,
                                 const std::optional<std::string>& identifier,
                                 const std::optional<std::string>& language,
                                 const std::optional<std::string>& systemVersion)
{
    using platform::net::HTTPClient;
    std::string url = endpoint;
    bool first = true;
    auto append = [&](const char* name, const std::optional<std::string>& value) {
        if (!value)
            return;
        url += first ? "?" : "&";
        first = false;
        url += name;
        url += "=";
        url += HTTPClient::percentEncode(*value);
    };
    append("version", version);
    append("appIdentifier", identifier);
    append("language", language);
    append("systemVersion", systemVersion);
    return url;
}

std::string QNAdsQuery::systemVersionString()
{
    int major = 0, minor = 0, patch = 0;
    utsname names {};
    // Scanning stops at the first character that doesn't fit: a release of "6.8.0-45-generic"
    // gives 6.8.0, and "6.8" also gives 6.8.0 because the patch keeps its zero. If uname fails,
    // the answer is 0.0.0.
    if (::uname(&names) == 0)
        (void)std::sscanf(names.release, "%d.%d.%d", &major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

void QNAdsQuery::checkForActiveCampaignWithAds(QNAds& ads)
{
    // One request at a time: the mark is set before sending and taken back on the main loop when
    // the answer arrives.
    if (m_checking)
        return;
    const auto endpoint = QNAds::campaignEndpoint();
    QNAdsDelegateProtocol* asker = ads.delegate();
    if (!endpoint || !asker) {
        // Nothing is sent without an address: the person's consent is setting one.
        if (m_delegate)
            m_delegate->adsQueryDidNotFindActiveCampaign(*this);
        // QNAds destroys this query while handling the call above, so no member may be used after
        // it.
        return;
    }
    m_checking = true;
    // The delegate's answers are gathered before the request starts, so the worker never has to
    // call it.
    const std::string version = asker->applicationVersionForAds(ads);
    const std::string identifier = asker->applicationIdentifierForAds(ads);
    const std::optional<std::string> language = asker->applicationLanguageIdentifierForAds(ads);
    platform::net::HTTPRequest request;
    request.url = queryURL(*endpoint, version, identifier, language, systemVersionString());
    request.maximumBodyBytes = kMaximumReplyBytes;
    // The query may be gone before the answer arrives. The pointer is locked only on the main
    // loop, and an expired one means the answer is dropped.
    std::weak_ptr<QNAdsQuery*> alive = m_lifetime;
    platform::net::HTTPClient::performAsync(std::move(request), [alive](platform::net::HTTPResponse response) {
        // The answer is read on the worker; the delegate hears it on the main loop.
        std::shared_ptr<QNAdsCampaign> campaign;
        // A transport error, another status or an unacceptable body all leave the campaign null,
        // and the delegate hears that none was found.
        if (!response.transportError && response.statusCode == 200)
            campaign = QNAdsCampaign::adsCampaignFromPropertyListBytes(response.body);
        platform::RunLoop::main().post([alive, campaign = std::move(campaign)]() mutable {
            const auto query = alive.lock();
            if (!query)
                return;
            QNAdsQuery& self = **query;
            // Cleared before the delegate is told, because the delegate may destroy the query
            // during that call.
            self.m_checking = false;
            if (!self.m_delegate)
                return;
            if (campaign)
                self.m_delegate->adsQueryDidFindActiveCampaign(self, std::move(campaign));
            else
                self.m_delegate->adsQueryDidNotFindActiveCampaign(self);
        });
    });
}

QNAds& QNAds::sharedQNAds()
{
    // Allocated once and not deleted, so the destructor doesn't run at exit, when the main run
    // loop it uses may be gone.
    static QNAds* ads = new QNAds;
    return *ads;
}

QNAds::QNAds(Clock clock) : m_clock(std::move(clock))
{
    auto& defaults = platform::UserDefaults::standard();
    // Written only when no date is stored, so the waiting period counts from the first
    // construction and not from the latest start.
    if (!defaults.objectForKey(kFirstLaunchKey).asDate())
        defaults.setObjectForKey(platform::Value::date(now().timeIntervalSinceReferenceDate()), kFirstLaunchKey);
}

QNAds::~QNAds()
{
    // The delayed display holds a plain this, so it has to be cancelled before the object goes
    // away.
    platform::RunLoop::main().cancelPerformRequestsWithTarget(this);
}

platform::Date QNAds::now() const
{
    return m_clock ? m_clock() : platform::Date::now();
}

std::optional<std::string> QNAds::campaignEndpoint()
{
    const std::string endpoint = platform::UserDefaults::standard().stringForKey(kEndpointDefaultsKey).value_or("");
    // The endpoint must end with the expected path and contain neither "?" nor "#": queryURL adds
    // its own question mark, and parameters after a "#" would be part of the fragment and not be
    // sent.
    if (endpoint.empty() || endpoint.find_first_of("?#") != std::string::npos || !endsWith(endpoint, kEndpointPath) ||
        !platform::net::HTTPClient::isAllowedURL(endpoint))
        return std::nullopt;
    return endpoint;
}

bool QNAds::isFirstLaunchSufficientlyInThePastToDisplayAds() const
{
    // The stored value is held here: a date read from the temporary would point into freed stack.
    const platform::Value stored = platform::UserDefaults::standard().objectForKey(kFirstLaunchKey);
    const double* first = stored.asDate();
    if (!first)
        return false;
    // Strictly more than the waiting period is needed. A clock set back before the first launch
    // gives a negative interval, which also answers false.
    return now().timeIntervalSinceDate(platform::Date(*first)) > kWaitingPeriod;
}

void QNAds::checkAndShowAdsWithDelegate(QNAdsDelegateProtocol* delegate)
{
    // Counts every request, those refused just below included.
    ++m_checkRequests;
    // An existing query marks a check in progress, so a second request meanwhile starts nothing.
    if (m_query || !delegate || !isFirstLaunchSufficientlyInThePastToDisplayAds() || !campaignEndpoint())
        return;
    // Set before the query starts, because the query asks this object for its delegate.
    m_delegate = delegate;
    m_query = std::make_unique<QNAdsQuery>(this);
    // The query can report back within this call and be destroyed by it, so m_query must not be
    // used afterwards.
    m_query->checkForActiveCampaignWithAds(*this);
}

void QNAds::adsQueryDidFindActiveCampaign(QNAdsQuery&, std::shared_ptr<QNAdsCampaign> campaign)
{
    // Destroys the query that is making this call, so its reference is dead from here on. The
    // campaign survives because the parameter holds it.
    m_query.reset();
    if (!campaign || campaign->hasCampaignBeenDiscardedBefore())
        return;
    // The override beats only the global flag. A campaign that was itself discarded has already
    // returned above, overridden or not.
    if (!campaign->neverShowOverridden && QNAdsCampaign::globalNeverShowAgainFlagIsSet())
        return;
    platform::RunLoop::main().performAfterDelay(this, "delayedShowAdCampaign:", kShowDelay,
                                                [this, campaign] { delayedShowAdCampaign(campaign); });
}

void QNAds::adsQueryDidNotFindActiveCampaign(QNAdsQuery&)
{
    m_delegate = nullptr;
    m_query.reset();
}

void QNAds::delayedShowAdCampaign(std::shared_ptr<QNAdsCampaign> campaign)
{
    // Without a presenter the campaign is dropped, not kept for later.
    if (campaign && presenter())
        presenter()(*this, std::move(campaign));
}

void QNAds::setPresenter(Presenter shown)
{
    presenter() = std::move(shown);
}
