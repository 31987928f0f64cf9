/*
 * Tests the crash-recovery transcript kept beside a chat document. Each TTranscriptRecovery
 * watches one QTextDocument in a shared folder. Its TRecoveryFile emits Due after the document
 * changes, and only the slot the test connects calls Write, which stores WriteRtf of the document.
 * Each file is named transcript-*.rtf and has a .lock beside it. ClaimLeftoverTranscripts offers
 * none whose lock is still held, and it deletes locks left by a finished process. Destroying a
 * recovery object removes its file.
 */
#include "console/chat/rtfwriter.h"
#include "console/chat/transcriptrecovery.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Brivane;
using namespace Qt::StringLiterals;

class TestTranscriptRecovery : public QObject
{
    Q_OBJECT

    static constexpr int LagMs = 50;

    static QStringList transcripts(const QTemporaryDir& folder)
    {
        // The pattern must end in .rtf, so the .lock files beside the transcripts are not counted:
        // 2 while both consoles run, 0 after.
        return QDir(folder.path()).entryList({u"transcript-*.rtf"_s}, QDir::Files);
    }

private Q_SLOTS:
    void twoConsolesAtOnce_eachKeepsItsOwnFile_neitherIsLeftOver()
    {
        QTemporaryDir folder;
        QTextDocument first;
        QTextDocument second;
        {
            TTranscriptRecovery one(first, folder.path(), LagMs);
            TTranscriptRecovery two(second, folder.path(), LagMs);
            // Nothing is written unless something answers Due, so each test connects Due to Write
            // itself.
            QObject::connect(&one.File(), &Quillon::TRecoveryFile::Due, [&one] { one.File().Write(); });
            QObject::connect(&two.File(), &Quillon::TRecoveryFile::Due, [&two] { two.File().Write(); });
            QTextCursor(&first).insertText(u"first class"_s);
            QTextCursor(&second).insertText(u"second class"_s);

            QTRY_VERIFY(one.File().Exists() && two.File().Exists());
            QVERIFY(one.File().Path() != two.File().Path());
            QCOMPARE(one.File().Read(), WriteRtf(first));
            QCOMPARE(two.File().Read(), WriteRtf(second));
            QCOMPARE(transcripts(folder).size(), 2);
            // Both locks are still held by live objects, so neither file counts as a leftover.
            QVERIFY(ClaimLeftoverTranscripts(folder.path()).empty());
        }
        // Leaving the scope destroyed both recovery objects, and their transcript files went with
        // them.
        QVERIFY(transcripts(folder).isEmpty());
    }

    // A console killed before its first write leaves only a lock: the next start clears it. A lock
    // of a console still running stays, and its transcript is never offered.
    void lockOfAKilledRun_cleared_liveOneKept()
    {
        QTemporaryDir folder;
        QTextDocument live;
        TTranscriptRecovery running(live, folder.path(), LagMs);
        // Content and a single Write by hand, with no Due connection, so the live file and its
        // lock exist before the claim runs.
        running.File().SetContent([] { return QByteArray("{\\rtf1 live}"); });
        running.File().Write();

        // A lock as a run leaves it when it is killed: that run's process is gone.
        QProcess gone;
        // The process is started and waited for only to get a PID that no longer belongs to a
        // running process.
        gone.start(u"true"_s, QStringList());
        QVERIFY(gone.waitForStarted());
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString deadLock = folder.filePath(u"transcript-killed.rtf.lock"_s);
        {
            // A real QLockFile supplies the content format of a lock; its lines are copied with
            // the first, the PID, replaced by the finished one, so the forged lock looks like one
            // a killed run left.
            QLockFile model(folder.filePath(u"model.lock"_s));
            QVERIFY(model.tryLock(0));
            QFile modelFile(folder.filePath(u"model.lock"_s));
            QVERIFY(modelFile.open(QIODevice::ReadOnly));
            QList<QByteArray> fields = modelFile.readAll().split('\n');
            fields[0] = QByteArray::number(gonePid);
            QFile dead(deadLock);
            QVERIFY(dead.open(QIODevice::WriteOnly));
            dead.write(fields.join('\n'));
        }

        // The forged lock has no transcript with it, so nothing is offered, but the claim still
        // deletes it while the live lock and file stay.
        QVERIFY(ClaimLeftoverTranscripts(folder.path()).empty());
        QVERIFY(!QFile::exists(deadLock));
        QVERIFY(QFile::exists(running.File().Path() + u".lock"_s));
        QVERIFY(running.File().Exists());
    }

    void laterLines_reachTheFileWithinTheLag()
    {
        QTemporaryDir folder;
        QTextDocument document;
        TTranscriptRecovery recovery(document, folder.path(), LagMs);
        QObject::connect(&recovery.File(), &Quillon::TRecoveryFile::Due,
                         [&recovery] { recovery.File().Write(); });
        QTextCursor cursor(&document);
        cursor.insertText(u"one"_s);
        // Waits for the first write before adding a second paragraph, so the check proves that a
        // later edit is written again.
        QTRY_VERIFY(recovery.File().Exists());
        cursor.insertBlock();
        cursor.insertText(u"two"_s);
        QTRY_COMPARE(recovery.File().Read(), WriteRtf(document));
    }
};

QTEST_MAIN(TestTranscriptRecovery)
#include "test_transcriptrecovery.moc"
