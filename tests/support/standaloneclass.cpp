/*
 * Builds the roster from name pairs and records the class model's signals into the public lists,
 * so a test can check what the model reported and in which order.
 */
#include "tests/support/standaloneclass.h"

StandaloneClass::StandaloneClass(const QList<QByteArray>& roster)
{
    // The condition i + 1 < size drops an odd trailing name; for example, five names give two
    // students.
    for (qsizetype i = 0; i + 1 < roster.size(); i += 2) {
        Quillon::TStudent* student = FRoster.Add();
        student->FFirstName = roster[i];
        student->FLastName = roster[i + 1];
    }
    FTeacher.FFirstName = "Ann";
    FTeacher.FLastName = "Lee";
    QObject::connect(
        &FClass, &Brivane::TClassModel::SenderPresent,
        [this](const QByteArray& first, const QByteArray& last) { MarkedOnline << first + ' ' + last; });
    QObject::connect(&FClass, &Brivane::TClassModel::StudentOffline,
                     [this](const Quillon::TStudent& student) { RemovedFromPush << student.FullName(); });
    QObject::connect(&FClass, &Brivane::TClassModel::StatusShown, [this](int panel, const QString& text) {
        StatusWrites << QString::number(panel) + QStringLiteral(": ") + text;
    });
}

void StandaloneClass::ConnectTo(ScriptedPeer& server)
{
    FLink.Connect(QStringLiteral("127.0.0.1"), server.Port());
    // Blocks until the peer accepts the link's connection, for at most its default five seconds.
    server.WaitForClient();
}
