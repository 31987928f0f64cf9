// The grade book built from the sign-in's titles and roster, on the real main window. The layout
// itself is tested without a window in tests/gradebook/book.
#include "gradebook/app/officemainform.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "tests/support/officesession.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Cortelle::TStringGridModel;

namespace {

// Row collects the texts of one grid row from fromCol to toCol inclusive, read with Cells(col,
// row), so the column comes first. For example, Row(cells, 1, 0, 5) gives six texts, and a range
// with toCol below fromCol gives an empty list.
QList<QByteArray> Row(const TStringGridModel& cells, int row, int fromCol, int toCol)
{
    QList<QByteArray> texts;
    for (int col = fromCol; col <= toCol; ++col)
        texts << cells.Cells(col, row);
    return texts;
}

// Upload triggers the Save action and returns what the office sent afterwards. That is the line
// itself when exactly one was sent, otherwise a marker such as "<0 lines>" or "<2 lines>", so a
// compare against one expected packet fails showing the count.
QByteArray Upload(OfficeSession& office)
{
    // Counting the lines before the trigger lets LinesFrom return only what this save produced,
    // not the earlier sign-in traffic.
    const qsizetype before = office.LineCount();
    office.Action("Action_SaveData").trigger();
    const QList<QByteArray> lines = office.LinesFrom(before);
    return lines.size() == 1 ? lines.first() : "<" + QByteArray::number(lines.size()) + " lines>";
}

} // namespace

class TestGradeBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the tab pages and toolbar after sign-in. It then checks that titles alone leave a
    // hidden one-cell grid, and that the roster lays out two header rows (group titles, then
    // column titles) and one row per student.
    void build_layoutAsTheTable()
    {
        OfficeSession office;
        QVERIFY(office.SignIn());
        auto* pages = office.Form().findChild<QTabWidget*>(u"PageControl_Main"_s);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->widget(0)->objectName(), u"ts_mangetool"_s);
        QCOMPARE(pages->tabText(0), u"Manage Tool"_s);
        QCOMPARE(pages->widget(1)->objectName(), u"ts_MScenter"_s);
        QCOMPARE(pages->tabText(1), u"Message Center"_s);
        // After sign-in the second page, "Message Center", is the current one.
        QCOMPARE(pages->currentIndex(), 1);
        QVERIFY(pages->documentMode());

        // SendTitles takes the column titles joined by ';' and then the group titles, empty here.
        QVERIFY(office.SendTitles("Quiz 1;Midterm;Final", ""));
        TStringGridModel& cells = office.Cells();
        QVERIFY(office.Grid().isHidden()); // titles alone change nothing visible
        QCOMPARE(cells.RowCount(), 1);
        QCOMPARE(cells.ColCount(), 1);
        QCOMPARE(cells.FixedRows(), 0);
        QCOMPARE(cells.FixedCols(), 0);
        QCOMPARE(office.Grid().ColWidths(0), 120);
        QCOMPARE(office.Action("Action_SaveData").text(), u"Save"_s);
        // The trailing space in the export caption is compared as it stands.
        QCOMPARE(office.Action("Action_Excel").text(), u"Export "_s);
        auto* exportButton = office.Form().findChild<QToolButton*>(u"BitBtn3"_s);
        QVERIFY(exportButton && exportButton->defaultAction() == &office.Action("Action_Excel"));

        // Each student is five fields: id, first name, last name, email, then the grades joined by
        // ';'.
        QVERIFY(office.SendRoster({"s1", "Jane", "Doe", "jane@example.org", "A;B;C", //
                                   "s2", "Bo", "Li", "bo@example.org", "D"}));
        QVERIFY(!office.Grid().isHidden());
        // Rows are 2 header rows plus 2 students, which is 4; columns are 3 fixed ones (names and
        // email) plus 3 titles, which is 6.
        QCOMPARE(cells.RowCount(), 4);
        QCOMPARE(cells.ColCount(), 6);
        QCOMPARE(cells.FixedRows(), 2);
        QCOMPARE(cells.FixedCols(), 3);
        const QList<int> widths{80, 80, 200, 120, 120, 120};
        for (int col = 0; col < widths.size(); ++col)
            QCOMPARE(office.Grid().ColWidths(col), widths[col]);
        QCOMPARE(Row(cells, 1, 0, 5),
                 (QList<QByteArray>{"First Name", "Last Name", "Email", "Quiz 1", "Midterm", "Final"}));
        QCOMPARE(Row(cells, 2, 0, 5), (QList<QByteArray>{"Jane", "Doe", "jane@example.org", "A", "B", "C"}));
        // Bo sends one grade for three titles, so his missing grades show as empty texts.
        QCOMPARE(Row(cells, 3, 0, 5), (QList<QByteArray>{"Bo", "Li", "bo@example.org", "D", "", ""}));
        // IsEditable takes (col, row). Jane's Quiz 1 (3,2) and Bo's Final (5,3) are grade cells
        // and editable; Jane's email (2,2) in a fixed column and the title cell (3,1) are not.
        QVERIFY(cells.IsEditable(3, 2) && cells.IsEditable(5, 3));
        QVERIFY(!cells.IsEditable(2, 2) && !cells.IsEditable(3, 1));

        // Each student reads its own live grid row.
        const Quillon::TStudentList& roster = office.Program().Session.FRoster;
        // Student i sits at grid row i + 2, past the two header rows. FGradeRow equals the model's
        // GradeRow for that row, so the roster entry and the grid share the row.
        for (int i = 0; i < roster.Count(); ++i)
            QCOMPARE(roster.Items(i)->FGradeRow, cells.GradeRow(i + 2));
        // index(row, col) is in Qt's order, so (3, 4) is Bo's Midterm. The edit shows in his
        // GradeRecord with no further call: the id, "$$$", then each grade followed by ';'.
        cells.setData(cells.index(3, 4), u"B+"_s);
        QCOMPARE(roster.Items(1)->GradeRecord(), QByteArray("s2$$$D;B+;"));
    }

    // In the grid, grades keep their spaces and empty pieces, and pieces beyond the last title are
    // dropped. The upload trims each grade and joins them with ';' with no trailing one.
    void gradePieces_shownAsCutAndUploadedTrimmed()
    {
        OfficeSession office;
        // Open signs in and sends titles, group titles and roster in one call. Here four pieces
        // arrive for three titles, so "D" gets no column.
        QVERIFY(office.Open("Q1;Q2;Q3", "", {"s1", "Jane", "Doe", "jane@example.org", " A ;;C;D"}));
        QCOMPARE(Row(office.Cells(), 2, 3, 5), (QList<QByteArray>{" A ", "", "C"}));
        // Column 6 lies past the last grade column (3 fixed plus 3 titles is columns 0 to 5), so
        // nothing is stored there.
        QCOMPARE(office.Cells().Cells(6, 2), QByteArray()); // nothing stored past the last title
        // Packet builds the expected line from its fields: the course, then id and grades for each
        // student. " A " goes up trimmed to "A".
        QCOMPARE(Upload(office), Packet({OfficeSession::Course, "s1", "A;;C"}));
    }

    // Group titles come as name:from:to over grid columns and are written into row 0. A later
    // group overwrites a column shared with an earlier one, and a range running past the grid
    // stops at the grid's last column.
    void groupTitles_overTheGradeColumns_stopAtTheGrid()
    {
        OfficeSession office;
        // Four titles make 3 + 4 = 7 columns (0 to 6). A covers 3 to 5, then B takes 5 and 6, and
        // X starting at 6 is cut at column 6 despite its huge end.
        QVERIFY(office.Open("Q1;Q2;Q3;Q4", "A:3:5;B:5:6;X:6:2000000000",
                            {"s1", "Jane", "Doe", "jane@example.org", "A"}));
        QCOMPARE(office.Cells().ColCount(), 7);
        QCOMPARE(Row(office.Cells(), 0, 0, 6), (QList<QByteArray>{"", "", "", "A", "A", "B", "X"}));
        // Column 7, one past the grid, gets nothing even though X's range runs to 2000000000.
        QCOMPARE(office.Cells().Cells(7, 0), QByteArray());
    }

    // A group title whose range is not a number is reported in a box, and the titles packet gets
    // no acknowledgement. Only the groups before the bad one are kept.
    void badGroupTitle_reportedWithoutAcknowledgement()
    {
        OfficeSession office;
        QVERIFY(office.SignIn());
        // Then queues the answer the watcher gives the next modal box; here Ok closes the error
        // box.
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        const qsizetype before = office.LineCount();
        // The titles packet goes straight from the name server here, with its "4" code, the column
        // titles and the groups, rather than through SendTitles.
        office.NameServer().SendLine(Packet({"4", "Q1;Q2", "A:3:3;B:x:4;C:4:4"}));
        // Sign-in produced two boxes, so the third is the error.
        QTRY_COMPARE(office.Boxes().SeenBoxes().size(), 3); // login, course, the error
        // The error quotes the piece that is not a number.
        QVERIFY(office.Boxes().SeenTexts().last().contains(u"'x'"_s));
        QVERIFY(office.SendRoster({"s1", "Jane", "Doe", "jane@example.org", "A;B"}));
        // The only line since is the answer to the roster's sync request: no acknowledgement.
        QCOMPARE(office.LinesFrom(before), QList<QByteArray>{Packet({"3", "Ann", "Lee", "pw"})});
        // The column titles are kept whole. Of the groups only A, which comes before the bad B,
        // remains; C after it is not kept.
        QCOMPARE(office.Form().ColumnTitles(), (QList<QByteArray>{"Q1", "Q2"}));
        QCOMPARE(office.Form().GroupTitles().size(), 1);
        QCOMPARE(office.Form().GroupTitles().first().Name, QByteArray("A"));
        // A covers column 3 only, so column 4 of row 0 stays empty.
        QCOMPARE(Row(office.Cells(), 0, 3, 4), (QList<QByteArray>{"A", ""}));
    }

    // A second titles packet adds to the titles and groups already held. A second roster rebuilds
    // the grade book with only its own students.
    void secondTitlesAndRoster_appendTitlesAndReplaceGradeBook()
    {
        OfficeSession office;
        QVERIFY(office.Open("Q1;Q2;Q3", "G:3:5",
                            {"s1", "Jane", "Doe", "jane@example.org", "A;B;C", //
                             "s2", "Bo", "Li", "bo@example.org", "D;E;F"}));
        // "Q4" becomes the fourth title, and H covers its grid column 6.
        QVERIFY(office.SendTitles("Q4", "H:6:6"));
        QCOMPARE(office.Form().ColumnTitles(), (QList<QByteArray>{"Q1", "Q2", "Q3", "Q4"}));
        QCOMPARE(office.Form().GroupTitles().size(), 2);

        QVERIFY(office.SendRoster({"s3", "Cy", "Ng", "cy@example.org", "X"}));
        TStringGridModel& cells = office.Cells();
        // One student plus 2 header rows is 3 rows; 3 fixed columns plus 4 titles is 7 columns.
        QCOMPARE(cells.RowCount(), 3);
        QCOMPARE(cells.ColCount(), 7);
        // G from the first packet still covers columns 3 to 5, and H covers column 6.
        QCOMPARE(Row(cells, 0, 3, 6), (QList<QByteArray>{"G", "G", "G", "H"}));
        // Cy's single grade fills Q1, so Q2 to Q4 are empty.
        QCOMPARE(Row(cells, 2, 0, 6), (QList<QByteArray>{"Cy", "Ng", "cy@example.org", "X", "", "", ""}));
        // The first class's second row is gone for good, not merely out of view.
        cells.SetRowCount(4);
        QCOMPARE(Row(cells, 3, 0, 6), QList<QByteArray>(7));
        // Shrinking back keeps the upload to the one student.
        cells.SetRowCount(3);
        // X followed by three empty grades joins as "X;;;".
        QCOMPARE(Upload(office), Packet({OfficeSession::Course, "s3", "X;;;"}));
    }

    // A roster sent again (ten times here) while the teacher types: the unsaved edits go back
    // where their student and column still are, the one whose student left is named once, and
    // typing goes on in the same student's cell.
    void rosterAgain_putsUnsavedEditsBack_andTypingGoesOn()
    {
        OfficeSession office;
        QVERIFY(office.Open("Q1;Q2", "",
                            {"s1", "Jane", "Doe", "jane@example.org", "A;B", //
                             "s2", "Bo", "Li", "bo@example.org", "C;D"}));
        // Page 0 holds the grid. The window is made active and the grid focused so its in-place
        // editor can open and take key clicks.
        office.Form().findChild<QTabWidget*>(u"PageControl_Main"_s)->setCurrentIndex(0);
        office.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&office.Form()));
        Cortelle::TStringGrid& grid = office.Grid();
        grid.setFocus();
        // editor finds the grid's in-place QLineEdit and returns it only while it is visible, else
        // nullptr, so QTRY_VERIFY can wait for it to appear.
        const auto editor = [&grid] {
            QLineEdit* line = grid.viewport()->findChild<QLineEdit*>();
            return line != nullptr && line->isVisible() ? line : nullptr;
        };
        // type makes (col, row) the current cell, waits until the editor shows, selects all its
        // text and types over it.
        const auto type = [&](int col, int row, const QString& text) {
            grid.setCurrentIndex(office.Cells().index(row, col));
            QTRY_VERIFY(editor());
            editor()->selectAll();
            QTest::keyClicks(editor(), text);
        };
        // Jane's typed Q1 is left unsaved, and Jane is missing from the roster sent next.
        type(3, 2, u"A-"_s); // Jane's Q1
        type(4, 3, u"D+"_s); // Bo's Q2

        // The new roster drops s1 and puts s3 first, so s2 stays at grid row 3 with its old grades
        // C;D.
        const QList<QByteArray> again{"s3", "Cy", "Ng", "cy@example.org", "X;Y", //
                                      "s2", "Bo", "Li", "bo@example.org", "C;D"};
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // After each of the ten rosters, Bo's Q2 shows the typed D+ rather than the roster's D.
        for (int i = 0; i < 10; ++i) {
            QVERIFY(office.SendRoster(again));
            QCOMPARE(Row(office.Cells(), 3, 0, 4),
                     (QList<QByteArray>{"Bo", "Li", "bo@example.org", "C", "D+"}));
        }
        // Only one box appears beyond sign-in's two, so the lost edit is named once across all ten
        // rosters.
        QTRY_COMPARE(office.Boxes().SeenBoxes().size(), 3);
        const QString notice = office.Boxes().SeenTexts().last();
        // The notice names Jane's lost A-, and not Bo's D+, which found its place again.
        QVERIFY2(notice.contains(u"Student s1, Q1: A-"_s) && !notice.contains(u"D+"_s), qPrintable(notice));

        // The editor is open again on Bo's Q2, index (3, 4), holding D+, so typing carries on in
        // the same cell.
        QTRY_VERIFY(editor());
        QCOMPARE(grid.currentIndex(), office.Cells().index(3, 4));
        QCOMPARE(editor()->text(), u"D+"_s);
        QTest::keyClick(editor(), Qt::Key_End);
        QTest::keyClicks(editor(), u"!"_s);
        // The upload carries Cy's X;Y and Bo's C;D+! with the "!" just typed into the still-open
        // editor.
        QCOMPARE(Upload(office), Packet({OfficeSession::Course, "s3", "X;Y", "s2", "C;D+!"}));
        // The save adds no box.
        QCOMPARE(office.Boxes().SeenBoxes().size(), 3);
    }

    // Covers titles, students, or both, being empty. The grid still shows its header rows and
    // three fixed columns, and a save sends the course with empty grade fields.
    void shortGradeBook_showsHeaderRowsWithoutError_data()
    {
        QTest::addColumn<QByteArray>("titles");
        QTest::addColumn<QList<QByteArray>>("roster");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QByteArray>("uploaded");
        const QByteArray course = OfficeSession::Course;
        // With no students there are 2 header rows and 3 + 2 = 5 columns, and the upload is the
        // course and one empty field.
        QTest::newRow("no students") << QByteArray("Q1;Q2") << QList<QByteArray>{} << 2 << 5
                                     << Packet({course, ""});
        // With no titles there are 3 columns, and Jane's row makes 3 rows. Her "A;B" has no
        // column, so her uploaded grades are empty.
        QTest::newRow("no titles") << QByteArray() << QList<QByteArray>{"s1", "Jane", "Doe", "j@e.org", "A;B"}
                                   << 3 << 3 << Packet({course, "s1", ""});
        QTest::newRow("neither") << QByteArray() << QList<QByteArray>{} << 2 << 3 << Packet({course, ""});
    }

    void shortGradeBook_showsHeaderRowsWithoutError()
    {
        QFETCH(QByteArray, titles);
        QFETCH(QList<QByteArray>, roster);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(QByteArray, uploaded);
        OfficeSession office;
        QVERIFY(office.Open(titles, "", roster));
        TStringGridModel& cells = office.Cells();
        // Unlike with titles alone, a roster shows the grid even when it is empty.
        QVERIFY(!office.Grid().isHidden());
        QCOMPARE(cells.RowCount(), rows);
        QCOMPARE(cells.ColCount(), cols);
        QCOMPARE(Row(cells, 1, 0, 2), (QList<QByteArray>{"First Name", "Last Name", "Email"}));
        // No cell at all is editable, headers included, when there are no grade cells.
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                QVERIFY(!cells.IsEditable(col, row));
        QCOMPARE(Upload(office), uploaded);
        // No box appears beyond the two from sign-in.
        QCOMPARE(office.Boxes().SeenBoxes().size(), 2); // login and course only
    }
};

QTEST_MAIN(TestGradeBook)
#include "test_gradebook.moc"
