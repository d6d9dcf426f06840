#pragma once

// Stand-in with the calls the application shell makes; it only records them until the real
// class is built.

#include <string>
#include <vector>

class QNHelp {
public:
    static QNHelp& sharedHelp();
    void startWithDelegate(const void* delegate) { calls.push_back(delegate ? "startWithDelegate:" : "startWithDelegate:nil"); }
    void openManual() { calls.push_back("openManual"); }
    // No manual ships with this build: the commands that open it stay disabled.
    bool canOpenManual() const { return false; }
    std::vector<std::string> calls;
};
