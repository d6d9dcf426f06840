/*
 * Decides when the newsletter form may be offered and turns a filled-in form into a multipart
 * POST, whose outcome reaches the caller as an empty optional or a NetworkError. UserDefaults
 * keeps the endpoint, the first-check date and the subscribed flag, while the object itself holds
 * the application's name, version and look. subscribe wraps subscribeWithEmail, which takes its
 * fields from formFields and its body from dataForPOSTWithDictionaryWithDictionary. The version
 * starts out empty, so setApplicationInfo has to supply one before a sign-up can be sent.
 */
#include "newsletter/QuillonNewsletter.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/HTTPRequest.h"

#include <cstdlib>
#include <regex>
#include <utility>

namespace {

// Built on first use, so it exists however early setPresenter is called; all QuillonNewsletter
// objects share it.
QuillonNewsletter::Presenter& presenter()
{
    static QuillonNewsletter::Presenter shown;
    return shown;
}

constexpr const char* kDefaultPrivacyPolicyURL = "https://mondrel.app/privacy";

bool endsWith(std::string_view text, std::string_view suffix)
{
    // The sizes are compared first because the unsigned subtraction would wrap round for a suffix
    // longer than the text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isValidUTF8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        // The lead byte's top bits tell how many continuation bytes follow: 0xC3 >> 5 is 0x6, so
        // one does. A stray continuation byte such as 0x80 matches no case and fails the text.
        if (lead < 0x80)
            extra = 0;
        else if ((lead >> 5) == 0x6)
            extra = 1;
        else if ((lead >> 4) == 0xE)
            extra = 2;
        else if ((lead >> 3) == 0x1E)
            extra = 3;
        else
            return false;
        // Catches a sequence cut off by the end of the text, and so keeps text[i + k] below in
        // range: a two-byte lead at index 4 of 5 bytes gives 4 + 1 >= 5.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += extra + 1;
    }
    return true;
}

// The first count characters (code points) of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes are not counted, so the cut falls just before a lead byte and never
        // inside a character: one character of "éa" is its first two bytes.
        if ((static_cast<unsigned char>(text[i]) >> 6) == 0x2)
            continue;
        if (characters == count)
            return text.substr(0, i);
        ++characters;
    }
    return text;
}

std::string blanksToUnderscores(std::string text)
{
    for (char& c : text)
        if (c == ' ')
            c = '_';
    return text;
}

} // namespace

std::string NetworkError::localizedDescription() const
{
    switch (kind) {
    case Kind::Refused:
        return "The server refused the sign-up (status " + std::to_string(code) + ").";
    case Kind::NotConfigured:
        return message.empty() ? "No newsletter server is set." : message;
    case Kind::Transport:
        break;
    }
    return message.empty() ? "The newsletter server could not be reached." : message;
}

QuillonNewsletter& QuillonNewsletter::shared()
{
    static QuillonNewsletter newsletter;
    return newsletter;
}

QuillonNewsletter::QuillonNewsletter(Clock clock) : m_clock(std::move(clock)) {}

platform::Date QuillonNewsletter::now() const
{
    // An empty std::function tests false, so without an installed clock the system date is used.
    return m_clock ? m_clock() : platform::Date::now();
}

std::string QuillonNewsletter::privacyPolicyURL() const
{
    // An address set on the object wins over the stored setting, and that over the built-in one.
    // An empty string given to setPrivacyPolicyURL still counts as set.
    if (m_privacyPolicyURL)
        return *m_privacyPolicyURL;
    return platform::UserDefaults::standard().stringForKey(kPrivacyPolicyDefaultsKey).value_or(kDefaultPrivacyPolicyURL);
}

void QuillonNewsletter::setFacebookURL(std::string url)
{
    if (url.empty())
        m_facebookURL.reset();
    else
        m_facebookURL = std::move(url);
}

void QuillonNewsletter::setApplicationInfo(std::string name, std::string shortVersion)
{
    m_applicationName = std::move(name);
    m_applicationVersion = std::move(shortVersion);
}

