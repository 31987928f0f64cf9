// The grade history on the real main window: changes and uploads are listed, kept across a restart
// of the office, and exported as CSV.
#include "gradebook/app/officemainform.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/history/gradehistorytool.h"
#include "tests/support/officesession.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Five fields per student: ID, first name, last name, email, and grades separated by ';'.
const QList<QByteArray> Roster{"s1", "Jane", "Doe", "jane@example.org", "A;B", //
                               "s2", "Bo",   "Li",  "bo@example.org",   "C;D"};

// Flattens each entry to "kind student column before->after"; empty fields leave bare spaces, as
// in "refused   ->".
QStringList Kinds(const QList<Cortelle::THistoryEntry>& entries)
{
    QStringList kinds;
    for (const Cortelle::THistoryEntry& entry : entries)
        kinds << QString::fromLatin1(entry.Kind + ' ' + entry.Student + ' ' + entry.Column + ' ' +
                                     entry.Before + "->" + entry.After);
    return kinds;
}

} // namespace

class TestGradeHistoryTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void history_keptAcrossRestart_andExported()
    {
        // Both sessions use this directory as their state home, so the history written by the
        // first is read by the second.
        QTemporaryDir state;
        // The refused upload comes after the change it refused; typing on makes a change of its own.
        const QStringList expected{u"change s1 Jane Doe Q1 A->A-x"_s, u"change s2 Bo Li Q2 D->D;"_s,
                                   u"refused   ->"_s, u"change s2 Bo Li Q2 D;->D+"_s, u"sent   ->"_s};
        {
            // The first session lives in an inner scope and ends before the second opens, which
            // stands for a restart.
            OfficeSession office;
            office.SetStateHome(state.path());
            QVERIFY(office.Open("Q1;Q2", "", Roster));
            // Key clicks reach a widget only in the active window, so the main window is activated
            // and waited for before typing.
            office.Form().findChild<QTabWidget*>(u"PageControl_Main"_s)->setCurrentIndex(0);
            office.Form().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&office.Form()));
            Cortelle::TStringGrid& grid = office.Grid();
            grid.setFocus();
            // Finds the in-place editor as the visible QLineEdit in the grid's viewport; it
            // returns null while no editor is open.
            const auto editor = [&grid]() -> QLineEdit* {
                for (QLineEdit* line : grid.viewport()->findChildren<QLineEdit*>())
                    if (line->isVisible())
                        return line;
                return nullptr;
            };
            // Selects the cell (index takes row then column), waits for the editor to open, and
            // presses End so the text is appended to the grade.
            const auto type = [&](int col, int row, const QString& text) {
                grid.setCurrentIndex(office.Cells().index(row, col));
                QTRY_VERIFY(editor());
                QTest::keyClick(editor(), Qt::Key_End);
                QTest::keyClicks(editor(), text);
            };
            type(3, 2, u"-x"_s); // Jane's Q1, three keystrokes: one change
            type(4, 3, u";"_s);  // Bo's Q2: a text the upload refuses
            // Queues an OK click for the message box the refused upload shows; that upload becomes
            // the "refused" entry.
            office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
            office.Action("Action_SaveData").trigger();
            // Waits until the queued message box has been handled.
            QTRY_COMPARE(office.Boxes().Pending(), 0);
            office.Form().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&office.Form()));
            // The editor reopens on Bo's Q2, so Backspace removes the ";" and "+" makes "D+", a
            // change of its own.
            grid.setFocus();
            QTRY_VERIFY(editor());
            QTest::keyClick(editor(), Qt::Key_End);
            QTest::keyClick(editor(), Qt::Key_Backspace);
            QTest::keyClicks(editor(), u"+"_s);
            // This time the upload is accepted and recorded as "sent".
            office.Action("Action_SaveData").trigger();
            QCOMPARE(Kinds(office.Form().History().Entries()), expected);
        }
        OfficeSession again;
        again.SetStateHome(state.path());
        QVERIFY(again.Open("Q1;Q2", "", Roster));
        Cortelle::TGradeHistoryTool& history = again.Form().History();
        // The reopened session lists the same five entries in the same order, read back from the
        // state home.
        QCOMPARE(Kinds(history.Entries()), expected);

        // Listed in the history window, and exported from there.
        const QString exported = state.filePath(u"history.csv"_s);
        // The recording file dialog answers the next save dialog with this path.
        static_cast<Quillon::TRecordingFileDialogs&>(*again.Program().Options.Services.Dialogs)
            .Answers.push_back(exported);
        int listed = 0;
        // Runs on the history dialog: counts its rows, presses Export, then closes the dialog.
        again.Boxes().Then([&](QWidget* dialog) {
            listed = dialog->findChild<QTreeWidget*>()->topLevelItemCount();
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->text().startsWith(u"Export"_s))
                    button->click();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
        });
        history.Action()->trigger();
        QTRY_COMPARE(again.Boxes().Pending(), 0);
        QCOMPARE(listed, 5);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Each line ends with CRLF and the split is on '\n': the header, five entries and an empty
        // piece after the last newline give 7 pieces, each line keeping its '\r'.
        QCOMPARE(lines.size(), 7);
        QVERIFY2(lines[1].endsWith(",change,s1 Jane Doe,Q1,A,A-x\r"), lines[1].constData());
    }
};

QTEST_MAIN(TestGradeHistoryTool)
#include "test_gradehistorytool.moc"
