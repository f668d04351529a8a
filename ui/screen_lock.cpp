/*
 * Subscribes a receiver object to screen-lock signals on D-Bus and calls one callback for each.
 * Subscriptions lists the candidate signals from the environment. Start connects those whose bus
 * is up and records the ones that succeed. Stop disconnects exactly the recorded ones and hands
 * the receiver to Qt for deferred deletion; because Start stops first, restarting never leaves two
 * receivers subscribed.
 */
#include "ui/screen_lock.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <vector>

// Receives the lock signals on the UI thread.
class ScreenLockReceiver : public QObject {
    Q_OBJECT
public:
    explicit ScreenLockReceiver(std::function<void()> onLock) : m_onLock(std::move(onLock)) {}
public slots:
    // Only a change to active counts; the saver turning off is ignored.
    void ActiveChanged(bool active) {
        if (active) {
            m_onLock();
        }
    }
    void Lock() { m_onLock(); }

private:
    std::function<void()> m_onLock;
};

namespace {
struct Subscription {
    QDBusConnection bus;
    QString service, path, interface, name;
    // Qt's SLOT() signature string naming the receiver's slot for this signal.
    const char* slot;
};

// logind's object path of a session: the id with every byte outside [A-Za-z0-9] (and a leading digit)
// written as _xx.
QString SessionPath(const QByteArray& id) {
    // For id "c2" the path ends in c2, while for "2" the leading digit is written as _32, its byte
    // in two hex digits.
    QString escaped;
    for (int i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9' && i > 0);
        escaped +=
            plain ? QString(QChar(c))
                  : QStringLiteral("_%1").arg(static_cast<int>(static_cast<uint8_t>(c)), 2, 16, QChar(u'0'));
    }
    return QStringLiteral("/org/freedesktop/login1/session/") + escaped;
}

std::vector<Subscription> Subscriptions() {
    std::vector<Subscription> list;
    // Without a session bus address Qt would try to start one.
    for (const char* saver : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
        if (qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) {
            break;
        }
        // The empty service and path match this signal from any sender and object.
        list.push_back({QDBusConnection::sessionBus(), QString(), QString(), QString::fromLatin1(saver),
                        QStringLiteral("ActiveChanged"), SLOT(ActiveChanged(bool))});
    }
    // logind is asked only when the session id is known, since the object path is built from it.
    const QByteArray session = qgetenv("XDG_SESSION_ID");
    if (!session.isEmpty()) {
        list.push_back({QDBusConnection::systemBus(), QStringLiteral("org.freedesktop.login1"),
                        SessionPath(session), QStringLiteral("org.freedesktop.login1.Session"),
                        QStringLiteral("Lock"), SLOT(Lock())});
    }
    return list;
}
}  // namespace

struct CScreenLockWatch::Impl {
    std::unique_ptr<ScreenLockReceiver> receiver;
    std::vector<Subscription> connected;
};

CScreenLockWatch::CScreenLockWatch() : m_impl(std::make_unique<Impl>()) {}

CScreenLockWatch::~CScreenLockWatch() {
    Stop();
}

void CScreenLockWatch::Start(std::function<void()> onLock) {
    Stop();
    m_impl->receiver = std::make_unique<ScreenLockReceiver>(std::move(onLock));
    for (Subscription& s : Subscriptions()) {
        // Only subscriptions whose connect succeeds are kept, so Stop disconnects nothing it did
        // not connect.
        if (s.bus.isConnected() &&
            s.bus.connect(s.service, s.path, s.interface, s.name, m_impl->receiver.get(), s.slot)) {
            m_impl->connected.push_back(s);
        }
    }
}

void CScreenLockWatch::Stop() {
    for (Subscription& s : m_impl->connected) {
        s.bus.disconnect(s.service, s.path, s.interface, s.name, m_impl->receiver.get(), s.slot);
    }
    m_impl->connected.clear();
    if (m_impl->receiver) {
        m_impl->receiver.release()->deleteLater();  // Stop may be called from its own slot
    }
}

#include "screen_lock.moc"
