/*
 * Connects CPowerEvents to logind over the system D-Bus. Start first calls Stop, then creates a
 * PowerSignalReceiver bound to the window and subscribes its slot to the PrepareForSleep signal,
 * and each signal becomes a posted power message. Stop unsubscribes with the same arguments and
 * destroys the receiver, and the destructor calls Stop, so one CPowerEvents holds at most one
 * subscription.
 */
#include "ui/power_events.h"

#include <QDBusConnection>
#include <QObject>

#include "platform/debug.h"
#include "ui/window.h"

// Receives logind's signal on the UI thread and posts it to the window.
class PowerSignalReceiver : public QObject {
    Q_OBJECT
public:
    explicit PowerSignalReceiver(CWindowUI& window) : m_window(window) {}
public slots:
    void PrepareForSleep(bool sleeping) {
        // logind sends true before the system sleeps and false after it wakes, which map to the
        // suspend and resume values.
        m_window.PostMessage(CPowerEvents::kWmPowerBroadcast,
                             sleeping ? CPowerEvents::kSuspend : CPowerEvents::kResume, 0);
    }

private:
    // Held by reference, so the window must outlive the subscription, which Stop or the
    // destruction of CPowerEvents ends.
    CWindowUI& m_window;
};

struct CPowerEvents::Impl {
    std::unique_ptr<PowerSignalReceiver> receiver;
};

CPowerEvents::CPowerEvents() : m_impl(std::make_unique<Impl>()) {}

CPowerEvents::~CPowerEvents() {
    Stop();
}

bool CPowerEvents::Start(CWindowUI& window) {
    Stop();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        DebugLine(L"ui: no system bus; sleep and wake-up go unnoticed");
        return false;
    }
    m_impl->receiver = std::make_unique<PowerSignalReceiver>(window);
    if (!bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                     m_impl->receiver.get(), SLOT(PrepareForSleep(bool)))) {
        DebugLine(L"ui: logind's sleep signal cannot be heard");
        // The receiver is dropped at once, so Stop will not try to disconnect a subscription that
        // was never made.
        m_impl->receiver.reset();
        return false;
    }
    return true;
}

void CPowerEvents::Stop() {
    if (m_impl->receiver) {
        QDBusConnection::systemBus().disconnect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            m_impl->receiver.get(), SLOT(PrepareForSleep(bool)));
        m_impl->receiver.reset();
    }
}

#include "power_events.moc"
