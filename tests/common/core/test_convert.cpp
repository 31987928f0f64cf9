/*
 * Checks the readers from text to integer and boolean, and the matching writers. StrToInt and
 * TryStrToInt must agree on every input: the first returns the value or throws ConvertError, the
 * second returns the value or an empty optional. Integers allow leading spaces, a sign on decimals
 * only, and hex with a $, x, X, 0x or 0X prefix, where hex of up to eight digits is taken as a
 * 32-bit pattern. Booleans accept decimal numbers, with zero as false, and true or false in any
 * case. Error messages quote the field as screen text and cut long fields short.
 */
#include "common/core/convert.h"
#include "common/core/error.h"

#include <QTest>

using namespace Quillon;
using namespace Qt::StringLiterals;

class TestConvert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strToInt_accepts_data();
    void strToInt_accepts();
    void strToInt_rejects_data();
    void strToInt_rejects();
    void messages_showFieldAsScreenText();
    void strToBool_data();
    void strToBool();
    void strToBool_rejects_data();
    void strToBool_rejects();
    void writers();
};

void TestConvert::strToInt_accepts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("leadingBlank") << QByteArray(" 12") << 12;
    QTest::newRow("negative") << QByteArray("-3") << -3;
    QTest::newRow("plus") << QByteArray("+4") << 4;
    QTest::newRow("leadingZero") << QByteArray("03") << 3;
    QTest::newRow("dollarHex") << QByteArray("$1F") << 31;
    QTest::newRow("xHex") << QByteArray("x1f") << 31;
    QTest::newRow("XHex") << QByteArray("X10") << 16;
    QTest::newRow("0xHex") << QByteArray("0x10") << 16;
    QTest::newRow("0XHex") << QByteArray("0XfF") << 255;
    // Eight hex digits are read as the raw 32-bit pattern, so all ones give -1 rather than an
    // overflow error; nine digits are rejected.
    QTest::newRow("hexEightDigits_bitPattern") << QByteArray("$FFFFFFFF") << -1;
    // The top bit alone gives the lowest int, -2147483648.
    QTest::newRow("hexTopBit") << QByteArray("0x80000000") << std::numeric_limits<int>::min();
    QTest::newRow("max") << QByteArray("2147483647") << std::numeric_limits<int>::max();
    // -2147483648 is accepted although +2147483648 is not, because the int range has one more
    // negative value.
    QTest::newRow("min") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    // Leading zeros do not count against any digit limit: fifteen characters still give 42.
    QTest::newRow("manyLeadingZeros") << QByteArray("000000000000042") << 42;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("blanksThenHex") << QByteArray("  $a") << 10;
}

void TestConvert::strToInt_accepts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
    // Both entry points must yield the same value for every accepted input.
    QCOMPARE(TryStrToInt(text), std::optional<std::int32_t>(value));
}

void TestConvert::strToInt_rejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blanksOnly") << QByteArray("  ");
    // Blanks are allowed only before the number, and only spaces: the tab row below is rejected.
    QTest::newRow("trailingBlank") << QByteArray("12 ");
    // A sign is allowed on decimals only, never before a hex prefix.
    QTest::newRow("signedHex") << QByteArray("-$1F");
    QTest::newRow("decimalPoint") << QByteArray("1.0");
    QTest::newRow("letters") << QByteArray("abc");
    // The x prefix counts only at the start, so an x between digits makes the whole field invalid.
    QTest::newRow("letterInside") << QByteArray("50x0");
    QTest::newRow("leadingTab") << QByteArray("\t12");
    QTest::newRow("signOnly") << QByteArray("-");
    QTest::newRow("doubleSign") << QByteArray("+-1");
    QTest::newRow("blankAfterSign") << QByteArray("- 1");
    QTest::newRow("prefixOnly") << QByteArray("$");
    QTest::newRow("0xOnly") << QByteArray("0x");
    // Nine hex digits exceed 32 bits and are rejected even though the leading digit is 1.
    QTest::newRow("hexNineDigits") << QByteArray("$100000000");
    QTest::newRow("hexBadDigit") << QByteArray("$1G");
    QTest::newRow("aboveMax") << QByteArray("2147483648");
    QTest::newRow("belowMin") << QByteArray("-2147483649");
    QTest::newRow("huge") << QByteArray("99999999999999999999999");
    // The 0x prefix takes exactly one zero, so "00x1" is not hex.
    QTest::newRow("doubleZeroX") << QByteArray("00x1");
    // A NUL after the digits counts as part of the field and makes it invalid; it does not end the
    // text.
    QTest::newRow("nulAfter") << QByteArray("1\0", 2);
}

