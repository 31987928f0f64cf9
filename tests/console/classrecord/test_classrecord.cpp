/*
 * Tests the class record, which keeps a class's output as files in a folder. TClassRecord::Start
 * makes a folder from the course name and start time. AppendTranscript, AppendMinutes, SendBoard
 * and ClearBoard fill a hidden .journal there, and Close turns it into final files that outside
 * readers check. A record that is never closed stays listed by UnfinishedFolders; Resume opens it
 * only after its own object is gone and closes it from the journal. TTranscriptFollower takes new
 * lines and RTF from a live document.
 */
#include "console/classrecord/classrecord.h"
#include "console/classrecord/recordfolder.h"
#include "console/classrecord/transcriptfollower.h"

#include "common/core/error.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Brivane;
using namespace Qt::StringLiterals;

namespace {

// A fixed start so the expected folder names are known in advance; it appears as the date-time
// subfolder of each record.
const QDateTime ClassStart(QDate(2026, 3, 9), QTime(14, 5));

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which then fails the comparison instead
    // of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage Board(QColor colour)
{
    // A white board with one coloured rectangle, so boards of different colours differ in their
    // pixels and can be matched after a trip through PNG.
    QImage board(120, 80, QImage::Format_RGB32);
    board.fill(Qt::white);
    QPainter(&board).fillRect(10, 10, 30, 20, colour);
    return board;
}

// What a real reader makes of a file: the program's standard output.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A failure comes back as text in angle brackets, so the caller's comparison shows the tool's
    // error instead of passing on empty output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return u"<%1 failed: %2>"_s.arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every text of the HTML as Python's html.parser reads it, one per line, and every tag it meets.
const QString HtmlReader = uR"(
import sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def handle_starttag(self, tag, attrs):
        print("TAG " + tag + "".join(" " + k for k, v in attrs))
    def handle_data(self, data):
        if data.strip():
            print("TEXT " + data)
Reader().feed(open(sys.argv[1], encoding="utf-8").read())
)"_s;

} // namespace

class TestClassRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderNames_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << u"Algebra 1"_s << u"Algebra 1"_s;
        // Slashes, backslashes and colons become _ and the leading dots go, so ../a/b\c:d gives
        // _a_b_c_d.
        QTest::newRow("separators") << u"../a/b\\c:d"_s << u"_a_b_c_d"_s;
        // A name of only dots, or only blanks, falls back to Class.
        QTest::newRow("dots only") << u".."_s << u"Class"_s;
        QTest::newRow("controls") << u"x\ny\tz"_s << u"x_y_z"_s;
        QTest::newRow("empty") << u"  "_s << u"Class"_s;
        // Names are cut to 80 characters: 300 a's give 80.
        QTest::newRow("long") << QString(300, u'a') << QString(80, u'a');
    }
    void folderNames()
    {
        QFETCH(QString, course);
        QFETCH(QString, folder);
        QCOMPARE(SafeFolderName(course), folder);
        QTemporaryDir root;
        // The record folder is the safe course name, with the start time below it as a
        // year-month-day hour-minute subfolder.
        QCOMPARE(NewRecordFolder(root.path(), course, ClassStart),
                 root.path() + u'/' + folder + u"/2026-03-09 14-05"_s);
    }

    // A whole class: every file there, read back by real readers, and no journal left.
    void wholeClass_closesIntoEveryFile()
    {
        QTemporaryDir root;
        auto record = TClassRecord::Start(root.path(), u"Al/gebra"_s, ClassStart);
        const QString folder = record->Folder();
        QCOMPARE(folder, root.path() + u"/Al_gebra/2026-03-09 14-05"_s);
        // Two classes in one minute get two folders.
        auto second = TClassRecord::Start(root.path(), u"Al/gebra"_s, ClassStart);
        QCOMPARE(second->Folder(), folder + u" (2)"_s);

        const QStringList lines{u"Jane Doe:"_s, u"<script>alert(1)</script> & \"q\""_s, u"back\\slash é"_s};
        // Lines arrive in two batches and must join into one transcript in order.
        record->AppendTranscript(lines.mid(0, 2));
        record->AppendTranscript(lines.mid(2));
        // Each minutes entry gets a Date header and then two newlines: "second" becomes
        // "second\n\n", and text already ending in a newline gets a blank line.
        record->AppendMinutes(QDate(2026, 3, 9), u"Purpose:\nreview\n"_s);
        record->AppendMinutes(QDate(2026, 3, 10), u"second"_s);
        const QImage first = Board(Qt::red);
        const QImage firstAgain = Board(Qt::blue);
        const QImage after = Board(Qt::green);
        // A send replaces the current board rather than starting a new one. Clear ends the board,
        // and a second Clear with nothing drawn adds none, so three sends give two boards.
        record->SendBoard(first);
        record->SendBoard(firstAgain); // the same board sent again
        record->ClearBoard();
        record->ClearBoard(); // a Clear of an empty board starts no board
        record->SendBoard(after);
        // Close takes the RTF and attendance bytes ready-made, and the checks below expect them
        // written unchanged.
        record->Close("{\\rtf1 kept}", "Name,Present\r\nJane,yes\r\n");
        QVERIFY(record->Closed());

        QCOMPARE(ReadAll(folder + u"/transcript.txt"_s), (lines.join(u'\n') + u'\n').toUtf8());
        QCOMPARE(ReadAll(folder + u"/transcript.rtf"_s), QByteArray("{\\rtf1 kept}"));
        QCOMPARE(ReadAll(folder + u"/attendance.csv"_s), QByteArray("Name,Present\r\nJane,yes\r\n"));
        QCOMPARE(QString::fromUtf8(ReadAll(folder + u"/minutes.txt"_s)),
                 u"Date: 2026-03-09\nPurpose:\nreview\n\n\nDate: 2026-03-10\nsecond\n\n"_s);

        // The parse shows the script tag and quotes only as text, so the lines are escaped in the
        // HTML, and the course is the page title.
        const QString html = Run(u"python3"_s, {u"-c"_s, HtmlReader, folder + u"/transcript.html"_s});
        QCOMPARE(html,
                 u"TAG html\nTAG head\nTAG meta charset\nTAG title\nTEXT Al/gebra\nTAG body\nTAG p\nTEXT "
                 "Jane Doe:\nTAG p\nTEXT <script>alert(1)</script> & \"q\"\nTAG p\nTEXT back\\slash é\n"_s);

        QCOMPARE(
            QDir(folder + u"/boards"_s).entryList(QDir::Files, QDir::Name),
            (QStringList{u"board-001.png"_s, u"board-001.svg"_s, u"board-002.png"_s, u"board-002.svg"_s}));
        // A PNG may load back in another format, so it is converted before the pixel comparison.
        QCOMPARE(QImage(folder + u"/boards/board-001.png"_s).convertToFormat(QImage::Format_RGB32),
                 firstAgain);
        QCOMPARE(QImage(folder + u"/boards/board-002.png"_s).convertToFormat(QImage::Format_RGB32), after);
        QSvgRenderer svg(folder + u"/boards/board-002.svg"_s);
        QVERIFY(svg.isValid());
        // The SVG's view box is the board's size, and rsvg-convert must be able to read it as
        // well.
        QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), after.size()));
        const QString rendered = root.filePath(u"board-002-rsvg.png"_s);
        Run(u"rsvg-convert"_s, {u"-o"_s, rendered, folder + u"/boards/board-002.svg"_s});
        QVERIFY2(!QImage(rendered).isNull(), "rsvg-convert reads the SVG");
        QVERIFY2(
            Run(u"pdfinfo"_s, {folder + u"/boards.pdf"_s}).contains(QRegularExpression(u"Pages:\\s+2\\n"_s)),
            "boards.pdf has one page per board");

        // After Close the journal is gone, and only the second, unclosed record is listed as
        // unfinished.
        QVERIFY(!QFileInfo::exists(folder + u"/.journal"_s));
        QVERIFY(TClassRecord::UnfinishedFolders(root.path()) == QStringList{second->Folder()});
    }

    // A console that ends without closing leaves a journal; the next start closes the record
    // from it, the RTF made from the lines; a running console's record is left to it.
    void unclosedRecord_closedByTheNextStart()
    {
        QTemporaryDir root;
        QString folder;
        {
            auto record = TClassRecord::Start(root.path(), u"Geometry"_s, ClassStart);
            folder = record->Folder();
            record->AppendTranscript({u"Bo Li:"_s, u"{\\b not bold}"_s});
            record->SendBoard(Board(Qt::black));
            // Flush puts the journal on disk so the open record already counts as unfinished.
            record->Flush();
            QCOMPARE(TClassRecord::UnfinishedFolders(root.path()), QStringList{folder});
            // Resume refuses a record while its own live object still holds it, and no final file
            // exists yet.
            QVERIFY(!TClassRecord::Resume(folder)); // still held
            QVERIFY(!QFileInfo::exists(folder + u"/transcript.txt"_s));
        }
        // A crash cut the last line short.
        QFile journal(folder + u"/.journal/transcript.lines"_s);
        QVERIFY(journal.open(QIODevice::Append));
        journal.write("half a li");
        journal.close();

        // With the object gone, Resume reads the course and start time back from the journal.
        auto resumed = TClassRecord::Resume(folder);
        QVERIFY(resumed);
        QCOMPARE(resumed->Course(), u"Geometry"_s);
        QCOMPARE(resumed->Started(), ClassStart);
        // With empty RTF and attendance, the RTF is built from the journal lines and no
        // attendance.csv is written.
        resumed->Close({}, {});
        // The line the crash cut short is kept and given its newline.
        QCOMPARE(ReadAll(folder + u"/transcript.txt"_s), QByteArray("Bo Li:\n{\\b not bold}\nhalf a li\n"));
        const QString rtfText = Run(u"unrtf"_s, {u"--text"_s, folder + u"/transcript.rtf"_s});
        QVERIFY2(rtfText.contains(u"{\\b not bold}"_s), qPrintable(rtfText));
        QVERIFY(!QFileInfo::exists(folder + u"/attendance.csv"_s));
        QVERIFY(
            Run(u"pdfinfo"_s, {folder + u"/boards.pdf"_s}).contains(QRegularExpression(u"Pages:\\s+1\\n"_s)));
        QVERIFY(TClassRecord::UnfinishedFolders(root.path()).isEmpty());
    }

    // A folder that cannot be written: a clear error, and no final file that looks complete.
    void unwritableFolder_failsClearly_leavesNothingLookingComplete()
    {
        QTemporaryDir root;
        QFile blocker(root.path() + u"/Algebra"_s); // a file where the course's folder would go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A file already named like the course folder makes Start throw rather than put the record
        // anywhere else.
        QVERIFY_THROWS_EXCEPTION(Quillon::Error, TClassRecord::Start(root.path(), u"Algebra"_s, ClassStart));

        auto record = TClassRecord::Start(root.path(), u"Physics"_s, ClassStart);
        record->AppendTranscript({u"line"_s});
        // transcript.html cannot be replaced: a folder holds its name.
        QVERIFY(QDir().mkpath(record->Folder() + u"/transcript.html/x"_s));
        try {
            record->Close({}, {});
            QFAIL("closed into an unwritable folder");
        } catch (const Quillon::Error& error) {
            QVERIFY2(error.message().contains(u"transcript.html"_s), qPrintable(error.message()));
        }
        // A failed Close leaves the record open, writes no transcript.rtf and keeps the folder
        // listed as unfinished.
        QVERIFY(!record->Closed());
        QVERIFY(!QFileInfo::exists(record->Folder() + u"/transcript.rtf"_s));
        QCOMPARE(TClassRecord::UnfinishedFolders(root.path()), QStringList{record->Folder()});
    }

    void follower_takesOnlyNewBlocks()
    {
        QTextDocument document;
        TTranscriptFollower follower;
        QVERIFY(follower.NewLines().isEmpty());
        follower.Follow(&document);
        QVERIFY(follower.NewLines().isEmpty()); // an empty document has no line
        QTextCursor cursor(&document);
        cursor.insertText(u"one"_s);
        // Each call returns only blocks it has not returned before, in document order.
        QCOMPARE(follower.NewLines(), QStringList{u"one"_s});
        cursor.insertBlock();
        cursor.insertText(u"two"_s);
        cursor.insertBlock();
        cursor.insertText(u"three"_s);
        QCOMPARE(follower.NewLines(), (QStringList{u"two"_s, u"three"_s}));
        QVERIFY(follower.NewLines().isEmpty());
        // Rtf gives the followed document as RTF.
        QVERIFY(follower.Rtf().startsWith("{\\rtf1"));
    }
};

QTEST_GUILESS_MAIN(TestClassRecord)
#include "test_classrecord.moc"
