#include "app/shell/SingleInstanceChannel.h"

#include "app/shell/SingleInstanceMessage.h"

#include "platform/foundation/FileSystem.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kReply = "OK\n";

bool peerIsSameUser(QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

// The user's runtime folder when it is private to the user; otherwise a name in the shared
// temporary folder, where the peer checks on both ends keep other users out.
std::string privateRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime || runtime[0] != '/' || ::stat(runtime, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return runtime;
}

} // namespace

std::string SingleInstanceChannel::serverName()
{
    const QByteArray home = QByteArray::fromStdString(platform::FileSystem::configFolder());
    const QByteArray digest = QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16);
    const std::string name = "mondrel-" + std::to_string(::getuid()) + "-" + digest.toStdString();
    const std::string folder = privateRuntimeFolder();
    // A socket path must fit in 108 bytes.
    if (!folder.empty() && folder.size() + name.size() + 2 < 100)
        return folder + "/" + name;
    return name;
}

std::string SingleInstanceChannel::lockPath()
{
    return platform::FileSystem::appendingPathComponent(platform::FileSystem::configFolder(), "running-instance.lock");
}

SingleInstanceChannel::HandOff SingleInstanceChannel::sendToRunningInstance(const std::vector<std::string>& absolutePaths,
                                                                            int timeoutMilliseconds)
{
    if (!platform::FileLock::isHeld(lockPath()))
        return HandOff::NoRunningInstance;
    // The running instance may be starting: it takes the lock before it listens.
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        socket.connectToServer(QString::fromStdString(serverName()));
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, timeoutMilliseconds - clock.elapsed()))))
            break;
        socket.abort();
        if (clock.elapsed() >= timeoutMilliseconds)
            return platform::FileLock::isHeld(lockPath()) ? HandOff::NotDelivered : HandOff::NoRunningInstance;
        QThread::msleep(50);
    }
    // The paths are the user's business: never hand them to a listener of another user.
    if (!peerIsSameUser(socket))
        return HandOff::NotDelivered;
    const std::string message = SingleInstanceMessage::make(absolutePaths);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, timeoutMilliseconds - clock.elapsed()))))
            return HandOff::NotDelivered; // a part of a message is thrown away by the reader
    // Sent whole: it waits in the socket until the running instance reads it.
    QByteArray reply;
    while (reply.size() < 3 && socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, timeoutMilliseconds))))
        reply += socket.readAll();
    return reply.startsWith(kReply) ? HandOff::Delivered : HandOff::NotAnswered;
}

SingleInstanceChannel::SingleInstanceChannel(Handler handler) : m_handler(std::move(handler)) {}

SingleInstanceChannel::~SingleInstanceChannel()
{
    if (m_server)
        m_server->close();
}

bool SingleInstanceChannel::listen()
{
    if (m_instanceLock.isLocked())
        return true;
    if (auto made = platform::FileSystem::createPrivateDirectory(platform::FileSystem::configFolder()); !made)
        std::fprintf(stderr, "Mondrel: %s\n", made.error().description().c_str());
    auto lock = platform::FileLock::acquire(lockPath());
    if (!lock)
        return false;
    m_instanceLock = std::move(*lock);
    const QString name = QString::fromStdString(serverName());
    // Whatever is there was left by an instance that ended without removing it (a kill): the
    // lock says nobody runs.
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // Still the running instance; later launches say they could not reach it.
        std::fprintf(stderr, "Mondrel: cannot listen for other launches: %s\n", m_server->errorString().toLocal8Bit().constData());
        return true;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsSameUser(*socket)) {
                socket->abort();
                continue;
            }
            auto buffer = std::make_shared<std::string>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] { readFrom(socket, buffer); });
            // A sender that gave up waiting may have closed already: its message is read all
            // the same.
            if (socket->bytesAvailable() > 0)
                readFrom(socket, buffer);
        }
    });
    return true;
}

void SingleInstanceChannel::readFrom(QLocalSocket* socket, const std::shared_ptr<std::string>& buffer)
{
    const QByteArray bytes = socket->readAll();
    buffer->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (buffer->size() > SingleInstanceMessage::kMaximumBytes) {
        socket->abort();
        return;
    }
    if (buffer->size() < 2 || buffer->compare(buffer->size() - 2, 2, "\n\n") != 0)
        return; // more to come
    auto paths = SingleInstanceMessage::parse(*buffer);
    buffer->clear();
    if (!paths) {
        socket->abort();
        return;
    }
    socket->write(kReply);
    socket->flush();
    if (m_handler)
        m_handler(*paths);
}
