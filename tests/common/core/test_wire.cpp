/*
 * Exercises the byte-level packet format with data-driven tests, where each row pairs an input
 * with the exact bytes or pieces expected, so the rows read as a specification of edge cases. A
 * packet is the header, then fields joined by the field separator. That separator is three dollar
 * signs in these rows. A list of lines is packed into a single field by JoinLines and split again
 * by ReadLines, which can also stop after a number of pieces and count the others. NextField and
 * CheckHeader shrink the text they are given in place, so each test checks both the value returned
 * and what is left behind.
 */
#include "common/core/wire.h"

#include "common/core/error.h"

#include <QTest>

using namespace Quillon;

namespace {
// The header bytes as an array, so rows can build lines around it with +.
const QByteArray H = PacketHeader;
// A one-byte array holding the line delimiter, so it can be concatenated like the header.
const QByteArray D(1, LineDelimiter);
} // namespace

class TestWire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextField_data();
    void nextField();
    void nextField_emptySeparatorTakesAll();
    void buildPacket_data();
    void buildPacket();
    void buildPacket_lineBreakInAField_refused_data();
    void buildPacket_lineBreakInAField_refused();
    void checkHeader_data();
    void checkHeader();
    void joinLines_data();
    void joinLines();
    void readLines_data();
    void readLines();
    // Reuses the unbounded rows, so every ReadLines case is also checked at every bound.
    void readLines_bounded_keepsTheFirstPiecesAndCountsTheRest_data() { readLines_data(); }
    void readLines_bounded_keepsTheFirstPiecesAndCountsTheRest();
    void trimControls_data();
    void trimControls();
};

void TestWire::nextField_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("rest");

    // NextField cuts at the first separator. The field is what comes before it, and the text keeps
    // only what follows it.
    QTest::newRow("firstOfThree") << QByteArray("a$$$b$$$c") << FieldSeparator << QByteArray("a")
                                  << QByteArray("b$$$c");
    QTest::newRow("noSeparator_takesAll")
        << QByteArray("abc") << FieldSeparator << QByteArray("abc") << QByteArray();
    QTest::newRow("empty") << QByteArray() << FieldSeparator << QByteArray() << QByteArray();
    QTest::newRow("leadingSeparator_emptyField")
        << QByteArray("$$$x") << FieldSeparator << QByteArray() << QByteArray("x");
    QTest::newRow("trailingSeparator_emptyRest")
        << QByteArray("a$$$") << FieldSeparator << QByteArray("a") << QByteArray();
    // The search runs from the left: "a$$$$b" matches at index 1, so the field is "a" and the rest
    // starts at index 4, giving "$b".
    QTest::newRow("fourDollars_firstMatchWins")
        << QByteArray("a$$$$b") << FieldSeparator << QByteArray("a") << QByteArray("$b");
    QTest::newRow("dollarBeforeSeparator")
        << QByteArray("a$$$$$b") << FieldSeparator << QByteArray("a") << QByteArray("$$b");
    // Only one separator is consumed. "Ann  Lee" splits at the first blank, and the second blank
    // stays at the front of the rest.
    QTest::newRow("blank_doubleBlank")
        << QByteArray("Ann  Lee") << QByteArray(" ") << QByteArray("Ann") << QByteArray(" Lee");
    QTest::newRow("lineDelimiter") << QByteArray("a\xC0"
                                                 "b")
                                   << D << QByteArray("a") << QByteArray("b");
    // Built with an explicit length because a NUL would end a C string. NUL and high bytes pass
    // into the field unchanged.
    QTest::newRow("highBytesKept") << QByteArray("\xE9\x81\x00z;q", 6) << ListSeparator
                                   << QByteArray("\xE9\x81\x00z", 4) << QByteArray("q");
}

void TestWire::nextField()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, rest);

    QByteArray s = line;
    // Pre-filled so the test proves NextField replaces the output rather than appending to it.
    QByteArray out("stale");
    NextField(s, separator, out);
    QCOMPARE(out, field);
    QCOMPARE(s, rest);

    // The overload that returns the field is checked on a fresh copy of the line.
    QByteArray s2 = line;
    QCOMPARE(NextField(s2, separator), field);
    QCOMPARE(s2, rest);
}

void TestWire::nextField_emptySeparatorTakesAll()
{
    // A separator that matches everywhere would never shrink the text: loops over it must end.
    QByteArray s("abc");
    // A default view is an empty separator. It behaves like no separator: the whole text becomes
    // the field and s is emptied.
    QCOMPARE(NextField(s, QByteArrayView()), QByteArray("abc"));
    QVERIFY(s.isEmpty());
}

void TestWire::buildPacket_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("code0") << QByteArray("0") << QByteArray("\xC2\xC3\xC4$$$0");
    QTest::newRow("emptyPayload") << QByteArray() << QByteArray("\xC2\xC3\xC4$$$");
    // JoinFields keeps empty fields, so the empty one between "Ann" and "pw" shows as six dollars
    // in a row.
    QTest::newRow("fields") << JoinFields({"2", "Ann", "", "pw"})
                            << QByteArray("\xC2\xC3\xC4$$$2$$$Ann$$$$$$pw");
}

