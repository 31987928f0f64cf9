#include "tests/support/standaloneclass.h"

StandaloneClass::StandaloneClass(const QList<QByteArray>& roster)
{
    for (qsizetype i = 0; i + 1 < roster.size(); i += 2) {
        Quillon::TStudent* student = FRoster.Add();
        student->FFirstName = roster[i];
        student->FLastName = roster[i + 1];
    }
    FTeacher.FFirstName = "Ann";
    FTeacher.FLastName = "Lee";
}

void StandaloneClass::MarkOnline(const QByteArray& first, const QByteArray& last)
{
    MarkedOnline << first + ' ' + last;
    if (Quillon::TStudent* student = FRoster.FindByName(first, last);
        student && student->FStatus == Quillon::ssOffline)
        student->SetStatus(Quillon::ssHappy);
}

void StandaloneClass::ConnectTo(ScriptedPeer& server)
{
    FLink.Connect(QStringLiteral("127.0.0.1"), server.Port());
    server.WaitForClient();
}