bool QuillonNewsletter::shouldPresentNewsletterForm()
{
    auto& defaults = platform::UserDefaults::standard();
    if (defaults.boolForKey(kDidSubscribeKey))
        return false;
    // Without a server nothing could be sent: the form is not offered at all.
    if (!subscribeEndpoint())
        return false;
    // The delay must be exceeded: after exactly 172800 seconds the answer is still no. The
    // distantFuture date stored by a cancel makes the interval negative, which keeps the form
    // away.
    if (const auto first = defaults.dateForKey(kFirstLaunchDateKey))
        return now().timeIntervalSinceDate(*first) > kOfferDelay;
    // The first check that gets this far only starts the wait. Checks made without an endpoint
    // return earlier and store no date, so they don't count towards the two days.
    defaults.setDateForKey(now(), kFirstLaunchDateKey);
    (void)defaults.synchronize();
    return false;
}

void QuillonNewsletter::newsletterFormWasCanceled()
{
    auto& defaults = platform::UserDefaults::standard();
    // Reuses the first-check date as the cancel mark, so no separate flag has to be read when the
    // offer is decided.
    defaults.setDateForKey(platform::Date::distantFuture(), kFirstLaunchDateKey);
    (void)defaults.synchronize();
}

void QuillonNewsletter::setPresenter(Presenter shown)
{
    presenter() = std::move(shown);
}

void QuillonNewsletter::presentNewsletterFormIn(void* window)
{
    if (presenter())
        presenter()(window);
}

bool QuillonNewsletter::isValidEmailAddress(const std::string& address)
{
    static const std::regex expression("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}");
    return std::regex_match(address, expression);
}

std::optional<std::string> QuillonNewsletter::subscribeEndpoint()
{
    const std::string endpoint = platform::UserDefaults::standard().stringForKey(kEndpointDefaultsKey).value_or("");
    // The ending test sees only characters, so "?" and "#" are ruled out first; otherwise a query
    // such as "?x=/_newsletter/subscribe" would pass for the path.
    if (endpoint.empty() || endpoint.find_first_of("?# \t\r\n") != std::string::npos || !endsWith(endpoint, kEndpointPath) ||
        !platform::net::HTTPClient::isAllowedURL(endpoint))
        return std::nullopt;
    return endpoint;
}

std::string QuillonNewsletter::currentLanguageCode()
{
    // The first variable that is set and not empty decides, even when its value turns out unusable
    // and the answer falls back to "en".
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string text = value;
        // Keeps what stands before the first separator: "de_DE.UTF-8" and "de:en" both give "de".
        text = text.substr(0, text.find_first_of(":_.@-"));
        if (text == "C" || text == "POSIX")
            return "en";
        bool letters = text.size() >= 2 && text.size() <= 3;
        for (char c : text)
            letters = letters && c >= 'a' && c <= 'z';
        return letters ? text : "en";
    }
    return "en";
}

std::string QuillonNewsletter::sourceField(const std::string& name, const std::string& version)
{
    return "InAppNewsletter-" + blanksToUnderscores(name) + "_" + blanksToUnderscores(version);
}

QuillonNewsletter::Fields QuillonNewsletter::formFields(const std::string& email, const std::optional<std::string>& firstName,
                                                        const std::optional<std::string>& lastName) const
{
    // Missing names are sent as empty fields, not left out. Fields is a sorted map, so the parts
    // go out in key order: email, firstname, lastname, lng, source.
    return {{"firstname", firstCharacters(firstName.value_or(""), kMaximumNameLength)},
            {"lastname", firstCharacters(lastName.value_or(""), kMaximumNameLength)},
            {"email", email},
            {"source", sourceField(m_applicationName, m_applicationVersion)},
            {"lng", currentLanguageCode()}};
}

