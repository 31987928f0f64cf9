/*
 * Keeps a program's unsaved work in a private file, claimed through a QLockFile beside it. Claim
 * either takes the lock or returns nullptr. The owner then sets the content source and calls
 * Changed on each change. When the single-shot lag timer emits Due, the owner calls Write, so many
 * changes cost one write. Write replaces the file through QSaveFile, and after a failed write the
 * object stops writing.
 */
#include "common/core/recoveryfile.h"

#include "common/core/error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Quillon {

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerFolder = OwnerOnly | QFileDevice::ExeOwner;

QString StateBase(const QString& program)
{
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory specification requires.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir(xdg).filePath(program);
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

} // namespace

QString RecoveryFolder(const QString& program)
{
    const QString folder = StateBase(program);
    // Permissions are set even on a folder that already existed, so an existing folder is narrowed
    // to its owner.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFile::setPermissions(folder, OwnerFolder))
        throw Error(
            u"The folder for unsaved work \"%1\" could not be made."_s.arg(QDir::toNativeSeparators(folder)));
    return folder;
}

std::unique_ptr<TRecoveryFile> TRecoveryFile::Claim(const QString& path, int lagMs)
{
    // Built with new because the constructor is private; a failed claim simply destroys the
    // unlocked object.
    std::unique_ptr<TRecoveryFile> file(new TRecoveryFile(path, lagMs));
    // No wait: a live holder keeps its lock for as long as it runs.
    if (!file->FLock.tryLock(0))
        return nullptr;
    return file;
}

TRecoveryFile::TRecoveryFile(const QString& path, int lagMs) : FPath(path), FLock(path + u".lock"_s)
{
    // A holder is alive exactly while its process is: never age a lock out.
    FLock.setStaleLockTime(0);
    FLag.setSingleShot(true);
    FLag.setInterval(lagMs);
    connect(&FLag, &QTimer::timeout, this, &TRecoveryFile::Due);
}

TRecoveryFile::~TRecoveryFile() = default;

bool TRecoveryFile::Exists() const
{
    return QFile::exists(FPath);
}

QByteArray TRecoveryFile::Read() const
{
    QFile file(FPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            u"\"%1\" could not be read: %2"_s.arg(QDir::toNativeSeparators(FPath), file.errorString()));
    return file.readAll();
}

void TRecoveryFile::Changed()
{
    // A running timer is not restarted, so Due comes at most one lag after the first change. After
    // a failure nothing is scheduled.
    if (!FFailed && !FLag.isActive())
        FLag.start();
}

void TRecoveryFile::Write()
{
    // Stopping the lag here means a direct Write also drops the Due that was pending.
    FLag.stop();
    if (FFailed || !FContent)
        return;
    const QByteArray bytes = FContent();
    // The lambda sets FFailed before the error is built, so each throw below also stops later
    // writes.
    const auto failure = [this](const QString& reason) {
        FFailed = true;
        return Error(u"Unsaved work can no longer be kept in \"%1\": %2"_s.arg(
            QDir::toNativeSeparators(FPath), reason));
    };
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    // On the file being written, before it replaces the old one: never readable by others.
    if (!file.setPermissions(OwnerOnly) || file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        // Cancelling leaves the previous file as it was instead of replacing it with a partial
        // one.
        file.cancelWriting();
        throw failure(reason);
    }
    if (!file.commit())
        throw failure(file.errorString());
}

void TRecoveryFile::Remove()
{
    FLag.stop();
    // A missing file is not treated as an error here.
    QFile::remove(FPath);
}

} // namespace Quillon
