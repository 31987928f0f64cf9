#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

class OrgFreedesktopNotificationsInterface;

namespace Brivane {

// Desktop notifications (org.freedesktop.Notifications on the session bus): at most one per
// sender while the earlier one shows; a click on one is told as Clicked. Where no notification
// service runs, nothing happens and nothing is reported. Widget-free.
class TDesktopNotifier : public QObject
{
    Q_OBJECT

public:
    // Characters of a notification's body.
    static constexpr qsizetype BodyChars = 300;

    explicit TDesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);
    ~TDesktopNotifier() override;

    // Summary and body are plain text; the body is cut to BodyChars. Nothing when the sender's
    // earlier notification still shows.
    void Notify(const QByteArray& sender, const QString& summary, const QString& body);
    // Senders whose notification shows, or is on its way.
    qsizetype Showing() const { return FShowing.size(); }
    // Whether the service said what it does; until then bodies are escaped as if it read markup.
    bool CapabilitiesKnown() const { return FCapabilitiesKnown; }

Q_SIGNALS:
    void Clicked();

private:
    void Closed(uint id);
    void Invoked(uint id, const QString& action);

    OrgFreedesktopNotificationsInterface* FService = nullptr; // owned; null without a bus
    bool FBodyMarkup = true; // until the service says otherwise, markup is escaped
    bool FCapabilitiesKnown = false;
    QHash<QByteArray, uint> FShowing; // sender -> id, 0 while the call is on its way
    QHash<uint, QByteArray> FSenders; // id -> sender
};

} // namespace Brivane
