// Blocks copied from and pasted onto the grade grid's cells, and the undo steps, without a window.
#include "gradebook/edits/cellchangescommand.h"
#include "gradebook/edits/gradeblock.h"
#include "gradebook/grid/stringgridmodel.h"

#include <QTest>
#include <QUndoStack>

using namespace Qt::StringLiterals;
using Cortelle::TCellChange;
using Quillon::TCsvRow;

// Registers both list types so that QTest::addColumn and QFETCH can carry them in the data table.
Q_DECLARE_METATYPE(QList<Cortelle::TCellChange>)
Q_DECLARE_METATYPE(QList<Quillon::TCsvRow>)

namespace {

// Two header rows and three name columns over two students with three grades: grade cells are
// columns 3 to 5 of rows 2 and 3.
void Fill(Cortelle::TStringGridModel& cells)
{
    // The grid is 6 columns by 4 rows; rows 0 to 1 and columns 0 to 2 are fixed, which leaves a 3
    // by 2 grade area.
    cells.SetRowCount(4);
    cells.SetColCount(6);
    cells.SetFixedRows(2);
    cells.SetFixedCols(3);
    cells.SetFirstEditableRow(2);
    cells.SetFirstEditableCol(3);
    const QList<QList<QByteArray>> rows{{"", "", "", "Homework", "Homework", ""},
                                        {"First Name", "Last Name", "Email", "Q1", "Q2", "Final"},
                                        {"Jane", "Doe", "jane@example.org", "A", "B", "C"},
                                        {"Bo", "Li", "bo@example.org", "D", "", "F"}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            cells.SetCells(c, r, rows[r][c]);
}

} // namespace

class TestGradeBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pasteChanges_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<TCsvRow>>("block");
        QTest::addColumn<QList<TCellChange>>("changes");
        using Block = QList<TCsvRow>;
        using Changes = QList<TCellChange>;
        // Each expected change is column, row, old text, new text: the 2 by 2 block at column 4,
        // row 2 covers columns 4 to 5 of rows 2 to 3.
        QTest::newRow("inside") << 4 << 2 << Block{{"x", "y"}, {"z", "w"}}
                                << Changes{
                                       {4, 2, "B", "x"}, {5, 2, "C", "y"}, {4, 3, "", "z"}, {5, 3, "F", "w"}};
        // At column 5, row 3, only the first value fits, because column 6 and row 4 lie outside
        // the grid.
        QTest::newRow("cut at the grid's right and bottom edges")
            << 5 << 3 << Block{{"1", "2", "3"}, {"4"}} << Changes{{5, 3, "F", "1"}};
        // From column 2, row 1, the first block row lands on the title row and is dropped; in the
        // second row only the values reaching columns 3 and 4 survive.
        QTest::newRow("never over names, addresses or titles")
            << 2 << 1 << Block{{"n", "t", "u"}, {"mail", "g", "h"}}
            << Changes{{3, 2, "A", "g"}, {4, 2, "B", "h"}};
        // The first value equals the cell's A and makes no change, the empty row puts nothing on
        // row 3, and q would fall on row 4, past the grid.
        QTest::newRow("unchanged cells and short rows")
            << 3 << 2 << Block{{"A", "b"}, {}, {"q"}} << Changes{{4, 2, "B", "b"}};
        // An empty value still replaces A, so clearing a cell counts as a change.
        QTest::newRow("empty cells clear") << 3 << 2 << Block{{""}} << Changes{{3, 2, "A", ""}};
    }
    void pasteChanges()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QList<TCsvRow>, block);
        QFETCH(QList<TCellChange>, changes);
        Cortelle::TStringGridModel cells;
        Fill(cells);
        QCOMPARE(Cortelle::PasteChanges(cells, col, row, block), changes);
    }

    void pastedBlock_tabsOrCommas_wireText()
    {
        // Tabs split the values, quotes keep a tab inside one value, and é comes back as the
        // single byte 0xE9.
        QCOMPARE(Cortelle::PastedBlock(u"1,5\t\"a\tb\"\n\t\u00e9\n"_s, 10, 10),
                 (QList<TCsvRow>{{"1,5", "a\tb"}, {"", "\xe9"}}));
        // Without a tab, commas split the values instead, and CR LF ends a row.
        QCOMPARE(Cortelle::PastedBlock(u"A,\"B,C\"\r\nD\r\n"_s, 10, 10),
                 (QList<TCsvRow>{{"A", "B,C"}, {"D"}}));
        // A column of decimal-comma grades is not cut at its commas.
        QCOMPARE(Cortelle::PastedBlock(u"8,5\n\n-7,25\n"_s, 10, 10),
                 (QList<TCsvRow>{{"8,5"}, {""}, {"-7,25"}}));
        // Once a line holds a non-number such as 7,B, both lines are split at their commas.
        QCOMPARE(Cortelle::PastedBlock(u"8,5\n7,B\n"_s, 10, 10), (QList<TCsvRow>{{"8", "5"}, {"7", "B"}}));
        QVERIFY(Cortelle::IsBlock(u"a\tb"_s) && Cortelle::IsBlock(u"a\nb\n"_s));
        // A single line with only a trailing line break is not a block, and neither is plain text.
        QVERIFY(!Cortelle::IsBlock(u"8,5\r\n"_s) && !Cortelle::IsBlock(u"B+"_s));
        // Only what can land is kept: a huge paste costs no more than the grid's free cells.
        QString huge;
        for (int r = 0; r < 1000; ++r)
            huge += u"1\t2\t3\t4\t5\n"_s;
        // The second and third arguments cap rows and columns: 1000 rows of 5 values shrink to 2
        // rows of 3.
        QCOMPARE(Cortelle::PastedBlock(huge, 2, 3), (QList<TCsvRow>{{"1", "2", "3"}, {"1", "2", "3"}}));
    }

    void copiedBlock_readsBackAsPasted()
    {
        Cortelle::TStringGridModel cells;
        Fill(cells);
        cells.SetCells(4, 3, "tab\there \"q\"");
        cells.SetCells(5, 2, "\xe9t\xe9");
        // The rectangle is x 3, y 2, width 3, height 2, which is the whole grade area. Values are
        // tab-separated, rows end in CR LF, and a value holding a tab or quote is quoted with its
        // quotes doubled.
        const QString text = Cortelle::CopiedBlock(cells, QRect(3, 2, 3, 2));
        QCOMPARE(text, u"A\tB\t\u00e9t\u00e9\r\nD\t\"tab\there \"\"q\"\"\"\tF\r\n"_s);
        // Pasting the copied text gives back the same bytes.
        QCOMPARE(Cortelle::PastedBlock(text, 10, 10),
                 (QList<TCsvRow>{{"A", "B", "\xe9t\xe9"}, {"D", "tab\there \"q\"", "F"}}));
    }

    // Keystrokes in one cell make one step until the session changes; a block is one step.
    void steps_mergeTypingPerCell()
    {
        Cortelle::TStringGridModel cells;
        Fill(cells);
        QUndoStack steps;
        const auto write = [&](int c, int r, const QByteArray& text) { cells.SetCells(c, r, text); };
        // type writes the cell first and then pushes a step holding the old and new text;
        // QUndoStack::push runs the step's redo, which writes the same text again.
        const auto type = [&](int col, int row, const QByteArray& text, int session) {
            const QByteArray before = cells.Cells(col, row);
            cells.SetCells(col, row, text);
            steps.push(new Cortelle::TCellChangesCommand({{col, row, before, text}}, write, session, {}));
        };
        type(3, 2, "A-", 1);
        type(3, 2, "A-x", 1);
        type(4, 2, "B+", 1);
        type(4, 2, "B++", 2);
        // The two edits of column 3 share session 1 and merge, while column 4 in sessions 1 and 2
        // makes two steps: three steps in all.
        QCOMPARE(steps.count(), 3);
        type(5, 3, "G", 3);
        type(5, 3, "F", 3); // typed back to what it was: no step
        // G then F in one session merges into a step from F to F, and the stack again holds three
        // steps.
        QCOMPARE(steps.count(), 3);

        const QList<TCellChange> block{{3, 3, "D", "1"}, {4, 3, "", "2"}};
        for (const TCellChange& change : block)
            cells.SetCells(change.Col, change.Row, change.After);
        // NoTyping keeps the block from merging, so its two cells make one step.
        steps.push(
            new Cortelle::TCellChangesCommand(block, write, Cortelle::TCellChangesCommand::NoTyping, {}));
        QCOMPARE(steps.count(), 4);

        steps.undo();
        QCOMPARE(cells.Cells(3, 3), "D");
        QCOMPARE(cells.Cells(4, 3), "");
        // These two undos revert column 4's session 2 step and then its session 1 step.
        steps.undo();
        steps.undo();
        QCOMPARE(cells.Cells(4, 2), "B");
        steps.undo();
        QCOMPARE(cells.Cells(3, 2), "A");
        steps.redo();
        QCOMPARE(cells.Cells(3, 2), "A-x");
        // Three redos reapply both column 4 steps and the block.
        for (int i = 0; i < 3; ++i)
            steps.redo();
        QCOMPARE(cells.Cells(4, 2), "B++");
        QCOMPARE(cells.Cells(4, 3), "2");
    }
};

QTEST_GUILESS_MAIN(TestGradeBlock)
#include "test_gradeblock.moc"
