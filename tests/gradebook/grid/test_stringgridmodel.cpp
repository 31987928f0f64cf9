/*
 * Exercises TStringGridModel, a Qt item model over a grid of byte-string cells, through two APIs:
 * its own Cells/SetCells/IsEditable, which take the column first, and the Qt index/setData API,
 * which takes the row first. Most tests first shape the model like a grade book with
 * ShapeAsGradeBook, then change it and compare the results. The tests cover resizing, texts kept
 * outside the current bounds, fixed counts that throw Quillon::Error, dataChanged and reset
 * counts, which cells can be edited, live GradeRow views read by TStudent, and byte-to-text
 * conversion. QAbstractItemModelTester or QSignalSpy is attached before the changes it must
 * observe, so each emitted signal is checked or counted.
 */
#include "common/core/error.h"
#include "common/core/readabletext.h"
#include "common/core/studentlist.h"
#include "gradebook/grid/stringgridmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Cortelle::TStringGridModel;

namespace {

// The grade book's shape: 2 header rows, 3 fixed name columns, editable from row 2, column 3.
void ShapeAsGradeBook(TStringGridModel& model, int students, int titles)
{
    // Two header rows come before the students, so 3 students give 5 rows: rows 0 and 1 are
    // headers and rows 2 to 4 are students.
    model.SetRowCount(students + 2);
    // Three name columns come before the titles, so 4 titles give 7 columns, with grades in
    // columns 3 to 6.
    model.SetColCount(titles + 3);
    // The row and column counts are set before the fixed counts, because a fixed count must stay
    // below its count; fixedCountsLeavingNoFreeCell_throw shows the error otherwise.
    model.SetFixedRows(2);
    model.SetFixedCols(3);
    model.SetFirstEditableRow(2);
    model.SetFirstEditableCol(3);
}

} // namespace

// Each private slot is one QTest case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestStringGridModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resizingFixingAndWriting_keepTheModelConsistent();
    void textOutsideTheGrid_showsWhenTheGridGrows();
    void clearCells_heardOnlyWhenATextIsHeld();
    void editability_data();
    void editability();
    void fixedCountsLeavingNoFreeCell_throw_data();
    void fixedCountsLeavingNoFreeCell_throw();
    void shrinkingBelowTheFixedCount_lowersIt();
    void gradeRow_isALiveViewOfTheCurrentColumns();
    void cellsConvertBetweenWireAndScreenText();
    void resetWith_oneResetForAWholeRebuild_evenWhenItThrows();
};

void TestStringGridModel::resizingFixingAndWriting_keepTheModelConsistent()
{
    TStringGridModel model;
    // The tester is attached before any change, so it checks every signal of the sequence below
    // against the shape the model reports.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // This write happens on the default one-cell model, before the model is shaped.
    model.SetCells(0, 0, "Homework");
    ShapeAsGradeBook(model, 3, 4);
    // SetCells takes the column first: column 3, row 2 is the first grade of the first student.
    model.SetCells(3, 2, "A");
    // index takes the row first: row 2, column 4.
    QVERIFY(model.setData(model.index(2, 4), u"B"_s));
    // Shrinking to 3 rows and 4 columns still leaves the fixed counts (2 and 3) below the counts.
    model.SetRowCount(2 + 1);
    model.SetColCount(3 + 1);
    model.ClearCells();
    // Shrinking to one row and one column must pull both fixed counts down to 0, as the checks
    // below expect.
    model.SetRowCount(1);
    model.SetColCount(1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.FixedRows(), 0);
    QCOMPARE(model.FixedCols(), 0);
}

