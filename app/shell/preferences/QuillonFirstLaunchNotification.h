#pragma once

// The one-time notice to the maker's server that the application has been launched on this
// account: one POST with the product, version, system version and language, repeated at each
// launch until a request completes. Nothing is sent without a notice address and the user's
// consent (a setting), and every value in the address is percent-encoded.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QuillonFirstLaunchNotification {
public:
    // The user's yes to the notice (a boolean user default; absent means no).
    static constexpr const char* kConsentDefaultsKey = "QuillonFirstLaunchNotification_Consent";
    // The notice address (https, ending in "/firstlaunch.php"); absent means none is sent.
    static constexpr const char* kEndpointDefaultsKey = "QuillonFirstLaunchNotification_Endpoint";

    static QuillonFirstLaunchNotification& shared();
    static QuillonFirstLaunchNotification& sharedFirstLaunch() { return shared(); }

    static void setPreferenceKeyForFirstLaunchCheck(const std::string& key);
    static void setIdentifierForFirstLaunchCheck(const std::string& identifier);
    static void setFirstLaunchVersion(std::int32_t version);
    static const std::string& preferenceKeyForFirstLaunchCheck();
    static const std::string& identifierForFirstLaunchCheck();
    // The record's key: the preference key, followed by the version number unless it is 0.
    static std::string completeKeyForFirstLaunch();

    // Sends the notice unless it is recorded, or no address or no consent is set. Returns
    // whether a request went out.
    bool checkFirstLaunch();
    // The address the notice goes to, or nothing when it may not be sent.
    static std::optional<std::string> noticeURL();
    // Called on the worker pool when a sent request has completed (tests wait on it).
    void setCompletionObserverForTesting(std::function<void(bool recorded)> observer) { m_observer = std::move(observer); }

private:
    QuillonFirstLaunchNotification() = default;
    std::function<void(bool)> m_observer;
};
