/*
 * Starts a private dbus-daemon in session mode and keeps the bus address it prints on its first
 * line; the address stays empty if the daemon did not start or printed no line in time. Register
 * opens a named server connection, exports this object's slots and takes the notifications service
 * name, so that Notify records arrivals. Close and Click send signals on that connection, so
 * Register must come first.
 */
#include "tests/console/overview/notificationserver.h"

#include <QDBusMessage>

using namespace Qt::StringLiterals;

namespace {

const QString ServerConnection = u"notification-server"_s;
const QString ClientConnection = u"notification-client"_s;
const QString Path = u"/org/freedesktop/Notifications"_s;
const QString Interface = u"org.freedesktop.Notifications"_s;

} // namespace

NotificationServer::NotificationServer()
{
    FDaemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address"_s});
    if (!FDaemon.waitForStarted(5000))
        return;
    // Each wait lasts up to five seconds; if one times out before a full line arrives, whatever
    // was read so far, possibly nothing, becomes the address.
    while (!FDaemon.canReadLine() && FDaemon.waitForReadyRead(5000)) {
    }
    FAddress = QString::fromUtf8(FDaemon.readLine().trimmed());
}

NotificationServer::~NotificationServer()
{
    // Qt reuses a named connection that is still registered, so both names are dropped here; the
    // next server can then connect them to its own daemon.
    QDBusConnection::disconnectFromBus(ServerConnection);
    QDBusConnection::disconnectFromBus(ClientConnection);
    if (FDaemon.state() != QProcess::NotRunning) {
        FDaemon.terminate();
        FDaemon.waitForFinished(5000);
    }
}

bool NotificationServer::Register(const QStringList& capabilities)
{
    FCapabilities = capabilities;
    QDBusConnection bus = QDBusConnection::connectToBus(FAddress, ServerConnection);
    return bus.registerObject(Path, this, QDBusConnection::ExportAllSlots) && bus.registerService(Interface);
}

QDBusConnection NotificationServer::ClientBus() const
{
    return QDBusConnection::connectToBus(FAddress, ClientConnection);
}

uint NotificationServer::Notify(const QString&, uint, const QString&, const QString& summary,
                                const QString& body, const QStringList& actions, const QVariantMap&, int)
{
    // Ids start at 1 and rise by one for each call; replacesId is ignored, so every call gets a
    // new id.
    const uint id = FNextId++;
    Arrived.append({id, summary, body, actions});
    return id;
}

void NotificationServer::Close(uint id)
{
    QDBusMessage closed = QDBusMessage::createSignal(Path, Interface, u"NotificationClosed"_s);
    closed << id << 2u;
    QDBusConnection(ServerConnection).send(closed);
}

void NotificationServer::Click(uint id, const QString& action)
{
    QDBusMessage invoked = QDBusMessage::createSignal(Path, Interface, u"ActionInvoked"_s);
    invoked << id << action;
    QDBusConnection(ServerConnection).send(invoked);
}