// Texts may be written at positions outside the grid; they are kept silently and appear once the
// grid covers them.
void TestStringGridModel::textOutsideTheGrid_showsWhenTheGridGrows()
{
    TStringGridModel model; // one row, one column
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Column 5, row 0 lies outside the default 1x1 grid.
    model.SetCells(5, 0, "Final");
    model.SetCells(4, 3, "B+");
    // Writes outside the grid emit no dataChanged, because no view can show those cells.
    QCOMPARE(changed.count(), 0);
    // Cells still reads the stored text back, even though no index reaches that position.
    QCOMPARE(model.Cells(5, 0), QByteArray("Final"));

    model.SetColCount(6);
    model.SetRowCount(4);
    // SetCells(5, 0) corresponds to index(0, 5), because the two APIs take their arguments in
    // opposite orders.
    QCOMPARE(model.index(0, 5).data().toString(), u"Final"_s);
    QCOMPARE(model.index(3, 4).data().toString(), u"B+"_s);

    // Shrinking hides the texts; growing again shows them unchanged.
    model.SetColCount(2);
    // Column 4 is past the new count of 2, so the index is invalid, but the text stays stored.
    QVERIFY(!model.index(3, 4).isValid());
    model.SetColCount(6);
    QCOMPARE(model.index(3, 4).data().toString(), u"B+"_s);

    model.ClearCells();
    QCOMPARE(model.index(3, 4).data().toString(), QString());
    // ClearCells also drops texts held outside the grid.
    QCOMPARE(model.Cells(5, 0), QByteArray());
}

void TestStringGridModel::clearCells_heardOnlyWhenATextIsHeld()
{
    TStringGridModel model;
    ShapeAsGradeBook(model, 3, 4);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Written, rewritten and emptied again, inside and outside the grid: nothing held.
    for (const auto& [col, row] : {std::pair{3, 2}, std::pair{40, 30}}) {
        model.SetCells(col, row, "A");
        model.SetCells(col, row, "B");
        // Writing an empty text leaves the cell holding nothing, the same as never having written
        // it.
        model.SetCells(col, row, "");
    }
    model.SetCells(5, 3, "");
    // The writes above may emit signals, so they are counted first; the checks below then measure
    // only ClearCells.
    const int writes = changed.count();
    model.ClearCells();
    // Nothing was held, so clearing emits nothing.
    QCOMPARE(changed.count(), writes);

    model.SetCells(40, 30, "kept");
    model.ClearCells();
    // A text held only outside the grid still makes ClearCells emit one dataChanged.
    QCOMPARE(changed.count(), writes + 1);
    QCOMPARE(model.Cells(40, 30), QByteArray());
    // A second clear finds nothing held and stays silent.
    model.ClearCells();
    QCOMPARE(changed.count(), writes + 1);
}

void TestStringGridModel::editability_data()
{
    // Positions use the 3-student, 4-title book (5 rows, 7 columns): header rows 0 and 1 and name
    // columns 0 to 2 are neither editable nor selectable.
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("selectable");
    QTest::newRow("group title row") << 3 << 0 << false << false;
    QTest::newRow("column title row") << 4 << 1 << false << false;
    QTest::newRow("first name") << 0 << 2 << false << false;
    QTest::newRow("email") << 2 << 4 << false << false;
    QTest::newRow("first grade of first student") << 3 << 2 << true << true;
    // Column 6, row 4 is the bottom-right corner of the grid.
    QTest::newRow("last grade of last student") << 6 << 4 << true << true;
}

void TestStringGridModel::editability()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, editable);
    QFETCH(bool, selectable);
    TStringGridModel model;
    ShapeAsGradeBook(model, 3, 4);
    // SetCells ignores editability and writes header and name cells too, so every row starts from
    // the same "old" text.
    model.SetCells(col, row, "old");
    const QModelIndex cell = model.index(row, col);

    // IsEditable(col, row) must agree with the Qt ItemIsEditable flag for the same cell.
    QCOMPARE(model.IsEditable(col, row), editable);
    QCOMPARE(bool(cell.flags() & Qt::ItemIsEditable), editable);
    QCOMPARE(bool(cell.flags() & Qt::ItemIsSelectable), selectable);
    // A refused setData returns false and leaves the stored text unchanged.
    QCOMPARE(model.setData(cell, u"new"_s), editable);
    QCOMPARE(model.Cells(col, row), QByteArray(editable ? "new" : "old"));
}

