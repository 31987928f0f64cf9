#pragma once

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

class QImage;

namespace Brivane {

// The record of one class in a folder of its own, written as the class goes: transcript lines
// and minutes are appended to a journal (nothing already written is written again), each sent
// board is written when sent. Close writes the final files, each replaced atomically, then
// drops the journal; a folder that still holds a journal is a record not closed yet, which the
// next start can close from what the journal kept. Widget-free; every failure throws
// Quillon::Error naming the file.
class TClassRecord
{
public:
    // A new record of the class that started now, in a new folder under root.
    static std::unique_ptr<TClassRecord> Start(const QString& root, const QString& course,
                                               const QDateTime& start);
    // The unfinished record in folder, claimed for this run; null when a running console holds it.
    static std::unique_ptr<TClassRecord> Resume(const QString& folder);
    // The folders under root (<root>/<course>/<class>) that hold a journal.
    static QStringList UnfinishedFolders(const QString& root);

    ~TClassRecord();

    const QString& Folder() const { return FFolder; }
    // The course and the start as the journal keeps them, e.g. for naming the class.
    const QString& Course() const { return FCourse; }
    const QDateTime& Started() const { return FStarted; }

    // Appended to the journal, flushed by Flush.
    void AppendTranscript(const QStringList& lines);
    void AppendMinutes(const QDate& date, const QString& text);
    // Writes the board at once: the current board's PNG and SVG are replaced until a Clear.
    void SendBoard(const QImage& board);
    // The next board sent is a new one, when the current one was sent.
    void ClearBoard();
    // Hands what was appended to the system.
    void Flush();

    // The final files: transcript.txt, transcript.html, transcript.rtf (the given RTF, or one made
    // from the journal's lines when empty), minutes.txt, attendance.csv (when csv is not empty),
    // boards.pdf with one page per board; then the journal goes. Throws and keeps the journal
    // when a file cannot be written.
    void Close(const QByteArray& rtf, const QByteArray& attendanceCsv);
    bool Closed() const { return FClosed; }

    // Readable lines of the journal's transcript, as they are kept.
    QStringList TranscriptLines() const;

private:
    explicit TClassRecord(QString folder);
    void OpenJournal();
    QString JournalPath(const QString& name) const;
    QStringList BoardFiles() const;

    QString FFolder;
    QString FCourse;
    QDateTime FStarted;
    std::unique_ptr<QLockFile> FLock;
    QFile FTranscript;
    QFile FMinutes;
    int FBoard = 0;
    bool FBoardSent = false;
    bool FClosed = false;
};

} // namespace Brivane
