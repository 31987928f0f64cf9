#pragma once

// A class context of its own for testing a console feature without the main window or a
// sign-in: a roster, the teacher, a course and a link that is fed lines by the test.
#include "common/core/studentlist.h"
#include "console/link/classcontext.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "tests/support/scriptedpeer.h"

#include <QStringList>

class StandaloneClass final : public Brivane::TClassContext
{
public:
    // The roster as pairs of names; the teacher is Ann Lee.
    explicit StandaloneClass(const QList<QByteArray>& roster = {"Jane", "Doe", "Ann", "Lee", "Bo", "Li"});

    Quillon::TStudentList& Roster() override { return FRoster; }
    Quillon::TStudent& Teacher() override { return FTeacher; }
    const QByteArray& ClassCourse() const override { return FCourse; }
    Brivane::TClassLink& Link() override { return FLink; }
    Brivane::TClassModel& Class() override { return FClass; }

    // Connects the link to a scripted communication server, so what the feature sends reaches it.
    void ConnectTo(ScriptedPeer& server);
    // Hands one line, made of the fields, to the link as if it had arrived.
    void Receive(const QList<QByteArray>& fields) { FLink.HandleLine(Packet(fields)); }

    // What the class model told, in order: every sender marked online, every student announced
    // offline, every status write as "panel: text".
    QList<QByteArray> MarkedOnline;
    QList<QByteArray> RemovedFromPush;
    QStringList StatusWrites;

private:
    Quillon::TStudentList FRoster;
    Quillon::TStudent FTeacher;
    QByteArray FCourse = "Algebra";
    Brivane::TClassLink FLink{40};
    Brivane::TClassModel FClass{FRoster};
};