// A fixed count must be strictly less than its count, so at least one free row and one free column
// remain.
void TestStringGridModel::fixedCountsLeavingNoFreeCell_throw_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("message");
    // Two rows with two fixed rows would leave no free row.
    QTest::newRow("roster without students") << 2 << 7 << u"Fixed row count must be less than row count"_s;
    QTest::newRow("no column titles") << 5 << 3 << u"Fixed column count must be less than column count"_s;
}

void TestStringGridModel::fixedCountsLeavingNoFreeCell_throw()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, message);
    TStringGridModel model;
    model.SetRowCount(rows);
    model.SetColCount(cols);
    // In the column case, SetFixedRows(2) succeeds with 5 rows, and only SetFixedCols(3) throws
    // against 3 columns.
    try {
        model.SetFixedRows(2);
        model.SetFixedCols(3);
        QFAIL("no error");
    } catch (const Quillon::Error& error) {
        QCOMPARE(error.message(), message);
    }
    // After the throw, each fixed count is still below its count, so the failed call left the
    // invariant intact.
    QVERIFY(model.FixedRows() < model.RowCount());
    QVERIFY(model.FixedCols() < model.ColCount());
    // A negative fixed count is rejected as well.
    QVERIFY_THROWS_EXCEPTION(Quillon::Error, model.SetFixedRows(-1));
}

void TestStringGridModel::shrinkingBelowTheFixedCount_lowersIt()
{
    TStringGridModel model;
    ShapeAsGradeBook(model, 3, 4);
    // Two rows with 2 fixed rows would break the invariant, so the fixed row count drops to 1.
    model.SetRowCount(2);
    // A column count of 0 is raised to 1, and the fixed column count falls to 0.
    model.SetColCount(0);
    QCOMPARE(model.RowCount(), 2);
    QCOMPARE(model.FixedRows(), 1);
    QCOMPARE(model.ColCount(), 1);
    QCOMPARE(model.FixedCols(), 0);
}

void TestStringGridModel::gradeRow_isALiveViewOfTheCurrentColumns()
{
    TStringGridModel model;
    // Two students and 3 titles give 4 rows and 6 columns (0 to 5).
    ShapeAsGradeBook(model, 2, 3);
    Quillon::TStudent student;
    student.FStudentID = "s1";
    student.FGradeRow = model.GradeRow(3);
    // GradeRow returns the same pointer on each call, so the student sees the model's row itself
    // and not a copy.
    QCOMPARE(model.GradeRow(3), student.FGradeRow);
    // A row outside the grid yields no view.
    QCOMPARE(model.GradeRow(-1), nullptr);

    model.SetCells(0, 3, "Ann");
    model.SetCells(3, 3, " A ");
    model.SetCells(5, 3, "B ");
    // Column 6 is past the 6 columns, so the row view does not include it.
    model.SetCells(6, 3, "hidden"); // beyond the last title
    // CellCount follows the column count, not the texts held.
    QCOMPARE(student.FGradeRow->CellCount(), 6);
    QCOMPARE(student.FGradeRow->Cell(0), QByteArray("Ann"));
    QCOMPARE(student.FGradeRow->Cell(6), QByteArray());
    // The record trims " A " and "B " and keeps an empty field for the empty column 4, giving
    // "A;;B".
    QCOMPARE(student.GradeRecord(), QByteArray("s1$$$A;;B"));

    // An edit is seen at once; so is a column added later.
    QVERIFY(model.setData(model.index(3, 4), u"C"_s));
    // The edit at row 3, column 4 shows up in the record through the same pointer.
    QCOMPARE(student.GradeRecord(), QByteArray("s1$$$A;C;B"));
    // Growing to 7 columns brings the text held at column 6 into the live row.
    model.SetColCount(7);
    QCOMPARE(student.FGradeRow->CellCount(), 7);
    QCOMPARE(student.GradeRecord(), QByteArray("s1$$$A;C;B;hidden"));
}

