// The questions queue from the class model's news: private messages asked oldest first, the
// teacher's private answer, "Done", the count of open questions, hostile texts cut; and the queue
// kept in a file through libcsv and read back after a crash.
#include "common/core/error.h"
#include "common/core/studentlist.h"
#include "common/csv/csvtable.h"
#include "console/link/classmodel.h"
#include "console/overview/questionqueue.h"
#include "console/overview/questionrecovery.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Brivane;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ClassStart = 1'800'000'000'000;

struct Queue
{
    qint64 now = ClassStart;
    Quillon::TStudentList roster;
    TClassModel model{roster};
    TQuestionQueue queue{[this] { return now; }};

    Queue() { queue.Follow(model); }
    void ask(const QByteArray& first, const QByteArray& last, const QList<QByteArray>& lines = {"why?"})
    {
        model.ChatRead(nullptr, first, last, TClassModel::TChatKind::ToTeacher, lines);
    }
    QString cell(int row, int column) const { return queue.data(queue.index(row, column)).toString(); }
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < queue.rowCount(); ++row)
            texts << cell(row, column);
        return texts;
    }
};

} // namespace

class TestQuestionQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Jane Doe asks at ClassStart and Mary Ann Okafor asks 61 000 ms later. One hour more passes,
    // so the waits are 3 661 000 ms (shown 1:01:01) and 3 600 000 ms (shown 1:00:00). Bo Li's
    // public line is never queued. The open count therefore rises twice: once for each queued
    // question, not for every chat line.
    void privateMessages_queuedOldestFirst_publicOnesNot()
    {
        Queue q;
        // The spy is made before any question arrives, so it counts every OpenCountChanged the two
        // questions cause.
        QSignalSpy open(&q.queue, &TQuestionQueue::OpenCountChanged);
        q.ask("Jane", "Doe", {"first", "question"});
        q.now += 61'000;
        // A Public chat line goes through the same ChatRead path as a question, but its kind keeps
        // it out of the queue.
        q.model.ChatRead(nullptr, "Bo", "Li", TClassModel::TChatKind::Public, {"hi all"});
        q.ask("Mary Ann", "Okafor");
        q.now += 3600'000;
        // The sender column joins first and last name with one blank; a first name that itself
        // holds a blank stays whole.
        QCOMPARE(q.column(TQuestionQueue::colSender), (QStringList{u"Jane Doe"_s, u"Mary Ann Okafor"_s}));
        // The two lines "first" and "question" are shown joined by one blank.
        QCOMPARE(q.column(TQuestionQueue::colQuestion), (QStringList{u"first question"_s, u"why?"_s}));
        QCOMPARE(q.column(TQuestionQueue::colWaiting), (QStringList{u"1:01:01"_s, u"1:00:00"_s}));
        QCOMPARE(q.queue.OpenCount(), 2);
        QCOMPARE(open.size(), 2);
    }

    // The chat sends to the display name; names are compared as the roster does.
    void answered_data()
    {
        QTest::addColumn<QByteArray>("recipient");
        QTest::addColumn<QStringList>("waiting");
        QTest::newRow("the sender") << QByteArray("Mary Ann Okafor")
                                    << QStringList{u"0:00"_s, u"answered"_s, u"answered"_s};
        QTest::newRow("in another case")
            << QByteArray("mary ann OKAFOR") << QStringList{u"0:00"_s, u"answered"_s, u"answered"_s};
        QTest::newRow("the blank elsewhere")
            << QByteArray("Mary Ann Okafor ") << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s};
        QTest::newRow("someone else")
            << QByteArray("Jane Do") << QStringList{u"0:00"_s, u"0:00"_s, u"0:00"_s};
    }

    // One private answer to a sender marks every open question from that sender, not only the
    // oldest. OpenCount counts the rows still waiting: with a matching recipient, 3 rows minus 2
    // answered leaves 1.
    void answered()
    {
        QFETCH(QByteArray, recipient);
        QFETCH(QStringList, waiting);
        Queue q;
        q.ask("Jane", "Doe");
        q.ask("Mary Ann", "Okafor");
        q.ask("Mary Ann", "Okafor", {"again"});
        q.model.PrivateChatSent(recipient);
        QCOMPARE(q.column(TQuestionQueue::colWaiting), waiting);
        QCOMPARE(q.queue.OpenCount(), int(waiting.count(u"0:00"_s)));
    }

    // Remove(1) takes out "two" and keeps the order of the rest. Remove(7) names no row, so
    // nothing changes and no signal is sent. That is why the spy sees one emission carrying the
    // new count 2.
    void done_removesOnlyThatOne()
    {
        Queue q;
        q.ask("Jane", "Doe", {"one"});
        q.ask("Bo", "Li", {"two"});
        q.ask("Al", "Ng", {"three"});
        // The spy starts after the three questions, so it counts only what the Remove calls emit.
        QSignalSpy open(&q.queue, &TQuestionQueue::OpenCountChanged);
        q.queue.Remove(1);
        q.queue.Remove(7);
        QCOMPARE(q.column(TQuestionQueue::colQuestion), (QStringList{u"one"_s, u"three"_s}));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().first().toInt(), 2);
    }

    // The question column shows chat text as plain text, so markup appears as written. Several
    // chat lines are joined by blanks. A text longer than the cut ends in U+2026. In the "many
    // lines" row, 66 times "zz " plus "zz" is 200 characters before the ellipsis. Bytes that are
    // not UTF-8 come out as the Windows-1252 characters the row expects. A carriage return ends
    // the shown text, drops all later lines and marks the cut with the ellipsis.
    void hostileTexts_plainAndCut_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << QList<QByteArray>{"<img src=x onerror=alert(1)>"}
                                << u"<img src=x onerror=alert(1)>"_s;
        QTest::newRow("lines joined") << QList<QByteArray>{"a", "b", "c"} << u"a b c"_s;
        QTest::newRow("16 MiB") << QList<QByteArray>{QByteArray(16 << 20, 'y')}
                                << QString(TQuestionQueue::QuestionChars, u'y') + QChar(0x2026);
        QTest::newRow("many lines") << QList<QByteArray>(100000, "zz")
                                    << u"zz "_s.repeated(66) + u"zz"_s + QChar(0x2026);
        QTest::newRow("Windows-1252") << QList<QByteArray>{"caf\xE9 \x80"} << u"café €"_s;
        QTest::newRow("a carriage return ends it") << QList<QByteArray>{"ask\rfake", "b"} << u"ask\u2026"_s;
    }

    void hostileTexts_plainAndCut()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QString, shown);
        Queue q;
        q.ask("Jane", "Doe", lines);
        QCOMPARE(q.cell(0, TQuestionQueue::colQuestion), shown);
    }

    // A record needs five fields, in TQuestion's order: first, last, asked, text, answered. The
    // two records added by hand are left out rather than failing the whole read: one has only four
    // fields, the other has "soon" where the time should be. The quote in O"kafor survives the
    // trip, and the CRLF inside the first text makes it come back cut at the line break.
    void fileText_readsBack_andBadRecordsLeftOut()
    {
        std::vector<TQuestion> questions{
            {"Jane", "Doe", ClassStart, u"a \"quoted\", comma\r\nline"_s, false},
            {"Mary Ann", "O\"kafor", ClassStart + 5, u"café"_s, true},
        };
        QByteArray text = QuestionsFileText(questions);
        // Records that do not fit: a field short, a time that is no number.
        text += "\"Bo\",\"Li\",\"5\",\"0\"\r\n\"Al\",\"Ng\",\"soon\",\"0\",\"x\"\r\n";
        const std::vector<TQuestion> back = ReadQuestionsFile(text);
        QCOMPARE(back.size(), std::size_t(2));
        for (std::size_t i = 0; i < back.size(); ++i) {
            QCOMPARE(back[i].first, questions[i].first);
            QCOMPARE(back[i].last, questions[i].last);
            QCOMPARE(back[i].asked, questions[i].asked);
            QCOMPARE(back[i].answered, questions[i].answered);
        }
        QCOMPARE(back[0].text, u"a \"quoted\", comma\u2026"_s); // read again as one line
        QCOMPARE(back[1].text, u"café"_s);
    }

    // Text that is not well-formed CSV throws Quillon::Error instead of dropping the record. Here
    // that means a quote never closed, or a quote inside an unquoted field.
    void fileText_notWellFormed_throws()
    {
        QVERIFY_THROWS_EXCEPTION(Quillon::Error, ReadQuestionsFile("\"open quote,\r\n"));
        QVERIFY_THROWS_EXCEPTION(Quillon::Error, ReadQuestionsFile("a\"b,c\r\n"));
    }

    // CsvLine quotes any field holding a comma, a quote or a line break, and doubles each inner
    // quote. It leaves an empty last field bare and ends the record with CRLF. A strict ReadCsv of
    // that output gives back the same single record.
    void csvRecords_rfc4180()
    {
        const Quillon::TCsvRow record{"plain", "with,comma", "say \"hi\"", "two\r\nlines", ""};
        const QByteArray out = Quillon::CsvLine(record);
        QCOMPARE(out, QByteArray("plain,\"with,comma\",\"say \"\"hi\"\"\",\"two\r\nlines\",\r\n"));
        const QList<Quillon::TCsvRow> back = Quillon::ReadCsv(out, ',', {.Strict = true});
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0], record);
    }

    // The kept file follows the queue within the lag; a file a crashed run left (its lock gone
    // with it) is claimed and read back; the file of a run still going is not; a clean end
    // leaves nothing.
    void recovery_keptWithinTheLag_leftoverClaimed_cleanEndLeavesNothing()
    {
        QTemporaryDir folder;
        // kept lists every file in the temporary folder that matches the recovery pattern, the
        // crashed run's file included.
        const auto kept = [&folder] {
            return QDir(folder.path()).entryList({u"questions-*.csv"_s}, QDir::Files);
        };
        {
            Queue running;
            TQuestionRecovery recovery(running.queue, folder.path(), 20);
            // The test writes the file itself in the slot for Due; the checks below depend on that
            // write.
            QObject::connect(&recovery.File(), &Quillon::TRecoveryFile::Due,
                             [&recovery] { recovery.File().Write(); });
            running.ask("Jane", "Doe", {"lost?"});
            // QTRY_VERIFY keeps the event loop running while it polls, so the recovery's lag can
            // pass and Due can fire.
            QTRY_VERIFY(recovery.File().Exists());
            QCOMPARE(ReadQuestionsFile(recovery.File().Read()).at(0).text, u"lost?"_s);
            running.queue.Remove(0);
            // After the only question is removed, the kept file reads back as no bytes at all.
            QTRY_COMPARE(recovery.File().Read(), QByteArray());

            // A file with a matching name and no lock held for it stands for what a crashed run
            // leaves behind.
            QFile left(folder.filePath(u"questions-crashed.csv"_s));
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write(QuestionsFileText({{"Bo", "Li", ClassStart, u"still there?"_s, false}}));
            left.close();
            // The running recovery's own file is in the same folder, yet only the crashed file is
            // claimed.
            const auto leftovers = ClaimLeftoverQuestions(folder.path());
            QCOMPARE(leftovers.size(), std::size_t(1));
            QCOMPARE(ReadQuestionsFile(leftovers[0]->Read()).at(0).first, QByteArray("Bo"));
            // Removing the claimed file, together with the running recovery ending with the block,
            // leaves the folder with no matching file.
            leftovers[0]->Remove();
        }
        QVERIFY(kept().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuestionQueue)
#include "test_questionqueue.moc"
