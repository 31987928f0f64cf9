// Grade upload and the close question, on the real main window against a scripted name server.
#include "common/ui/application.h"
#include "gradebook/app/officemainform.h"
#include "gradebook/book/gradedraft.h"
#include "gradebook/grid/stringgridmodel.h"
#include "tests/support/officesession.h"

#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two students with two grades each, matching the two titles that OpenTwoStudents sends.
const QList<QByteArray> TwoStudents{"s1", "Jane", "Doe", "jane@example.org", "A;B", //
                                    "s2", "Bo",   "Li",  "bo@example.org",   "C;D"};

bool OpenTwoStudents(OfficeSession& office)
{
    return office.Open("Quiz 1;Midterm", "", TwoStudents);
}

// Nothing more arrives from the office within a short while.
bool NothingSentSince(OfficeSession& office, qsizetype count)
{
    // Waits a fixed 300 ms, then reports whether the line count still equals count.
    QTest::qWait(300);
    return office.LineCount() == count;
}

// The bytes of the office's draft files, all of them.
QByteArray DraftFiles(const OfficeSession& office)
{
    QByteArray all;
    // Concatenates the bytes of every file matching *.draft under the state home, subdirectories
    // included, in the iterator's order. A file that fails to open is skipped.
    QDirIterator files(office.StateHome(), {u"*.draft"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

} // namespace

class TestGradeUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each save sends one line holding every student, changed or not, so the second line differs
    // only in Bo's D+.
    void twoSaves_sendTheWholeClassEachTime()
    {
        OfficeSession office;
        QVERIFY(OpenTwoStudents(office));
        const qsizetype before = office.LineCount();
        office.Action("Action_SaveData").trigger();
        office.Cells().setData(office.Cells().index(3, 4), u"D+"_s);
        office.Action("Action_SaveData").trigger();
        // QTRY waits until both lines have arrived.
        QTRY_COMPARE(office.LineCount(), before + 2);
        QCOMPARE(office.LinesFrom(before),
                 (QList<QByteArray>{Packet({OfficeSession::Course, "s1", "A;B", "s2", "C;D"}),
                                    Packet({OfficeSession::Course, "s1", "A;B", "s2", "C;D+"})}));
        // A save shows no box beyond sign-in's two.
        QCOMPARE(office.Boxes().SeenBoxes().size(), 2); // nothing shown for a Save
    }

    // Before any roster, a save sends the course and one empty field, even though titles and a
    // group are set.
    void saveBeforeRoster_sendsCourseOnly()
    {
        OfficeSession office;
        QVERIFY(office.SignIn());
        QVERIFY(office.SendTitles("Quiz 1;Midterm", "G:3:4"));
        const qsizetype before = office.LineCount();
        office.Action("Action_SaveData").trigger();
        QCOMPARE(office.LinesFrom(before), QList<QByteArray>{Packet({OfficeSession::Course, ""})});
    }

    void closeQuestion_data()
    {
        // 0 makes the watcher close the question's window instead of clicking a button.
        QTest::addColumn<int>("answer"); // a box button, or 0 for the box's close box
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("uploads");
        QTest::newRow("Yes saves once and closes") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("No closes without saving") << int(QMessageBox::No) << true << false;
        QTest::newRow("Cancel stays open") << int(QMessageBox::Cancel) << false << false;
        // Closing the question's window counts like Cancel: the window stays and nothing is sent.
        QTest::newRow("dismissed stays open") << 0 << false << false;
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, uploads);
        OfficeSession office;
        QVERIFY(OpenTwoStudents(office));
        office.Boxes().Then(answer != 0 ? ModalWatcher::ClickBox(answer) : ModalWatcher::CloseWindow());
        const qsizetype before = office.LineCount();
        // close() returns whether the window accepted the close, which the data row predicts.
        QCOMPARE(office.Form().close(), closes);
        QCOMPARE(office.Form().isVisible(), !closes);
        QCOMPARE(office.Boxes().SeenTexts().last(), u"Do you want to save grades"_s);
        QCOMPARE(office.Boxes().SeenBoxes().last().caption, u"Cortelle Version 3.1"_s);
        if (uploads)
            QCOMPARE(office.LinesFrom(before),
                     QList<QByteArray>{Packet({OfficeSession::Course, "s1", "A;B", "s2", "C;D"})});
        // Yes sends exactly one line; every other answer sends none.
        QVERIFY(NothingSentSince(office, before + (uploads ? 1 : 0)));
    }

    // Cancel keeps the window, and each close asks again (2 sign-in boxes plus 2 questions). After
    // Terminate, close goes through with no question.
    void closeQuestion_askedOnEveryClose_notWhenTheProgramEnds()
    {
        OfficeSession office;
        QVERIFY(OpenTwoStudents(office));
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Cancel));
        QVERIFY(!office.Form().close());
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Cancel));
        QVERIFY(!office.Form().close());
        QCOMPARE(office.Boxes().SeenBoxes().size(), 4);
        Quillon::Application().Terminate();
        QVERIFY(office.Form().close());
        QCOMPARE(office.Boxes().SeenBoxes().size(), 4);
    }

    // A grade whose text would clash with the upload line's separators is refused before anything
    // is sent, with a box naming the student and title. Other dollar patterns and trimmable breaks
    // go up unchanged.
    void unsendableGrade_refusedBeforeSending_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("uploaded"); // empty: refused
        QTest::addColumn<QString>("named");       // student and title the refusal names
        const QByteArray course = OfficeSession::Course;
        QTest::newRow("list separator")
            << 2 << 3 << u"A;B"_s << QByteArray() << u"Jane Doe under \"Quiz 1\""_s;
        QTest::newRow("field separator")
            << 3 << 4 << u"x$$$y"_s << QByteArray() << u"Bo Li under \"Midterm\""_s;
        QTest::newRow("line break inside")
            << 2 << 4 << u"A\nB"_s << QByteArray() << u"Jane Doe under \"Midterm\""_s;
        QTest::newRow("carriage return inside")
            << 3 << 3 << u"A\rB"_s << QByteArray() << u"Bo Li under \"Quiz 1\""_s;
        // A trailing "$" on Jane's last grade, with another student after her, is refused. The
        // same "5$" as Bo's last grade, at the end of the line, is sent in the next row.
        QTest::newRow("dollar before the next student")
            << 2 << 4 << u"5$"_s << QByteArray() << u"Jane Doe under \"Midterm\""_s;
        QTest::newRow("dollar at the end of the line")
            << 3 << 4 << u"5$"_s << Packet({course, "s1", "A;B", "s2", "C;5$"}) << QString();
        QTest::newRow("dollars before a list separator")
            << 2 << 3 << u"$5$$"_s << Packet({course, "s1", "$5$$;B", "s2", "C;D"}) << QString();
        QTest::newRow("dollars parted by a letter")
            << 2 << 3 << u"$$a$"_s << Packet({course, "s1", "$$a$;B", "s2", "C;D"}) << QString();
        // Trimming removes the line break, leaving "B", which equals the old grade, so the line is
        // unchanged.
        QTest::newRow("line break trimmed away")
            << 2 << 4 << u" B\n"_s << Packet({course, "s1", "A;B", "s2", "C;D"}) << QString();
    }

    void unsendableGrade_refusedBeforeSending()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QByteArray, uploaded);
        QFETCH(QString, named);
        OfficeSession office;
        QVERIFY(OpenTwoStudents(office));
        // The grid accepts the text; refusal only happens when a save builds the line.
        QVERIFY(office.Cells().setData(office.Cells().index(row, col), text));
        const qsizetype before = office.LineCount();
        if (uploaded.isEmpty()) {
            office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
            office.Action("Action_SaveData").trigger();
            QCOMPARE(office.Boxes().SeenBoxes().size(), 3);
            QVERIFY2(office.Boxes().SeenTexts().last().contains(named),
                     qPrintable(office.Boxes().SeenTexts().last()));
            QVERIFY(NothingSentSince(office, before));
            // Refused from the close question, the window stays open.
            office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Yes));
            office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
            QVERIFY(!office.Form().close());
            QVERIFY(NothingSentSince(office, before));
        } else {
            office.Action("Action_SaveData").trigger();
            QCOMPARE(office.LinesFrom(before), QList<QByteArray>{uploaded});
            QCOMPARE(office.Boxes().SeenBoxes().size(), 2);
        }
    }

    // An upload the name server does not take whole is an error the teacher sees at once, and the
    // edit stays in the grid and in the draft.
    void interruptedUpload_reportedAndTheEditStays_data()
    {
        // With reset, the server drops the connection after reading 64 KiB; without it, the server
        // reads nothing.
        QTest::addColumn<bool>("reset");
        QTest::newRow("connection reset after 64 KiB") << true;
        QTest::newRow("server reads nothing") << false;
    }
    void interruptedUpload_reportedAndTheEditStays()
    {
        QFETCH(bool, reset);
        OfficeSession office;
        // 300 students with a 2000-byte grade each make a line far beyond 64 KiB, so neither
        // server takes it whole.
        QList<QByteArray> roster; // an upload line of about 600 KiB
        for (int i = 0; i < 300; ++i)
            roster << "s" + QByteArray::number(i) << "Jo"
                   << "Doe"
                   << "jo@example.org" << QByteArray(2000, 'A') + ";B";
        QVERIFY(office.Open("Quiz 1;Midterm", "", roster));
        office.Cells().setData(office.Cells().index(2, 4), u"edited"_s);
        if (reset)
            office.NameServer().ResetAfterReading(64 * 1024);
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        office.Action("Action_SaveData").trigger();
        QCOMPARE(office.Boxes().SeenBoxes().size(), 3);
        QVERIFY2(office.Boxes().SeenTexts().last().startsWith(u"The grades were not saved"_s),
                 qPrintable(office.Boxes().SeenTexts().last()));
        // After the failure the edit is still in the grid, at column 4, row 2.
        QCOMPARE(office.Cells().Cells(4, 2), QByteArray("edited"));
        // Drafts are written after a lag, so the wait allows GradeDraftLagMs plus 3 s for "edited"
        // to reach a draft file.
        QTRY_VERIFY_WITH_TIMEOUT(DraftFiles(office).contains("edited"), Cortelle::GradeDraftLagMs + 3000);
    }

    void saveOnClosedConnection_reportsAndKeepsWindowOpen()
    {
        OfficeSession office;
        QVERIFY(OpenTwoStudents(office));
        office.NameServer().CloseClient();
        // The office ignores the failed read silently; the connection then counts as closed.
        QTRY_VERIFY(!office.Program().Session.FNameServer.Connection().Connected());
        // The lost connection itself shows no box.
        QCOMPARE(office.Boxes().SeenBoxes().size(), 2);

        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        office.Action("Action_SaveData").trigger();
        QCOMPARE(office.Boxes().SeenBoxes().size(), 3);
        // A save on the closed connection reports Not Connected.
        QVERIFY(office.Boxes().SeenTexts().last().contains(u"Not Connected"_s));

        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Yes));
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        QVERIFY(!office.Form().close());
        QVERIFY(office.Form().isVisible());
        // Five boxes: sign-in's two, the save error, the close question and its Not Connected
        // error.
        QCOMPARE(office.Boxes().SeenBoxes().size(), 5);
        QVERIFY(office.Boxes().SeenTexts().last().contains(u"Not Connected"_s));

        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::No));
        // No on the close question still closes the window without trying to send.
        QVERIFY(office.Form().close());
    }
};

QTEST_MAIN(TestGradeUpload)
#include "test_gradebook_upload.moc"
