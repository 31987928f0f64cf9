/*
 * Tests TClassRecordPage against a standalone class. Started loads the record settings, and the
 * RecordSettings button opens a dialog that ModalWatcher answers. ClassJoined opens a record
 * folder, and the class model's transcript, boards, minutes and EndClass reach that record.
 * BeforeLogin closes a record that a crashed run left and says which class it was. QSettings is
 * cleared before each test, so settings chosen in one test never reach the next.
 */
#include "console/classrecord/classrecordpage.h"

#include "console/chat/rtfwriter.h"
#include "console/link/classmodel.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/recordingservices.h"
#include "tests/support/standaloneclass.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Brivane;
using namespace Qt::StringLiterals;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the settings dialog: records on or off, in this folder.
ModalWatcher::Answer SetRecord(bool enabled, QString folder)
{
    return [enabled, folder](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        // Checking the dialog's name first gives a clear failure if some other modal window
        // appears.
        QVERIFY2(dialog && dialog->objectName() == u"RecordSettingsDialog"_s, "expected the settings dialog");
        dialog->findChild<QCheckBox*>(u"RecordEnabled"_s)->setChecked(enabled);
        auto* root = dialog->findChild<QLineEdit*>(u"RecordFolder"_s);
        // Selecting all before typing replaces the folder already shown, and Return then ends the
        // dialog so no answer is left pending.
        root->selectAll();
        QTest::keyClicks(root, folder);
        QTest::keyClick(root, Qt::Key_Return);
    };
}

} // namespace

class TestClassRecordPage : public QObject
{
    Q_OBJECT

    StandaloneClass FClass;
    // Records open requests in Calls instead of opening anything, so the test can compare what was
    // asked.
    Quillon::TRecordingShellOpen FShell;

    void chooseRecordFolder(TClassRecordPage& page, bool enabled, const QString& folder)
    {
        ModalWatcher watcher;
        watcher.Then(SetRecord(enabled, folder));
        QTest::mouseClick(page.findChild<QPushButton*>(u"RecordSettings"_s), Qt::LeftButton);
        // No pending answer means the dialog appeared and was answered.
        QCOMPARE(watcher.Pending(), 0);
    }

private Q_SLOTS:
    void init() { QSettings().clear(); }

    // On by default in the user's documents, the place changed in the dialog and remembered.
    void settings_shownChangedRemembered_folderOpened()
    {
        TClassRecordPage page(FClass, FShell, nullptr);
        page.Started();
        QVERIFY(page.Settings().Enabled);
        // The default root lies under the documents folder the tests use.
        QVERIFY(page.Settings().Root.endsWith(u"/tests/documents/Quillon"_s));
        QTemporaryDir root;
        chooseRecordFolder(page, false, root.path() + u"/records"_s);

        TClassRecordPage later(FClass, FShell, nullptr);
        later.Started();
        QCOMPARE(later.Settings().Enabled, false);
        QCOMPARE(later.Settings().Root, root.path() + u"/records"_s);
        later.ClassJoined();
        // With recording off, joining opens no record folder.
        QVERIFY(later.RecordFolder().isEmpty());
        QTest::mouseClick(later.findChild<QPushButton*>(u"OpenClassRecords"_s), Qt::LeftButton);
        // The chosen root is passed to the shell and created on the way, so there is a folder to
        // open.
        QCOMPARE(FShell.Calls, (QList<Quillon::TRecordingShellOpen::Call>{{root.path() + u"/records"_s, 5}}));
        QVERIFY(QFileInfo(root.path() + u"/records"_s).isDir());
    }