void TestConvert::strToInt_rejects()
{
    QFETCH(QByteArray, text);
    // Every rejected field must both give an empty optional and throw.
    QCOMPARE(TryStrToInt(text), std::nullopt);
    QVERIFY_THROWS_EXCEPTION(ConvertError, StrToInt(text));
}

void TestConvert::messages_showFieldAsScreenText()
{
    try {
        StrToInt("50x0");
        QFAIL("no error");
    } catch (const ConvertError& e) {
        QCOMPARE(e.message(), u"'50x0' is not a valid integer value"_s);
    }
    try {
        StrToInt("\xE9t\xE9");
        QFAIL("no error");
    } catch (const ConvertError& e) {
        QCOMPARE(e.message(), u"'\u00E9t\u00E9' is not a valid integer value"_s);
        // In message() the byte 0xE9 shows as U+00E9, while what() carries the same message
        // encoded as UTF-8.
        QCOMPARE(QByteArray(e.what()), QByteArray("'\xC3\xA9t\xC3\xA9' is not a valid integer value"));
    }
    try {
        StrToBool("yes");
        QFAIL("no error");
    } catch (const ConvertError& e) {
        QCOMPARE(e.message(), u"'yes' is not a valid boolean value"_s);
    }
    // A megabyte field is quoted by its start only.
    try {
        StrToInt(QByteArray(40, 'a') + QByteArray(1024 * 1024, 'b'));
        QFAIL("no error");
    } catch (const ConvertError& e) {
        // Only the first 40 bytes of the field are quoted, followed by an ellipsis character, so a
        // one-megabyte field still gives a short message.
        QCOMPARE(e.message(), u"'"_s + QString(40, u'a') + u"\u2026' is not a valid integer value"_s);
    }
}

void TestConvert::strToBool_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("minusOne") << QByteArray("-1") << true;
    QTest::newRow("one") << QByteArray("1") << true;
    // Any nonzero number is true, fractions included.
    QTest::newRow("fraction") << QByteArray("2.5") << true;
    QTest::newRow("TRUE") << QByteArray("TRUE") << true;
    QTest::newRow("true") << QByteArray("true") << true;
    // Unlike integers, booleans allow blanks both after and around a number, as "-1 " and "  0  "
    // show.
    QTest::newRow("minusOneBlank") << QByteArray("-1 ") << true;
    QTest::newRow("blanksAround") << QByteArray("  0  ") << false;
    QTest::newRow("zero") << QByteArray("0") << false;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("FaLsE") << QByteArray("FaLsE") << false;
    QTest::newRow("zeroPointZero") << QByteArray("0.0") << false;
    // A tiny nonzero value is still true, so the value is compared with zero rather than rounded.
    QTest::newRow("smallFraction") << QByteArray("0.001") << true;
    QTest::newRow("leadingDot") << QByteArray(".5") << true;
    QTest::newRow("trailingDot") << QByteArray("3.") << true;
    QTest::newRow("exponent") << QByteArray("1e3") << true;
    // 0E+5 is zero and so false, whatever the exponent.
    QTest::newRow("zeroWithExponent") << QByteArray("0E+5") << false;
    QTest::newRow("negativeExponent") << QByteArray("5e-2") << true;
    QTest::newRow("plusSign") << QByteArray("+0") << false;
}

void TestConvert::strToBool()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, value);
    QCOMPARE(StrToBool(text), value);
}

void TestConvert::strToBool_rejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("yes") << QByteArray("yes");
    // The words true and false allow no surrounding blanks, even though numbers do.
    QTest::newRow("blankTrue") << QByteArray(" True");
    QTest::newRow("trueBlank") << QByteArray("True ");
    // Only '.' is taken as the decimal separator; "2,5" is rejected rather than read as 2 or 25.
    QTest::newRow("commaSeparator") << QByteArray("2,5");
    QTest::newRow("dotOnly") << QByteArray(".");
    QTest::newRow("exponentWithoutDigits") << QByteArray("1e");
    // Hex prefixes accepted by StrToInt are not accepted for booleans.
    QTest::newRow("hex") << QByteArray("$1");
    QTest::newRow("twoNumbers") << QByteArray("1 2");
    QTest::newRow("blanksOnly") << QByteArray("  ");
}

void TestConvert::strToBool_rejects()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(ConvertError, StrToBool(text));
}

void TestConvert::writers()
{
    // True is written as "-1", which StrToBool reads back as true.
    QCOMPARE(BoolToStr(true), QByteArray("-1"));
    QCOMPARE(BoolToStr(false), QByteArray("0"));
    QCOMPARE(IntToStr(-2147483648LL), QByteArray("-2147483648"));
    QCOMPARE(IntToStr(16777215), QByteArray("16777215"));
}

QTEST_GUILESS_MAIN(TestConvert)
#include "test_convert.moc"
