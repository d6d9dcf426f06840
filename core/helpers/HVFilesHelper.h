#pragma once

// The process-wide, ordered list of bundles in which resources are searched. Built at
// start-up on the main thread and only read afterwards.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Bundle;
}

class HVFilesHelper {
public:
    // The first addition creates the list with the core bundle as its first element; a bundle
    // already listed (same folder) is not added again.
    static void addBundleToSearchBundles(const std::shared_ptr<platform::Bundle>& bundle);
    // Empty before the first addition.
    static std::vector<std::shared_ptr<platform::Bundle>> bundlesToSearch();
    // The file of the first listed bundle that has the resource; empty when none has it or the
    // name is empty.
    static std::string urlForResourceNamedWithExtension(std::string_view name, std::string_view extension);
    // Forgets the list (tests).
    static void resetSearchBundles();
};