    // From joining to the end of the class, what the features announce reaches the folder; the
    // RTF is the bytes the chat's Save writes.
    void wholeClass_recordedFromTheModelsNews()
    {
        QTemporaryDir root;
        TClassRecordPage page(FClass, FShell, nullptr);
        page.Started();
        chooseRecordFolder(page, true, root.path());
        page.ClassJoined();
        const QString folder = page.RecordFolder();
        // The standalone class's course is Algebra, so the record lands in that course folder.
        QVERIFY(folder.startsWith(root.path() + u"/Algebra/"_s));

        QTextDocument transcript;
        QTextCursor cursor(&transcript);
        TClassModel& model = FClass.Class();
        model.ShowTranscript(&transcript);
        cursor.insertText(u"Jane Doe:"_s);
        cursor.insertBlock();
        cursor.insertText(u"hello"_s);
        // Kept within the lag, without the class ending.
        QTRY_COMPARE_WITH_TIMEOUT(ReadAll(folder + u"/.journal/transcript.lines"_s),
                                  QByteArray("Jane Doe:\nhello\n"), 3000);
        QImage board(40, 30, QImage::Format_RGB32);
        board.fill(Qt::yellow);
        model.SendBoard(board);
        model.SendMinutes(QDate(2026, 3, 9), u"agenda"_s);
        cursor.insertBlock();
        cursor.insertText(u"bye"_s);
        // EndClass closes the record: the page drops its folder, the final files are written and
        // the journal is removed.
        model.EndClass();

        QVERIFY(page.RecordFolder().isEmpty());
        QCOMPARE(ReadAll(folder + u"/transcript.txt"_s), QByteArray("Jane Doe:\nhello\nbye\n"));
        QCOMPARE(ReadAll(folder + u"/transcript.rtf"_s), WriteRtf(transcript));
        QCOMPARE(ReadAll(folder + u"/minutes.txt"_s), QByteArray("Date: 2026-03-09\nagenda\n\n"));
        QCOMPARE(QImage(folder + u"/boards/board-001.png"_s).convertToFormat(QImage::Format_RGB32), board);
        QVERIFY(QFileInfo::exists(folder + u"/boards.pdf"_s));
        QVERIFY(!QFileInfo::exists(folder + u"/.journal"_s));
    }

    // A place that cannot be written: one clear notice, and the class goes on unrecorded.
    void unwritablePlace_oneNotice_classGoesOn()
    {
        QTemporaryDir root;
        QFile blocker(root.path() + u"/file"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TClassRecordPage page(FClass, FShell, nullptr);
        page.Started();
        // The root is a regular file, so no record folder can be made under it.
        chooseRecordFolder(page, true, blocker.fileName());
        ModalWatcher watcher;
        watcher.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        page.ClassJoined();
        // Exactly one message box, answered with Ok, says the class is not recorded.
        QCOMPARE(watcher.Pending(), 0);
        QCOMPARE(watcher.SeenBoxes().size(), 1);
        QVERIFY2(watcher.SeenTexts().join(u'\n').contains(u"not recorded"_s),
                 qPrintable(watcher.SeenTexts().join(u'\n')));
        QVERIFY(page.RecordFolder().isEmpty());
        // Boards and the class end go to no record and raise no second notice.
        FClass.Class().SendBoard(QImage(10, 10, QImage::Format_RGB32));
        FClass.Class().EndClass(); // nothing more is said
        QCOMPARE(watcher.SeenBoxes().size(), 1);
    }

    // A record a crashed console left is closed at the next start, telling which class it was.
    void leftoverRecord_closedAtTheNextStart_saysWhichClass()
    {
        QTemporaryDir root;
        QString folder;
        {
            TClassRecordPage crashed(FClass, FShell, nullptr);
            crashed.Started();
            chooseRecordFolder(crashed, true, root.path());
            crashed.ClassJoined();
            folder = crashed.RecordFolder();
            // The journal's class file is copied aside before the page removes the journal on its
            // way out.
            QVERIFY(QFile::copy(folder + u"/.journal"_s + u"/class"_s, root.path() + u"/class"_s));
        }
        // The page closed its record on the way out; put the journal back as a crash leaves it.
        QVERIFY(QDir().mkpath(folder + u"/.journal"_s));
        QVERIFY(QFile::copy(root.path() + u"/class"_s, folder + u"/.journal/class"_s));
        QFile lines(folder + u"/.journal/transcript.lines"_s);
        QVERIFY(lines.open(QIODevice::WriteOnly));
        lines.write("kept before the crash\n");
        lines.close();

        TClassRecordPage next(FClass, FShell, nullptr);
        next.Started();
        ModalWatcher watcher;
        watcher.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // BeforeLogin is where the leftover record is closed and announced; the notice must name
        // the course in quotes and the folder in native separators.
        next.BeforeLogin();
        QCOMPARE(watcher.Pending(), 0);
        const QString said = watcher.SeenTexts().join(u'\n');
        QVERIFY2(said.contains(u"\"Algebra\""_s) && said.contains(QDir::toNativeSeparators(folder)),
                 qPrintable(said));
        QCOMPARE(ReadAll(folder + u"/transcript.txt"_s), QByteArray("kept before the crash\n"));
        QVERIFY(!QFileInfo::exists(folder + u"/.journal"_s));
    }
};

QTEST_MAIN(TestClassRecordPage)
#include "test_classrecordpage.moc"
