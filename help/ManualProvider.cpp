/*
 * Carries one request for the manual from start to finish. prepareManual lets one caller in at a
 * time, loads the description when online, asks the cache for a folder and, if that is not
 * current, downloads and unpacks the archive and asks again. The description stays in the object
 * between requests; lookups and downloads both read it, so it has to be fetched before them. An
 * empty optional from the refresh or the download means that the request may go on.
 */
#include "help/ManualProvider.h"

#include "platform/foundation/Bundle.h"
#include "platform/net/DownloadTask.h"
#include "platform/zip/ZipUnpacker.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace help {

namespace fs = std::filesystem;
using platform::Error;

namespace {

std::string helpText(const char* key)
{
    return platform::Bundle::named("help")->localizedStringForKey(key);
}

// Only makes up a name in the temporary folder, from two random 64-bit numbers in hexadecimal and
// the extension; the file itself comes from the download.
std::string temporaryFileName(const std::string& extension)
{
    std::random_device device;
    std::mt19937_64 generator(device());
    std::ostringstream name;
    name << std::hex << generator() << generator() << extension;
    return (fs::temp_directory_path() / name.str()).string();
}

// Runs on every way out of a request, so the next click is heard.
struct BusyGuard {
    std::atomic<bool>& busy;
    ~BusyGuard() { busy = false; }
};

} // namespace

ManualProvider::ManualProvider(ManualProviderSettings settings)
    : m_settings(std::move(settings)), m_cache(m_settings.cacheRoot)
{
    // Addresses are built by plain joining, so the slash has to be there. An empty address stays
    // empty, because canOpenManual takes that to mean no server.
    if (!m_settings.baseURL.empty() && m_settings.baseURL.back() != '/')
        m_settings.baseURL.push_back('/');
}

Error ManualProvider::noManualForVersionError(const std::string& majorVersion)
{
    std::string text = helpText("_NoManualForThisVersionError");
    // Only the first placeholder is replaced; a text without one is used as it is.
    if (const auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, majorVersion);
    return Error {kQNHelpErrorDomain, 404, text, {}};
}

Error ManualProvider::offlineWithoutManualError()
{
    return Error {kQuillonHelpErrorDomain, 500, helpText("_NoInternetConnectionAndNoHelpAvailableOnDiskError"),
                  helpText("_NoInternetConnectionAndNoHelpAvailableOnDiskErrorReason")};
}

HelpCacheLookup ManualProvider::lookup() const
{
    // These values remain when there is no description or it lacks this major version. An entry
    // with an unreadable help version also gives -1, yet can still set listed.
    std::int64_t current = -1;
    bool listed = false;
    if (m_description)
        if (const HelpVersionEntry* entry = m_description->entryFor(m_settings.majorVersion)) {
            current = entry->helpVersion;
            listed = std::find(entry->languages.begin(), entry->languages.end(), m_settings.userLanguage) !=
                     entry->languages.end();
        }
    return m_cache.lookup(m_settings.majorVersion, m_settings.userLanguage, current, listed);
}

bool ManualProvider::canOpenManual() const
{
    return !m_settings.baseURL.empty() || lookup().isAvailable || lookup().isCurrent;
}

std::optional<platform::Result<std::string>> ManualProvider::prepareManual()
{
    // The exchange tests and sets the flag in one step, so of two threads calling together one
    // goes on and the other gets no answer. The guard is made after it, because a refused call
    // must not clear the flag of the running one.
    bool expected = false;
    if (!m_busy.compare_exchange_strong(expected, true))
        return std::nullopt;
    BusyGuard guard {m_busy};
    // The manual that ships with the application is read from disk: no network needed for it.
    const bool online = m_settings.baseURL.starts_with("file:") || !m_settings.isNetworkReachable ||
                        m_settings.isNetworkReachable();
    if (online) {
        if (auto error = refreshDescription())
            return platform::Result<std::string>(*error);
        HelpCacheLookup found = lookup();
        if (!found.isCurrent) {
            if (auto error = downloadLatest())
                return platform::Result<std::string>(*error);
            // The download step returns no folder, so the cache is asked again once the new one is
            // unpacked.
            found = lookup();
        }
        if (found.folder)
            return platform::Result<std::string>(*found.folder);
        return platform::Result<std::string>(offlineWithoutManualError());
    }
    const HelpCacheLookup found = lookup();
    if (found.folder)
        return platform::Result<std::string>(*found.folder);
    return platform::Result<std::string>(offlineWithoutManualError());
}

