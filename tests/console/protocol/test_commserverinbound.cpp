// Every line the communication server delivers, read field by field.
#include "console/chat/chatlines.h"
#include "console/classroom/statuslines.h"
#include "console/link/classlines.h"
#include "console/protocol/commserverprotocol.h"
#include "console/push/pushlines.h"

#include "common/core/error.h"
#include "common/core/wire.h"

#include <QTest>

using namespace Brivane::CommServer;

namespace {
// H is the packet header and D the single line delimiter byte; the rows build their lines from
// these two.
const QByteArray H = Quillon::PacketHeader;
const QByteArray D(1, Quillon::LineDelimiter);
} // namespace

class TestCommServerInbound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineStart_data();
    void lineStart();
    void push_readsThreeAddresses_ignoresMore();
    void chat_data();
    void chat();
    void chatMark_badFields_throw_data();
    void chatMark_badFields_throw();
    void addressedChat_recipientFirst();
    void isFromTeacher_data();
    void isFromTeacher();
    void status_data();
    void status();
    void classStatus_data();
    void classStatus();
    void noticeAndVerdict();
    void authenticationFailure_data();
    void authenticationFailure();
};

// Each reader takes its fields off the front of the line in place, with fields split at "$$$". A
// code of -999 means ReadCode gave no value. A code that does not convert, such as "2x" or "8 ",
// is still taken off the line. A header alone gives empty names and no code. A blank before the
// header, or an extra byte after it, makes ReadHeader fail.
void TestCommServerInbound::lineStart_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("headerOk");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<int>("code"); // -999: does not convert
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("statusChange") << H + "$$$Ann$$$Lee$$$4$$$3" << true << QByteArray("Ann")
                                  << QByteArray("Lee") << 4 << QByteArray("3");
    QTest::newRow("headerAlone_emptyNames_noCode")
        << H << true << QByteArray() << QByteArray() << -999 << QByteArray();
    QTest::newRow("namesOnly_noCode")
        << H + "$$$Ann$$$Lee" << true << QByteArray("Ann") << QByteArray("Lee") << -999 << QByteArray();
    QTest::newRow("code2x_doesNotConvert") << H + "$$$Ann$$$Lee$$$2x$$$1" << true << QByteArray("Ann")
                                           << QByteArray("Lee") << -999 << QByteArray("1");
    QTest::newRow("codeTrailingBlank_doesNotConvert")
        << H + "$$$a$$$b$$$8 " << true << QByteArray("a") << QByteArray("b") << -999 << QByteArray();
    QTest::newRow("codeLeadingZero") << H + "$$$a$$$b$$$08$$$x" << true << QByteArray("a") << QByteArray("b")
                                     << 8 << QByteArray("x");
    QTest::newRow("negativeCode") << H + "$$$a$$$b$$$-3" << true << QByteArray("a") << QByteArray("b") << -3
                                  << QByteArray();
    QTest::newRow("namesKeepBlanks") << H + "$$$ Teacher $$$$$$0" << true << QByteArray(" Teacher ")
                                     << QByteArray() << 0 << QByteArray();
    QTest::newRow("blankBeforeHeader_dropped")
        << " " + H + "$$$a$$$b$$$8" << false << QByteArray() << QByteArray() << 0 << QByteArray();
    QTest::newRow("headerWithExtraByte_dropped")
        << H + "x$$$a$$$b$$$8" << false << QByteArray() << QByteArray() << 0 << QByteArray();
}

// The readers must run in this order, header, sender, code, because each one starts where the last
// one stopped. When the header fails, the rest of the row is not checked.
void TestCommServerInbound::lineStart()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, headerOk);
    QCOMPARE(ReadHeader(line), headerOk);
    if (!headerOk)
        return;
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, last);
    QFETCH(int, code);
    QFETCH(QByteArray, rest);
    const TSender sender = ReadSender(line);
    QCOMPARE(sender.first, first);
    QCOMPARE(sender.last, last);
    QCOMPARE(ReadCode(line).value_or(-999), code);
    QCOMPARE(line, rest);
}

