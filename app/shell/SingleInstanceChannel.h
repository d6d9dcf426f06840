#pragma once

// One running Mondrel per user: a later launch hands its files to the running one over a local
// socket in the user's runtime folder and ends. The socket is reachable by the user only, and
// the running instance also checks that the peer runs as the same user before it reads. The
// message is bounded (SingleInstanceMessage); every path goes through the normal open route,
// which checks the file.
//
// Which process is the running one is decided by a lock beside the settings, held for the
// process's life (the system drops it however the process ends), not by whether the socket
// answers: a running instance that is stopped or busy still holds it, so a second launch never
// becomes a second instance. The running instance answers a message once it has read it
// whole; a launch whose message went out whole but got no answer says so and ends -- the
// running one opens the files when it comes back -- and one whose message could not be
// delivered says that the files were not opened.
//
// The channel's name includes the settings folder, so separate homes (MONDREL_HOME) never meet.

#include "platform/foundation/FileLock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

class SingleInstanceChannel {
public:
    using Handler = std::function<void(const std::vector<std::string>& paths)>;

    enum class HandOff {
        Delivered,         // the running instance has the paths
        NotAnswered,       // sent whole, no answer in time: it opens them when it resumes
        NotDelivered,      // a running instance holds the lock but the message did not reach it
        NoRunningInstance, // nobody holds the lock
    };

    static std::string serverName();
    static std::string lockPath();
    // Hands the paths to the running instance (an empty list just wakes it up).
    static HandOff sendToRunningInstance(const std::vector<std::string>& absolutePaths, int timeoutMilliseconds = 5000);

    explicit SingleInstanceChannel(Handler handler);
    ~SingleInstanceChannel();
    // Makes this process the running instance: false when another holds the lock. A socket
    // left by an instance that was killed is replaced.
    bool listen();

private:
    void readFrom(QLocalSocket* socket, const std::shared_ptr<std::string>& buffer);

    Handler m_handler;
    platform::FileLock m_instanceLock;
    std::unique_ptr<QLocalServer> m_server;
};
