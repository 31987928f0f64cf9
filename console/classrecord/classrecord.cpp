/*
 * Keeps a class's record in a folder of its own. While the class runs, transcript lines and
 * minutes are appended to line journals under ".journal", and each whiteboard sent is saved as PNG
 * and SVG; a lock file marks the folder as in use. Start makes and claims a new folder. Resume
 * reopens one that UnfinishedFolders found, as long as no other console holds its lock. Both open
 * the journals before anything is appended. Close turns the journals into the transcript, minutes,
 * attendance and boards files, then removes the journal folder. The class file in the journal is
 * what marks a record as unfinished.
 */
#include "console/classrecord/classrecord.h"

#include "common/core/error.h"
#include "console/chat/rtfwriter.h"
#include "console/chat/transcriptexport.h"
#include "console/classrecord/recordfolder.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextCursor>
#include <QTextDocument>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

namespace {

const QString JournalFolder = u".journal"_s;
const QString ClassFile = u"class"_s;
const QString TranscriptJournal = u"transcript.lines"_s;
const QString MinutesJournal = u"minutes.lines"_s;

[[noreturn]] void Fail(const QString& path, const QString& reason)
{
    throw Error(u"The class record could not write \"%1\": %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit replaces the target, so a failed write
    // leaves any existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(path, file.errorString());
}

// One journal line: backslashes and line breaks escaped, so a line is one record. The bytes are
// UTF-8, in which these three never occur inside another character.
void AppendJournalLine(QByteArray& out, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    // Most lines need no escaping and are copied whole.
    if (!utf8.contains('\\') && !utf8.contains('\n') && !utf8.contains('\r')) {
        out += utf8;
    } else {
        for (const char c : utf8) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else
                out += c;
        }
    }
    // Every record ends in a line feed, the last one too, so splitting the journal leaves an empty
    // piece at the end.
    out += '\n';
}

QByteArray JournalLine(QStringView text)
{
    QByteArray line;
    AppendJournalLine(line, text);
    return line;
}

QString FromJournalLine(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that ends the line is kept as it is; this is how a record cut short in the
        // middle of an escape reads back.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        // Backslash-n gives a line feed and backslash-r a carriage return. Any other escaped
        // character, a backslash included, stands for itself, so a doubled backslash gives one.
        out += next == u'n' ? u'\n' : next == u'r' ? u'\r' : next;
    }
    return out;
}

// The journal's records; a last one cut short by a crash is kept as far as it went.
QStringList ReadJournal(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"The class record could not read \"%1\": %2"_s.arg(QDir::toNativeSeparators(path),
                                                                        file.errorString()));
    QStringList records;
    // "a\nb\n" splits into "a", "b" and an empty piece; only that final empty piece is dropped.
    // "a\nb", cut short by a crash, still gives "b". Empty records in the middle are kept.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i + 1 < lines.size() || !lines[i].isEmpty())
            records += FromJournalLine(lines[i]);
    return records;
}

void OpenAppending(QFile& file, const QString& path)
{
    file.setFileName(path);
    // Append mode lets a resumed record carry on after what its journals already hold.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        Fail(path, file.errorString());
}

void Append(QFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        Fail(file.fileName(), file.errorString());
}

// Without the chat's document (a record closed after a crash) the lines are plain text.
QByteArray RtfOfLines(const QStringList& lines)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // Each line becomes a block of its own, so WriteRtf writes one paragraph per line, with no
    // colour or formatting.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i]);
    }
    return WriteRtf(document);
}

void SaveSvg(const QString& path, const QImage& board)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(path, file.errorString());
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(board.size());
    svg.setViewBox(QRect(QPoint(0, 0), board.size()));
    svg.setTitle(u"Whiteboard"_s);
    {
        // The painter sits in its own scope, so it ends and the SVG is fully written before
        // commit.
        QPainter painter(&svg);
        painter.drawImage(QPoint(0, 0), board);
    }
    if (!file.commit())
        Fail(path, file.errorString());
}