// ReadPush takes exactly three fields and keeps their blanks; whatever follows is left in rest.
// When fields are missing, audio and video come back empty instead of throwing.
void TestCommServerInbound::push_readsThreeAddresses_ignoresMore()
{
    QByteArray rest("http://main$$$ a.mp3$$$v.avi$$$extra$$$more");
    const TPushedContent content = ReadPush(rest);
    QCOMPARE(content.mainPage, QByteArray("http://main"));
    QCOMPARE(content.audio, QByteArray(" a.mp3"));
    QCOMPARE(content.video, QByteArray("v.avi"));
    QCOMPARE(rest, QByteArray("extra$$$more"));

    QByteArray shortRest("http://main");
    const TPushedContent missing = ReadPush(shortRest);
    QCOMPARE(missing.mainPage, QByteArray("http://main"));
    QVERIFY(missing.audio.isEmpty() && missing.video.isEmpty());
}

// The colour is read as a plain integer, negative values included. The audio field is trimmed
// first and then read as a boolean: "-1" and "1" are true, "0" and "False" are false. The message
// is split only at D, so "$$$" inside it stays and blanks around the text are kept. An empty piece
// at the end is dropped, and a message made only of blanks gives no lines at all. The whole rest
// is used up in every row.
void TestCommServerInbound::chat_data()
{
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<QList<QByteArray>>("lines");

    using L = QList<QByteArray>;
    QTest::newRow("hello_maroon") << QByteArray("128$$$0$$$Hello") << 128 << false << L{"Hello"};
    QTest::newRow("systemColour_negative") << QByteArray("-16777211$$$-1$$$x") << -16777211 << true << L{"x"};
    QTest::newRow("audioTrimmedBeforeConversion") << QByteArray("255$$$ -1\t$$$x") << 255 << true << L{"x"};
    QTest::newRow("audioOne_true") << QByteArray("0$$$1$$$x") << 0 << true << L{"x"};
    QTest::newRow("audioWord_false") << QByteArray("0$$$False$$$x") << 0 << false << L{"x"};
    QTest::newRow("quotedLineKeepsBlanks")
        << QByteArray("0$$$0$$$ Hi  there ") << 0 << false << L{" Hi  there "};
    QTest::newRow("twoLines") << QByteArray("0$$$0$$$Good" + D + " morning  all ") << 0 << false
                              << L{"Good", " morning  all "};
    QTest::newRow("separatorInsideMessageKept")
        << QByteArray("0$$$0$$$a$$$b" + D + "c") << 0 << false << L{"a$$$b", "c"};
    QTest::newRow("emptyLineBetween")
        << QByteArray("0$$$0$$$a" + D + D + "b") << 0 << false << L{"a", "", "b"};
    QTest::newRow("emptyLineAtEnd_noPiece") << QByteArray("0$$$0$$$a" + D) << 0 << false << L{"a"};
    QTest::newRow("singleEmptyLine_noPiece") << QByteArray("0$$$0$$$  ") << 0 << false << L{};
    QTest::newRow("noMessageField") << QByteArray("0$$$0") << 0 << false << L{};
}

void TestCommServerInbound::chat()
{
    QFETCH(QByteArray, rest);
    QFETCH(int, colour);
    QFETCH(bool, audio);
    QFETCH(QList<QByteArray>, lines);
    const TChatMark mark = ReadChatMark(rest);
    QCOMPARE(mark.colour, colour);
    QCOMPARE(mark.audio, audio);
    QCOMPARE(ReadMessageLines(rest), lines);
    QVERIFY(rest.isEmpty());
}

