/*
 * Starts a program as a child process with its input empty and its two output streams captured in
 * files, then lets a test wait for, freeze, continue or kill it. Exit state is gathered by waitpid
 * and kept in m_status, which the signalling methods consult through isRunning before they touch
 * the pid. Output is read back from the files, so it can be searched while the child still runs.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace apptest {

namespace {

std::string readWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Shared by all instances in this process, so two children given the same folder get different
// file names, such as child-1.out and child-2.out.
int counter = 0;

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment, const std::string& outputFolder)
{
    const std::string stem = outputFolder + "/child-" + std::to_string(++counter);
    m_outputPath = stem + ".out";
    m_errorPath = stem + ".err";
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Applied after the inherited variables, so a given name replaces the inherited value, and the
    // last of duplicate names wins.
    for (const auto& [name, value] : environment)
        variables[name] = value;
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables)
        texts.push_back(name + "=" + value);
    // Pointers are taken only once texts is complete, since a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argumentTexts = arguments;
    std::vector<char*> argv;
    for (auto& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    kill();
}

std::optional<int> ChildProcess::waitForExit(double seconds)
{
    // The pid check matters after a failed spawn: waitpid with -1 would wait for any child of the
    // test.
    if (m_status || m_pid <= 0)
        return m_status;
    const bool ended = eventually(
        [&] {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            // A death by signal follows the shell convention: SIGKILL, signal 9, gives 137.
            if (done == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return done == m_pid || (done < 0 && errno == ECHILD);
        },
        seconds);
    return ended ? m_status : std::nullopt;
}

bool ChildProcess::isRunning()
{
    return m_pid > 0 && !m_status && !waitForExit(0);
}

void ChildProcess::stop()
{
    if (!isRunning())
        return;
    ::kill(m_pid, SIGSTOP);
    // Returns once it stands still: a signal only takes effect when the process is next
    // scheduled, and what the caller does next relies on the process no longer answering.
    int status = 0;
    // WUNTRACED also reports a child that ended before the stop took hold; that call reaps it, so
    // its status must be stored here.
    pid_t done = -1;
    do
        done = ::waitpid(m_pid, &status, WUNTRACED);
    while (done < 0 && errno == EINTR);
    if (done == m_pid && !WIFSTOPPED(status))
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::resume()
{
    if (isRunning())
        ::kill(m_pid, SIGCONT);
}

void ChildProcess::kill()
{
    if (!isRunning())
        return;
    ::kill(m_pid, SIGKILL);
    // SIGKILL also ends a stopped child, and waiting reaps it so that no zombie remains.
    waitForExit(30);
}

std::string ChildProcess::standardOutput() const
{
    return readWhole(m_outputPath);
}

std::string ChildProcess::standardError() const
{
    return readWhole(m_errorPath);
}

bool ChildProcess::waitForOutput(const std::string& text, double seconds) const
{
    return eventually([&] { return standardOutput().find(text) != std::string::npos; }, seconds);
}

} // namespace apptest
