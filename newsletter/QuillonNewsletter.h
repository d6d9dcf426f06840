#pragma once

// The maker's newsletter: when the sign-up is offered (two days after the first check, never
// after a cancel or a sign-up), the e-mail check, and the sign-up itself, a multipart form
// posted to the newsletter server. The server's address is a setting; without one nothing is
// ever sent and the form is never offered. Qt-free: the sheet is
// QuillonNewsletterViewController_macOS, reached through a presenter the sheet's code installs.

#include "platform/foundation/Date.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Why a sign-up failed: the server refused it (code = the HTTP status), or it never got there.
struct NetworkError {
    enum class Kind { Refused, Transport, NotConfigured };
    Kind kind = Kind::Refused;
    int code = 0;
    std::string message;

    static NetworkError refused(int status) { return {Kind::Refused, status, {}}; }
    // A description a person can read, for every kind but a refusal (which the sheet words).
    std::string localizedDescription() const;
};

class QuillonNewsletter {
public:
    static constexpr const char* kFirstLaunchDateKey = "QNNewsletterFirstLaunchDate";
    static constexpr const char* kDidSubscribeKey = "QNNewsletterDidSubscribe";
    // The newsletter server's sign-up address: https, path "/_newsletter/subscribe". Empty (the
    // default) means nothing is sent and the form is never offered.
    static constexpr const char* kEndpointDefaultsKey = "QNNewsletterSubscribeURL";
    static constexpr const char* kEndpointPath = "/_newsletter/subscribe";
    static constexpr const char* kPrivacyPolicyDefaultsKey = "QNNewsletterPrivacyPolicyURL";
    static constexpr double kOfferDelay = 172800.0;
    static constexpr double kRequestTimeout = 60.0;
    static constexpr std::size_t kMaximumNameLength = 200;
    static constexpr std::size_t kMaximumReplyBytes = 64 * 1024;

    using Clock = std::function<platform::Date()>;
    using Completion = std::function<void(std::optional<NetworkError>)>;
    // Shows the sheet over a window (a QWidget*, kept opaque so this class stays free of Qt).
    using Presenter = std::function<void(void* window)>;
    using Fields = std::map<std::string, std::string>;

    static QuillonNewsletter& shared();
    explicit QuillonNewsletter(Clock clock = {});

    // --- Settings; plain stores
    std::string privacyPolicyURL() const;
    void setPrivacyPolicyURL(std::string url) { m_privacyPolicyURL = std::move(url); }
    const std::optional<std::string>& facebookURL() const { return m_facebookURL; }
    // An empty address means none.
    void setFacebookURL(std::string url);
    const std::optional<platform::Color>& tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<platform::Color> color) { m_tintColor = color; }
    // The logo as encoded image bytes (PNG); empty means none.
    const std::vector<std::uint8_t>& appLogo() const { return m_appLogo; }
    void setAppLogo(std::vector<std::uint8_t> encodedImage) { m_appLogo = std::move(encodedImage); }
    const std::optional<platform::Color>& envelopePrimaryColor() const { return m_envelopePrimaryColor; }
    void setEnvelopePrimaryColor(std::optional<platform::Color> color) { m_envelopePrimaryColor = color; }
    const std::optional<platform::Color>& envelopeSecondaryColor() const { return m_envelopeSecondaryColor; }
    void setEnvelopeSecondaryColor(std::optional<platform::Color> color) { m_envelopeSecondaryColor = color; }
    // The application's name and short version, which name the sign-up's source.
    void setApplicationInfo(std::string name, std::string shortVersion);
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // --- The offer
    bool shouldPresentNewsletterForm();
    void newsletterFormWasCanceled();
    void presentNewsletterFormIn(void* window);
    static void setPresenter(Presenter presenter);

    // --- The sign-up
    static bool isValidEmailAddress(const std::string& address);
    // The endpoint when it is set and acceptable.
    static std::optional<std::string> subscribeEndpoint();
    // The five fields of a sign-up; names are cut to kMaximumNameLength characters.
    Fields formFields(const std::string& email, const std::optional<std::string>& firstName,
                      const std::optional<std::string>& lastName) const;
    // The multipart body, or nothing when a text is not UTF-8, or a name or value holds the
    // boundary (or a name a quote or a line break).
    static std::optional<std::string> dataForPOSTWithDictionaryWithDictionary(const Fields& fields,
                                                                              const std::string& boundary);
    // Runs the sign-up on the worker pool; completion runs there too, exactly once.
    void subscribeWithEmail(const std::string& email, const std::optional<std::string>& firstName,
                            const std::optional<std::string>& lastName, Completion completionHandler);
    // The same, completing on the main loop; a success records "QNNewsletterDidSubscribe".
    void subscribe(const std::string& email, const std::optional<std::string>& firstName,
                   const std::optional<std::string>& lastName, Completion completionOnMain);
    // The locale's language code, or "en" when it has none.
    static std::string currentLanguageCode();
    // The sign-up's source field for an application name and version.
    static std::string sourceField(const std::string& name, const std::string& version);

private:
    platform::Date now() const;

    Clock m_clock;
    std::optional<std::string> m_privacyPolicyURL;
    std::optional<std::string> m_facebookURL;
    std::optional<platform::Color> m_tintColor;
    std::vector<std::uint8_t> m_appLogo;
    std::optional<platform::Color> m_envelopePrimaryColor;
    std::optional<platform::Color> m_envelopeSecondaryColor;
    std::string m_applicationName = "Mondrel";
    std::string m_applicationVersion;
};

// A text of the sheet's table "QNNewsletter" in the newsletter's own resources.
std::string LocalizedNewsletterString(const std::string& key);
