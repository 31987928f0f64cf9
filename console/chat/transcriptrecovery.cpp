/*
 * Keeps the transcript shown in a document in a recovery file with a name of its own, rewritten
 * from the document as RTF. The constructor claims the file, gives it WriteRtf as its content and
 * connects the document's changes to it; the destructor removes the file. After a crash,
 * ClaimLeftoverTranscripts takes over every transcript file no running console holds and clears
 * locks left without a file.
 */
#include "console/chat/transcriptrecovery.h"

#include "common/core/error.h"
#include "console/chat/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Brivane {

namespace {

const QString TranscriptPrefix = u"transcript-"_s;
const QString TranscriptSuffix = u".rtf"_s;

} // namespace

TTranscriptRecovery::TTranscriptRecovery(const QTextDocument& document, const QString& folder, int lagMs)
{
    // A fresh UUID per run gives each console its own file name in a shared folder.
    const QString name =
        TranscriptPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + TranscriptSuffix;
    FFile = Quillon::TRecoveryFile::Claim(QDir(folder).filePath(name), lagMs);
    // Claim gives null when the file cannot be taken. Throwing here means no object exists, so the
    // destructor never runs on a null FFile.
    if (!FFile)
        throw Quillon::Error(u"The transcript's recovery file \"%1\" is in use."_s.arg(name));
    // The lambda holds a reference to the document, so the document has to stay alive for as long
    // as the file may ask it for content.
    FFile->SetContent([&document] { return WriteRtf(document); });
    QObject::connect(&document, &QTextDocument::contentsChanged, FFile.get(),
                     &Quillon::TRecoveryFile::Changed);
}

TTranscriptRecovery::~TTranscriptRecovery()
{
    FFile->Remove();
}

std::vector<std::unique_ptr<Quillon::TRecoveryFile>> ClaimLeftoverTranscripts(const QString& folder)
{
    std::vector<std::unique_ptr<Quillon::TRecoveryFile>> leftovers;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({TranscriptPrefix + u'*' + TranscriptSuffix}, QDir::Files, QDir::Name);
    // Claim fails for a file whose lock another running console holds, so those files are skipped
    // and stay with that console.
    for (const QString& name : names)
        if (auto file = Quillon::TRecoveryFile::Claim(dir.filePath(name), TranscriptLagMs))
            leftovers.push_back(std::move(file));
    // A run that was killed before its first write leaves only its lock: claimed and released,
    // it goes, so such locks do not pile up. The locks of running consoles stay theirs.
    const QStringList locks =
        dir.entryList({TranscriptPrefix + u'*' + TranscriptSuffix + u".lock"_s}, QDir::Files, QDir::Name);
    for (const QString& lock : locks) {
        // chopped(5) strips ".lock", so "transcript-x.rtf.lock" gives the path of
        // "transcript-x.rtf".
        const QString path = dir.filePath(lock.chopped(5));
        if (!QFile::exists(path))
            Quillon::TRecoveryFile::Claim(path, TranscriptLagMs);
    }
    return leftovers;
}

} // namespace Brivane