std::optional<std::string> QuillonNewsletter::dataForPOSTWithDictionaryWithDictionary(const Fields& fields,
                                                                                      const std::string& boundary)
{
    if (boundary.empty() || !isValidUTF8(boundary))
        return std::nullopt;
    const std::string crlf = "\r\n";
    std::string body;
    // A field name stands inside a quoted header parameter, where a quote or line break would end
    // it early. Values go into the part's body, so those characters are allowed there.
    for (const auto& [name, value] : fields) {
        // A value holding the boundary would end its part early and forge the next one.
        if (!isValidUTF8(name) || !isValidUTF8(value) || name.find(boundary) != std::string::npos ||
            value.find(boundary) != std::string::npos || name.find_first_of("\"\r\n") != std::string::npos)
            return std::nullopt;
        body += "--" + boundary + crlf;
        body += "Content-Disposition: form-data; name=\"" + name + "\"" + crlf + crlf;
        body += value + crlf;
    }
    // The closing delimiter differs from the ones between parts by its trailing "--".
    body += "--" + boundary + "--" + crlf;
    return body;
}

void QuillonNewsletter::subscribeWithEmail(const std::string& email, const std::optional<std::string>& firstName,
                                           const std::optional<std::string>& lastName, Completion completionHandler)
{
    const auto endpoint = subscribeEndpoint();
    const std::string boundary = platform::Identifiers::globallyUniqueString();
    const auto body = dataForPOSTWithDictionaryWithDictionary(formFields(email, firstName, lastName), boundary);
    const bool named = !m_applicationName.empty() && !m_applicationVersion.empty();
    if (!endpoint || !body || !named) {
        // The message stays empty when only the endpoint is missing; localizedDescription then
        // answers "No newsletter server is set."
        NetworkError error {NetworkError::Kind::NotConfigured, 0, {}};
        if (!body)
            error.message = "The form could not be encoded.";
        else if (!named)
            error.message = "The application has no name or version.";
        // Nothing is sent; the answer still comes from the worker pool, as a reply would.
        platform::DispatchQueue::global(platform::QualityOfService::Default)
            .async([handler = std::move(completionHandler), error] {
                if (handler)
                    handler(error);
            });
        return;
    }
    platform::net::HTTPRequest request;
    request.url = *endpoint;
    request.method = "POST";
    request.body = *body;
    // The timeout constant is in seconds and the request wants milliseconds: 60.0 becomes 60000.
    request.timeoutMilliseconds = long(kRequestTimeout * 1000);
    request.connectTimeoutMilliseconds = long(kRequestTimeout * 1000);
    request.maximumBodyBytes = kMaximumReplyBytes;
    request.ignoreBodyBeyondMaximum = true;
    // The boundary named here must be the very string the body was built with, or the server
    // cannot split the parts.
    request.headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary}, {"Expect", ""}};
    platform::net::HTTPClient::performAsync(std::move(request), [completionHandler = std::move(completionHandler)](
                                                                    platform::net::HTTPResponse response) {
        std::optional<NetworkError> error;
        // A transport error is looked at before the status. After that only 200 counts as success;
        // a 204, for instance, becomes Refused with code 204.
        if (response.transportError)
            error = NetworkError {NetworkError::Kind::Transport, 0, *response.transportError};
        else if (response.statusCode != 200)
            error = NetworkError::refused(int(response.statusCode));
        if (completionHandler)
            completionHandler(std::move(error));
    });
}

void QuillonNewsletter::subscribe(const std::string& email, const std::optional<std::string>& firstName,
                                  const std::optional<std::string>& lastName, Completion completionOnMain)
{
    subscribeWithEmail(email, firstName, lastName, [completionOnMain = std::move(completionOnMain)](std::optional<NetworkError> error) {
        // The flag is written before completionOnMain runs, so shouldPresentNewsletterForm already
        // answers false inside it. Errors found before sending take this same route to the main
        // loop.
        platform::RunLoop::main().post([completionOnMain, error = std::move(error)] {
            if (!error) {
                // Recorded here, so a person who signed up is not asked at every later launch.
                auto& defaults = platform::UserDefaults::standard();
                defaults.setBoolForKey(true, kDidSubscribeKey);
                (void)defaults.synchronize();
            }
            if (completionOnMain)
                completionOnMain(error);
        });
    });
}

std::string LocalizedNewsletterString(const std::string& key)
{
    // The bundle is looked up on the first call and kept for the later ones.
    static const auto bundle = platform::Bundle::named("newsletter");
    return bundle->localizedStringForKey(key, {}, "QNNewsletter");
}
