/*
 * Runs the grade-book program against a scripted name server for grade-book tests. SignIn writes
 * the config, sets XDG_STATE_HOME and builds the program with recording services, keeping a
 * pointer to the spreadsheet double and handing over the mail transport. It then plays the
 * exchange: a code 0 packet, one line back, a queued course choice, a code 1 packet, and the
 * course expected as the second line. SendTitles, SendRoster and Sync each note how many lines had
 * arrived before they send, then wait for one more.
 */
#include "tests/support/officesession.h"

#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "tests/support/testconfig.h"

#include <QAction>

const QByteArray OfficeSession::Course("Algebra");

OfficeSession::OfficeSession()
    : FNameServer(std::make_unique<ScriptedPeer>()), FBoxes(std::make_unique<ModalWatcher>())
{
}

OfficeSession::~OfficeSession()
{
    // Destruction runs from the program to the watcher to the peer, so nothing the program still
    // uses is gone first.
    FProgram.reset();
    FBoxes.reset();
    FNameServer.reset();
}

bool OfficeSession::SignIn()
{
    if (!WriteTeacherConfig(FDir.path(), NameServerConfig(FNameServer->Port()) + FExtraConfig))
        return false;
    qputenv("XDG_STATE_HOME", FStateHome.toLocal8Bit());
    Quillon::TProgramOptions options;
    options.ConfigDir = FDir.path();
    options.TickMs = TickMs;
    auto spreadsheet = std::make_unique<Quillon::TRecordingSpreadsheetLauncher>();
    FSpreadsheet = spreadsheet.get();
    options.Services.Spreadsheet = std::move(spreadsheet);
    options.Services.Voice = std::make_unique<Quillon::TRecordingVoiceFactory>();
    options.Services.Shell = std::make_unique<Quillon::TRecordingShellOpen>();
    options.Services.Dialogs = std::make_unique<Quillon::TRecordingFileDialogs>();
    // The transport moves out of FMail here, so SetMailTransport only has an effect when called
    // before SignIn.
    options.Services.Mail = std::move(FMail);
    FProgram = std::make_unique<Cortelle::TProgram>(std::move(options));

    // The login answer is queued before the window is shown, so the dialog is answered as soon as
    // it opens.
    FBoxes->Then(ModalWatcher::Login(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("pw")));
    Form().show();
    if (!FNameServer->WaitForClient())
        return false;
    FNameServer->SendLine(Packet({"0"}));
    if (!FNameServer->WaitForLines(1))
        return false;
    // The course answer is queued before the code 1 packet, since that packet is what brings up
    // the course dialog.
    FBoxes->Then(ModalWatcher::PickCourse(0));
    FNameServer->SendLine(Packet({"1", Course}));
    // The second line received must equal a packet holding only the course.
    return FNameServer->WaitForLines(2) && FNameServer->ReceivedLines().at(1) == Packet({Course});
}

bool OfficeSession::SendTitles(const QByteArray& columnTitles, const QByteArray& groupTitles)
{
    // The index of the new reply equals the earlier line count: with 2 lines already in, the wait
    // is for 3 and the check reads at(2).
    const qsizetype before = LineCount();
    FNameServer->SendLine(Packet({"4", columnTitles, groupTitles}));
    return FNameServer->WaitForLines(static_cast<int>(before) + 1) &&
           FNameServer->ReceivedLines().at(before) == QByteArray("\xC2\xC3\xC4", 3);
}

bool OfficeSession::SendRoster(const QList<QByteArray>& fields)
{
    FNameServer->SendLine(Packet(QList<QByteArray>{"3"} + fields));
    return Sync();
}

bool OfficeSession::Open(const QByteArray& columnTitles, const QByteArray& groupTitles,
                         const QList<QByteArray>& roster)
{
    // Short-circuit evaluation stops at the first step that fails.
    return SignIn() && SendTitles(columnTitles, groupTitles) && SendRoster(roster);
}

bool OfficeSession::Sync()
{
    const qsizetype before = LineCount();
    FNameServer->SendLine(Packet({"0"}));
    return FNameServer->WaitForLines(static_cast<int>(before) + 1);
}

Cortelle::TStringGrid& OfficeSession::Grid() const
{
    return *Form().findChild<Cortelle::TStringGrid*>(QStringLiteral("sgrdMain"));
}

Cortelle::TStringGridModel& OfficeSession::Cells() const
{
    return *Grid().GridModel();
}

QAction& OfficeSession::Action(const char* name) const
{
    return *Form().findChild<QAction*>(QString::fromLatin1(name));
}

QList<QByteArray> OfficeSession::LinesFrom(qsizetype index, int waitMs)
{
    // The result of the wait is ignored, so the returned list may be empty when nothing came
    // within waitMs.
    FNameServer->WaitForLines(static_cast<int>(index) + 1, waitMs);
    return FNameServer->ReceivedLines().mid(index);
}
