// The statistics under the grade grid of the real main window follow the teacher's typing.
#include "gradebook/app/officemainform.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/stats/gradestatspanel.h"
#include "tests/support/officesession.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestGradeStatsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statistics_followTyping()
    {
        OfficeSession office;
        // Open signs in, sends the column titles "Q1;Q2" with no group titles, then roster rows of
        // five fields each, the last holding one grade per column split by ';'. "6,5" uses a
        // decimal comma, "absent" is no number, and "b" is a lowercase letter.
        QVERIFY(office.Open("Q1;Q2", "",
                            {"s1", "Jane", "Doe", "jane@example.org", "8;A", //
                             "s2", "Bo", "Li", "bo@example.org", "6,5;b",    //
                             "s3", "Cy", "Ng", "cy@example.org", "absent;A"}));
        // The panel sits on the first page, and the isVisible check below fails while another page
        // is shown.
        office.Form().findChild<QTabWidget*>(u"PageControl_Main"_s)->setCurrentIndex(0);
        auto* panel = office.Form().findChild<Cortelle::TGradeStatsPanel*>();
        QVERIFY(panel && panel->isVisible());
        auto* table = panel->findChild<QTableWidget*>();
        QVERIFY(table && !table->accessibleName().isEmpty());
        // Gives an empty string for a cell without an item, so a blank cell compares equal to
        // QString() or {}.
        const auto row = [table](int r) {
            QStringList texts;
            for (int k = 0; k < table->columnCount(); ++k)
                texts << (table->item(r, k) ? table->item(r, k)->text() : QString());
            return texts;
        };
        // The panel may fill in on a later pass of the event loop, so the row count is polled
        // rather than read once.
        QTRY_COMPARE(table->rowCount(), 2);
        // Only 8 and 6.5 are numbers in Q1, so the count is 2, (8 + 6.5) / 2 = 7.25 serves as both
        // the mean and the middle value, and 6.5 and 8 are the extremes.
        QCOMPARE(row(0), (QStringList{u"Q1"_s, u"2"_s, u"7.25"_s, u"7.25"_s, u"6.5"_s, u"8"_s, QString()}));
        // Q2 holds letters only, so the numeric cells stay empty and the letter tally counts "b"
        // together with B.
        QCOMPARE(row(1), (QStringList{u"Q2"_s, u"0"_s, {}, {}, {}, {}, u"A: 2, B: 1"_s}));

        Cortelle::TStringGrid& grid = office.Grid();
        // Key clicks reach the editor only once the window is active.
        office.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&office.Form()));
        grid.setFocus();
        grid.setCurrentIndex(office.Cells().index(4, 3)); // Cy's Q1
        QLineEdit* editor = nullptr;
        // The grid opens its line editor on its viewport on a later event, so the test polls until
        // the editor exists and is visible.
        QTRY_VERIFY((editor = grid.viewport()->findChild<QLineEdit*>()) && editor->isVisible());
        editor->selectAll();
        // With "absent" replaced by 9,5, Q1 holds 8, 6.5 and 9.5, so the count becomes 3, the mean
        // becomes 24 / 3 = 8, the middle value becomes 8 and the largest becomes 9.5.
        QTest::keyClicks(editor, u"9,5"_s);
        QTRY_COMPARE(row(0), (QStringList{u"Q1"_s, u"3"_s, u"8"_s, u"8"_s, u"6.5"_s, u"9.5"_s, QString()}));
        QCOMPARE(panel->ShownCounts().size(), 10);
        // The numeric chart has ten bars, and its first and last bars together hold two of the
        // three grades.
        QCOMPARE(panel->ShownCounts().first() + panel->ShownCounts().last(), 2);

        // Moving the current cell to a letter column switches the chart to that column's letters:
        // A twice and B once.
        grid.setCurrentIndex(office.Cells().index(2, 4)); // Jane's Q2: the letters' chart
        QTRY_COMPARE(panel->ShownBars(), (QList<QString>{u"A"_s, u"B"_s}));
        QCOMPARE(panel->ShownCounts(), (QList<qsizetype>{2, 1}));
    }
};

QTEST_MAIN(TestGradeStatsPanel)
#include "test_gradestatspanel.moc"
