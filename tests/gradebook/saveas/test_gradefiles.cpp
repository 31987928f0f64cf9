// The grade book saved as CSV and as a workbook, read back by libcsv, Python's csv and openpyxl.
#include "common/csv/csvtable.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/saveas/gradefiles.h"
#include "testdata.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Quillon::TCsvRow;

namespace {

// Wire texts of a grade book: group titles over Q1 and Q2, a Windows-1252 name, texts with the
// separator, quotes and line breaks, numbers with a decimal comma and point.
const QList<QList<QByteArray>> Rows{
    {"", "", "", "Home, work", "Home, work", ""},
    {"First Name", "Last Name", "Email", "Q1", "Q2", "Final \"exam\""},
    {"Zo\xEB", "Fran\xE7ois \x80", "zoe@example.org", "7,5", "-2", "A+"},
    {"Bo", "Li\nLo", "bo@example.org", "12.25", "", "=1+1"},
};

// Sizes the grid from the first row's width, so rows must not be empty and should all have that
// width. Then it writes each cell with SetCells(column, row, text).
void Fill(Cortelle::TStringGridModel& cells, const QList<QList<QByteArray>>& rows)
{
    cells.SetRowCount(int(rows.size()));
    cells.SetColCount(int(rows.first().size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            cells.SetCells(c, r, rows[r][c]);
}

// Runs the Python reader on the saved file and parses its output as a JSON array. On a 60-second
// timeout or a nonzero exit it logs stderr and returns an empty array, which makes the later size
// checks fail.
QJsonArray ReadBack(const QString& path)
{
    QProcess reader;
    reader.start(u"/usr/bin/python3"_s, {QStringLiteral(QUILLON_TEST_DATA_DIR "/read_gradefile.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning() << "reader failed:" << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

// Pairs a type tag with a value the way the reader prints a cell: "s" for text, "n" for a number.
QJsonArray Cell(const QString& type, const QJsonValue& value)
{
    return {type, value};
}

} // namespace

class TestGradeFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table_groupTitlesOnlyWhenShown()
    {
        Cortelle::TStringGridModel cells;
        Fill(cells, Rows);
        Cortelle::TGradeTable table = Cortelle::GradeTable(cells, 3, 2);
        // With group titles in row 0, all four rows are kept and grades start at row 2; once that
        // row is blanked, it is dropped and grades start at row 1.
        QCOMPARE(table.Block.Rows(), 4);
        QCOMPARE(table.FirstGradeRow, 2);
        for (int c = 0; c < 6; ++c)
            cells.SetCells(c, 0, {});
        table = Cortelle::GradeTable(cells, 3, 2);
        QCOMPARE(table.Block.Rows(), 3);
        QCOMPARE(table.Block.At(0, 3), "Q1");
        QCOMPARE(table.FirstGradeRow, 1);
    }

    void csv_readBackAsShown()
    {
        Cortelle::TStringGridModel cells;
        Fill(cells, Rows);
        const QByteArray text = Cortelle::GradeCsv(Cortelle::GradeTable(cells, 3, 2));
        // The CSV starts with the UTF-8 byte order mark, which is cut off before libcsv parses the
        // rest.
        QVERIFY(text.startsWith("\xEF\xBB\xBF"));
        QVERIFY(text.contains("\"Home, work\""));
        const QList<TCsvRow> rows = Quillon::ReadCsv(text.sliced(3));
        QCOMPARE(rows.size(), Rows.size());
        // The Windows-1252 bytes of the name must come out as UTF-8.
        QCOMPARE(rows[2], (TCsvRow{"Zo\xC3\xAB", "Fran\xC3\xA7ois \xE2\x82\xAC", "zoe@example.org", "7,5",
                                   "-2", "A+"}));
        QCOMPARE(rows[3][1], "Li\nLo");
        QCOMPARE(rows[1][5], "Final \"exam\"");

        QTemporaryDir dir;
        const QString path = dir.filePath(u"grades.csv"_s);
        Cortelle::SaveGradeFile(Cortelle::GradeTable(cells, 3, 2), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file must equal GradeCsv's output byte for byte.
        QCOMPARE(file.readAll(), text);
        // Neither group nor others may read the saved file.
        QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        const QJsonArray python = ReadBack(path);
        QCOMPARE(python.size(), 4);
        QCOMPARE(python[2].toArray()[0], Cell(u"s"_s, u"Zo\u00eb"_s));
        QCOMPARE(python[2].toArray()[1], Cell(u"s"_s, u"Fran\u00e7ois \u20ac"_s));
        QCOMPARE(python[3].toArray()[1], Cell(u"s"_s, u"Li\nLo"_s));
        QCOMPARE(python[1].toArray()[5], Cell(u"s"_s, u"Final \"exam\""_s));
        QCOMPARE(python[0].toArray()[3], Cell(u"s"_s, u"Home, work"_s));
    }

    void workbook_gradesAsNumbers_restAsText()
    {
        Cortelle::TStringGridModel cells;
        Fill(cells, Rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"grades.xlsx"_s);
        Cortelle::SaveGradeFile(Cortelle::GradeTable(cells, 3, 2), path);
        const QJsonArray rows = ReadBack(path);
        QCOMPARE(rows.size(), 4);
        const QJsonArray jane = rows[2].toArray();
        QCOMPARE(jane[0], Cell(u"s"_s, u"Zo\u00eb"_s));
        // "7,5" with a decimal comma becomes the number 7.5, and "-2" becomes a number too.
        QCOMPARE(jane[3], Cell(u"n"_s, 7.5));
        QCOMPARE(jane[4], Cell(u"n"_s, -2));
        QCOMPARE(jane[5], Cell(u"s"_s, u"A+"_s));
        const QJsonArray bo = rows[3].toArray();
        QCOMPARE(bo[3], Cell(u"n"_s, 12.25));
        // Text starting with "=" must stay a string, not become a formula.
        QCOMPARE(bo[5], Cell(u"s"_s, u"=1+1"_s)); // never a formula
        QCOMPARE(rows[0].toArray()[3], Cell(u"s"_s, u"Home, work"_s));
        QCOMPARE(rows[1].toArray()[3], Cell(u"s"_s, u"Q1"_s)); // titles stay text
    }
};

QTEST_GUILESS_MAIN(TestGradeFiles)
#include "test_gradefiles.moc"
