// The "Class Overview" tab on the console's real window, fed by a scripted communication server
// through the class link: the attendance as lines arrive, the filters, the questions queue with
// "Answer" into the chat and the teacher's answer, "Done", the tab's count, a click on a
// notification, the CSV export read back, and a queue left by a crashed run taken back.
#include "common/csv/csvtable.h"
#include "console/overview/desktopnotifier.h"
#include "console/overview/overviewpage.h"
#include "console/overview/questionrecovery.h"
#include "tests/support/consolesession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

using namespace Brivane;
using namespace Qt::StringLiterals;

namespace {

// Three students; "Mary Ann" has a blank in the first name.
const QList<QByteArray> Roster = {"Jane", "Doe", "Mary Ann", "Okafor", "Bo", "Li"};

// The texts are read through the view's own model, so they come in the filtered and sorted order
// as shown.
QStringList Column(const QTableView* view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

} // namespace

class TestOverviewWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConsoleSession> FSession;

    template <typename T = QWidget> T* control(const char* name) const
    {
        return FSession->Control<T>(QString::fromLatin1(name));
    }
    QTabWidget* tabs() const { return control<QTabWidget>("PageControl_Main"); }
    QString overviewTitle() const { return tabs()->tabText(tabs()->indexOf(control("ts_Overview"))); }
    QTableView* attendance() const { return control<QTableView>("Grid_Attendance"); }
    QTableView* questions() const { return control<QTableView>("Grid_Questions"); }

    void joinClass()
    {
        FSession->Create();
        ConsoleSession::Join join;
        join.roster = Roster;
        FSession->JoinClass(join);
    }
    void deliver(const QList<QByteArray>& fields) { FSession->Deliver(fields); }

private Q_SLOTS:
    // Windows closed during the tests must not quit the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { FSession = std::make_unique<ConsoleSession>(); }
    void cleanup() { FSession.reset(); }

    void tab_afterTheOthers_controlsNamedForTheKeyboard()
    {
        joinClass();
        // The overview tab must be the last tab.
        QCOMPARE(tabs()->indexOf(control("ts_Overview")), tabs()->count() - 1);
        QCOMPARE(overviewTitle(), u"Class Overview"_s);
        for (const char* name : {"ComboBox_Filter", "chb_Quiet", "BitBtn_Export", "Grid_Attendance",
                                 "Grid_Questions", "BitBtn_Answer", "BitBtn_Done"}) {
            QWidget* widget = control(name);
            // Each control needs an accessible name and must take focus by Tab.
            QVERIFY2(!widget->accessibleName().isEmpty(), name);
            QVERIFY2(widget->focusPolicy() & Qt::TabFocus, name);
        }
        QCOMPARE(Column(attendance(), TAttendanceModel::colName),
                 (QStringList{u"Jane Doe"_s, u"Mary Ann Okafor"_s, u"Bo Li"_s}));
    }

    // Statuses (codes 4 and 9) and chat (codes 2 and 12) reach the table through the class link.
    void lines_reachTheTable_filtersNarrowIt()
    {
        joinClass();
        deliver({"Jane", "Doe", "4", "1"});
        deliver({"Teacher", "x", "9", "1", "Bo", "Li", "7", "Jane", "Doe", "1"});
        // A public chat line marks Mary Ann present and counts her public message.
        deliver({"Mary Ann", "Okafor", "2", "0", "0", "hello all"});
        QCOMPARE(Column(attendance(), TAttendanceModel::colPresent),
                 (QStringList{u"Yes"_s, u"Yes"_s, u"Yes"_s}));
        QCOMPARE(Column(attendance(), TAttendanceModel::colExpression),
                 (QStringList{u"Happy"_s, u"Happy"_s, u"Asleep"_s}));
        QCOMPARE(Column(attendance(), TAttendanceModel::colPublicMessages),
                 (QStringList{u"0"_s, u"1"_s, u"0"_s}));

        auto* filter = control<QComboBox>("ComboBox_Filter");
        filter->setCurrentIndex(filter->findText(u"asleep now"_s));
        QCOMPARE(Column(attendance(), TAttendanceModel::colName), QStringList{u"Bo Li"_s});
        filter->setCurrentIndex(filter->findText(u"has not spoken"_s));
        // Mary Ann spoke in public, so only Jane and Bo are left.
        QCOMPARE(Column(attendance(), TAttendanceModel::colName), (QStringList{u"Jane Doe"_s, u"Bo Li"_s}));
        // Status 0 takes Bo out, so he is the only absent student.
        deliver({"Bo", "Li", "4", "0"});
        filter->setCurrentIndex(filter->findText(u"absent"_s));
        QCOMPARE(Column(attendance(), TAttendanceModel::colName), QStringList{u"Bo Li"_s});
    }

