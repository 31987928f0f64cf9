// Reading an import file and mapping it onto the grade book, without a window.
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/import/importfile.h"
#include "gradebook/import/importmapping.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;
using Cortelle::TCellChange;
using Cortelle::TImportMapping;
using Quillon::TCsvRow;

// Declared so QFETCH can carry these types in data rows.
Q_DECLARE_METATYPE(QList<Quillon::TCsvRow>)
Q_DECLARE_METATYPE(QList<Cortelle::TCellChange>)
Q_DECLARE_METATYPE(Cortelle::TImportMapping)

namespace {

// A cancel flag that stays false, so each read runs to the end.
const std::atomic<bool> Go{false};

// Jane (s1) and Bo (s2) under Q1 and Q2, grades A;B and C;D.
struct Book
{
    Quillon::TStudentList Roster;
    Cortelle::TStringGridModel Cells;
    QList<QByteArray> Titles{"Q1", "Q2"};
    // Builds a 4-row, 5-column grid with no fixed counts set: s1 in row 2 and s2 in row 3, Q1 in
    // column 3 and Q2 in column 4, matching the first grade column and first student row passed to
    // PreviewImport.
    Book()
    {
        for (const auto& [id, first, last] :
             {std::array<QByteArray, 3>{"s1", "Jane", "Doe"}, {"s2", "Bo", "Li"}}) {
            Quillon::TStudent* student = Roster.Add();
            student->FStudentID = id;
            student->FFirstName = first;
            student->FLastName = last;
        }
        Cells.SetRowCount(4);
        Cells.SetColCount(5);
        Cells.SetCells(3, 2, "A");
        Cells.SetCells(4, 2, "B");
        Cells.SetCells(3, 3, "C");
        Cells.SetCells(4, 3, "D");
    }
};

} // namespace

