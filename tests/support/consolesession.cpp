/*
 * Builds and drives the console program for window tests. Create writes a teacher config naming
 * the scripted name server and sets XDG_STATE_HOME before it constructs the program. It also fills
 * every empty platform service with a recording double, keeping raw pointers to the doubles while
 * the program owns them. JoinClass creates the program if needed, queues the login answer, shows
 * the window, scripts the sign-in and remembers how many boxes were seen until then.
 * SendMarkerAndWait and Deliver keep the test in step with the program: each waits until a
 * uniquely named marker appears in the message panel.
 */
#include "tests/support/consolesession.h"

#include "tests/support/consolesignin.h"
#include "tests/support/testconfig.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

ConsoleSession::ConsoleSession() = default;

ConsoleSession::~ConsoleSession()
{
    // The program goes first, while the peers, the box watcher and the temporary folder it uses
    // still exist.
    FProgram.reset();
}

void ConsoleSession::Create(Quillon::TPlatformServices services)
{
    QVERIFY(WriteTeacherConfig(FDir.path(), NameServerConfig(FNameServer.Port()) + FExtraConfig));
    // The variable is set before the program is constructed, so the program already sees it when
    // it starts.
    qputenv("XDG_STATE_HOME", FStateHome.toLocal8Bit());
    if (!services.Voice) {
        // The raw pointer stays valid only while the program that now owns the double is alive.
        auto voices = std::make_unique<Quillon::TRecordingVoiceFactory>();
        FVoices = voices.get();
        services.Voice = std::move(voices);
    }
    if (!services.Dialogs) {
        auto dialogs = std::make_unique<Quillon::TRecordingFileDialogs>();
        FDialogs = dialogs.get();
        services.Dialogs = std::move(dialogs);
    }
    if (!services.Shell) {
        auto shell = std::make_unique<Quillon::TRecordingShellOpen>();
        FShell = shell.get();
        services.Shell = std::move(shell);
    }
    if (!services.WebView) {
        auto webViews = std::make_unique<Quillon::TRecordingWebViewFactory>();
        FWebViews = webViews.get();
        services.WebView = std::move(webViews);
    }
    // No pointer is kept to the spreadsheet double, so tests cannot inspect it through this
    // session.
    if (!services.Spreadsheet)
        services.Spreadsheet = std::make_unique<Quillon::TRecordingSpreadsheetLauncher>();
    Quillon::TProgramOptions options;
    options.ConfigDir = FDir.path();
    options.TickMs = TickMs;
    options.Services = std::move(services);
    FProgram = std::make_unique<Brivane::TProgram>(std::move(options));
}

void ConsoleSession::JoinClass(const Join& join)
{
    if (!FProgram)
        Create();
    // The answer is queued before the window is shown, so the watcher takes the login dialog the
    // moment it opens.
    FBoxes.Then(ModalWatcher::Login(join.first, join.last, QStringLiteral("pw")));
    Form().show();
    ScriptConsoleSignIn(FNameServer, FCommServer, FBoxes, join.courses, join.pickCourse, join.roster);
    // A failed scripted step has already been reported, and waiting on the timer would only add a
    // long timeout.
    if (QTest::currentTestFailed())
        return;
    // The second timer running is taken as the sign that the join has finished.
    QTRY_VERIFY(Timer2()->isActive());
    // This count is the baseline that BoxesSinceJoin cuts from.
    FBoxesAtJoin = FBoxes.SeenBoxes().size();
}

QTimer* ConsoleSession::Timer2() const
{
    return Control<QTimer>(QStringLiteral("Timer2"));
}

QStringList ConsoleSession::BoxesSinceJoin() const
{
    // SeenTexts has one entry per seen box, so it lines up index for index with SeenBoxes.
    return FBoxes.SeenTexts().mid(FBoxesAtJoin);
}

QString ConsoleSession::PanelText(const QString& name) const
{
    return Control<QLabel>(name)->text();
}

void ConsoleSession::SendMarkerAndWait()
{
    // The pre-increment makes each marker distinct (Marker1, Marker2, ...), so a panel still
    // showing an older marker never satisfies the wait.
    const QByteArray marker = "Marker" + QByteArray::number(++FMarkers);
    FCommServer.SendLine(Packet({"Mark", marker, "5"}));
    // The panel shows this text only after every line sent earlier has been read, so matching it
    // means those lines were handled; the wait gives up after 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(PanelText(QStringLiteral("Panel_Message")),
                              QStringLiteral("Last msg by: Mark ") + QString::fromLatin1(marker), 10000);
}

void ConsoleSession::Deliver(const QList<QByteArray>& fields)
{
    FCommServer.SendLine(Packet(fields));
    SendMarkerAndWait();
}
