#pragma once

// Stand-in with the calls the application shell makes; it only records them until the real
// class is built.

#include <string>
#include <vector>

class HVPreferenceWindowController {
public:
    static HVPreferenceWindowController& sharedPreferenceWindowController();
    void showPreferenceWindowWithTitle(const std::string& title) { calls.push_back("showPreferenceWindowWithTitle:" + title); }
    // Panes by class name; a missing class arrives as an empty name.
    void addPreferencePaneWithClass(const std::string& className) { calls.push_back("addPreferencePaneWithClass:" + className); }
    std::vector<std::string> calls;
};
