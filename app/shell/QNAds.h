#pragma once

// Stand-in with the calls the application shell makes; it only records them until the real
// class is built.

#include <string>
#include <vector>

class QNAds {
public:
    static QNAds& sharedQNAds();
    void checkAndShowAdsWithDelegate(const void* delegate) { calls.push_back(delegate ? "checkAndShowAdsWithDelegate:" : "checkAndShowAdsWithDelegate:nil"); }
    std::vector<std::string> calls;
};
