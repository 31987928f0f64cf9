/*
 * Runs one console's connection to the communication server. Start asks for identification, and
 * OnLine logs and parses each line: until a class exists, every line goes to OnIdentification,
 * afterwards to the class. Identification checks the course and a matching name-server sign-in in
 * the shared context. A refusal sends the failure verdict and closes; an admission sends a
 * welcome, then creates and starts the class, whose outgoing lines come back through Send.
 */
#include "devserver/commsession.h"

#include "common/core/ansi.h"
#include "common/core/convert.h"
#include "common/core/wire.h"
#include "devserver/classsimulation.h"
#include "devserver/linepeer.h"
#include "devserver/servercontext.h"

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

namespace {

constexpr int IdentifyCode = 0;
constexpr int IdentificationCode = 2;
constexpr int VerdictCode = 10;

} // namespace

CommSession::CommSession(LinePeer* peer, ServerContext& context, QObject* parent)
    : QObject(parent), FPeer(peer), FContext(context)
{
    // Parenting ties the peer's lifetime to the session; closing the peer schedules the session,
    // and with it the peer and the class, for deletion.
    FPeer->setParent(this);
    connect(FPeer, &LinePeer::LineReceived, this, &CommSession::OnLine);
    connect(FPeer, &LinePeer::Closed, this, &QObject::deleteLater);
}

CommSession::~CommSession() = default;

void CommSession::Start()
{
    // Server lines carry the same two names the class uses for its own server messages.
    Send(ClassSimulation::ServerFirst, ClassSimulation::ServerLast, {QByteArray::number(IdentifyCode)});
}

void CommSession::Send(const QByteArray& first, const QByteArray& last,
                       const QList<QByteArray>& codeAndFields)
{
    // Every packet starts with the sender's first and last name, then the code and its fields.
    FPeer->Send(BuildPacket(JoinFields(QList<QByteArray>{first, last} + codeAndFields)));
}

void CommSession::OnLine(const QByteArray& line)
{
    // Each line is logged before any check, so dropped lines show up in the log too.
    FContext.log.Message(FPeer->Name(), true, line);
    QByteArray rest = line;
    if (!CheckHeader(rest)) {
        FContext.log.Info(FPeer->Name(), u"dropped: the line does not start with the packet header"_s);
        return;
    }
    const QByteArray codeField = NextField(rest, FieldSeparator);
    const std::optional<int> code = TryStrToInt(codeField);
    if (!code) {
        FContext.log.Info(FPeer->Name(),
                          u"dropped: the code '%1' is not a number"_s.arg(Ansi::ToDisplay(codeField)));
        return;
    }
    // FClass is set only after a successful identification, so from then on every line goes to the
    // class.
    if (FClass)
        FClass->OnTeacherMessage(*code, rest);
    else
        OnIdentification(*code, rest);
}

void CommSession::OnIdentification(int code, QByteArray rest)
{
    if (code != IdentificationCode) {
        FContext.log.Info(FPeer->Name(), u"ignored: the console has not identified yet"_s);
        return;
    }
    ConsoleSignIn teacher;
    teacher.first = NextField(rest, FieldSeparator);
    teacher.last = NextField(rest, FieldSeparator);
    teacher.course = NextField(rest, FieldSeparator);
    const QString who = Ansi::ToDisplay(teacher.first + ' ' + teacher.last + " in " + teacher.course);
    const Course* course = FContext.data.FindCourse(teacher.course);
    // Both the course and the exact sign-in must be known; the console is not told which check
    // failed.
    if (course == nullptr || !FContext.signIns.Contains(teacher)) {
        FContext.log.Info(FPeer->Name(), u"refused %1: no such sign-in at the name server"_s.arg(who));
        Send(ClassSimulation::ServerFirst, ClassSimulation::ServerLast,
             {QByteArray::number(VerdictCode), AuthenticationFailed});
        FPeer->Close();
        return;
    }
    FContext.log.Info(FPeer->Name(), u"admitted "_s + who);
    Send(ClassSimulation::ServerFirst, ClassSimulation::ServerLast,
         {QByteArray::number(VerdictCode), "Welcome to " + course->name + ", " + TrimControls(teacher.first) +
                                               ' ' + TrimControls(teacher.last) + '!'});
    // The roster is built from the course and the context's students setting; the class sends
    // through this session's Send.
    FClass = std::make_unique<ClassSimulation>(
        *course, ClassRoster(*course, FContext.students), FContext.data.chatter, teacher, FContext.simulation,
        FContext.log, FPeer->Name(),
        [this](const QByteArray& first, const QByteArray& last, const QList<QByteArray>& codeAndFields) {
            Send(first, last, codeAndFields);
        });
    FClass->Start();
}

} // namespace Quillon::DevServer