std::optional<Error> ManualProvider::refreshDescription()
{
    // A parsed description is kept for the life of this object. A reply that did not parse leaves
    // it empty, so the next online request fetches again.
    if (m_description)
        return std::nullopt;
    const std::string listing = temporaryFileName(".json");
    platform::net::DownloadRequest request;
    request.url = m_settings.baseURL + "help.json";
    request.destinationPath = listing;
    request.maximumBytes = kMaximumHelpDescriptionBytes;
    request.allowFileURL = m_settings.allowFileURL;
    request.ignoreCaches = true;
    platform::net::DownloadTask task(request);
    const auto result = task.run();
    if (!result.ok()) {
        std::error_code ignored;
        fs::remove(listing, ignored);
        // A listing that is too long, or a server that answers with an error page, counts as no
        // description: the cached manuals still open.
        if (result.error->code == std::int64_t(platform::net::URLErrorCode::DataLengthExceedsMaximum) ||
            result.error->code == std::int64_t(platform::net::URLErrorCode::BadServerResponse))
            return std::nullopt;
        return *result.error;
    }
    std::ifstream in(listing, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the removal, since some systems refuse to delete an open file.
    in.close();
    std::error_code ignored;
    fs::remove(listing, ignored);
    m_description = HelpDescription::parse(text.str());
    return std::nullopt;
}

std::string ManualProvider::languageWanted() const
{
    const HelpVersionEntry* entry = m_description ? m_description->entryFor(m_settings.majorVersion) : nullptr;
    return entry ? archiveLanguage(entry->languages, m_settings.userLanguage) : std::string();
}

std::optional<Error> ManualProvider::downloadLatest()
{
    // The folder has a value only when entry is not null, so the one check below also covers the
    // later uses of entry.
    const HelpVersionEntry* entry = m_description ? m_description->entryFor(m_settings.majorVersion) : nullptr;
    const std::string language = languageWanted();
    const auto folder = entry ? m_cache.folderFor(entry->helpVersion, m_settings.majorVersion, language) : std::nullopt;
    if (!folder)
        return Error {kQNHelpErrorDomain, 1, helpText("_NoManualDescriptionError"), {}};
    // Counts attempts, so a download that fails later is included.
    ++m_downloads;
    if (m_settings.progress)
        m_settings.progress(0.0);
    const std::string archive = temporaryFileName(".zip");
    platform::net::DownloadRequest request;
    request.url = m_settings.baseURL + m_settings.majorVersion + "/" + language + ".zip";
    request.destinationPath = archive;
    request.maximumBytes = platform::zip::ZipLimits {}.maximumTotalBytes;
    request.allowFileURL = m_settings.allowFileURL;
    platform::net::DownloadTask task(request, [&](const platform::net::DownloadProgress& step) {
        // Without a known size no fraction is sent, and the callback stays at 0.0 until unpacking
        // begins.
        if (m_settings.progress && step.bytesExpected)
            m_settings.progress(step.fraction());
    });
    const auto result = task.run();
    if (!result.ok()) {
        if (result.error->code == std::int64_t(platform::net::URLErrorCode::BadServerResponse))
            return noManualForVersionError(m_settings.majorVersion);
        return *result.error;
    }
    if (m_settings.progress)
        m_settings.progress(-1.0);
    std::error_code ignored;
    fs::create_directories(m_settings.cacheRoot, ignored);
    // A new help version never overwrites another folder; the same one is replaced whole.
    fs::remove_all(*folder, ignored);
    platform::zip::ZipLimits limits;
    limits.requiredEntries = {"manual.pdf"};
    const auto unpacked = platform::zip::ZipUnpacker::unpack(archive, *folder, limits);
    fs::remove(archive, ignored);
    if (!unpacked.ok())
        return unpacked.error();
    // Clean-up waits for a successful unpack, so a failed one does not cost the folders of other
    // versions.
    m_cache.removeAllBut(m_settings.majorVersion, entry->helpVersion);
    return std::nullopt;
}

} // namespace help
