/*
 * Checks how long text is shortened or wrapped for display. Readable cuts at a character limit or
 * a line limit, whichever comes first, and appends Ellipsis. IsReadable must agree with whether
 * Readable changed anything. Wrapped breaks lines at a width, and both functions keep a character
 * outside the basic plane whole.
 */
#include "common/core/readabletext.h"

#include <QTest>

using namespace Quillon;

class TestReadableText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limits are 10 characters and 3 lines. Eleven x's keep ten plus the ellipsis. In
    // "1\n2\n3\n4" the third break starts a fourth line, so the cut falls before that break, and
    // four bare breaks keep only two.
    void readable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString e(Ellipsis);
        QTest::newRow("short_unchanged") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
        QTest::newRow("exactlyTheLimit_unchanged") << QString(10, u'x') << QString(10, u'x');
        QTest::newRow("oneCharOver_cut") << QString(11, u'x') << QString(10, u'x') + e;
        QTest::newRow("threeLinesAllowed") << QStringLiteral("1\n2\n3") << QStringLiteral("1\n2\n3");
        QTest::newRow("fourthLine_cutBeforeItsBreak")
            << QStringLiteral("1\n2\n3\n4") << QStringLiteral("1\n2\n3") + e;
        QTest::newRow("emptyLines_countToo") << QStringLiteral("\n\n\n\n") << QStringLiteral("\n\n") + e;
        // The cut falls between the halves of a character outside the basic plane: both go.
        QTest::newRow("surrogatePair_notSplit")
            << QString(9, u'x') + QStringLiteral("\U0001F600y") << QString(9, u'x') + e;
    }
    // IsReadable uses the same rows and must be true exactly where Readable returned the text
    // unchanged.
    void readable()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(Readable(text, 10, 3), shown);
        QCOMPARE(IsReadable(text, 10, 3), shown == text);
    }

    // At width 4 the count restarts after each existing break, and a line of exactly four
    // characters gets no extra break.
    void wrapped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("shortLines_unchanged")
            << QStringLiteral("abcd\nefgh\n") << QStringLiteral("abcd\nefgh\n");
        QTest::newRow("longLine_brokenEveryFour")
            << QStringLiteral("abcdefghij") << QStringLiteral("abcd\nefgh\nij");
        QTest::newRow("countStartsAgainAfterABreak")
            << QStringLiteral("abc\ndefghi\nj") << QStringLiteral("abc\ndefg\nhi\nj");
        QTest::newRow("exactlyFour_noEmptyLine")
            << QStringLiteral("abcd\nefgh") << QStringLiteral("abcd\nefgh");
        // A character outside the basic plane goes whole onto the line it would have split.
        QTest::newRow("surrogatePair_notSplit")
            << QStringLiteral("abc\U0001F600de") << QStringLiteral("abc\U0001F600\nde");
    }
    void wrapped()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(Wrapped(text, 4), wrapped);
    }

    // Byte 0xE9 comes out as U+00E9 and byte 0x80 as U+20AC, so the bytes are not read as UTF-8. A
    // megabyte of input gives the same ten characters and ellipsis as the ten-byte case.
    void readableWire_convertsTheStartOnly()
    {
        QCOMPARE(ReadableWire("Ren\xE9\n2\n3\n4", 10, 3), QStringLiteral("Ren\u00E9\n2\n3") + Ellipsis);
        QCOMPARE(ReadableWire(QByteArray(10, '\x80'), 10, 3), QString(10, u'\u20AC'));
        QCOMPARE(ReadableWire(QByteArray(1 << 20, '\x80'), 10, 3), QString(10, u'\u20AC') + Ellipsis);
    }

    // A field of exactly QuotedFieldBytes bytes comes back whole. Any further bytes are dropped
    // behind an ellipsis.
    void quotedField_startOnly()
    {
        QCOMPARE(QuotedField(QByteArray(QuotedFieldBytes, '\xE9')), QString(QuotedFieldBytes, u'\u00E9'));
        QCOMPARE(QuotedField(QByteArray(QuotedFieldBytes, 'a') + "\x80" + QByteArray(1 << 20, 'b')),
                 QString(QuotedFieldBytes, u'a') + Ellipsis);
    }
};

QTEST_APPLESS_MAIN(TestReadableText)
#include "test_readabletext.moc"
