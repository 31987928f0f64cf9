/*
 * Checks the conversion between single bytes and screen text in both directions. ToDisplay turns
 * each byte into exactly one character: most bytes keep their own value, and some bytes above 0x7F
 * become a different character. ToWire maps text back to bytes and puts a single '?' for any
 * character it has no byte for. The round-trip test ties the two together, since all 256 byte
 * values must come back unchanged.
 */
#include "common/core/ansi.h"

#include <QTest>

using namespace Quillon;
using namespace Qt::StringLiterals;

class TestAnsi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyByte_survivesRoundTrip();
    void toDisplay_data();
    void toDisplay();
    void toWire_data();
    void toWire();
};

// With every byte value from 0 to 255 in order, the screen text must have one character per byte
// and ToWire must restore the exact bytes, so no two bytes may display as the same character.
void TestAnsi::everyByte_survivesRoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString screen = Ansi::ToDisplay(all);
    QCOMPARE(screen.size(), 256);
    QCOMPARE(Ansi::ToWire(screen), all);
}

void TestAnsi::toDisplay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Ann Lee") << u"Ann Lee"_s;
    QTest::newRow("header_letters") << QByteArray("\xC2\xC3\xC4\xC0") << u"\u00C2\u00C3\u00C4\u00C0"_s;
    QTest::newRow("euro") << QByteArray("\x80") << u"\u20AC"_s;
    QTest::newRow("quotes") << QByteArray("\x93"
                                          "a\x94")
                            << u"\u201Ca\u201D"_s;
    QTest::newRow("yDiaeresis") << QByteArray("\x9F") << u"\u0178"_s;
    // Bytes with no entry of their own keep their value as the character, which is what lets them
    // round-trip.
    QTest::newRow("undefined_keepValue")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << u"\u0081\u008D\u008F\u0090\u009D"_s;
    QTest::newRow("latin1") << QByteArray("\xE9\xFF\xA0") << u"\u00E9\u00FF\u00A0"_s;
    QTest::newRow("nul") << QByteArray("a\0b", 3) << QString(u"a\0b"_s);
    // Runs of eight: one with the euro at its end, one of letters only, then a tail of three.
    QTest::newRow("runsOfEight_andTail")
        << QByteArray("abcdefg\x80hijklmnop\x9Fq") << u"abcdefg\u20AChijklmnop\u0178q"_s;
    // An eight-byte run with no byte that maps to another character, NUL and bytes above 0x7F
    // included, must come out value for value.
    QTest::newRow("runOfEight_latin1Only") << QByteArray("\xA0\xFF\x7F\x00\xC0\xE9\x60\x40", 8)
                                           << QString(u"\u00A0\u00FF\u007F\u0000\u00C0\u00E9\u0060\u0040"_s);
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestAnsi::toDisplay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Ansi::ToDisplay(bytes), text);
}

void TestAnsi::toWire_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("euroAndDash") << u"5\u20AC \u2013 x"_s << QByteArray("5\x80 \x96 x");
    // U+0080 and U+009F do not go back to bytes 0x80 and 0x9F, because those bytes display as
    // other characters, so they become '?'.
    QTest::newRow("c1NotInTable") << u"\u0080\u009F"_s << QByteArray("??");
    QTest::newRow("cyrillic") << u"\u0416a"_s << QByteArray("?a");
    // A character outside the basic plane takes two UTF-16 units but must give a single '?'.
    QTest::newRow("astral_oneReplacement") << u"a\U0001F600b"_s << QByteArray("a?b");
    // A lone high surrogate also gives one '?' and must not swallow the 'x' after it.
    QTest::newRow("loneSurrogate") << QString(QChar(0xD800)) + u"x"_s << QByteArray("?x");
    QTest::newRow("latin1") << u"\u00C9lise"_s << QByteArray("\xC9lise");
}

void TestAnsi::toWire()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Ansi::ToWire(text), bytes);
}

QTEST_GUILESS_MAIN(TestAnsi)
#include "test_ansi.moc"
