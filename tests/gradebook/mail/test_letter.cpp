// The mail centre's widget-free parts: the letter, the settings and the checks of what a mail
// can carry.
#include "common/core/ansi.h"
#include "common/platform/mailtransport.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/mail/letter.h"
#include "gradebook/mail/mailchecks.h"
#include "gradebook/mail/mailsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Cortelle;

namespace {

using Lines = QList<QByteArray>;
// A row of 55 underscores, the separator the expected lines put above the closing in a preview
// copy.
const QByteArray Sep55(55, '_');
// A row of 57 underscores, the separator the expected lines put above the closing in a copy that
// is mailed.
const QByteArray Sep57(57, '_');

} // namespace

// Tests the letter builder, the memo conversions, the reading and checking of the mail settings,
// header-text checks, address splitting, failure messages and the run summary, all without
// widgets.
class TestLetter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the memo lines above and below the grades, whether the grades are ticked,
    // whether the copy is a preview, and the whole letter expected line by line.
    void letter_data()
    {
        QTest::addColumn<Lines>("before");
        QTest::addColumn<Lines>("after");
        QTest::addColumn<bool>("grades");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<Lines>("expected");
        // The grid cell " B " is trimmed to "B". The blank Final cell becomes "N/A". The memo's
        // trailing empty line stays as a blank line before the grades.
        QTest::newRow("Quiz:B; and Final:N/A; between the memos")
            << Lines{"Hello", ""} << Lines{"Bye"} << true << false
            << Lines{"Dear Ann Lee,", "", "Hello", "", "Quiz:B;", "Final:N/A;", "Bye", Sep57, LetterClosing};
        // The grid still holds grades, yet with the box unticked no "Quiz:" or "Final:" line
        // appears, and the two memos are directly adjacent.
        QTest::newRow("grades unticked, though the grid has grades")
            << Lines{"Hello"} << Lines{"Bye"} << false << false
            << Lines{"Dear Ann Lee,", "", "Hello", "Bye", Sep57, LetterClosing};
        // With no memos and no grades, the letter keeps only the greeting, its blank line, the
        // separator and the closing.
        QTest::newRow("empty memos, grades unticked")
            << Lines{} << Lines{} << false << false << Lines{"Dear Ann Lee,", "", Sep57, LetterClosing};
        // Only the separator length tells a preview from a mail: 55 here against 57.
        QTest::newRow("the preview's separator")
            << Lines{} << Lines{} << true << true
            << Lines{"Dear Ann Lee,", "", "Quiz:B;", "Final:N/A;", Sep55, LetterClosing};
    }
    // Builds the letter for one student whose grade row is row 2 of a small grid, and compares it
    // with the row's expected lines.
    void letter()
    {
        QFETCH(Lines, before);
        QFETCH(Lines, after);
        QFETCH(bool, grades);
        QFETCH(bool, preview);
        QFETCH(Lines, expected);
        TStringGridModel grid;
        // Columns 3 and 4 hold the two grades, so the grid needs at least five columns.
        grid.SetColCount(5);
        grid.SetRowCount(3);
        // The padding around B checks that the letter trims cell text.
        grid.SetCells(3, 2, " B ");
        // A cell holding only blanks counts as empty and yields N/A.
        grid.SetCells(4, 2, "  ");
        Quillon::TStudent ann;
        ann.FFirstName = "Ann";
        ann.FLastName = "Lee";
        // The student's grades come from grid row 2. The headings "Quiz" and "Final" are passed
        // beside them, in column order.
        ann.FGradeRow = grid.GradeRow(2);
        QCOMPARE(BuildLetter(ann, {"Quiz", "Final"}, {before, after, grades},
                             preview ? TLetterCopy::Preview : TLetterCopy::Mail),
                 expected);
    }

    void memoLines()
    {
        // An empty memo yields no lines at all, not one empty line.
        QCOMPARE(MemoLines(QString()), Lines{});
        // An empty line inside the memo is kept. The euro sign becomes the single byte 0x80 in the
        // byte lines.
        QCOMPARE(MemoLines(u"a\n\nb €"_s), (Lines{"a", "", "b \x80"}));
        // LetterBody turns 0x80 back into the euro sign. It ends every line with CR LF, the last
        // one included.
        QCOMPARE(LetterBody({"Prix: 5 \x80", "fin"}), u"Prix: 5 €\r\nfin\r\n"_s);
    }

    // Each row gives the ini file's bytes and the four values expected from ReadMailSettings.
    void settings_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no file
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("email");
        // With no file, each value falls back to its default. Port 25 and the name "QuillonTool"
        // are the defaults this test expects.
        QTest::newRow("no file") << QByteArray() << DefaultSmtpHost << 25 << QByteArray("QuillonTool")
                                 << DefaultTeacherEmail;
        QTest::newRow("every key") << QByteArray("[SMTP]\nServer=mail.test\nPort=2525\n[Teacher]\nName=Ann "
                                                 "Lee\nEmail=ann@school.test\n")
                                   << QByteArray("mail.test") << 2525 << QByteArray("Ann Lee")
                                   << QByteArray("ann@school.test");
        // A port that does not parse as an integer falls back to 25. The keys left unset keep
        // their defaults too.
        QTest::newRow("port not an integer") << QByteArray("[SMTP]\nPort=twenty-five\n") << DefaultSmtpHost
                                             << 25 << QByteArray("QuillonTool") << DefaultTeacherEmail;
    }
    // Writes the row's ini into a temporary folder, reads it back, and compares each field against
    // the same-named column.
    void settings()
    {
        QFETCH(QByteArray, ini);
        // The folder and the file in it are removed when dir goes out of scope at the end of the
        // test.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"config_teacher.ini"_s);
        // The file is written only for a non-empty ini, so the first row reads a path that does
        // not exist.
        if (!ini.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
        }
        const TMailSettings settings = ReadMailSettings(path);
        QTEST(settings.FSmtpHost, "host");
        QTEST(settings.FSmtpPort, "port");
        QTEST(settings.FTeacherName, "name");
        QTEST(settings.FTeacherEmail, "email");
    }

    // Each text either fits a mail header or does not. Letters beyond ASCII are accepted, while
    // line breaks, tab, DEL and C1 controls are refused.
    void headerTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("plain") << u"Grades"_s << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("euro and accents") << u"Notes d'été – 5 €"_s << true;
        QTest::newRow("CR LF") << u"a\r\nBcc: x@y"_s << false;
        QTest::newRow("LF") << u"a\nb"_s << false;
        QTest::newRow("tab") << u"a\tb"_s << false;
        QTest::newRow("DEL") << u"a\u007Fb"_s << false;
        QTest::newRow("C1 control from an undefined byte") << u"a\u0081b"_s << false;
    }
    void headerTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        // The same text is tried as a subject, as a student's address and as the teacher's address
        // in the settings. All three checks must agree on the row.
        QCOMPARE(!SubjectProblem(text).has_value(), fits);
        QCOMPARE(!AddressProblem(u"Ann Lee"_s, text).has_value(), fits);
        // A refused address's message names the person it belongs to, so the teacher can tell
        // whose entry to fix.
        if (!fits)
            QVERIFY(AddressProblem(u"Ann Lee"_s, text)->contains(u"Ann Lee"_s));
        // The fields are host, port, teacher name and teacher email. The email goes through
        // Ansi::ToWire, the byte form the settings hold.
        TMailSettings settings{"mail.test", 25, "Ann", Quillon::Ansi::ToWire(text)};
        QCOMPARE(!SettingsProblem(settings).has_value(), fits);
    }

    // Only the host and the port vary. The rows probe an empty host, a host with a path part, and
    // the ports just outside 1 to 65535.
    void settingsProblems_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("fits");
        QTest::newRow("host and port") << QByteArray("127.0.0.1") << 2525 << true;
        QTest::newRow("empty host") << QByteArray() << 25 << false;
        QTest::newRow("a path in the host") << QByteArray("mail.test/x") << 25 << false;
        QTest::newRow("port 0") << QByteArray("mail.test") << 0 << false;
        QTest::newRow("port 65536") << QByteArray("mail.test") << 65536 << false;
    }
    void settingsProblems()
    {
        QFETCH(QByteArray, host);
        QFETCH(int, port);
        QFETCH(bool, fits);
        QCOMPARE(!SettingsProblem({host, port, "Ann", "ann@school.test"}).has_value(), fits);
    }

    void namesAttachment()
    {
        // An empty field names no attachment.
        QVERIFY(!NamesAttachment(QString()));
        // Blanks, tabs and a control character alone also name none.
        QVERIFY(!NamesAttachment(u" \t \u0001"_s));
        // Blanks around a path do not stop it from naming an attachment.
        QVERIFY(NamesAttachment(u" /tmp/a "_s));
    }

    // Chooses the message by the error's kind. The names and address are used only when the kind
    // calls for them.
    void failedSendMessage()
    {
        using Quillon::MailError;
        // A refused recipient puts the blame on the address and asks the teacher to untick the
        // student.
        const QString refused =
            FailedSendMessage(u"Cy Young"_s, u"cy@school.test"_s,
                              MailError(MailError::TKind::RecipientRefused, u"RCPT failed: 550"_s));
        QCOMPARE(refused,
                 u"Email of Cy Young : cy@school.test is invalid. Please uncheck it and try again!"_s);
        // The server's own fault is not the address's.
        const QString lost = FailedSendMessage(u"Cy Young"_s, u"cy@school.test"_s,
                                               MailError(MailError::TKind::Other, u"Connection lost"_s));
        // Any other failure clears the address and puts the server's own text on a second line.
        QCOMPARE(lost, u"The mail server failed while the letter to Cy Young was being sent; the address is "
                       u"not at fault.\nConnection lost"_s);
        // A cancelled run gives the fixed RunStoppedMessage, whatever student and address are
        // passed.
        QCOMPARE(FailedSendMessage(u"Cy Young"_s, u"cy@school.test"_s,
                                   MailError(MailError::TKind::Cancelled, u"cancelled"_s)),
                 RunStoppedMessage);
    }

    // Each row gives a raw address field and the list SplitAddresses should make of it.
    void splitAddresses_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("one") << u"a@x.test"_s << QStringList{u"a@x.test"_s};
        QTest::newRow("two, no blank") << u"a@x.test,b@y.test"_s << QStringList{u"a@x.test"_s, u"b@y.test"_s};
        // Blanks around each piece are trimmed, and pieces left empty are dropped.
        QTest::newRow("blanks and empty pieces")
            << u" a@x.test , ,b@y.test, "_s << QStringList{u"a@x.test"_s, u"b@y.test"_s};
        // A field of commas and blanks alone gives an empty list.
        QTest::newRow("only commas") << u", ,"_s << QStringList{};
    }
    void splitAddresses()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, addresses);
        QCOMPARE(SplitAddresses(field), addresses);
    }

    // Checks that RunSummary caps the names it lists on the no-letter line.
    void runSummary_namesCutAfterAScreenful()
    {
        QStringList many;
        for (int i = 0; i < 25; ++i)
            many << u"S%1"_s.arg(i);
        // The summary's two lines are the students who got a letter and the students who did not.
        const QStringList lines = RunSummary({u"Ada"_s}, many).split(u'\n');
        QCOMPARE(lines[0], u"These students got their letter: Ada."_s);
        QVERIFY(lines[1].startsWith(u"These students got no letter: S0, S1,"_s));
        // Of 25 unsent names, the line lists S0 to S19, twenty in all, and counts the other 25 −
        // 20 = 5.
        QVERIFY(lines[1].endsWith(u"S19 and 5 more."_s));
        // With nobody sent, the first line says so instead of listing an empty set of names.
        QCOMPARE(RunSummary({}, {u"Bo"_s}),
                 u"No student got a letter in this run.\nThese students got no letter: Bo."_s);
    }
};

// Runs each private slot as a test. A slot's _data slot supplies its rows.
QTEST_MAIN(TestLetter)
#include "test_letter.moc"
