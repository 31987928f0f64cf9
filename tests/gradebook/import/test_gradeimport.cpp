// Import from a CSV file on the real main window: the mapping dialog previews, nothing changes
// until Import is pressed, and the import is one undo step.
#include "gradebook/app/officemainform.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/import/importdialog.h"
#include "tests/support/officesession.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

class TestGradeImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void import_previewThenOneStep()
    {
        OfficeSession office;
        QVERIFY(office.Open("Q1;Q2", "",
                            {"s1", "Jane", "Doe", "jane@example.org", "A;B", //
                             "s2", "Bo", "Li", "bo@example.org", "C;D"}));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"grades.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header lists Q2 before Q1. s2's empty Q1 is left alone, s7 is not in the class, and
        // s1's Q2 "B" equals the current grade, so only two cells differ.
        file.write("Student ID,Q2,Q1\r\ns2,D-,\r\ns7,A,A\r\ns1,B,A+\r\n");
        file.close();

        QToolButton* importButton = nullptr;
        QToolButton* undoButton = nullptr;
        // The buttons are found by their accessible names, not by their place in the toolbar.
        for (auto* button : office.Form().findChildren<QToolButton*>()) {
            if (button->accessibleName() == u"Import grades from a CSV file"_s)
                importButton = button;
            if (button->accessibleName() == u"Undo grade edit"_s)
                undoButton = button;
        }
        QVERIFY(importButton && undoButton);

        // Cancelled in the preview: nothing changes.
        QStringList preview;
        QString summary;
        // Collects each preview row as student | column | before | after, along with the summary
        // label.
        const auto look = [&](QWidget* dialog) {
            preview.clear();
            for (QTreeWidgetItem* item :
                 dialog->findChild<QTreeWidget*>()->findItems(u"*"_s, Qt::MatchWildcard))
                preview << item->text(0) + u" | "_s + item->text(1) + u" | "_s + item->text(2) + u" | "_s +
                               item->text(3);
            for (auto* label : dialog->findChildren<QLabel*>())
                if (label->text().contains(u"would change"_s))
                    summary = label->text();
        };
        // The recording file dialog answers each open dialog with the next queued path.
        auto& dialogs =
            static_cast<Quillon::TRecordingFileDialogs&>(*office.Program().Options.Services.Dialogs);
        dialogs.Answers.push_back(path);
        office.Boxes().Then([&](QWidget* dialog) {
            QVERIFY(qobject_cast<Cortelle::TImportDialog*>(dialog));
            look(dialog);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        importButton->click();
        QTRY_COMPARE(office.Boxes().Pending(), 0);
        QCOMPARE(preview, (QStringList{u"Bo Li | Q2 | D | D-"_s, u"Jane Doe | Q1 | A | A+"_s,
                                       u"Line 3: s7 | not in the class |  | "_s}));
        QCOMPARE(summary, u"2 cells would change; 1 lines name no student of the class."_s);
        // Column 4, row 3 is Bo's Q2, which is still "D" after the cancel.
        QCOMPARE(office.Cells().Cells(4, 3), "D");
        // Undo stays disabled, so the cancel recorded no step.
        QVERIFY(!undoButton->isEnabled());

        // Imported: both cells change, and one undo takes both back.
        dialogs.Answers.push_back(path);
        office.Boxes().Then([&](QWidget* dialog) {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        importButton->click();
        // Waits until the import's change becomes visible in the cells.
        QTRY_COMPARE(office.Cells().Cells(4, 3), "D-");
        QCOMPARE(office.Cells().Cells(3, 2), "A+");
        // s1's Q2 was already "B", so it is not touched.
        QCOMPARE(office.Cells().Cells(4, 2), "B");
        QVERIFY(undoButton->isEnabled());
        // One undo restores both cells and disables undo, so the import was a single step.
        undoButton->click();
        QCOMPARE(office.Cells().Cells(4, 3), "D");
        QCOMPARE(office.Cells().Cells(3, 2), "A");
        QVERIFY(!undoButton->isEnabled());

        // A file that is no grade file is refused with a message.
        dialogs.Answers.push_back(dir.filePath(u"missing.csv"_s));
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        importButton->click();
        QTRY_COMPARE(office.Boxes().Pending(), 0);
        QVERIFY2(office.Boxes().SeenTexts().last().contains(u"could not be read"_s),
                 qPrintable(office.Boxes().SeenTexts().last()));
    }
};

QTEST_MAIN(TestGradeImport)
#include "test_gradeimport.moc"