class TestImportMapping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readFile_encodingsAndSeparators()
    {
        // A byte order mark, UTF-8 and a quoted line break.
        Cortelle::TImportFile file =
            Cortelle::ReadImportBytes("\xEF\xBB\xBFid,Q1\r\ns1,\"Zo\xC3\xAB\nx\"\r\n", Go);
        // The byte order mark is dropped, UTF-8 "ë" becomes the single byte 0xEB, and the quoted
        // line break stays inside the field.
        QCOMPARE(file.Rows(), (QList<TCsvRow>{{"id", "Q1"}, {"s1", "Zo\xEB\nx"}}));
        // Not UTF-8: the Windows-1252 bytes are kept as they are.
        file = Cortelle::ReadImportBytes("id;Q1\ns1;Zo\xEB \x80\n", Go);
        QCOMPARE(file.Rows(), (QList<TCsvRow>{{"id", "Q1"}, {"s1", "Zo\xEB \x80"}}));
        // Semicolons on the first line make ';' the separator.
        QCOMPARE(file.Separator, ';');
        QVERIFY(file.Problem.isEmpty() && file.Warning.isEmpty());
        // Empty input is a problem, not an empty table.
        QVERIFY(!Cortelle::ReadImportBytes("", Go).Problem.isEmpty());
    }

    void readFile_hostileInputIsBounded()
    {
        // A line of 16 MiB and a line of 100 000 columns: cut, with a warning.
        QByteArray text = "id,Q1\ns1," + QByteArray(16 * 1024 * 1024, 'x') + "\n";
        for (int i = 0; i < 100000; ++i)
            text += "7,";
        text += "\n";
        const Cortelle::TImportFile file = Cortelle::ReadImportBytes(text, Go);
        QVERIFY(!file.Warning.isEmpty());
        // Both oversized lines are still counted as lines: the header and the two cut lines make
        // 3.
        QCOMPARE(file.Lines, 3);
        QCOMPARE(file.Columns, Cortelle::TImportLimits{}.MaxColumns);
        const QList<TCsvRow> rows = file.Rows();
        // The 16 MiB field is cut to MaxFieldBytes and the long line to MaxColumns.
        QCOMPARE(rows[1][1].size(), Cortelle::TImportLimits{}.MaxFieldBytes);
        QCOMPARE(rows[2].size(), Cortelle::TImportLimits{}.MaxColumns);

        const std::atomic<bool> cancel{true};
        // A cancel flag that is already set ends the read as Cancelled.
        QVERIFY(Cortelle::ReadImportBytes(text, cancel).Cancelled);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"big.csv"_s);
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing makes a sparse file, so the size check is reached without writing 200 MB of
        // data.
        QVERIFY(big.resize(200LL * 1024 * 1024)); // sparse: 200 MB on paper
        big.close();
        const Cortelle::TImportFile refused = Cortelle::ReadImportFile(path, Go);
        QVERIFY2(refused.Problem.contains(u"larger than"_s), qPrintable(refused.Problem));
        // The too-large file is refused with no text read.
        QVERIFY(refused.Text.isEmpty());
    }

    void guess_fromTheFirstLine()
    {
        // Headers match with surrounding spaces and letter case ignored, so "q2" feeds title Q2:
        // GradeSource is {-1, 1}, meaning Q1 has no source column and Q2 comes from column 1.
        const TImportMapping guess =
            Cortelle::GuessMapping({" Student ID", "q2", "Last Name", "First Name", "x"}, {"Q1", "Q2"});
        QCOMPARE(guess.IdColumn, 0);
        QCOMPARE(guess.FirstNameColumn, 3);
        QCOMPARE(guess.LastNameColumn, 2);
        QCOMPARE(guess.GradeSource, (QList<int>{-1, 1}));
    }

    void preview_data()
    {
        QTest::addColumn<QList<TCsvRow>>("rows"); // written as CSV lines, then read as the import reads
        QTest::addColumn<TImportMapping>("mapping");
        QTest::addColumn<QList<TCellChange>>("changes");
        QTest::addColumn<QList<int>>("unknownLines");
        using Rows = QList<TCsvRow>;
        using Changes = QList<TCellChange>;
        // The first field says whether the first line is a header, as the cases with and without
        // one show; next come the ID, first-name and last-name columns, then one source column per
        // title.
        const TImportMapping byId{true, 0, -1, -1, {1, 2}};
        // Changes are {column, row, before, after}. An empty cell leaves s2's "D" alone, " S1 "
        // matches s1, an equal "A" is no change, and "7,5" survives as a quoted CSV field.
        QTest::newRow("by id, empty cells leave grades")
            << Rows{{"id", "Q1", "Q2"}, {"s2", "C+", ""}, {" S1 ", "A", "7,5"}} << byId
            << Changes{{3, 3, "C", "C+"}, {4, 2, "B", "7,5"}} << QList<int>{};
        QTest::newRow("unknown students and blank lines")
            << Rows{{"id", "Q1", "Q2"}, {"s9", "X", ""}, {""}, {"s1", "A-", ""}} << byId
            << Changes{{3, 2, "A", "A-"}} << QList<int>{2};
        // Without a header, s1's later line wins; its Q1 "A" equals the grade before, so that
        // change disappears, while its Q2 "Q" is kept.
        QTest::newRow("later line wins, back to before drops the change")
            << Rows{{"s1", "Z", ""}, {"s2", "Y", ""}, {"s1", "A", "Q"}}
            << TImportMapping{false, 0, -1, -1, {1, 2}} << Changes{{3, 3, "C", "Y"}, {4, 2, "B", "Q"}}
            << QList<int>{};
        QTest::newRow("by name, short lines")
            << Rows{{"first", "last", "g"}, {"jane", "DOE ", "9"}, {"Bo", "Lee", "1"}, {"Bo"}}
            << TImportMapping{true, -1, 0, 1, {-1, 2}} << Changes{{4, 2, "B", "9"}} << QList<int>{3, 4};
        // With only a first-name column and no ID, no line is matched and no line is reported.
        QTest::newRow("no student column: nothing")
            << Rows{{"s1", "Z"}} << TImportMapping{false, -1, 0, -1, {1, -1}} << Changes{} << QList<int>{};
    }
    void preview()
    {
        QFETCH(QList<TCsvRow>, rows);
        QFETCH(TImportMapping, mapping);
        QFETCH(QList<TCellChange>, changes);
        QFETCH(QList<int>, unknownLines);
        Book book;
        QByteArray text;
        // The rows are written as CSV text, so each case passes through the same reader as a real
        // file.
        for (const TCsvRow& row : rows)
            text += Quillon::CsvLine(row);
        const Cortelle::TImportFile file = Cortelle::ReadImportBytes(text, Go);
        const Cortelle::TImportPreview preview =
            Cortelle::PreviewImport(file, mapping, book.Cells, book.Roster, 3, 2);
        QCOMPARE(preview.Changes, changes);
        QList<int> lines;
        // Only the line numbers of the unknown students are compared.
        for (const Cortelle::TUnknownStudent& unknown : preview.Unknown)
            lines << unknown.Line;
        QCOMPARE(lines, unknownLines);
    }
};

QTEST_GUILESS_MAIN(TestImportMapping)
#include "test_importmapping.moc"