// A field that does not convert throws ConvertError, and the error message quotes the field. A
// missing field is quoted as empty.
void TestCommServerInbound::chatMark_badFields_throw_data()
{
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QString>("message");
    QTest::newRow("colourNotANumber")
        << QByteArray("red$$$0$$$x") << QStringLiteral("'red' is not a valid integer value");
    QTest::newRow("colourMissing") << QByteArray() << QStringLiteral("'' is not a valid integer value");
    QTest::newRow("audioWord") << QByteArray("128$$$yes$$$x")
                               << QStringLiteral("'yes' is not a valid boolean value");
    QTest::newRow("audioMissing") << QByteArray("128") << QStringLiteral("'' is not a valid boolean value");
}

// QFAIL inside the try block marks a row that read without throwing; only ConvertError is caught.
void TestCommServerInbound::chatMark_badFields_throw()
{
    QFETCH(QByteArray, rest);
    QFETCH(QString, message);
    try {
        ReadChatMark(rest);
        QFAIL("no error");
    } catch (const Quillon::ConvertError& error) {
        QCOMPARE(error.message(), message);
    }
}

// An addressed line carries the recipient before the mark. The audio field "-1 " is trimmed and
// read as true.
void TestCommServerInbound::addressedChat_recipientFirst()
{
    QByteArray rest("Ann Lee$$$128$$$-1 $$$Hello" + D + "you");
    QCOMPARE(ReadRecipient(rest), QByteArray("Ann Lee"));
    const TChatMark mark = ReadChatMark(rest);
    QCOMPARE(mark.colour, 128);
    QVERIFY(mark.audio);
    QCOMPARE(ReadMessageLines(rest), (QList<QByteArray>{"Hello", "you"}));
}

// Blanks and control characters around the first name are trimmed. What remains must be exactly
// "Teacher", so case and extra letters count.
void TestCommServerInbound::isFromTeacher_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("shown");
    QTest::newRow("exact") << QByteArray("Teacher") << true;
    QTest::newRow("trailingBlank_trimmed") << QByteArray("Teacher ") << true;
    QTest::newRow("surroundingControls_trimmed") << QByteArray(" \tTeacher\r") << true;
    QTest::newRow("lowerCase_notShown") << QByteArray("teacher") << false;
    QTest::newRow("longer_notShown") << QByteArray("Teachers") << false;
    QTest::newRow("empty_notShown") << QByteArray() << false;
}

void TestCommServerInbound::isFromTeacher()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, shown);
    QCOMPARE(IsFromTeacher(first), shown);
}

// -999 marks the rows that must throw. A leading blank is accepted but a trailing one throws. The
// value is not checked against a range, so 9 comes back as 9.
void TestCommServerInbound::status_data()
{
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<int>("status"); // -999: throws
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("winking") << QByteArray("3") << 3 << QByteArray();
    QTest::newRow("leadingBlankAccepted") << QByteArray(" 2$$$x") << 2 << QByteArray("x");
    QTest::newRow("outOfRangeReadAsIs") << QByteArray("9") << 9 << QByteArray();
    QTest::newRow("letter_throws") << QByteArray("x") << -999 << QByteArray();
    QTest::newRow("missing_throws") << QByteArray() << -999 << QByteArray();
    QTest::newRow("trailingBlank_throws") << QByteArray("3 ") << -999 << QByteArray();
}

void TestCommServerInbound::status()
{
    QFETCH(QByteArray, rest);
    QFETCH(int, status);
    QFETCH(QByteArray, left);
    if (status == -999) {
        QVERIFY_THROWS_EXCEPTION(Quillon::ConvertError, ReadStatus(rest));
        return;
    }
    QCOMPARE(ReadStatus(rest), status);
    QCOMPARE(rest, left);
}