void TestWire::buildPacket()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, line);
    QCOMPARE(BuildPacket(payload), line);
}

void TestWire::buildPacket_lineBreakInAField_refused_data()
{
    QTest::addColumn<QByteArray>("payload");
    // Any CR or LF anywhere in the payload makes BuildPacket throw instead of framing it.
    QTest::newRow("LF in a field") << JoinFields({"1", "http://a/\n", "", "", "0"});
    QTest::newRow("CR LF at the end") << QByteArray("2$$$128$$$0$$$hi\r\n");
    QTest::newRow("lone CR") << QByteArray("2$$$Ann\rLee");
    // JoinLines keeps a CR inside a line, quoting it rather than turning it into the delimiter, so
    // the packet still holds it and is refused.
    QTest::newRow("a joined line holding CR") << JoinFields({"2", "0", "0", JoinLines({"a\rb", "c"})});
}

void TestWire::buildPacket_lineBreakInAField_refused()
{
    QFETCH(QByteArray, payload);
    // Only an Error with exactly this message passes. Any other exception type escapes and fails
    // the test.
    try {
        BuildPacket(payload);
        QFAIL("a payload with a line break was framed");
    } catch (const Error& error) {
        QCOMPARE(error.message(), QStringLiteral("A text to send holds a line break; nothing was sent."));
    }
}

void TestWire::checkHeader_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QByteArray>("rest");
    // CheckHeader takes off the first field and passes only when it equals the header byte for
    // byte. The rest is left past that field whether or not the check passes.
    QTest::newRow("headerAlone") << H << true << QByteArray();
    QTest::newRow("headerAndFields") << QByteArray(H + "$$$3$$$Ann") << true << QByteArray("3$$$Ann");
    // A leading blank or an extra byte makes the first field differ from the header, so it fails
    // but is still removed.
    QTest::newRow("blankBefore") << QByteArray(" " + H + "$$$3") << false << QByteArray("3");
    QTest::newRow("byteAfterHeader") << QByteArray(H + "x$$$3") << false << QByteArray("3");
    QTest::newRow("shortHeader") << QByteArray("\xC2\xC3$$$3") << false << QByteArray("3");
    QTest::newRow("utf8Letters") << QByteArray("\xC3\x82\xC3\x83\xC3\x84$$$3") << false << QByteArray("3");
    // An empty line fails and stays empty.
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TestWire::checkHeader()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, passes);
    QFETCH(QByteArray, rest);
    QCOMPARE(CheckHeader(line), passes);
    QCOMPARE(line, rest);
}

void TestWire::joinLines_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("none") << QList<QByteArray>{} << QByteArray();
    // A lone empty line becomes two blanks: a quoted empty line that is not lost as an empty
    // field.
    QTest::newRow("oneEmpty_twoBlanks") << QList<QByteArray>{""} << QByteArray("  ");
    QTest::newRow("plainWord_unchanged") << QList<QByteArray>{"Hello"} << QByteArray("Hello");
    QTest::newRow("twoWords") << QList<QByteArray>{"Hello", "world"} << QByteArray("Hello" + D + "world");
    // A line with a blank is wrapped in one blank on each side and its inner blanks are doubled:
    // "Hello world" becomes " Hello  world ".
    QTest::newRow("blank_quotedAndDoubled")
        << QList<QByteArray>{"Hello world"} << QByteArray(" Hello  world ");
    QTest::newRow("trailingEmptyLine") << QList<QByteArray>{"a", ""} << QByteArray("a" + D);
    // With more than one line, an empty line is not quoted, so two empty lines leave only the
    // delimiter between them.
    QTest::newRow("twoEmptyLines") << QList<QByteArray>{"", ""} << D;
    // A tab is a control byte, so it triggers the quoting. Only blanks are doubled.
    QTest::newRow("tab_quotedNotDoubled") << QList<QByteArray>{"x\ty"} << QByteArray(" x\ty ");
    // The delimiter inside a line is quoted but kept raw, so reading it back splits there (see
    // delimiterInLine_twoPieces).
    QTest::newRow("delimiterInside_quotedAndKept") << QList<QByteArray>{"a\xC0"
                                                                        "b"}
                                                   << QByteArray(" a\xC0"
                                                                 "b ");
    QTest::newRow("controlCode1") << QList<QByteArray>{"a\x01"} << QByteArray(" a\x01 ");
    // Bytes from 127 up do not trigger the quoting.
    QTest::newRow("highLetter_notQuoted") << QList<QByteArray>{"\xE9t\xE9"} << QByteArray("\xE9t\xE9");
    QTest::newRow("code127_notQuoted") << QList<QByteArray>{"a\x7F"} << QByteArray("a\x7F");
    QTest::newRow("nulThenBlank_quoted")
        << QList<QByteArray>{QByteArray("a\0 b", 4)} << QByteArray(" a\0  b ", 7);
    // " x" doubles its blank to "  x" and is then wrapped, giving "   x ".
    QTest::newRow("leadingBlank") << QList<QByteArray>{" x", "y"} << QByteArray("   x " + D + "y");
    QTest::newRow("quotedAndPlainMixed_blanksRunsDoubled")
        << QList<QByteArray>{"a  b ", "c", "\x01", ""}
        << QByteArray(" a    b   " + D + "c" + D + " \x01 " + D);
}

