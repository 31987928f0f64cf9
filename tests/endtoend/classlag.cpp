// How far the console's transcript runs behind a busy class: the real console, with its 500 ms
// tick, joined to the development server with a class of many students at a chosen pace. Every
// few seconds the teacher's own chat line goes out with a mark; the server hands it back like any
// other line, so the time from sending it to its showing in the transcript is the console's lag
// behind the class at that moment. Prints each probe and the worst lag of every minute.
//
// With --voice the audio messages are spoken by the real flite voice into a private sound server,
// as in a class: a long busy run then also tries the speech path under bursts.
//
//   quillon-classlag [--students 200] [--pace 1] [--minutes 5] [--every-ms 5000] [--seed 7] [--voice]
#include "tests/devserver/serverthread.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/recordingservices.h"
#include "tests/support/soundserver.h"
#include "tests/support/testconfig.h"

#include "console/app/consolemainform.h"
#include "console/app/consoleprogram.h"
#include "console/link/classlink.h"

#include "common/platform/texttospeechvoice.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Answers the sign-in dialogs and clicks away every box the class opens (notices, the welcome).
class TAutoTeacher : public QObject
{
public:
    TAutoTeacher()
    {
        connect(&FPoll, &QTimer::timeout, this, [this] { Poll(); });
        FPoll.start(20);
    }
    int Boxes = 0;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == FLast)
            return;
        FLast = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++Boxes;
            QMetaObject::invokeMethod(
                box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        } else if (modal->findChild<QWidget*>(u"Edit_First"_s)) {
            ModalWatcher::Login(u"Ann"_s, u"Lee"_s, u"quillon"_s)(modal);
        } else if (modal->findChild<QWidget*>(u"ComboBox_Course"_s)) {
            ModalWatcher::PickCourse(0)(modal);
        }
    }
    QTimer FPoll;
    QPointer<QWidget> FLast;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{u"students"_s, u"students in the course"_s, u"N"_s, u"200"_s},
         {u"pace"_s, u"pace of the simulated class"_s, u"X"_s, u"1"_s},
         {u"minutes"_s, u"length of the run"_s, u"M"_s, u"5"_s},
         {u"every-ms"_s, u"time between two probes"_s, u"MS"_s, u"5000"_s},
         {u"seed"_s, u"seed of the simulated class"_s, u"N"_s, u"7"_s},
         {u"voice"_s, u"speak audio messages with the real voice into a private sound server"_s}});
    parser.process(app);

    QTemporaryDir dir;
    Quillon::DevServer::DevServerOptions server;
    server.dataDirectory = QStringLiteral(QUILLON_DEVSERVER_DATA);
    server.stateDirectory = dir.filePath(u"state"_s);
    server.students = parser.value(u"students"_s).toInt();
    server.simulation.pace = parser.value(u"pace"_s).toDouble();
    server.simulation.seed = parser.value(u"seed"_s).toUInt();
    ServerThread thread(server);
    if (!thread.Begin() || !WriteTeacherConfig(dir.path(), NameServerConfig(thread.NamePort()))) {
        std::fprintf(stderr, "the development server did not start: %s\n", qPrintable(thread.Error()));
        return 1;
    }
    qputenv("XDG_STATE_HOME", dir.filePath(u"xdg-state"_s).toLocal8Bit());

    Quillon::TProgramOptions options;
    options.ConfigDir = dir.path();
    SoundServer sound;
    if (parser.isSet(u"voice"_s)) {
        if (!sound.Start()) {
            std::fprintf(stderr, "the sound server did not start: %s\n", qPrintable(sound.Error()));
            return 1;
        }
        options.Services.Voice = std::make_unique<Quillon::TTextToSpeechVoiceFactory>();
    } else {
        options.Services.Voice = std::make_unique<Quillon::TRecordingVoiceFactory>();
    }
    options.Services.Dialogs = std::make_unique<Quillon::TRecordingFileDialogs>();
    options.Services.Shell = std::make_unique<Quillon::TRecordingShellOpen>();
    options.Services.Spreadsheet = std::make_unique<Quillon::TRecordingSpreadsheetLauncher>();
    options.Services.WebView = std::make_unique<Quillon::TRecordingWebViewFactory>();
    TAutoTeacher teacher;
    Brivane::TProgram program(std::move(options));
    program.Form_Main->show();

    auto* input = program.Form_Main->findChild<QPlainTextEdit*>(u"Memo_SendMsg"_s);
    auto* transcript = program.Form_Main->findChild<QTextEdit*>(u"Memo_msg"_s);
    auto* send = program.Form_Main->findChild<QAction*>(u"Action_SendMsg"_s);
    if (!input || !transcript || !send) {
        std::fprintf(stderr, "the console's chat controls were not found\n");
        return 1;
    }

    const int everyMs = parser.value(u"every-ms"_s).toInt();
    const qint64 runMs = qint64(parser.value(u"minutes"_s).toDouble() * 60000);
    QElapsedTimer run;
    std::map<QString, qint64> sent; // probe text -> ms into the run when sent
    std::map<int, qint64> worstPerMinute;
    int probe = 0;
    int lines = 0;

    QObject::connect(transcript->document(), &QTextDocument::contentsChanged, &app, [&] {
        if (sent.empty())
            return;
        ++lines;
        // A message is a header block and its lines: the probe is among the last few blocks.
        QTextBlock block = transcript->document()->lastBlock();
        for (int i = 0; i < 4 && block.isValid(); ++i, block = block.previous()) {
            const auto found = sent.find(block.text());
            if (found == sent.end())
                continue;
            const qint64 now = run.elapsed();
            const qint64 lag = now - found->second;
            std::printf("%7.1f s  probe %-10s lag %6lld ms\n", found->second / 1000.0,
                        qPrintable(found->first), static_cast<long long>(lag));
            std::fflush(stdout);
            qint64& worst = worstPerMinute[int(found->second / 60000)];
            worst = std::max(worst, lag);
            sent.erase(found);
            return;
        }
    });
    const auto printSummary = [&] {
        std::printf("\nstudents %d, pace %s: worst lag per minute of sending\n", server.students,
                    qPrintable(parser.value(u"pace"_s)));
        for (const auto& [minute, worst] : worstPerMinute)
            std::printf("  minute %d: %lld ms\n", minute + 1, static_cast<long long>(worst));
        std::printf("  probes never shown: %zu; boxes clicked away: %d\n", sent.size(), teacher.Boxes);
        std::fflush(stdout);
    };
    // The gaps between probes vary over a whole tick, so the probes do not keep one phase of it.
    QTimer probes;
    probes.setSingleShot(true);
    const auto nextProbe = [&] { probes.start(everyMs + int(QRandomGenerator::global()->bounded(500))); };
    QObject::connect(&probes, &QTimer::timeout, &app, [&] {
        nextProbe();
        if (!program.Form_Main->Link().Connected())
            return;
        if (!run.isValid())
            run.start();
        if (run.elapsed() > runMs) {
            printSummary();
            // The console's own loop may be the one running (a sign-in step, a box): end here.
            std::_Exit(0);
        }
        const QString text = u"lagprobe%1"_s.arg(++probe);
        sent[text] = run.elapsed();
        input->setPlainText(text);
        send->trigger();
    });
    nextProbe();
    app.exec();
    printSummary();
    return 0;
}
