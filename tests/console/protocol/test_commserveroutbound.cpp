// Every line the console writes to the communication server, byte for byte, as each feature builds
// it (the whiteboard's line is checked beside its actions).
#include "console/chat/chatlines.h"
#include "console/classroom/statuslines.h"
#include "console/link/classlines.h"
#include "console/minutes/meetingminutes.h"
#include "console/permission/permissionlines.h"
#include "console/protocol/commserverprotocol.h"
#include "console/push/pushlines.h"

#include "common/core/wire.h"

#include <QLocale>
#include <QTest>

using namespace Brivane::CommServer;
using Brivane::MeetingMinutes::MinutesLine;
using Brivane::MeetingMinutes::ShortDate;

namespace {
// H is the prefix of every expected line: the packet header and one field separator. Each row
// appends the line's code and its fields after it.
const QByteArray H = Quillon::PacketHeader + Quillon::FieldSeparator;
// D is the one-byte line delimiter. It appears where one built line carries several lines of text.
const QByteArray D(1, Quillon::LineDelimiter);
} // namespace

// A table-driven test. lines_data pairs each builder's output with the exact bytes expected, and
// lines compares each pair. The only field that depends on the machine, the short date, gets its
// own test.
class TestCommServerOutbound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void meetingInfo_dateInShortSystemFormat();
};

void TestCommServerOutbound::lines_data()
{
    // The bytes a line builder returned.
    QTest::addColumn<QByteArray>("built");
    // The bytes the server must receive for that line.
    QTest::addColumn<QByteArray>("expected");

    // Code 1 and three empty addresses give four separators with nothing between them, then the
    // trailing 0.
    QTest::newRow("push_allEmpty_codeThreeEmptyFieldsAnd0") << PushLine("", "", "") << H + "1$$$$$$$$$$$$0";
    // Addresses go out untouched, with their outer blanks.
    QTest::newRow("push_addressesUnchanged")
        << PushLine(" http://a/x ", "a.mp3", "v.avi") << H + "1$$$ http://a/x $$$a.mp3$$$v.avi$$$0";

    // Public chat is code 2, then the colour as signed decimal, then the audio flag (0 off, -1
    // on), then the text.
    QTest::newRow("publicChat_hello_maroon_noAudio")
        << PublicChatLine(128, false, {"Hello"}) << H + "2$$$128$$$0$$$Hello";
    // Text with blanks is quoted: a blank is added at each end and each inner blank is doubled, so
    // "Hi there" becomes " Hi  there ".
    QTest::newRow("publicChat_blanksQuoted")
        << PublicChatLine(255, true, {"Hi there"}) << H + "2$$$255$$$-1$$$ Hi  there ";
    // A further text line follows a delimiter and is quoted the same way when it has a blank.
    QTest::newRow("publicChat_twoLines_secondQuoted") << PublicChatLine(128, false, {"Good", "morning all"})
                                                      << H + "2$$$128$$$0$$$Good" + D + " morning  all ";
    // 0xFF000005 read as signed 32-bit is -16777216 + 5 = -16777211.
    QTest::newRow("publicChat_systemColourNegative")
        << PublicChatLine(std::int32_t(0xFF000005), false, {"x"}) << H + "2$$$-16777211$$$0$$$x";
    // Separators inside the text are written unescaped.
    QTest::newRow("publicChat_separatorInTextSentAsIs")
        << PublicChatLine(0, false, {"a$$$b"}) << H + "2$$$0$$$0$$$a$$$b";
    // A single empty line becomes two blanks, the quoting with nothing inside.
    QTest::newRow("publicChat_singleEmptyLine_twoBlanks")
        << PublicChatLine(0, false, {""}) << H + "2$$$0$$$0$$$  ";

    // Private chat is code 13 and puts the recipient's name before the colour.
    QTest::newRow("privateChat_annLee_audio")
        << PrivateChatLine("Ann Lee", 128, true, {"Hello"}) << H + "13$$$Ann Lee$$$128$$$-1$$$Hello";

    // Identification also uses code 2. The names keep their blanks as typed and are not quoted.
    QTest::newRow("identification_namesAsTyped")
        << IdentificationLine(" Ann ", "Lee  ", "Algebra") << H + "2$$$ Ann $$$Lee  $$$Algebra";
    // All-empty names leave three empty fields.
    QTest::newRow("identification_allEmpty") << IdentificationLine("", "", "") << H + "2$$$$$$$$$";

    // Push permission is code 5: first name, last name, then -1 to grant or 0 to revoke.
    QTest::newRow("pushPermission_grant")
        << PushPermissionLine("Ann", "Lee", true) << H + "5$$$Ann$$$Lee$$$-1";
    // An empty last name leaves an empty field between two separators.
    QTest::newRow("pushPermission_revoke") << PushPermissionLine("Bo", "", false) << H + "5$$$Bo$$$$$$0";

    // The expression number is written as given, after code 7.
    QTest::newRow("expression_winking") << ExpressionLine(3) << H + "7$$$3";

    // The two check boxes use codes 14 and 15, with -1 for checked and 0 for unchecked.
    QTest::newRow("onlyPushToTeacher_checked") << OnlyPushToTeacherLine(true) << H + "14$$$-1";
    QTest::newRow("onlyPushToTeacher_unchecked") << OnlyPushToTeacherLine(false) << H + "14$$$0";
    QTest::newRow("disablePrivateTalking_checked") << DisablePrivateTalkingLine(true) << H + "15$$$-1";
    QTest::newRow("disablePrivateTalking_unchecked") << DisablePrivateTalkingLine(false) << H + "15$$$0";

    // The expected date field is built with ShortDate itself. Its exact text is pinned in
    // meetingInfo_dateInShortSystemFormat.
    const QDate day(2024, 3, 5);
    // Minutes use code 11. The title is quoted (" Plan  it "), then the date follows. Each newline
    // in the body becomes the line delimiter, and the last text goes out as is.
    QTest::newRow("meetingInfo_fieldOrder")
        << MinutesLine(QStringLiteral("Plan it"), day, QStringLiteral("a\nb"), QStringLiteral("done"))
        << H + "11$$$ Plan  it $$$" + ShortDate(day) + "$$$a" + D + "b$$$done";
    // Empty texts leave empty fields, but the date field is still filled.
    QTest::newRow("meetingInfo_emptyTexts_keepDate")
        << MinutesLine(QString(), day, QString(), QString()) << H + "11$$$$$$" + ShortDate(day) + "$$$$$$";
}

// Runs once per row of lines_data and compares the two arrays byte for byte.
void TestCommServerOutbound::lines()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    QCOMPARE(built, expected);
}

// Checks ShortDate against the system locale's short format. It then requires the C locale so that
// a fixed literal can also be checked.
void TestCommServerOutbound::meetingInfo_dateInShortSystemFormat()
{
    const QDate day(2024, 3, 5);
    const QByteArray text = ShortDate(day);
    QVERIFY(!text.isEmpty());
    QCOMPARE(QString::fromLatin1(text), QLocale::system().toString(day, QLocale::ShortFormat));
    // The tests run under the C locale, whose short form is fixed.
    QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
    // With the locale pinned to C, this literal holds whatever the machine's own settings are.
    QCOMPARE(text, QByteArray("5 Mar 2024"));
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object, so nothing here may
// need one.
QTEST_APPLESS_MAIN(TestCommServerOutbound)
#include "test_commserveroutbound.moc"
