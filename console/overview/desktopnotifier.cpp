/*
 * Talks to the desktop notification service over D-Bus through a generated proxy. Notify reserves
 * the sender with id 0 before the asynchronous call returns, so a second Notify for that sender is
 * dropped at once. The reply either records the id in both maps or, on error or id 0, frees the
 * sender again. Closed removes both entries so the sender can be notified again. Invoked reports
 * only the default action, and only on an id this object received.
 */
#include "console/overview/desktopnotifier.h"

#include "common/core/readabletext.h"
#include "notificationsproxy.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace Brivane {

using namespace Qt::StringLiterals;

namespace {

const QString ServiceName = u"org.freedesktop.Notifications"_s;
const QString ServicePath = u"/org/freedesktop/Notifications"_s;
const QString DefaultAction = u"default"_s;

} // namespace

TDesktopNotifier::TDesktopNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent)
{
    // Without a bus, FService stays null and Notify returns at once.
    if (!bus.isConnected())
        return;
    FService = new OrgFreedesktopNotificationsInterface(ServiceName, ServicePath, bus, this);
    connect(FService, &OrgFreedesktopNotificationsInterface::NotificationClosed, this,
            [this](uint id, uint) { Closed(id); });
    connect(FService, &OrgFreedesktopNotificationsInterface::ActionInvoked, this,
            [this](uint id, const QString& action) { Invoked(id, action); });
    auto* watcher = new QDBusPendingCallWatcher(FService->GetCapabilities(), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QStringList> reply = *call;
        if (!reply.isError()) {
            // A service without body markup gets the body unescaped; after a failed query the
            // escaping default stays.
            FBodyMarkup = reply.value().contains(u"body-markup"_s);
            FCapabilitiesKnown = true;
        }
        call->deleteLater();
    });
}

TDesktopNotifier::~TDesktopNotifier() = default;

void TDesktopNotifier::Notify(const QByteArray& sender, const QString& summary, const QString& body)
{
    if (!FService || FShowing.contains(sender))
        return;
    FShowing.insert(sender, 0);
    const QString shownBody = Quillon::Readable(body, BodyChars, 3);
    // The summary is plain text by the interface; the body may be read as markup.
    auto* watcher = new QDBusPendingCallWatcher(
        FService->Notify(u"Brivane"_s, 0, QString(), Quillon::Readable(summary, BodyChars, 1),
                         FBodyMarkup ? shownBody.toHtmlEscaped() : shownBody,
                         {DefaultAction, u"Show the questions"_s}, {}, -1),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, sender](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> reply = *call;
        call->deleteLater();
        // Id 0 is treated as no notification, so the reservation is released.
        if (reply.isError() || reply.value() == 0) {
            FShowing.remove(sender);
            return;
        }
        FShowing.insert(sender, reply.value());
        FSenders.insert(reply.value(), sender);
    });
}

void TDesktopNotifier::Closed(uint id)
{
    const auto found = FSenders.constFind(id);
    if (found == FSenders.cend())
        return;
    // The sender is read through found before erase invalidates it.
    FShowing.remove(*found);
    FSenders.erase(found);
}

void TDesktopNotifier::Invoked(uint id, const QString& action)
{
    if (FSenders.contains(id) && action == DefaultAction)
        Q_EMIT Clicked();
}

} // namespace Brivane
