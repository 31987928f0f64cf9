/*
 * Changes the roster's students for the features and emits the signals through which the other
 * features hear of each change. The roster is held by reference, not owned.
 */
#include "console/link/classmodel.h"

#include "common/core/studentlist.h"

namespace Brivane {

using namespace Quillon;

TClassModel::TClassModel(TStudentList& roster, QObject* parent) : QObject(parent), FRoster(roster) {}

TStudent* TClassModel::MarkOnline(const QByteArray& first, const QByteArray& last)
{
    // Emitted first for every sender, whether or not they are on the roster or already online.
    Q_EMIT SenderPresent(first, last);
    TStudent* student = FRoster.FindByName(first, last);
    // Only an offline student comes online, as happy. Anyone else keeps their status, and nothing
    // more is emitted.
    if (!student || student->FStatus != ssOffline)
        return student;
    student->SetStatus(ssHappy);
    Q_EMIT StatusChanged(*student);
    Q_EMIT StudentOnline(*student);
    return student;
}

void TClassModel::SetStatus(TStudent& student, int status)
{
    student.SetStatus(status);
    Q_EMIT StatusChanged(student);
    if (student.FStatus == ssOffline)
        Q_EMIT StudentOffline(student);
}

void TClassModel::SetClassStatus(TStudent& student, int status)
{
    student.SetStatus(status);
    Q_EMIT StatusChanged(student);
}

void TClassModel::SetPushPermission(const TStudent& student, bool granted)
{
    Q_EMIT PushPermissionChanged(student, granted);
}

} // namespace Brivane