void SavePdf(const QString& path, const QStringList& pictures)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(path, file.errorString());
    {
        QPdfWriter pdf(&file);
        // At 72 dots per inch one pixel is one point, so a page sized in points from the picture
        // holds it exactly.
        pdf.setResolution(72);
        pdf.setPageMargins(QMarginsF());
        QPainter painter;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QImage board(pictures[i]);
            if (board.isNull())
                Fail(pictures[i], u"the picture cannot be read"_s);
            // The page size is set before begin or newPage, so each page takes the size of its own
            // picture.
            pdf.setPageSize(
                QPageSize(QSizeF(board.size()), QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (i == 0)
                painter.begin(&pdf);
            else
                pdf.newPage();
            painter.drawImage(QPoint(0, 0), board);
        }
        painter.end();
    }
    // By this point the writer and the painter have gone out of scope, so the PDF is complete when
    // it is committed.
    if (!file.commit())
        Fail(path, file.errorString());
}

} // namespace

TClassRecord::TClassRecord(QString folder) : FFolder(std::move(folder)) {}

TClassRecord::~TClassRecord() = default;

QString TClassRecord::JournalPath(const QString& name) const
{
    return FFolder + u'/' + JournalFolder + u'/' + name;
}

std::unique_ptr<TClassRecord> TClassRecord::Start(const QString& root, const QString& course,
                                                  const QDateTime& start)
{
    QString folder = NewRecordFolder(root, course, start);
    const QString parent = QFileInfo(folder).path();
    if (!QDir().mkpath(parent))
        Fail(parent, u"the folder cannot be made"_s);
    // Making the folder claims it: two consoles starting in the same minute take two folders.
    for (int attempt = 0; !QDir().mkdir(folder); ++attempt) {
        // A failed mkdir with the folder present means another console took that name, so
        // NewRecordFolder is asked again with the same arguments. A failure with the folder absent
        // is a real error. After 20 taken names it gives up.
        if (attempt == 20 || !QFileInfo::exists(folder))
            Fail(folder, u"the folder cannot be made"_s);
        folder = NewRecordFolder(root, course, start);
    }
    std::unique_ptr<TClassRecord> record(new TClassRecord(folder));
    record->FCourse = course;
    record->FStarted = start;
    // JournalPath with an empty name gives the journal folder itself.
    if (!QDir().mkpath(record->JournalPath({})) || !QDir().mkpath(record->FFolder + u"/boards"_s))
        Fail(record->FFolder, u"the folder cannot be made"_s);
    record->FLock = std::make_unique<QLockFile>(record->JournalPath(u"lock"_s));
    // With a stale time of 0, age alone never makes the lock stale, and tryLock(0) does not wait.
    // A folder held by another console fails at once.
    record->FLock->setStaleLockTime(0);
    if (!record->FLock->tryLock(0))
        Fail(record->JournalPath(u"lock"_s), u"the folder cannot be claimed"_s);
    // Written plainly, not synced: the journal is what a crash may cut short anyway, and a sync
    // here would slow the class's first appends.
    QFile about(record->JournalPath(ClassFile));
    // The class file holds the course as one escaped journal line, then the start time in ISO
    // form. Resume reads both back.
    const QByteArray aboutBytes = JournalLine(course) + start.toString(Qt::ISODate).toUtf8() + '\n';
    if (!about.open(QIODevice::WriteOnly) || about.write(aboutBytes) != aboutBytes.size() || !about.flush())
        Fail(about.fileName(), about.errorString());
    record->OpenJournal();
    return record;
}

std::unique_ptr<TClassRecord> TClassRecord::Resume(const QString& folder)
{
    std::unique_ptr<TClassRecord> record(new TClassRecord(folder));
    record->FLock = std::make_unique<QLockFile>(record->JournalPath(u"lock"_s));
    record->FLock->setStaleLockTime(0);
    if (!record->FLock->tryLock(0))
        return nullptr;
    const QStringList about = ReadJournal(record->JournalPath(ClassFile));
    // value() gives an empty string for a class file that is short or cut off, so the course can
    // be empty and the start time invalid.
    record->FCourse = about.value(0);
    record->FStarted = QDateTime::fromString(about.value(1), Qt::ISODate);
    // Board numbers carry on from the saved PNGs: with three saved, FBoard is 3 and a new board
    // becomes board-004.
    record->FBoard = static_cast<int>(record->BoardFiles().size());
    record->OpenJournal();
    return record;
}

QStringList TClassRecord::UnfinishedFolders(const QString& root)
{
    QStringList folders;
    const QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    for (const QFileInfo& course : QDir(root).entryInfoList(filters, QDir::Name))
        for (const QFileInfo& record : QDir(course.filePath()).entryInfoList(filters, QDir::Name))
            if (QFileInfo::exists(record.filePath() + u'/' + JournalFolder + u'/' + ClassFile))
                folders += record.filePath();
    return folders;
}

