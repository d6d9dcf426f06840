#pragma once

// The maker's promotion campaigns. From the fourth day after the first check, and only when the
// campaign address is set (it is empty unless the person sets it in Preferences), the
// application asks that server once per launch whether a campaign runs; a campaign this person
// has not seen and not opted out of opens five seconds later in a window of its own. Each
// campaign shows at most once.
//
// The query, the reply's reading and the showing rule are free of Qt; the window is
// QNAdsMacViewer, reached through a presenter the application installs.

#include "platform/foundation/Date.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QNAds;
class QNAdsQuery;

class QNAdsDelegateProtocol {
public:
    virtual ~QNAdsDelegateProtocol() = default;
    virtual std::string applicationIdentifierForAds(QNAds& ads) = 0;
    virtual std::string applicationVersionForAds(QNAds& ads) = 0;
    virtual std::optional<std::string> applicationLanguageIdentifierForAds(QNAds& ads) = 0;
};

class QNAdsCampaign {
public:
    // The reply's keys.
    static constexpr const char* kCampaignIDKey = "campaignID";
    static constexpr const char* kCampaignTitleKey = "campaignTitle";
    static constexpr const char* kDisplayURLKey = "displayURL";
    static constexpr const char* kPromotedURLKey = "promotedURL";
    static constexpr const char* kNeverShowOverriddenKey = "neverShowOverridden";
    static constexpr const char* kGlobalNeverShowAgainKey = "QNAdsCampaign_GlobalNeverShowAgain";

    // A campaign from the server's reply bytes (a binary or XML property list whose root is a
    // dictionary), or nothing: the reply is outside input, so a campaign needs the four strings
    // non-empty, an identifier that may become part of a settings key, and https addresses.
    static std::shared_ptr<QNAdsCampaign> adsCampaignFromPropertyListBytes(std::string_view bytes);
    // The identifiers that may name a settings key: [A-Za-z0-9._-]{1,64}.
    static bool isAcceptableCampaignID(std::string_view identifier);

    std::string campaignID;
    std::string campaignTitle;
    std::string displayURL;
    std::string promotedURL;
    bool neverShowOverridden = false;

    std::string campaignDiscaredKeyForPreferences() const;
    static std::string globalNeverShowAgainFlagKeyForPreferences() { return kGlobalNeverShowAgainKey; }
    bool hasCampaignBeenDiscardedBefore() const;
    void discardCampaign() const;
    static bool globalNeverShowAgainFlagIsSet();
    static void setGlobalNeverShowAgainFlag();
};

class QNAdsQueryDelegateProtocol {
public:
    virtual ~QNAdsQueryDelegateProtocol() = default;
    virtual void adsQueryDidFindActiveCampaign(QNAdsQuery& query, std::shared_ptr<QNAdsCampaign> campaign) = 0;
    virtual void adsQueryDidNotFindActiveCampaign(QNAdsQuery& query) = 0;
};

class QNAdsQuery {
public:
    // The server's reply is never longer than this.
    static constexpr std::size_t kMaximumReplyBytes = 64 * 1024;

    explicit QNAdsQuery(QNAdsQueryDelegateProtocol* delegate) : m_delegate(delegate) {}
    // Sends the GET, unless one is running; the delegate hears the answer on the main loop.
    void checkForActiveCampaignWithAds(QNAds& ads);
    bool isCheckingForCampaign() const { return m_checking; }

    // The query address: the endpoint, then each present value percent-encoded, the first
    // after "?", the others after "&".
    static std::string queryURL(const std::string& endpoint, const std::optional<std::string>& version,
                                const std::optional<std::string>& identifier,
                                const std::optional<std::string>& language,
                                const std::optional<std::string>& systemVersion);
    // This machine's system version as "major.minor.patch".
    static std::string systemVersionString();

private:
    QNAdsQueryDelegateProtocol* m_delegate;
    bool m_checking = false;
    // The reply arrives after the query may be gone; it asks this first.
    std::shared_ptr<QNAdsQuery*> m_lifetime = std::make_shared<QNAdsQuery*>(this);
};

class QNAds : public QNAdsQueryDelegateProtocol {
public:
    static constexpr const char* kFirstLaunchKey = "QNAdsAppFirstLaunchUserDefaultsKey";
    // The campaign server's address: https, path ending in "/currentcampaign.php". Empty (the
    // default) means no request is ever made.
    static constexpr const char* kEndpointDefaultsKey = "QNAdsCampaignEndpointURL";
    static constexpr const char* kEndpointPath = "/currentcampaign.php";
    static constexpr double kWaitingPeriod = 259200.0;
    static constexpr double kShowDelay = 5.0;

    using Clock = std::function<platform::Date()>;
    // Shows a campaign's window (the application installs the Qt viewer).
    using Presenter = std::function<void(QNAds&, std::shared_ptr<QNAdsCampaign>)>;

    static QNAds& sharedQNAds();
    // Records the first date when none is stored.
    explicit QNAds(Clock clock = {});
    ~QNAds() override;

    void checkAndShowAdsWithDelegate(QNAdsDelegateProtocol* delegate);
    bool isFirstLaunchSufficientlyInThePastToDisplayAds() const;
    void delayedShowAdCampaign(std::shared_ptr<QNAdsCampaign> campaign);
    QNAdsDelegateProtocol* delegate() const { return m_delegate; }
    const QNAdsQuery* currentAdsQuery() const { return m_query.get(); }

    // The endpoint when it is set and acceptable.
    static std::optional<std::string> campaignEndpoint();

    static void setPresenter(Presenter presenter);
    // How many checks the application asked for (its launch makes one).
    std::size_t checkRequestCount() const { return m_checkRequests; }

    void adsQueryDidFindActiveCampaign(QNAdsQuery& query, std::shared_ptr<QNAdsCampaign> campaign) override;
    void adsQueryDidNotFindActiveCampaign(QNAdsQuery& query) override;

private:
    platform::Date now() const;

    Clock m_clock;
    QNAdsDelegateProtocol* m_delegate = nullptr;
    std::unique_ptr<QNAdsQuery> m_query;
    std::size_t m_checkRequests = 0;
};
