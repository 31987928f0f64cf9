/*
 * Simulates a class of students for one console. The constructor builds the students from the
 * roster, and Start announces them; unless the class is quiet, Start also sets off the arrival
 * timers and two self-renewing chains, one of random student events and one of server notices.
 * Every outgoing line goes through the injected send function with a sender's two names, and every
 * delay goes through the scheduler, which SetScheduler may swap out before Start. The teacher's
 * lines come in through OnTeacherMessage, which dispatches by code, sets the flags and student
 * states that RunEvent reads, and may schedule answers. All randomness comes from one generator.
 */
#include "devserver/classsimulation.h"

#include "common/core/ansi.h"
#include "common/core/convert.h"
#include "common/core/error.h"
#include "common/core/studentlist.h"
#include "common/core/wire.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

namespace {

// Plain colours 0x00BBGGRR: black, maroon, green, olive, navy, purple, teal, red, blue.
constexpr std::array<int, 9> Colours = {0, 128, 32768, 32896, 8388608, 8388736, 8421376, 255, 16711680};

// Codes sent and matched as the first field after the sender's names; the gaps in the numbering
// are codes this file neither sends nor handles.
enum Code : int {
    Identify = 0,
    Push = 1,
    PublicChat = 2,
    Drawing = 3,
    StudentStatus = 4,
    Permission = 5,
    Expression = 7,
    Notice = 8,
    ClassStatus = 9,
    MeetingInformation = 11,
    PrivateToTeacher = 12,
    PrivateChat = 13,
    OnlyPushToTeacher = 14,
    DisablePrivateTalking = 15,
};

// Uppercases ASCII letters only, independent of locale; every other byte passes through unchanged.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-insensitive byte comparison for names: "ann" matches "ANN", but a non-ASCII byte must match
// exactly, and differing lengths never match.
bool SameFolded(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

// A chat text goes on to the class only with a colour and an audio mark that convert.
void CheckChatFields(QByteArray rest)
{
    // rest is taken by value, so NextField consumes only this copy and the caller still forwards
    // every field; the converted values themselves are discarded.
    StrToInt(NextField(rest, FieldSeparator));
    StrToBool(TrimControls(NextField(rest, FieldSeparator)));
}

} // namespace

// A seed of 0 draws one from the global generator, so only a nonzero seed makes the random choices
// repeatable. The teacher and settings are copied, while course, chatter and log are held by
// reference and must outlive the simulation.
ClassSimulation::ClassSimulation(const Course& course, const QList<SampleStudent>& roster,
                                 const Chatter& chatter, const ConsoleSignIn& teacher,
                                 const SimulationSettings& settings, Logger& log, QString logSource,
                                 SendFunction send, QObject* parent)
    : QObject(parent), FCourse(course), FChatter(chatter), FTeacher(teacher), FSettings(settings), FLog(log),
      FLogSource(std::move(logSource)), FSend(std::move(send)),
      FSchedule([this](int delayMs, std::function<void()> action) {
          // Default scheduler: the timer is bound to this object, so a pending action is dropped
          // if the simulation is destroyed first.
          QTimer::singleShot(delayMs, this, std::move(action));
      }),
      FRandom(settings.seed != 0 ? settings.seed : QRandomGenerator::global()->generate())
{
    for (const SampleStudent& sample : roster) {
        Student student;
        student.first = sample.first;
        student.last = sample.last;
        // Each student gets one of the nine colours at random, sent later as the colour field of
        // their chats.
        student.colour = Number(Colours[FRandom.bounded(static_cast<int>(Colours.size()))]);
        FStudents.append(student);
    }
    // With fewer than three students no one is silent or late. A quiet class gets neither role, so
    // every student can answer there.
    if (FStudents.size() >= 3 && !settings.quiet) {
        FStudents.last().silent = true;
        FStudents[FStudents.size() - 2].late = true;
    }
}

void ClassSimulation::SetScheduler(ScheduleFunction schedule)
{
    FSchedule = std::move(schedule);
}

void ClassSimulation::Start()
{
    const bool quiet = FSettings.quiet;
    // The class status line is the code and ssHappy, then first name, last name and state for each
    // student; three students give 2 + 9 fields.
    QList<QByteArray> status{Number(ClassStatus), Number(ssHappy)};
    for (Student& student : FStudents) {
        // Quiet puts everyone online at once; otherwise all start offline and Arrive brings them
        // in one by one.
        student.status = quiet ? ssHappy : ssOffline;
        status << student.first << student.last << Number(student.status);
    }
    SendFromServer(status);
    if (quiet)
        return;
    // Late students come 60 to 120 s in, the others within 0.5 to 15 s, both divided by the pace.
    for (int i = 0; i < FStudents.size(); ++i) {
        if (FStudents[i].late)
            After(LateArrivalMinMs, LateArrivalMaxMs, [this, i] { Arrive(i); });
        else
            After(500, 15000, [this, i] { Arrive(i); });
    }
    ScheduleNextEvent();
    ScheduleNextNotice();
}

void ClassSimulation::After(int minMs, int maxMs, std::function<void()> action)
{
    // The delay is drawn uniformly from minMs to maxMs inclusive and divided by the pace, which is
    // floored at 0.001; 1500 to 4500 at pace 2 gives 750 to 2250 ms. The clamp keeps it between 1
    // ms and one hour, so a zero or negative pace waits at most an hour instead of overflowing
    // int.
    const double ms = FRandom.bounded(minMs, maxMs + 1) / std::max(FSettings.pace, 0.001);
    FSchedule(static_cast<int>(std::clamp(ms, 1.0, 3600000.0)), std::move(action));
}

void ClassSimulation::SendFrom(const Student& student, const QList<QByteArray>& codeAndFields)
{
    FSend(student.first, student.last, codeAndFields);
}

void ClassSimulation::SendFromServer(const QList<QByteArray>& codeAndFields)
{
    FSend(ServerFirst, ServerLast, codeAndFields);
}

void ClassSimulation::SendChat(const Student& student, int code, const Phrase& phrase, bool audio)
{
    // A chat line carries the colour, the audio mark and the phrase's lines joined into one field.
    SendFrom(student, {Number(code), student.colour, BoolToStr(audio), JoinLines(phrase)});
}

void ClassSimulation::Arrive(int index)
{
    Student& student = FStudents[index];
    // Only an offline student arrives, so a stale arrival for someone already back does nothing.
    if (student.status != ssOffline)
        return;
    // The arrival mood is any state from ssHappy to ssNo inclusive.
    student.status = FRandom.bounded(ssHappy, ssNo + 1);
    SendFrom(student, {Number(StudentStatus), Number(student.status)});
}

QList<int> ClassSimulation::Matching(const std::function<bool(const Student&)>& predicate) const
{
    QList<int> indices;
    for (int i = 0; i < FStudents.size(); ++i) {
        if (predicate(FStudents[i]))
            indices.append(i);
    }
    return indices;
}

QList<int> ClassSimulation::Talkers() const
{
    return Matching([](const Student& s) { return s.status >= ssHappy && s.status <= ssNo && !s.silent; });
}

int ClassSimulation::Pick(const QList<int>& indices)
{
    // Callers pass only non-empty lists; RunEvent ensures that through each choice's possible
    // flag.
    return indices[FRandom.bounded(static_cast<int>(indices.size()))];
}

const Phrase& ClassSimulation::PickPhrase(const QList<Phrase>& phrases)
{
    return phrases[FRandom.bounded(static_cast<int>(phrases.size()))];
}

void ClassSimulation::ScheduleNextEvent()
{
    // The next event is scheduled only after this one has run, so events form one chain, 1.5 to
    // 4.5 s apart at pace 1.
    After(1500, 4500, [this] {
        RunEvent();
        ScheduleNextEvent();
    });
}

// Each notice is a box the teacher has to close, so they come on a slow timer of their own
// rather than among the students' events.
void ClassSimulation::ScheduleNextNotice()
{
    // Without notice phrases this chain never starts.
    if (FChatter.notices.isEmpty())
        return;
    // Three to five minutes apart at pace 1; the phrase's lines are joined by blanks into one
    // field.
    After(180000, 300000, [this] {
        SendFromServer({Number(Notice), PickPhrase(FChatter.notices).join(' ')});
        ScheduleNextNotice();
    });
}

void ClassSimulation::RunEvent()
{
    // The lists are computed once per event from the current states: present is everyone not
    // offline, awake only those from ssHappy to ssNo.
    const QList<int> awake =
        Matching([](const Student& s) { return s.status >= ssHappy && s.status <= ssNo; });
    const QList<int> present = Matching([](const Student& s) { return s.status != ssOffline; });
    const QList<int> talkers = Talkers();
    // No student pushes while the teacher has reserved pushing or when the course has no material.
    const QList<int> pushers =
        FOnlyPushToTeacher || FCourse.material.isEmpty() ? QList<int>() : Matching([](const Student& s) {
            return s.status >= ssHappy && s.status <= ssNo && s.pushPermission;
        });

    struct Choice
    {
        Event event;
        int weight;
        bool possible;
    };
    // Weights are relative. With every choice possible they sum to 80, so public chat comes about
    // 30 times in 80.
    const std::array<Choice, 6> choices = {{
        {Event::PublicChat, 30, !talkers.isEmpty() && !FChatter.publicChat.isEmpty()},
        {Event::PrivateChat, 10, !talkers.isEmpty() && !FChatter.privateChat.isEmpty() && !FPrivateDisabled},
        {Event::Expression, 25, !present.isEmpty()},
        {Event::FallAsleep, 8, !awake.isEmpty()},
        {Event::Push, 4, !pushers.isEmpty()},
        {Event::Leave, 3, !present.isEmpty()},
    }};
    int total = 0;
    for (const Choice& choice : choices)
        total += choice.possible ? choice.weight : 0;
    // With no possible event, for example everyone offline, this turn is skipped and the chain
    // goes on.
    if (total == 0)
        return;
    // Walks the possible choices, subtracting weights. Roll 45 passes PublicChat (45-30=15) and
    // PrivateChat (15-10=5) and lands on Expression; if PrivateChat were impossible, the 15 would
    // fall in Expression as well.
    int roll = FRandom.bounded(total);
    Event event = Event::Expression;
    for (const Choice& choice : choices) {
        if (!choice.possible)
            continue;
        if (roll < choice.weight) {
            event = choice.event;
            break;
        }
        roll -= choice.weight;
    }

    switch (event) {
    case Event::PublicChat:
        // About 15% of public chats carry the audio mark, 10% of private ones.
        SendChat(FStudents[Pick(talkers)], PublicChat, PickPhrase(FChatter.publicChat),
                 FRandom.bounded(100) < 15);
        break;
    case Event::PrivateChat:
        SendChat(FStudents[Pick(talkers)], PrivateToTeacher, PickPhrase(FChatter.privateChat),
                 FRandom.bounded(100) < 10);
        break;
    case Event::Expression: {
        Student& student = FStudents[Pick(present)];
        // Draws from ssHappy to ssNo-1 and shifts up past the current state. With the range 1 to
        // 6, a current 3 and a roll of 3 give 4 and a roll of 2 stays 2, so a student in that
        // range never repeats its expression.
        int status = FRandom.bounded(ssHappy, ssNo);
        if (status >= student.status)
            ++status; // a different expression than before
        student.status = std::min<int>(status, ssNo);
        SendFrom(student, {Number(StudentStatus), Number(student.status)});
        break;
    }
    case Event::FallAsleep: {
        Student& student = FStudents[Pick(awake)];
        student.status = ssAsleep;
        SendFrom(student, {Number(StudentStatus), Number(ssAsleep)});
        break;
    }
    case Event::Push: {
        const Student& student = FStudents[Pick(pushers)];
        const QByteArray& address =
            FCourse.material[FRandom.bounded(static_cast<int>(FCourse.material.size()))];
        // A push carries the material address, two empty fields and a false flag.
        SendFrom(student, {Number(Push), address, QByteArray(), QByteArray(), BoolToStr(false)});
        break;
    }
    case Event::Leave: {
        const int index = Pick(present);
        FStudents[index].status = ssOffline;
        SendFrom(FStudents[index], {Number(StudentStatus), Number(ssOffline)});
        // The leaver comes back 5 to 20 s later; Arrive ignores this if the student is online
        // again by then.
        After(5000, 20000, [this, index] { Arrive(index); });
        break;
    }
    }
}

void ClassSimulation::OnTeacherMessage(int code, QByteArray rest)
{
    // An Error raised while handling a line, for instance by a field that does not convert, is
    // logged and the line dropped.
    try {
        switch (code) {
        case PublicChat:
            return OnPublicChat(rest);
        case PrivateChat:
            return OnPrivateChat(rest);
        case Permission:
            return OnPermission(rest);
        case Expression: {
            // The teacher's expression is rebroadcast under the server's names only when it lies
            // between ssHappy and ssNo.
            const int expression = StrToInt(NextField(rest, FieldSeparator));
            if (expression < ssHappy || expression > ssNo) {
                FLog.Info(FLogSource, u"ignored: %1 is not an expression (1 to 6)"_s.arg(expression));
                return;
            }
            SendFromServer({Number(Expression), Number(expression)});
            return;
        }
        case OnlyPushToTeacher:
            // Only the first field counts; RunEvent reads the flag on its next turn.
            FOnlyPushToTeacher = StrToBool(TrimControls(NextField(rest, FieldSeparator)));
            FLog.Info(FLogSource, FOnlyPushToTeacher ? u"only the teacher pushes now"_s
                                                     : u"students with permission push again"_s);
            return;
        case DisablePrivateTalking:
            // The flag blocks the students' own private chats in RunEvent and their answers to the
            // teacher's private messages.
            FPrivateDisabled = StrToBool(TrimControls(NextField(rest, FieldSeparator)));
            FLog.Info(FLogSource,
                      FPrivateDisabled ? u"private talking disabled"_s : u"private talking allowed"_s);
            return;
        case MeetingInformation:
            return OnMeetingInformation(rest);
        case Push:
        // No reaction is simulated for these codes; only a detail line is logged.
        case Drawing:
            FLog.Detail(FLogSource, u"relayed to the class"_s);
            return;
        default:
            FLog.Info(FLogSource, u"ignored: code %1 is not a message of the console"_s.arg(code));
        }
    } catch (const Error& error) {
        FLog.Info(FLogSource, u"malformed message ignored: "_s + error.message());
    }
}

void ClassSimulation::OnPublicChat(QByteArray rest)
{
    CheckChatFields(rest);
    // The class sees the teacher's message, and so does the teacher's own transcript.
    FSend(FTeacher.first, FTeacher.last, {Number(PublicChat), rest});
    // A quiet class never answers public chat; a paced one answers 30% of the messages, through
    // one random talker 1 to 3 s later.
    if (FSettings.quiet || FChatter.answers.isEmpty())
        return;
    const QList<int> talkers = Talkers();
    if (talkers.isEmpty() || FRandom.bounded(100) >= 30)
        return;
    const int index = Pick(talkers);
    After(1000, 3000, [this, index] {
        // The student may have left during the delay, so the state is checked again.
        if (FStudents[index].status != ssOffline)
            SendChat(FStudents[index], PublicChat, PickPhrase(FChatter.answers), false);
    });
}

void ClassSimulation::OnPrivateChat(QByteArray rest)
{
    // The recipient is the full display name, the field before colour and audio mark.
    const QByteArray recipient = NextField(rest, FieldSeparator);
    CheckChatFields(rest);
    // The teacher's copy: the console shows addressed private chat from senders named Teacher.
    FSend("Teacher", FTeacher.last, {Number(PrivateChat), recipient, rest});
    const int index = FindByFullName(recipient);
    if (index < 0) {
        FLog.Info(FLogSource, u"no student is called "_s + Ansi::ToDisplay(recipient));
        return;
    }
    // An offline recipient, disabled private talking or no answer phrases mean no reply.
    if (FStudents[index].status == ssOffline || FPrivateDisabled || FChatter.answers.isEmpty())
        return;
    // Quiet answers at once and always with the first answer phrase; paced answers 70% of the time
    // after 1.5 to 5 s.
    if (FSettings.quiet)
        return Answer(index);
    if (FRandom.bounded(100) < 70)
        After(1500, 5000, [this, index] { Answer(index); });
}

void ClassSimulation::Answer(int index)
{
    const Student& student = FStudents[index];
    // Checked again because during the delay the student may have left or private talking may have
    // been disabled; silent students never answer.
    if (student.status == ssOffline || FPrivateDisabled || student.silent)
        return;
    SendChat(student, PrivateToTeacher,
             FSettings.quiet ? FChatter.answers.front() : PickPhrase(FChatter.answers), false);
}

// The minutes go to the log, each text as typed with "⏎" between its lines.
void ClassSimulation::OnMeetingInformation(QByteArray rest)
{
    // Each call consumes the next field of rest, so the calls below must stay in the wire order:
    // purpose, date, agenda, conclusion.
    auto text = [&rest] {
        QByteArray field = NextField(rest, FieldSeparator);
        QList<QByteArray> lines = ReadLines(field);
        for (QByteArray& line : lines)
            line = UnquoteLine(line);
        return Logger::Readable(lines.join(LineDelimiter));
    };
    const QString purpose = text();
    const QString date = Logger::Readable(NextField(rest, FieldSeparator));
    const QString agenda = text();
    const QString conclusion = text();
    FLog.Info(FLogSource, u"minutes of the meeting on %1: purpose: %2; agenda: %3; conclusion: %4"_s.arg(
                              date, purpose, agenda, conclusion));
}

void ClassSimulation::OnPermission(QByteArray rest)
{
    // The fields are first name, last name and the grant flag; the names match case-insensitively.
    const QByteArray first = NextField(rest, FieldSeparator);
    const QByteArray last = NextField(rest, FieldSeparator);
    const bool granted = StrToBool(TrimControls(NextField(rest, FieldSeparator)));
    const int index = Find(first, last);
    if (index < 0) {
        FLog.Info(FLogSource, u"no student is called "_s + Ansi::ToDisplay(first + ' ' + last));
        return;
    }
    FStudents[index].pushPermission = granted;
    FLog.Info(FLogSource, Ansi::ToDisplay(first + ' ' + last) +
                              (granted ? u" may push now"_s : u" may no longer push"_s));
}

int ClassSimulation::Find(QByteArrayView first, QByteArrayView last) const
{
    for (int i = 0; i < FStudents.size(); ++i) {
        // The first match wins, so of two students with the same names only the earlier is ever
        // found.
        if (SameFolded(FStudents[i].first, first) && SameFolded(FStudents[i].last, last))
            return i;
    }
    return -1;
}

// The whole display name, so that a first name holding a blank still finds its student.
int ClassSimulation::FindByFullName(QByteArrayView name) const
{
    for (int i = 0; i < FStudents.size(); ++i) {
        // First "Mary Ann" and last "Lee" match "mary ann lee", which splitting the name at its
        // first blank would miss.
        if (SameFolded(FStudents[i].first + ' ' + FStudents[i].last, name))
            return i;
    }
    return -1;
}

} // namespace Quillon::DevServer