void TClassRecord::OpenJournal()
{
    OpenAppending(FTranscript, JournalPath(TranscriptJournal));
    OpenAppending(FMinutes, JournalPath(MinutesJournal));
}

void TClassRecord::AppendTranscript(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        AppendJournalLine(bytes, line);
    Append(FTranscript, bytes);
}

void TClassRecord::AppendMinutes(const QDate& date, const QString& text)
{
    Append(FMinutes, JournalLine(date.toString(Qt::ISODate)) + JournalLine(text));
}

void TClassRecord::Flush()
{
    // flush hands Qt's buffer to the system; nothing is synced to disk.
    if (!FTranscript.flush())
        Fail(FTranscript.fileName(), FTranscript.errorString());
    if (!FMinutes.flush())
        Fail(FMinutes.fileName(), FMinutes.errorString());
}

void TClassRecord::SendBoard(const QImage& board)
{
    // Only the first send after a clear moves to a new number; later sends rewrite that board's
    // files. Send, send, clear, send writes board-001 twice, then board-002.
    if (!FBoardSent) {
        ++FBoard;
        FBoardSent = true;
    }
    // Three-digit padding keeps name order equal to board order up to board 999. BoardFiles and
    // the PDF rely on that order.
    const QString base = FFolder + u"/boards/board-%1"_s.arg(FBoard, 3, 10, QChar(u'0'));
    QSaveFile png(base + u".png"_s);
    if (!png.open(QIODevice::WriteOnly) || !board.save(&png, "PNG") || !png.commit())
        Fail(png.fileName(), png.errorString());
    SaveSvg(base + u".svg"_s, board);
}

void TClassRecord::ClearBoard()
{
    FBoardSent = false;
}

QStringList TClassRecord::BoardFiles() const
{
    QStringList files;
    const QDir boards(FFolder + u"/boards"_s);
    // Only the PNGs are listed: they are the PDF's pages and the count Resume starts from.
    for (const QString& name : boards.entryList({u"board-*.png"_s}, QDir::Files, QDir::Name))
        files += boards.filePath(name);
    return files;
}

QStringList TClassRecord::TranscriptLines() const
{
    return ReadJournal(JournalPath(TranscriptJournal));
}

void TClassRecord::Close(const QByteArray& rtf, const QByteArray& attendanceCsv)
{
    // Flushing first puts every buffered append into the files that are read back next.
    Flush();
    const QStringList lines = TranscriptLines();
    SaveBytes(FFolder + u"/transcript.txt"_s, TranscriptText(lines));
    SaveBytes(FFolder + u"/transcript.html"_s, TranscriptHtml(FCourse, lines));
    // An empty rtf, for a record closed with no chat document, falls back to plain RTF built from
    // the journal lines.
    SaveBytes(FFolder + u"/transcript.rtf"_s, rtf.isEmpty() ? RtfOfLines(lines) : rtf);

    const QStringList minutes = ReadJournal(JournalPath(MinutesJournal));
    QString minutesText;
    // Minutes are stored as date/text pairs. An odd last record, a date whose text a crash cut
    // off, is left out: five records give two entries.
    for (qsizetype i = 0; i + 1 < minutes.size(); i += 2)
        minutesText += u"Date: %1\n%2\n\n"_s.arg(minutes[i], minutes[i + 1]);
    SaveBytes(FFolder + u"/minutes.txt"_s, minutesText.toUtf8());
    // attendance.csv and boards.pdf are written only when there is something to put in them.
    if (!attendanceCsv.isEmpty())
        SaveBytes(FFolder + u"/attendance.csv"_s, attendanceCsv);
    const QStringList boards = BoardFiles();
    if (!boards.isEmpty())
        SavePdf(FFolder + u"/boards.pdf"_s, boards);

    // The class file goes first, while the lock still stands: no other console takes the folder
    // for unfinished between the unlock and the journal's removal.
    if (!QFile::remove(JournalPath(ClassFile)))
        Fail(JournalPath(ClassFile), u"the journal cannot be removed"_s);
    FClosed = true;
    // The journals are closed before their folder is deleted. removeRecursively then takes the
    // unlocked lock file along with the rest of the journal.
    FTranscript.close();
    FMinutes.close();
    FLock->unlock();
    QDir(JournalPath({})).removeRecursively();
}

} // namespace Brivane
