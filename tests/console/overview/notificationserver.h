#pragma once

// A private session bus (dbus-daemon started for the test) with a notification server on it that
// records what arrived and closes or clicks notifications when the test says.
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>

struct ArrivedNotification
{
    uint id;
    QString summary;
    QString body;
    QStringList actions;
};

class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    NotificationServer();
    ~NotificationServer() override;

    // The bus's address; empty when dbus-daemon did not start.
    const QString& Address() const { return FAddress; }
    // Takes the service name; until then the bus has no notification server.
    bool Register(const QStringList& capabilities = {QStringLiteral("body"), QStringLiteral("actions")});
    // The bus as a program of the test reaches it.
    QDBusConnection ClientBus() const;

    QList<ArrivedNotification> Arrived;

    void Close(uint id);
    void Click(uint id, const QString& action = QStringLiteral("default"));

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities() { return FCapabilities; }
    void CloseNotification(uint id) { Close(id); }

private:
    QProcess FDaemon;
    QString FAddress;
    QStringList FCapabilities;
    uint FNextId = 1;
};
