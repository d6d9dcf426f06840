/*
 * Asks the desktop portal for a colour over D-Bus and passes its reply on as plain values. Each
 * pick makes one request object, which subscribes to the Response signal at a path worked out
 * beforehand, and only then is the call sent. Every outcome, whether a signal, a failed call or a
 * missing bus, ends in finish(), which lets the first one through, unsubscribes and deletes the
 * request. The request has no other owner, so it lives until then.
 */
#include "app/color/ColorPickerScreenColorPortal.h"

#include "app/color/ColorPickerScreenColorPortalRequest.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace {

const char* const kPortalService = "org.freedesktop.portal.Desktop";

// A chosen colour comes as the structure (ddd); anything else is passed on as it came, for the
// caller to refuse.
QVariant colorOfAnswer(const QVariant& value)
{
    // A value that is already unpacked goes through untouched. A D-Bus structure of another
    // signature becomes an invalid variant, which the controller rejects because it is not a list.
    if (!value.canConvert<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return QVariant();
    double r = 0, g = 0, b = 0;
    // The three values must be read in order between begin and end, as the argument is a stream;
    // the signature check above guarantees there are exactly three doubles.
    argument.beginStructure();
    argument >> r >> g >> b;
    argument.endStructure();
    return QVariantList{r, g, b};
}

class DesktopColorPortal : public ColorPickerScreenColorPortal {
public:
    void pickColor(Answer answer) override
    {
        auto* request = new ColorPickerScreenColorPortalRequest(std::move(answer));
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            // Even without a bus the answer comes from the event loop, never from inside
            // pickColor, so the caller can finish its own setup first.
            QTimer::singleShot(0, request, [request] { request->finish(kResponseOther, {}); });
            return;
        }
        // The portal names its request object after our bus name and the token we pass, so the
        // answer is listened for before the call goes out.
        static int counter = 0;
        // Process id and a running count make the token different for each request: the second one
        // of process 4321 ends in 4321_2.
        const QString token = QStringLiteral("mondrel%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        QString sender = bus.baseService();
        // The path holds the bus name without its colon and with dots replaced: ":1.42" becomes
        // "1_42".
        if (sender.startsWith(QLatin1Char(':')))
            sender.remove(0, 1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        request->listenAt(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, "/org/freedesktop/portal/desktop",
                                                           "org.freedesktop.portal.Screenshot", "PickColor");
        call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
        // The watcher is a child of the request and goes with it if the Response signal ends the
        // request first.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher* done) {
            const QDBusPendingReply<QDBusObjectPath> reply = *done;
            done->deleteLater();
            // A failed call will bring no Response signal, so the request has to be ended here.
            if (reply.isError()) {
                request->finish(kResponseOther, {});
                return;
            }
            const QString path = reply.value().path();
            // A portal may name its request object differently from the expected path; the
            // subscription then moves to the path it returned.
            if (path != request->path())
                request->listenAt(path);
        });
    }
};

} // namespace

std::shared_ptr<ColorPickerScreenColorPortal> ColorPickerScreenColorPortal::desktopPortal()
{
    static const auto portal = std::make_shared<DesktopColorPortal>();
    return portal;
}

ColorPickerScreenColorPortalRequest::ColorPickerScreenColorPortalRequest(ColorPickerScreenColorPortal::Answer answer)
    : m_answer(std::move(answer))
{
}

bool ColorPickerScreenColorPortalRequest::listenAt(const QString& path)
{
    // One subscription at a time: the old path is dropped before the new one is stored, as
    // stopListening() reads m_path.
    stopListening();
    m_path = path;
    return QDBusConnection::sessionBus().connect(kPortalService, path, "org.freedesktop.portal.Request", "Response", this,
                                                 SLOT(response(uint, QVariantMap)));
}

void ColorPickerScreenColorPortalRequest::stopListening()
{
    // An empty path means nothing is subscribed, as when the bus was missing.
    if (m_path.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(kPortalService, m_path, "org.freedesktop.portal.Request", "Response", this,
                                             SLOT(response(uint, QVariantMap)));
    m_path.clear();
}

void ColorPickerScreenColorPortalRequest::response(uint code, const QVariantMap& results)
{
    // Works on a copy, since the results are const; entries other than the colour pass unchanged.
    QVariantMap answer = results;
    if (answer.contains(QStringLiteral("color")))
        answer[QStringLiteral("color")] = colorOfAnswer(answer.value(QStringLiteral("color")));
    finish(code, answer);
}

void ColorPickerScreenColorPortalRequest::finish(uint code, const QVariantMap& results)
{
    if (m_finished)
        return;
    // Set before the answer is called, so a second finish(), even one from within the answer,
    // returns at once.
    m_finished = true;
    stopListening();
    if (m_answer)
        m_answer(code, results);
    // Deferred because finish() can be running inside this object's own slot.
    deleteLater();
}
