// Separated text read and written through libcsv, without a window.
#include "common/csv/csvtable.h"

#include <QTest>

using Quillon::ReadCsv;
using Quillon::TCsvRow;

// Registered so a list of rows can sit in a QTest data column.
Q_DECLARE_METATYPE(QList<Quillon::TCsvRow>)

class TestCsvTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QList<TCsvRow>>("rows");
        using Rows = QList<TCsvRow>;
        QTest::newRow("plain, LF") << QByteArray("a,b\nc,d\n") << ',' << Rows{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR LF, no final break")
            << QByteArray("a,b\r\nc,d") << ',' << Rows{{"a", "b"}, {"c", "d"}};
        // Inside quotes, a doubled quote reads as one quote, and the separator and CR LF are field
        // text.
        QTest::newRow("quotes, separator, line break")
            << QByteArray("\"x,\"\"y\"\"\",\"1\r\n2\"\n") << ',' << Rows{{"x,\"y\"", "1\r\n2"}};
        QTest::newRow("blanks kept") << QByteArray(" a , b\t\n") << ',' << Rows{{" a ", " b\t"}};
        // An empty line gives a row with one empty field instead of being skipped, so the row
        // numbers stay aligned.
        QTest::newRow("empty lines keep their place, LF")
            << QByteArray("A\n\nC\n") << ',' << Rows{{"A"}, {""}, {"C"}};
        QTest::newRow("empty lines keep their place, CR LF")
            << QByteArray("A\r\n\r\nC\r\n") << ',' << Rows{{"A"}, {""}, {"C"}};
        QTest::newRow("empty fields") << QByteArray(",,\n") << ',' << Rows{{"", "", ""}};
        QTest::newRow("tabs separate, commas do not")
            << QByteArray("1,5\t\"a\tb\"\t\n") << '\t' << Rows{{"1,5", "a\tb", ""}};
        // An unclosed quote runs to the end of the text, taking the line break with it.
        QTest::newRow("unclosed quote ends the text") << QByteArray("\"abc\nd") << ',' << Rows{{"abc\nd"}};
    }
    void read()
    {
        QFETCH(QByteArray, text);
        QFETCH(char, separator);
        QFETCH(QList<TCsvRow>, rows);
        QCOMPARE(ReadCsv(text, separator), rows);
        // Fed a byte at a time, as a file read in pieces is, the rows are the same.
        Quillon::TCsvReader reader(separator);
        // Byte-at-a-time feeding checks that a partly read quote or field carries over between
        // Feed calls. Finish then ends the last row even without a line break.
        for (char c : text)
            reader.Feed(QByteArrayView(&c, 1));
        reader.Finish();
        QCOMPARE(reader.Rows(), rows);
    }

    void writtenLines_readBackAsTheyWere()
    {
        const QList<TCsvRow> rows{{"plain", "with,comma", "with \"quotes\"", "two\nlines", " padded "},
                                  {"", "\r\n", "\xe9t\xe9", "x", ""}};
        // Each separator round-trips. CsvLine quotes the fields that hold the separator, quotes or
        // line breaks.
        for (char separator : {',', '\t', ';'}) {
            QByteArray text;
            for (const TCsvRow& row : rows)
                text += Quillon::CsvLine(row, separator);
            QCOMPARE(ReadCsv(text, separator), rows);
        }
        // The default separator is a comma and each line ends in CR LF. Only the field with a
        // quote is quoted, and that quote is doubled.
        QCOMPARE(Quillon::CsvLine({"a", "b c", "d\"e"}), QByteArray("a,b c,\"d\"\"e\"\r\n"));
    }

    void limits_keepWhatFits()
    {
        QByteArray text;
        for (int r = 0; r < 100; ++r)
            text += "1,2,3,4\n";
        // 100 rows of four fields, then one more row, read with limits of 2 rows, 3 fields and 4
        // bytes per field.
        Quillon::TCsvReader reader(',', {.MaxRows = 2, .MaxFields = 3, .MaxFieldBytes = 4});
        reader.Feed(text);
        reader.Feed("abcdefgh\n");
        reader.Finish();
        QCOMPARE(reader.Rows(), (QList<TCsvRow>{{"1", "2", "3"}, {"1", "2", "3"}}));
        // All 101 rows are counted as read, though only two are kept, and Truncated reports that
        // something was dropped.
        QCOMPARE(reader.RowsRead(), 101);
        QVERIFY(reader.Truncated());
        // A field longer than the limit keeps its first 4 bytes.
        QCOMPARE(ReadCsv("abcdefgh", ',', {.MaxFieldBytes = 4}), (QList<TCsvRow>{{"abcd"}}));
    }
};

QTEST_APPLESS_MAIN(TestCsvTable)
#include "test_csvtable.moc"