// The first field is the teacher's status; after it come groups of first name, last name and
// status. A trailing separator, or only blanks after the last group, ends the list without a
// group. A group that lacks its status, or has one that does not convert, throws.
void TestCommServerInbound::classStatus_data()
{
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<int>("teacher");
    QTest::addColumn<QList<QByteArray>>("groups"); // "first|last|status", in order
    QTest::addColumn<bool>("throwsAfter");

    using L = QList<QByteArray>;
    QTest::newRow("teacherAndTwoStudents")
        << QByteArray("1$$$Ann$$$Lee$$$0$$$Bo$$$Li$$$5") << 1 << L{"Ann|Lee|0", "Bo|Li|5"} << false;
    QTest::newRow("teacherOnly") << QByteArray("7") << 7 << L{} << false;
    QTest::newRow("trailingSeparator_noGroup")
        << QByteArray("1$$$Ann$$$Lee$$$2$$$") << 1 << L{"Ann|Lee|2"} << false;
    QTest::newRow("trailingBlanks_noGroup")
        << QByteArray("1$$$Ann$$$Lee$$$2$$$ \t") << 1 << L{"Ann|Lee|2"} << false;
    QTest::newRow("lastGroupLacksStatus_earlierApplied")
        << QByteArray("1$$$Ann$$$Lee$$$0$$$Bo$$$Li") << 1 << L{"Ann|Lee|0"} << true;
    QTest::newRow("badStatusInMiddle_stops")
        << QByteArray("1$$$Ann$$$Lee$$$x$$$Bo$$$Li$$$5") << 1 << L{} << true;
}

void TestCommServerInbound::classStatus()
{
    QFETCH(QByteArray, rest);
    QFETCH(int, teacher);
    QFETCH(QList<QByteArray>, groups);
    QFETCH(bool, throwsAfter);

    QCOMPARE(ReadStatus(rest), teacher);
    QList<QByteArray> seen;
    bool threw = false;
    try {
        // NextStatusGroup gives an empty optional when no group is left. Groups read before a
        // throw are already in seen, which is how the rows check that earlier groups still count.
        while (const std::optional<TStatusGroup> group = NextStatusGroup(rest))
            seen << group->first + '|' + group->last + '|' + QByteArray::number(group->status);
    } catch (const Quillon::ConvertError&) {
        threw = true;
    }
    QCOMPARE(seen, groups);
    QCOMPARE(threw, throwsAfter);
}

// ReadNotice takes one field and leaves the rest. ReadVerdict takes everything left, separators
// included. Both give an empty result on empty input.
void TestCommServerInbound::noticeAndVerdict()
{
    QByteArray notice("Hello$$$World");
    QCOMPARE(ReadNotice(notice), QByteArray("Hello"));
    QCOMPARE(notice, QByteArray("World"));

    QByteArray verdict("Hello$$$World");
    QCOMPARE(ReadVerdict(verdict), QByteArray("Hello$$$World"));
    QVERIFY(verdict.isEmpty());

    QByteArray none;
    QCOMPARE(ReadNotice(none), QByteArray());
    QCOMPARE(ReadVerdict(none), QByteArray());
}

// Only the exact bytes count as an authentication failure; a blank, a change of case or a trailing
// separator does not.
void TestCommServerInbound::authenticationFailure_data()
{
    QTest::addColumn<QByteArray>("verdict");
    QTest::addColumn<bool>("ends");
    QTest::newRow("exact") << QByteArray("Authentication Failed!") << true;
    QTest::newRow("trailingBlank") << QByteArray("Authentication Failed! ") << false;
    QTest::newRow("leadingBlank") << QByteArray(" Authentication Failed!") << false;
    QTest::newRow("otherCase") << QByteArray("authentication failed!") << false;
    QTest::newRow("withFurtherField") << QByteArray("Authentication Failed!$$$") << false;
}

void TestCommServerInbound::authenticationFailure()
{
    QFETCH(QByteArray, verdict);
    QFETCH(bool, ends);
    QCOMPARE(IsAuthenticationFailure(verdict), ends);
}

// Only byte arrays are parsed here, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestCommServerInbound)
#include "test_commserverinbound.moc"
