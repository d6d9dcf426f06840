#pragma once

// The user guide: gets the manual for the person's language (downloading a newer one when the
// server has it, or opening the one cached, or the one that ships with the application), shows the
// download's progress, and opens the manual viewer. Every error is shown as an alert.

#include "help/ManualProvider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNHelp {
public:
    static QNHelp& sharedHelp();
    // The setting that overrides the server's folder of manuals.
    static constexpr const char* kBaseURLDefaultsKey = "MondrelHelpBaseURL";

    void startWithDelegate(const void* delegate);
    void openManual() { openManualForSection(std::nullopt); }
    void openManualForSection(const std::optional<std::string>& sectionIdentifier);
    // A manual is cached, or a manual base URL is set (the shipped manual's by default).
    bool canOpenManual() const;
    void presentError(const platform::Error& error);

    // The manual that ships with the application, as the folder a server would hold.
    static std::string defaultBaseURL();
    std::string baseURL() const;
    std::string localCacheBaseURL() const;
    static std::string localLocale();
    static bool hasInternetConnection();

    // The requests heard, in order (the launch's tests read them).
    std::vector<std::string> calls;
    // The last error shown, with its domain and code.
    std::optional<platform::Error> lastPresentedError;

private:
    help::ManualProviderSettings settings() const;
    std::unique_ptr<help::ManualProvider> m_provider;
    std::string m_providerKey;
};
