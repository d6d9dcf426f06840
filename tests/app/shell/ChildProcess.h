#pragma once

// A real second process for tests of what two processes share: started with the test's own
// environment plus a few variables, its output going to files, stopped (SIGSTOP), resumed and
// ended on request; killed and reaped when the object goes.

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& environment,
                 const std::string& outputFolder);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool started() const { return m_pid > 0; }
    // The exit status once it has ended within `seconds` (128 + signal for a killed one).
    std::optional<int> waitForExit(double seconds);
    bool isRunning();
    void stop(); // returns once the process is stopped (or has ended)
    void resume();
    void kill();
    std::string standardOutput() const;
    std::string standardError() const;
    // Whether the output holds `text` within `seconds`.
    bool waitForOutput(const std::string& text, double seconds) const;

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
    std::string m_outputPath;
    std::string m_errorPath;
};

// Polls `condition` every 20 ms for up to `seconds`.
template <class Condition>
bool eventually(Condition condition, double seconds);

} // namespace apptest

#include <chrono>
#include <thread>

template <class Condition>
bool apptest::eventually(Condition condition, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
