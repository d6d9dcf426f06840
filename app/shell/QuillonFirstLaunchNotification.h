#pragma once

// Stand-in with the calls the application shell makes; it only records them until the real
// class is built.

#include <string>
#include <vector>

class QuillonFirstLaunchNotification {
public:
    static QuillonFirstLaunchNotification& shared();
    static void setPreferenceKeyForFirstLaunchCheck(const std::string& key) { shared().calls.push_back("setPreferenceKeyForFirstLaunchCheck:" + key); }
    static void setIdentifierForFirstLaunchCheck(const std::string& identifier) { shared().calls.push_back("setIdentifierForFirstLaunchCheck:" + identifier); }
    void checkFirstLaunch() { calls.push_back("checkFirstLaunch"); }
    std::vector<std::string> calls;
};