void TestWire::joinLines()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, field);
    QCOMPARE(JoinLines(lines), field);
}

void TestWire::readLines_data()
{
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("left"); // what the rest holds afterwards
    // ReadLines splits at each delimiter and returns the pieces raw, without removing the blank
    // quoting.
    QTest::newRow("emptyLineBetween")
        << JoinLines({"a", "", "b"}) << QList<QByteArray>{"a", "", "b"} << QByteArray();
    QTest::newRow("quoting_kept") << JoinLines({"Hello world", "x"})
                                  << QList<QByteArray>{" Hello  world ", "x"} << QByteArray();
    // A final piece not followed by a delimiter is left in the text when, as in these rows, it
    // holds only blanks or control bytes.
    QTest::newRow("singleEmptyLine_noPiece") << JoinLines({""}) << QList<QByteArray>{} << QByteArray("  ");
    QTest::newRow("trailingEmptyLine_noPiece")
        << JoinLines({"a", ""}) << QList<QByteArray>{"a"} << QByteArray();
    // Only the last delimiter goes: of two empty lines at the end, one still arrives.
    QTest::newRow("twoTrailingEmptyLines_onePiece")
        << JoinLines({"a", "", ""}) << QList<QByteArray>{"a", ""} << QByteArray();
    QTest::newRow("delimiterInLine_twoPieces") << JoinLines({"a\xC0"
                                                             "b"})
                                               << QList<QByteArray>{" a", "b "} << QByteArray();
    QTest::newRow("empty") << QByteArray() << QList<QByteArray>{} << QByteArray();
    // A final piece with other bytes, here "b\r", is read even without a delimiter after it.
    QTest::newRow("trailingCr") << QByteArray("a" + D + "b\r") << QList<QByteArray>{"a", "b\r"}
                                << QByteArray();
    QTest::newRow("repeatedPieces") << QByteArray("a" + D + "a" + D + " " + D + " " + D + D + D + "b")
                                    << QList<QByteArray>{"a", "a", " ", " ", "", "", "b"} << QByteArray();
    QTest::newRow("controlsAfterTheLastPiece_left")
        << QByteArray("a" + D + "b" + D + " \t") << QList<QByteArray>{"a", "b"} << QByteArray(" \t");
}

void TestWire::readLines()
{
    QFETCH(QByteArray, rest);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, left);
    QCOMPARE(ReadLines(rest), pieces);
    QCOMPARE(rest, left);
}

void TestWire::readLines_bounded_keepsTheFirstPiecesAndCountsTheRest()
{
    QFETCH(QByteArray, rest);
    QFETCH(QList<QByteArray>, pieces);
    QByteArray unboundedRest = rest;
    ReadLines(unboundedRest);
    // Goes one past the piece count so a bound above the count is checked too. For example, with 3
    // pieces and a bound of 1, one piece is kept and 2 are counted as left.
    for (qsizetype kept = 0; kept <= pieces.size() + 1; ++kept) {
        QByteArray boundedRest = rest;
        const TLinesRead read = ReadLines(boundedRest, kept);
        QCOMPARE(read.pieces, pieces.first(std::min(kept, pieces.size())));
        QCOMPARE(read.piecesLeft, std::max<qsizetype>(0, pieces.size() - kept));
        // The bound limits only what is kept. The text is consumed exactly as far as in the
        // unbounded read.
        QCOMPARE(boundedRest, unboundedRest);
    }
}

void TestWire::trimControls_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    QTest::newRow("blanks") << QByteArray(" host ") << QByteArray("host");
    // Bytes up to and including the blank are stripped from both ends. Such bytes inside the text
    // stay.
    QTest::newRow("controls") << QByteArray("\t\r\n\x01x y\x1F ") << QByteArray("x y");
    QTest::newRow("nul") << QByteArray("\0a\0", 3) << QByteArray("a");
    // High bytes are not treated as controls and stay at either end.
    QTest::newRow("highBytesStay") << QByteArray("\xA0\xC0x\xFF") << QByteArray("\xA0\xC0x\xFF");
    QTest::newRow("onlyBlanks") << QByteArray("   ") << QByteArray();
    QTest::newRow("nothingToTrim") << QByteArray("a b") << QByteArray("a b");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

// All three forms must agree: trimming a byte array, trimming a view, and the view-returning
// TrimmedControls.
void TestWire::trimControls()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    QCOMPARE(TrimControls(text), trimmed);
    QCOMPARE(TrimControls(QByteArrayView(text)), trimmed);
    QCOMPARE(TrimmedControls(text), QByteArrayView(trimmed));
}

QTEST_GUILESS_MAIN(TestWire)
#include "test_wire.moc"
