/*
 * Keeps the Push Permission page's two lists as roster positions. Positions are looked up in the
 * context's current roster on each call. Refresh rebuilds both lists from that roster. Grant and
 * Revoke change the right list and the student's permission flag together, and return the line the
 * page sends. RemoveOffline takes an offline student off the right list only.
 */
#include "console/permission/pushpermissionlists.h"

#include "common/core/ansi.h"
#include "common/core/studentlist.h"
#include "console/link/classcontext.h"
#include "console/permission/permissionlines.h"

namespace Brivane {

using namespace Quillon;

void TPushPermissionLists::Refresh()
{
    FPush.clear();
    FOnline.clear();
    // The lists follow roster order and leave out offline students. The right list holds only
    // online students who already hold permission.
    for (int position = 0; position < FClass.Roster().Count(); ++position) {
        const TStudent& student = *FClass.Roster().Items(position);
        if (student.FStatus == ssOffline)
            continue;
        FOnline << position;
        if (student.FPushPermission)
            FPush << position;
    }
}

QByteArray TPushPermissionLists::NameOf(int position) const
{
    return FClass.Roster().Items(position)->FullName();
}

QByteArray TPushPermissionLists::Grant(int position)
{
    TStudent& student = *FClass.Roster().Items(position);
    // The contains check keeps a student from being listed twice on the right.
    if (!FPush.contains(position))
        FPush << position;
    student.FPushPermission = true;
    return CommServer::PushPermissionLine(student.FFirstName, student.FLastName, true);
}

QByteArray TPushPermissionLists::Revoke(int position)
{
    TStudent& student = *FClass.Roster().Items(position);
    // removeOne does nothing when the position is not listed, so revoking works either way.
    FPush.removeOne(position);
    student.FPushPermission = false;
    return CommServer::PushPermissionLine(student.FFirstName, student.FLastName, false);
}

void TPushPermissionLists::RemoveOffline(const TStudent& student)
{
    // Only a student already marked offline is removed. The match is by roster entry, not by name,
    // and the student's permission flag is left as it is.
    if (student.FStatus != ssOffline)
        return;
    FPush.removeIf([&](int position) { return FClass.Roster().Items(position) == &student; });
}

QList<QByteArray> TPushPermissionLists::Names(const QList<int>& positions) const
{
    QList<QByteArray> names;
    names.reserve(positions.size());
    for (int position : positions)
        names << NameOf(position);
    return names;
}

namespace PushPermissionText {

QString GrantQuestion(const QByteArray& name)
{
    // The name is converted for display by Ansi::ToDisplay before it goes into the question.
    return QStringLiteral("You want to grant Push Permission to ") + Ansi::ToDisplay(name) + u'?';
}

QString RevokeQuestion(const QByteArray& name)
{
    return QStringLiteral("You want to revoke Push Permission of ") + Ansi::ToDisplay(name) + u'?';
}

QString AlreadyListed(const QByteArray& name)
{
    return Ansi::ToDisplay(name) + QStringLiteral(" already has push permission!");
}

} // namespace PushPermissionText

} // namespace Brivane
