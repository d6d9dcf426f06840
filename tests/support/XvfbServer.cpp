/*
 * Finds the server program on PATH, forks and executes it, then blocks until it reports its
 * display number through a pipe. The child's pid is kept in a file-wide variable, so the exit
 * handler and the failure path stop it through the same function.
 */
#include "support/XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mondreltest {

namespace {

pid_t serverProcess = -1;

void stopServer()
{
    if (serverProcess > 0) {
        ::kill(serverProcess, SIGTERM);
        int status = 0;
        ::waitpid(serverProcess, &status, 0);
        // Cleared so that the exit handler does nothing when a failed start has already stopped
        // and reaped the child.
        serverProcess = -1;
    }
}

std::string findProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The comparison includes the size so that a trailing empty entry counts: for "/bin:" start
    // becomes 5, the size, and the empty folder is searched as ".".
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

} // namespace

std::string startPrivateXvfbServer()
{
    const std::string program = findProgram("Xvfb");
    if (program.empty())
        return {};
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> arguments = {program, "-displayfd", fd, "-screen", "0", "2560x1600x24", "-nolisten", "tcp",
                                          "-noreset"};
    // These pointers refer into the strings of arguments, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (child == 0) {
        // The server goes with the test process, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would follow; a changed parent
        // pid reveals that.
        if (::getppid() != parent)
            ::_exit(1);
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    serverProcess = child;
    std::atexit(stopServer);
    // The server writes its display number and a line break once it takes connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The number may come in pieces, "1" then "2\n" for display 12. Ten seconds without data ends
    // the wait, as does end of file, which a failed execv causes because the parent has closed its
    // own write end.
    while (number.find('\n') == std::string::npos) {
        if (::poll(&wait, 1, 10000) <= 0)
            break;
        char buffer[16];
        const ssize_t got = ::read(fds[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        number.append(buffer, std::size_t(got));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        stopServer();
        return {};
    }
    number.resize(number.find('\n'));
    return ":" + number;
}


} // namespace mondreltest
