/*
 * Keeps one mutex-guarded list of bundles and looks resources up in it in order of addition, so
 * earlier bundles win.
 */
#include "core/helpers/HVFilesHelper.h"

#include "platform/foundation/Bundle.h"

#include <mutex>

namespace {

struct SearchList {
    std::mutex mutex;
    // Separate from an empty list, so the core bundle is looked up once, on the first addition,
    // until a reset.
    bool created = false;
    std::vector<std::shared_ptr<platform::Bundle>> bundles;
};

SearchList& searchList()
{
    static SearchList list;
    return list;
}

// The same folder loaded as two bundle objects counts as one.
bool listed(const std::vector<std::shared_ptr<platform::Bundle>>& bundles, const platform::Bundle& bundle)
{
    for (const auto& candidate : bundles) {
        if (candidate.get() == &bundle || candidate->bundlePath() == bundle.bundlePath())
            return true;
    }
    return false;
}

} // namespace

void HVFilesHelper::addBundleToSearchBundles(const std::shared_ptr<platform::Bundle>& bundle)
{
    SearchList& list = searchList();
    std::lock_guard lock(list.mutex);
    if (!list.created) {
        list.created = true;
        if (auto core = platform::Bundle::named("core"))
            list.bundles.push_back(std::move(core));
    }
    // A null bundle adds nothing itself, yet the first call still creates the list.
    if (bundle && !listed(list.bundles, *bundle))
        list.bundles.push_back(bundle);
}

std::vector<std::shared_ptr<platform::Bundle>> HVFilesHelper::bundlesToSearch()
{
    SearchList& list = searchList();
    std::lock_guard lock(list.mutex);
    // Returns a copy, so callers walk it without holding the mutex.
    return list.bundles;
}

std::string HVFilesHelper::urlForResourceNamedWithExtension(std::string_view name, std::string_view extension)
{
    if (name.empty())
        return {};
    for (const auto& bundle : bundlesToSearch()) {
        std::string path = bundle->pathForResource(name, extension);
        if (!path.empty())
            return path;
    }
    return {};
}

void HVFilesHelper::resetSearchBundles()
{
    SearchList& list = searchList();
    std::lock_guard lock(list.mutex);
    list.created = false;
    list.bundles.clear();
}
