#pragma once

// Gets the manual the user guide opens: reads the server's help description once a run, decides
// whether the cached manual is current, downloads and unpacks a newer one into its versioned cache
// folder, cleans up outdated folders, and offline makes do with whatever manual of this version is
// cached. Qt-free: the application's user-guide command and its progress window sit on top.

#include "help/HelpCache.h"
#include "help/HelpDescription.h"
#include "platform/foundation/Error.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace help {

inline constexpr const char* kQNHelpErrorDomain = "QNHelp";
inline constexpr const char* kQuillonHelpErrorDomain = "QuillonHelp";

struct ManualProviderSettings {
    // The folder on the server that holds help.json and "<major>/<language>.zip", ending in "/".
    std::string baseURL;
    // The folder holding the versioned manual folders.
    std::string cacheRoot;
    std::string majorVersion;  // the application's, for example "5.1"
    std::string userLanguage;  // a two-letter code, for example "en"
    // file: addresses are accepted only for the manual that ships with the application.
    bool allowFileURL = true;
    // The last known reachability; unset means reachable.
    std::function<bool()> isNetworkReachable;
    // 0...1 while downloading, -1 while unpacking.
    std::function<void(double)> progress;
};

class ManualProvider {
public:
    explicit ManualProvider(ManualProviderSettings settings);

    // The folder of the manual to open, or the error to show. Blocks (downloads run here);
    // a second call while one runs returns at once with no answer.
    std::optional<platform::Result<std::string>> prepareManual();

    bool isBusy() const { return m_busy; }
    const ManualProviderSettings& settings() const { return m_settings; }
    const std::optional<HelpDescription>& description() const { return m_description; }
    // The cache lookup against the description of this run (the server's answer, if any).
    HelpCacheLookup lookup() const;
    // The user guide can open: a manual of this version is cached, or a server is set.
    bool canOpenManual() const;
    int downloadsStarted() const { return m_downloads; }

    static platform::Error noManualForVersionError(const std::string& majorVersion);
    static platform::Error offlineWithoutManualError();

private:
    std::optional<platform::Error> refreshDescription();
    std::optional<platform::Error> downloadLatest();
    std::string languageWanted() const;

    ManualProviderSettings m_settings;
    HelpCache m_cache;
    std::optional<HelpDescription> m_description;
    std::atomic<bool> m_busy {false};
    int m_downloads = 0;
};

} // namespace help
