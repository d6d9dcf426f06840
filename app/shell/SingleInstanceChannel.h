#pragma once

// One running Mondrel per user: a later launch hands its files to the running one over a local
// socket in the user's runtime folder and ends. The socket is reachable by the user only, and
// the running instance also checks that the peer runs as the same user before it reads. The
// message is bounded (SingleInstanceMessage); every path goes through the normal open route, which checks the file.
//
// The channel's name includes the settings folder, so separate homes (MONDREL_HOME) never meet.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;

class SingleInstanceChannel {
public:
    using Handler = std::function<void(const std::vector<std::string>& paths)>;

    static std::string serverName();
    // True when a running instance took the paths (an empty list just wakes it up).
    static bool sendToRunningInstance(const std::vector<std::string>& absolutePaths, int timeoutMilliseconds = 2000);

    explicit SingleInstanceChannel(Handler handler);
    ~SingleInstanceChannel();
    // False when another instance already listens or the socket cannot be made.
    bool listen();

private:
    Handler m_handler;
    std::unique_ptr<QLocalServer> m_server;
};
