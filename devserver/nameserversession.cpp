/*
 * Runs one sign-in as a state machine over FStep. Each line from the LinePeer is logged, checked
 * for the header and passed to the handler of the current step. Credentials choose console or
 * office and find the teacher. The course choice loads the roster, then either records the console
 * in signIns and sends the communication server's address, or sends the office the grade-book
 * titles. The acknowledgement brings the roster. The office then stays in Uploads, where each line
 * is parsed and stored. Refuse answers and closes the peer, and the peer's Closed frees the
 * session.
 */
#include "devserver/nameserversession.h"

#include "common/core/ansi.h"
#include "common/core/error.h"
#include "common/core/nameserverprotocol.h"
#include "common/core/wire.h"
#include "devserver/linepeer.h"
#include "devserver/servercontext.h"
#include "devserver/uploadparser.h"

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

NameServerSession::NameServerSession(LinePeer* peer, ServerContext& context, QObject* parent)
    : QObject(parent), FPeer(peer), FContext(context)
{
    // As a child, the peer is freed together with the session.
    FPeer->setParent(this);
    connect(FPeer, &LinePeer::LineReceived, this, &NameServerSession::OnLine);
    // deleteLater defers the delete, because Closed is emitted from within the peer's own signal
    // handling.
    connect(FPeer, &LinePeer::Closed, this, &QObject::deleteLater);
}

void NameServerSession::Start()
{
    Send({QByteArray::number(NameServer::CredentialsRequest)});
}

void NameServerSession::Send(const QList<QByteArray>& payload)
{
    FPeer->Send(BuildPacket(JoinFields(payload)));
}

void NameServerSession::Refuse(const QByteArray& text)
{
    FContext.log.Info(FPeer->Name(), u"refused: "_s + Ansi::ToDisplay(text));
    Send({QByteArray::number(NameServer::Refusal), text});
    FPeer->Close();
}

void NameServerSession::OnLine(const QByteArray& line)
{
    QByteArray rest = line;
    // The step handlers get rest, while the acknowledgement step compares the whole line.
    const bool header = CheckHeader(rest);
    if (FStep == Step::Credentials && header) {
        // The password stays out of the log.
        QByteArray shown = rest;
        const QByteArray code = NextField(shown, FieldSeparator);
        const QByteArray first = NextField(shown, FieldSeparator);
        const QByteArray last = NextField(shown, FieldSeparator);
        // The logged copy is rebuilt from the first three fields plus a mask, so any fields after
        // the password are left out of the log as well.
        FContext.log.Message(FPeer->Name(), true, BuildPacket(JoinFields({code, first, last, "****"})));
    } else {
        FContext.log.Message(FPeer->Name(), true, line);
    }
    if (!header) {
        FContext.log.Info(FPeer->Name(), u"dropped: the line does not start with the packet header"_s);
        return;
    }
    switch (FStep) {
    case Step::Credentials:
        return OnCredentials(rest);
    case Step::Course:
        return OnCourse(rest);
    case Step::ConsoleAcknowledgement:
    case Step::OfficeAcknowledgement:
        // The whole line is compared, because the acknowledgement must be the header alone.
        return OnAcknowledgement(line);
    case Step::Uploads:
        return OnUpload(rest);
    // Only a console reaches Done; an office goes on to Uploads.
    case Step::Done:
        FContext.log.Info(FPeer->Name(), u"ignored: the sign-in is complete"_s);
        return;
    }
}