// A rebuild inside ResetWith is one modelReset and nothing per cell or per row; a change that
// throws half-way still ends the reset, and what it had done before stays.
void TestStringGridModel::resetWith_oneResetForAWholeRebuild_evenWhenItThrows()
{
    TStringGridModel model;
    ShapeAsGradeBook(model, 2, 2);
    model.SetCells(3, 2, "A");
    // The tester is attached after the grid is shaped, so it checks only the two resets.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy rows(&model, &QAbstractItemModel::rowsInserted);
    // The rebuild grows the rows from 4 to 50 and shrinks the columns from 5 to 4, so outside a
    // reset these spies would fire.
    QSignalSpy columns(&model, &QAbstractItemModel::columnsRemoved);
    model.ResetWith([&] {
        model.SetRowCount(50);
        model.SetColCount(4);
        model.SetFixedCols(1);
        for (int r = 2; r < 50; ++r)
            model.SetCells(3, r, "B" + QByteArray::number(r));
    });
    QCOMPARE(resets.count(), 1);
    // Inside ResetWith, no per-cell, row or column signal is emitted.
    QCOMPARE(changed.count() + rows.count() + columns.count(), 0);
    QCOMPARE(model.rowCount(), 50);
    QCOMPARE(model.data(model.index(49, 3)).toString(), u"B49"_s);

    QVERIFY_THROWS_EXCEPTION(Quillon::Error, model.ResetWith([&] {
        model.SetCells(3, 2, "C");
        // The negative fixed count throws after the write on the line above has been done.
        model.SetFixedRows(-1);
    }));
    // The reset is still ended when the change throws, so exactly one more modelReset was emitted.
    QCOMPARE(resets.count(), 2);
    // The write made before the throw is kept.
    QCOMPARE(model.Cells(3, 2), QByteArray("C"));
    model.SetCells(3, 3, "D"); // after the reset, a single write is heard again
    // Exactly one dataChanged, from the write above, shows that the model has left reset mode.
    QCOMPARE(changed.count(), 1);
}

void TestStringGridModel::cellsConvertBetweenWireAndScreenText()
{
    TStringGridModel model;
    ShapeAsGradeBook(model, 1, 1);
    // The model stores one byte per character and converts it to Unicode text for display.
    model.SetCells(0, 2, "Ren\xE9");
    QCOMPARE(model.index(2, 0).data().toString(), u"René"_s);
    QVERIFY(model.setData(model.index(2, 3), u"5 €"_s));
    // The "€" typed into the cell is stored as the single byte 0x80.
    QCOMPARE(model.Cells(3, 2), QByteArray("5 \x80"));
    // The edit role converts back to the same text.
    QCOMPARE(model.index(2, 3).data(Qt::EditRole).toString(), u"5 €"_s);

    // A cell of megabytes is drawn by its start; an editor gets all of it.
    model.SetCells(0, 2, QByteArray(4 * 1024 * 1024, '\xE9'));
    // The display role shows only the first ReadableChars characters followed by Ellipsis.
    QCOMPARE(model.index(2, 0).data().toString(), QString(Quillon::ReadableChars, u'é') + Quillon::Ellipsis);
    // The edit role returns all 4 Mi characters, so an editor never loses text.
    QCOMPARE(model.index(2, 0).data(Qt::EditRole).toString(), QString(4 * 1024 * 1024, u'é'));
    model.SetCells(0, 2, QByteArray(Quillon::ReadableChars, 'x'));
    // A text of exactly ReadableChars characters is shown whole, with no ellipsis.
    QCOMPARE(model.index(2, 0).data().toString(), QString(Quillon::ReadableChars, u'x'));
}

// The model needs no widgets, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestStringGridModel)
#include "test_stringgridmodel.moc"