    void question_answerInTheChat_teachersReplyAnswers_doneRemoves()
    {
        joinClass();
        // Code 12 lines queue in arrival order, and the markup is kept as text. The tab title
        // shows the open count.
        deliver({"Mary Ann", "Okafor", "12", "0", "0", "May I <b>ask</b>?"});
        deliver({"Jane", "Doe", "12", "0", "0", "me too"});
        QCOMPARE(Column(questions(), TQuestionQueue::colSender),
                 (QStringList{u"Mary Ann Okafor"_s, u"Jane Doe"_s}));
        QCOMPARE(Column(questions(), TQuestionQueue::colQuestion),
                 (QStringList{u"May I <b>ask</b>?"_s, u"me too"_s}));
        QCOMPARE(overviewTitle(), u"Class Overview (2)"_s);

        tabs()->setCurrentWidget(control("ts_Overview"));
        questions()->setCurrentIndex(questions()->model()->index(0, 0));
        // Answer switches to the chat tab, sets the question's sender as recipient and puts the
        // focus in the message input.
        control<QAbstractButton>("BitBtn_Answer")->click();
        QCOMPARE(tabs()->currentWidget(), control("ts_ChatingRoom"));
        auto* recipient = control<QComboBox>("ComboBox_Online");
        QCOMPARE(recipient->currentData().toString(), u"Mary Ann Okafor"_s);
        auto* input = control<QPlainTextEdit>("Memo_SendMsg");
        QCOMPARE(FSession->Form().focusWidget(), input);

        const int before = int(FSession->CommServer().ReceivedLines().size());
        input->setPlainText(u"Yes."_s);
        // The reply goes to the server as a packet addressed to Mary Ann Okafor. It marks her
        // question answered, so the tab title's count drops to 1.
        control<QAction>("Action_SendMsg")->trigger();
        QVERIFY(FSession->CommServer().WaitForLines(before + 1));
        QCOMPARE(FSession->CommServer().ReceivedLines().last(),
                 Packet({"13", "Mary Ann Okafor", "128", "0", "Yes."}));
        QCOMPARE(Column(questions(), TQuestionQueue::colWaiting).first(), u"answered"_s);
        QCOMPARE(overviewTitle(), u"Class Overview (1)"_s);

        questions()->setCurrentIndex(questions()->model()->index(1, 0));
        // Done removes Jane's question. Mary Ann's is answered, so no count remains in the title.
        control<QAbstractButton>("BitBtn_Done")->click();
        QCOMPARE(Column(questions(), TQuestionQueue::colSender), QStringList{u"Mary Ann Okafor"_s});
        QCOMPARE(overviewTitle(), u"Class Overview"_s);
    }

    void notificationClicked_bringsTheQuestionsForward()
    {
        joinClass();
        tabs()->setCurrentIndex(0);
        auto& page = FSession->Feature<TOverviewPage>();
        // The notifier's Clicked brings the overview tab forward and focuses the questions grid.
        Q_EMIT page.Notifier().Clicked();
        QCOMPARE(tabs()->currentWidget(), control("ts_Overview"));
        QCOMPARE(FSession->Form().focusWidget(), questions());
    }

    void export_csvReadBack()
    {
        joinClass();
        deliver({"Jane", "Doe", "4", "1"});
        deliver({"Jane", "Doe", "12", "0", "0", "q"});
        QTemporaryDir dir;
        const QString path = dir.filePath(u"attendance.csv"_s);
        // The queued path answers the next save dialog.
        FSession->Dialogs()->Answers.push_back(path);
        control<QAbstractButton>("BitBtn_Export")->click();
        QCOMPARE(FSession->Dialogs()->SaveRequests, QStringList{u"SaveDialog_Attendance"_s});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<Quillon::TCsvRow> records = Quillon::ReadCsv(file.readAll(), ',', {.Strict = true});
        // One header row plus one record per student gives 4 records.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0].first(), QByteArray("Name"));
        QCOMPARE(records[0].size(), qsizetype(TAttendanceModel::ColumnCount));
        const Quillon::TCsvRow& jane = records[1];
        QCOMPARE(jane[0], QByteArray("Jane Doe"));
        QCOMPARE(jane[1], QByteArray("yes"));
        // ISO 8601 with the offset, of today
        QVERIFY2(QDateTime::fromString(QString::fromUtf8(jane[2]), Qt::ISODate).isValid(),
                 jane[2].constData());
        QCOMPARE(jane[2].left(10), QDate::currentDate().toString(Qt::ISODate).toUtf8());
        QCOMPARE(jane[9], QByteArray("1"));
        QCOMPARE(records[3][1], QByteArray("no"));
        // Bo never came, so he reads "no" with an empty first-seen field.
        QCOMPARE(records[3][2], QByteArray());
        // Cancelled: nothing written.
        control<QAbstractButton>("BitBtn_Export")->click();
        QCOMPARE(FSession->Dialogs()->SaveRequests.size(), 2);
    }

    // A run that crashed left its queue; joining the class takes it back and the file goes.
    void crashedRunsQueue_takenBackOnJoining()
    {
        // The leftover queue file goes into the session's state folder, under brivane.
        const QString folder = FSession->StateHome() + u"/brivane"_s;
        QVERIFY(QDir().mkpath(folder));
        QFile left(folder + u"/questions-crashed.csv"_s);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(
            QuestionsFileText({{"Bo", "Li", QDateTime::currentMSecsSinceEpoch(), u"still there?"_s, false}}));
        left.close();
        joinClass();
        QCOMPARE(Column(questions(), TQuestionQueue::colQuestion), QStringList{u"still there?"_s});
        QCOMPARE(overviewTitle(), u"Class Overview (1)"_s);
        QVERIFY(!QFile::exists(left.fileName()));
        // The crashed run's file is gone, and exactly one questions-*.csv file is left in the
        // folder.
        QCOMPARE(QDir(folder).entryList({u"questions-*.csv"_s}, QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TestOverviewWindow)
#include "test_overview_window.moc"
