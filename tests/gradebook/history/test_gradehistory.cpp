// The grade history's file lines and its CSV export, without a window.
#include "gradebook/history/gradehistory.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Cortelle::THistoryEntry;

class TestGradeHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lines written by HistoryLine must read back equal, the newest entries kept within a count
    // limit and bad lines skipped.
    void lines_readBack_lastOnes_badLinesSkipped()
    {
        const QDateTime time = QDateTime::fromString(u"2026-03-01T10:20:30.123Z"_s, Qt::ISODateWithMs);
        const QList<THistoryEntry> entries{
            {time, "change", "s1 Zo\xEB Doe", "Quiz, \"1\"", "A", "B\nC"},
            {time.addSecs(5), "sent", {}, {}, {}, {}},
            {time.addSecs(9), "refused", {}, {}, {}, {}},
        };
        QByteArray file;
        // Each entry's line ends the line before it, so concatenating them builds a valid file.
        for (const THistoryEntry& entry : entries)
            file += Cortelle::HistoryLine(entry);
        QCOMPARE(Cortelle::ReadHistory(file, 10), entries);
        // A limit of 2 keeps the last two entries in their file order.
        QCOMPARE(Cortelle::ReadHistory(file, 2), entries.mid(1));
        // A cut first line, a foreign line and a line of another kind are left out.
        const QByteArray damaged = file.mid(10) + "not,a,history,line,at,all\r\n" +
                                   "2026-03-01T10:20:30.123Z,deleted,,,,\r\n" +
                                   Cortelle::HistoryLine(entries[1]);
        // The cut first line, the foreign line and the "deleted" line are dropped; the three good
        // lines remain in order, including the repeated entry.
        QCOMPARE(Cortelle::ReadHistory(damaged, 10),
                 (QList<THistoryEntry>{entries[1], entries[2], entries[1]}));

        // The CSV starts with a UTF-8 byte order mark and a header, drops the milliseconds, turns
        // the single byte of the student's name into two UTF-8 bytes, and quotes fields that hold
        // a comma, a quote or a newline, doubling each quote.
        const QByteArray csv = Cortelle::HistoryCsv(entries.first(1));
        QCOMPARE(
            csv,
            QByteArray("\xEF\xBB\xBFTime,Event,Student,Column,Before,After\r\n"
                       "2026-03-01T10:20:30Z,change,s1 Zo\xC3\xAB Doe,\"Quiz, \"\"1\"\"\",A,\"B\nC\"\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestGradeHistory)
#include "test_gradehistory.moc"
