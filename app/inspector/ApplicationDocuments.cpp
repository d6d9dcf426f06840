/*
 * Hands out the one object that answers for open documents, through a provider function that can
 * be swapped at run time. With no provider set, shared() falls back to an object that does
 * nothing, so callers need no null check.
 */
#include "app/inspector/ApplicationDocuments.h"

#include <utility>

namespace {

// Before the shell registers: nothing is open, nothing opens, completions still run.
class NoApplicationDocuments final : public ApplicationDocuments {
public:
    void openDocumentAtPath(const std::string&, std::function<void()> completion) override
    {
        if (completion)
            completion();
    }
    void openNewDocumentForSizeSuggestion(const platform::ValueDictionary&) override {}
    void openUntitledCopyOfDocumentAtPath(const std::string&) override {}
    void openNewDocumentWithDocument(const std::shared_ptr<MNDocument>&) override {}
    std::vector<std::string> recentDocumentURLs() const override { return {}; }
    bool openNewChangedDocumentShowingDocument(std::shared_ptr<MNDocument>) override { return false; }
    void closeStartupWindow() override {}
    void showStartupWindowIfNoDocumentsAreOpen() override {}
};

// Built on first use, so a registration made during static initialisation in another source file
// still finds it constructed.
std::function<ApplicationDocuments&()>& sharedProvider()
{
    static std::function<ApplicationDocuments&()> provider;
    return provider;
}

} // namespace

ApplicationDocuments& ApplicationDocuments::shared()
{
    // The provider runs on each call and its result is not kept, so a new provider takes effect at
    // once.
    if (const auto& provider = sharedProvider())
        return provider();
    static NoApplicationDocuments none;
    return none;
}

void ApplicationDocuments::setSharedProvider(std::function<ApplicationDocuments&()> provider)
{
    sharedProvider() = std::move(provider);
}
