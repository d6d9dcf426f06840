#include "app/shell/SingleInstanceChannel.h"

#include "app/shell/SingleInstanceMessage.h"

#include "platform/foundation/FileSystem.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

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

bool SingleInstanceChannel::sendToRunningInstance(const std::vector<std::string>& absolutePaths, int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(serverName()));
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    // The paths are the user's business: never hand them to a listener of another user.
    if (!peerIsSameUser(socket))
        return false;
    const std::string message = SingleInstanceMessage::make(absolutePaths);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    QByteArray reply;
    while (reply.size() < 3 && socket.waitForReadyRead(timeoutMilliseconds))
        reply += socket.readAll();
    return reply.startsWith(kReply);
}

SingleInstanceChannel::SingleInstanceChannel(Handler handler) : m_handler(std::move(handler)) {}

SingleInstanceChannel::~SingleInstanceChannel() = default;

bool SingleInstanceChannel::listen()
{
    const QString name = QString::fromStdString(serverName());
    // Asked first: listening with restricted access replaces a socket of the same name, which
    // would silently take the name from a running instance.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200))
            return false;
    }
    // What is left is a socket of an instance that died: nobody answers on it.
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name))
        return false;
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsSameUser(*socket)) {
                socket->abort();
                continue;
            }
            auto buffer = std::make_shared<std::string>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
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
            });
        }
    });
    return true;
}
