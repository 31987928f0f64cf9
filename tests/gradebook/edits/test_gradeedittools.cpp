// Undo, Redo, Copy and Paste on the grade grid of the real main window, driven from the keyboard
// inside the grid's cell editor and from the buttons.
#include "gradebook/app/officemainform.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "tests/support/officesession.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QList<QByteArray> Grades(const Cortelle::TStringGridModel& cells, int row)
{
    return {cells.Cells(3, row), cells.Cells(4, row)};
}

// The office with Jane (A;B) and Bo (C;D) under Q1 and Q2, its grade book in front and the grid's
// editor open.
struct Book
{
    OfficeSession Office;
    bool Open()
    {
        if (!Office.Open("Q1;Q2", "",
                         {"s1", "Jane", "Doe", "jane@example.org", "A;B", //
                          "s2", "Bo", "Li", "bo@example.org", "C;D"}))
            return false;
        Office.Form().findChild<QTabWidget*>(u"PageControl_Main"_s)->setCurrentIndex(0);
        Office.Form().activateWindow();
        if (!QTest::qWaitForWindowActive(&Office.Form()))
            return false;
        Office.Grid().setFocus();
        return true;
    }
    QLineEdit* Editor() const
    {
        QLineEdit* line = Office.Grid().viewport()->findChild<QLineEdit*>();
        return line != nullptr && line->isVisible() ? line : nullptr;
    }
    void Go(int col, int row) { Office.Grid().setCurrentIndex(Office.Cells().index(row, col)); }
    QToolButton* Button(const QString& accessibleName) const
    {
        for (auto* button : Office.Form().findChildren<QToolButton*>())
            if (button->accessibleName() == accessibleName)
                return button;
        return nullptr;
    }
};

} // namespace

class TestGradeEditTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoRedo_oneStepPerEditedCell()
    {
        Book book;
        QVERIFY(book.Open());
        Cortelle::TStringGridModel& cells = book.Office.Cells();
        QToolButton* undo = book.Button(u"Undo grade edit"_s);
        QToolButton* redo = book.Button(u"Redo grade edit"_s);
        QVERIFY(undo && redo);
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());

        book.Go(3, 2);
        QTRY_VERIFY(book.Editor());
        book.Editor()->selectAll();
        QTest::keyClicks(book.Editor(), u"A-"_s);
        book.Go(4, 3);
        QTRY_VERIFY(book.Editor());
        QTest::keyClick(book.Editor(), Qt::Key_End);
        QTest::keyClicks(book.Editor(), u"+x"_s);
        QTest::keyClick(book.Editor(), Qt::Key_Backspace);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A-", "B"}));
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "D+"}));
        QVERIFY(undo->isEnabled());

        // Ctrl+Z inside the editor undoes the grid's step, not the editor's last keystroke.
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "D"}));
        QCOMPARE(book.Editor()->text(), u"D"_s);
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A", "B"}));
        QVERIFY(!undo->isEnabled());
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A-", "B"}));
        QTest::keyClick(book.Editor(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "D+"}));
        QVERIFY(!redo->isEnabled());
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "D"}));

        // Typing after an undo starts a new step and drops the undone one.
        QTest::keyClicks(book.Editor(), u"-"_s);
        QVERIFY(!redo->isEnabled());
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "D"}));
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A", "B"}));

        // What was undone is what goes up, and a new roster leaves nothing to undo.
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(undo->isEnabled());
        QVERIFY(book.Office.SendRoster({"s1", "Jane", "Doe", "jane@example.org", "A;B", //
                                        "s2", "Bo", "Li", "bo@example.org", "C;D"}));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A-", "B"})); // the unsaved edit is put back
    }

    void copyAndPaste_blocksClippedToGradeCells_oneStep()
    {
        Book book;
        QVERIFY(book.Open());
        Cortelle::TStringGridModel& cells = book.Office.Cells();
        Cortelle::TStringGrid& grid = book.Office.Grid();

        book.Go(3, 2);
        QTRY_VERIFY(book.Editor());
        grid.selectionModel()->select(QItemSelection(cells.index(2, 3), cells.index(3, 4)),
                                      QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(book.Editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), u"A\tB\r\nC\tD\r\n"_s);

        // Pasted at Jane's Q2: only that column of the two rows is a grade cell.
        QApplication::clipboard()->setText(u"1\t2\t3\n4\t5\t6\n7\t8\t9\n"_s);
        book.Go(4, 2);
        QTRY_VERIFY(book.Editor());
        QTest::keyClick(book.Editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A", "1"}));
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "4"}));
        QCOMPARE(cells.ColCount(), 5);
        QCOMPARE(book.Editor()->text(), u"1"_s);

        // CSV with a quoted separator, at Jane's Q1, is one more step.
        QApplication::clipboard()->setText(u"\"8,5\",9\r\nx,y\r\n"_s);
        book.Go(3, 2);
        QTRY_VERIFY(book.Editor());
        QTest::keyClick(book.Editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"8,5", "9"}));
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"x", "y"}));
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A", "1"}));
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "4"}));
        QTest::keyClick(book.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A", "B"}));
        QCOMPARE(Grades(cells, 3), (QList<QByteArray>{"C", "D"}));

        // A single text on the clipboard goes into the line being edited, at its cursor.
        QApplication::clipboard()->setText(u"+"_s);
        QTest::keyClick(book.Editor(), Qt::Key_End);
        QTest::keyClick(book.Editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Grades(cells, 2), (QList<QByteArray>{"A+", "B"}));
    }
};

QTEST_MAIN(TestGradeEditTools)
#include "test_gradeedittools.moc"
