/*
 * Checks TRecoveryFile inside a temporary state folder that is set before each test. A file is
 * claimed together with a ".lock" beside it and written from a content callback. Changed leads to
 * a single Due within the lag. A second claim on a held path fails until the first holder is
 * released. A failed write throws once, and the file then stops being kept.
 */
#include "common/core/error.h"
#include "common/core/recoveryfile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Quillon::TRecoveryFile;
using namespace Qt::StringLiterals;

namespace {

// Takes in every owner, user, group and other bit, so the comparisons below look at those flags
// only.
constexpr auto AnyPermission = QFileDevice::Permissions(0x7777);

QFileDevice::Permissions PermissionsOf(const QString& path)
{
    return QFile::permissions(path) & AnyPermission;
}

} // namespace

class TestRecoveryFile : public QObject
{
    Q_OBJECT

    QTemporaryDir FHome;

private Q_SLOTS:
    // init runs before every test, so RecoveryFolder resolves inside the temporary home.
    void init() { qputenv("XDG_STATE_HOME", FHome.path().toLocal8Bit()); }

    // The folder is first opened to group and others, and RecoveryFolder must narrow it to the
    // owner alone. The file gets read and write for the owner only. The second Write replaces the
    // first content, and only the file and its lock match "work*".
    void folderAndFile_privateToTheUser_evenWhereTheFolderWasOpen()
    {
        const QString open = FHome.filePath(u"open"_s);
        QVERIFY(QDir().mkpath(open));
        QVERIFY(QFile::setPermissions(open, QFileDevice::Permissions(0x7755)));
        const QString folder = Quillon::RecoveryFolder(u"open"_s);
        QCOMPARE(folder, open);
        QCOMPARE(PermissionsOf(folder), QFileDevice::Permissions(0x7700));

        auto file = TRecoveryFile::Claim(QDir(folder).filePath(u"work"_s), 50);
        QVERIFY(file);
        QByteArray content = "first";
        file->SetContent([&content] { return content; });
        file->Write();
        content = "second";
        file->Write();
        QCOMPARE(file->Read(), QByteArray("second"));
        QCOMPARE(PermissionsOf(file->Path()), QFileDevice::Permissions(0x6600));
        QCOMPARE(QDir(folder).entryList({u"work*"_s}, QDir::Files), (QStringList{u"work"_s, u"work.lock"_s}));
        file->Remove();
        QVERIFY(!file->Exists());
    }

    // A hundred Changed calls within the 200 ms lag give one Due, and a change after that gives a
    // second one.
    void manyChanges_oneWriteDueWithinTheLag()
    {
        auto file = TRecoveryFile::Claim(FHome.filePath(u"lagged"_s), 200);
        QVERIFY(file);
        QSignalSpy due(file.get(), &TRecoveryFile::Due);
        for (int i = 0; i < 100; ++i)
            file->Changed();
        QVERIFY(due.wait(2000));
        QTest::qWait(400);
        QCOMPARE(due.count(), 1);
        file->Changed();
        QVERIFY(due.wait(2000));
        QCOMPARE(due.count(), 2);
    }

    void claim_refusedWhileHeld_grantedOnceReleased()
    {
        const QString path = FHome.filePath(u"shared"_s);
        auto first = TRecoveryFile::Claim(path, 50);
        QVERIFY(first);
        QVERIFY(!TRecoveryFile::Claim(path, 50));
        first.reset();
        QVERIFY(TRecoveryFile::Claim(path, 50));
    }

    // After the failed write, Changed no longer brings Due and Write creates nothing, even once
    // the folder is removed.
    void failedWrite_throwsOnce_thenNoLongerKept()
    {
        auto file = TRecoveryFile::Claim(FHome.filePath(u"gone"_s), 50);
        QVERIFY(file);
        file->SetContent([] { return QByteArray("x"); });
        // A folder in the file's place fails the write, also for root.
        QVERIFY(QDir().mkdir(file->Path()));
        QVERIFY_THROWS_EXCEPTION(Quillon::Error, file->Write());
        QVERIFY(QDir().rmdir(file->Path()));
        QSignalSpy due(file.get(), &TRecoveryFile::Due);
        file->Changed();
        QVERIFY(!due.wait(300));
        file->Write();
        QVERIFY(!file->Exists());
    }
};

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "test_recoveryfile.moc"