void NameServerSession::OnCredentials(QByteArray rest)
{
    const QByteArray code = NextField(rest, FieldSeparator);
    FFirst = NextField(rest, FieldSeparator);
    FLast = NextField(rest, FieldSeparator);
    const QByteArray password = NextField(rest, FieldSeparator);
    // Code 2 signs in a console and code 3 a course office; any other code is refused before the
    // teacher is even looked up.
    if (code == NameServer::ConsoleCredentialsCode)
        FClient = Client::Console;
    else if (code == NameServer::OfficeCredentialsCode)
        FClient = Client::Office;
    else
        return Refuse("Sign-in refused: credentials code " + code +
                      " is neither 2 (console) nor 3 (course office).");

    // The control-trimmed names are used only in messages; the lookup and the sign-in registry use
    // the names as typed.
    const QByteArray who = TrimControls(FFirst) + ' ' + TrimControls(FLast);
    FTeacher = FContext.data.FindTeacher(FFirst, FLast);
    if (FTeacher == nullptr)
        return Refuse("Sign-in refused: there is no teacher named " + who + ".");
    if (password != FTeacher->password)
        return Refuse("Sign-in refused: wrong password for " + who + ".");

    FContext.log.Info(FPeer->Name(), (FClient == Client::Console ? u"console"_s : u"course office"_s) +
                                         u" of "_s + Ansi::ToDisplay(who) + u" signed in"_s);
    FStep = Step::Course;
    QList<QByteArray> payload{QByteArray::number(NameServer::CourseList)};
    payload.append(FTeacher->courses);
    Send(payload);
}

void NameServerSession::OnCourse(QByteArray rest)
{
    const QByteArray course = NextField(rest, FieldSeparator);
    // FTeacher is set here, since the Course step is reached only after a successful sign-in.
    if (!FTeacher->courses.contains(course))
        return Refuse("Sign-in refused: " + FTeacher->first + ' ' + FTeacher->last + " does not teach \"" +
                      course + "\".");
    FCourse = FContext.data.FindCourse(course);
    FRoster = ClassRoster(*FCourse, FContext.students);

    if (FClient == Client::Console) {
        // The console is recorded before its acknowledgement arrives, so the communication server
        // admits it as soon as the course is chosen.
        FContext.signIns.Add({FFirst, FLast, course});
        FStep = Step::ConsoleAcknowledgement;
        Send({QByteArray::number(NameServer::CommServer), FContext.commHost,
              QByteArray::number(FContext.commPort)});
    } else {
        FStep = Step::OfficeAcknowledgement;
        // Columns and groups each become one field, with their entries joined by ListSeparator.
        Send({QByteArray::number(NameServer::Titles), FCourse->columns.join(ListSeparator),
              FCourse->groups.join(ListSeparator)});
    }
}

void NameServerSession::OnAcknowledgement(const QByteArray& line)
{
    if (line != NameServer::AcknowledgementLine()) {
        FContext.log.Info(FPeer->Name(), u"ignored: waiting for the acknowledgement (the header alone)"_s);
        return;
    }
    FStep = FStep == Step::ConsoleAcknowledgement ? Step::Done : Step::Uploads;
    // RosterLine already builds the packet, so it bypasses Send.
    FPeer->Send(RosterLine());
}

QByteArray NameServerSession::RosterLine() const
{
    QList<QByteArray> payload{QByteArray::number(NameServer::Roster)};
    // The console gets only first and last name pairs.
    if (FClient == Client::Console) {
        for (const SampleStudent& student : FRoster)
            payload << student.first << student.last;
        return BuildPacket(JoinFields(payload));
    }
    QHash<QByteArray, QByteArray> stored;
    try {
        // If loading fails, stored stays empty, and every student's sample grades are served
        // instead.
        stored = FContext.store.Load(FCourse->name);
    } catch (const Error& error) {
        FContext.log.Info(FPeer->Name(), u"serving the sample grades: "_s + error.message());
    }
    for (const SampleStudent& student : FRoster)
        payload << student.id << student.first << student.last << student.email
                << stored.value(student.id, student.grades);
    return BuildPacket(JoinFields(payload));
}

void NameServerSession::OnUpload(QByteArray rest)
{
    try {
        // A parse or store failure leaves the file unchanged, and the session stays in Uploads for
        // the next upload.
        const QList<GradeRecord> records = ParseGradeUpload(rest, *FCourse, FRoster);
        FContext.store.Store(FCourse->name, records);
        FContext.log.Info(FPeer->Name(),
                          u"stored the grades of %1 students of %2 in %3"_s.arg(records.size())
                              .arg(Ansi::ToDisplay(FCourse->name), FContext.store.FileOf(FCourse->name)));
    } catch (const Error& error) {
        FContext.log.Info(FPeer->Name(), u"upload refused, nothing changed: "_s + error.message());
    }
}

} // namespace Quillon::DevServer
