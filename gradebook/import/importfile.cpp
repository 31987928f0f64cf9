/*
 * Reads an import file into wire text and gathers what the mapping dialog needs: the separator,
 * the first line, the widest row and the line count. Text that decodes as UTF-8 is converted to
 * wire text; any other text is kept byte for byte. The scan and the full parse by Rows apply the
 * same limits. The cancel flag is checked between chunks of a fixed size.
 */
#include "gradebook/import/importfile.h"

#include "common/core/ansi.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

using namespace Quillon;

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

constexpr qsizetype ChunkBytes = 256 * 1024;

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decodes chunk by chunk, so a cancel takes effect between chunks; the decoder keeps its state, so
// a sequence split across two chunks still decodes. A cancel ends the check early with true.
bool IsUtf8(QByteArrayView bytes, const std::atomic<bool>& cancel)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    for (qsizetype at = 0; at < bytes.size() && !cancel; at += ChunkBytes) {
        QString piece = decoder.decode(bytes.sliced(at, std::min(ChunkBytes, bytes.size() - at)));
        if (decoder.hasError())
            return false;
    }
    return true;
}

// Only the first line decides. Semicolon wins only with more semicolons than commas, and a tie, no
// separator at all included, gives comma; for example, "a;b;c,d" has 2 against 1 and gives ';'.
char Separator(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    const QByteArrayView first = end < 0 ? bytes : bytes.first(end);
    return first.count(';') > first.count(',') ? ';' : ',';
}

} // namespace

TImportFile ReadImportBytes(QByteArrayView bytes, const std::atomic<bool>& cancel,
                            const TImportLimits& limits)
{
    TImportFile file;
    file.Limits = limits;
    // A leading three-byte mark is dropped before the encoding check and is not part of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // ASCII is the same in both encodings: nothing to convert.
    if (!IsAscii(bytes) && IsUtf8(bytes, cancel))
        file.Text = Quillon::Ansi::ToWire(QString::fromUtf8(bytes));
    else
        file.Text = bytes.toByteArray();
    file.Separator = Separator(file.Text);
    TCsvReader reader(
        file.Separator,
        {.MaxRows = limits.MaxRows, .MaxFields = limits.MaxColumns, .MaxFieldBytes = limits.MaxFieldBytes},
        [&file](const TCsvFields& row) {
            // Lines counts every row the reader hands over, but only the first row is kept whole.
            // Columns ends as the field count of the longest row.
            if (file.Lines++ == 0)
                for (qsizetype i = 0; i < row.size(); ++i)
                    file.FirstLine.append(row[i].toByteArray());
            file.Columns = std::max(file.Columns, row.size());
        });
    const QByteArrayView text(file.Text);
    for (qsizetype at = 0; at < text.size(); at += ChunkBytes) {
        if (cancel) {
            // A cancel returns an otherwise empty file, so no partial text or counts reach the
            // caller.
            file = {};
            file.Cancelled = true;
            return file;
        }
        reader.Feed(text.sliced(at, std::min(ChunkBytes, text.size() - at)));
    }
    reader.Finish();
    // Truncated reports that some limit cut the file. The warning names all three limits, since it
    // does not tell which one did.
    if (reader.Truncated())
        file.Warning = u"Only the first %1 lines, %2 columns and %3 characters of each cell were read."_s
                           .arg(limits.MaxRows)
                           .arg(limits.MaxColumns)
                           .arg(limits.MaxFieldBytes);
    if (file.Lines == 0)
        file.Problem = u"The file holds no lines."_s;
    return file;
}

// Parses the whole text again, with the separator and limits the scan used.
QList<TCsvRow> TImportFile::Rows() const
{
    return ReadCsv(
        Text, Separator,
        {.MaxRows = Limits.MaxRows, .MaxFields = Limits.MaxColumns, .MaxFieldBytes = Limits.MaxFieldBytes});
}

TImportFile ReadImportFile(const QString& path, const std::atomic<bool>& cancel, const TImportLimits& limits)
{
    TImportFile file;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        file.Problem = u"The file could not be read: %1."_s.arg(input.errorString());
        return file;
    }
    // The size is checked before reading and again after reading one byte past the limit, so a
    // file that yields more than its reported size is refused too. MaxFileBytes >> 20 gives whole
    // megabytes; a limit of 8388608 bytes shows as 8.
    if (input.size() > limits.MaxFileBytes) {
        file.Problem =
            u"The file is larger than %1 MB: it is not a class's grades."_s.arg(limits.MaxFileBytes >> 20);
        return file;
    }
    const QByteArray bytes = input.read(limits.MaxFileBytes + 1);
    if (bytes.size() > limits.MaxFileBytes) {
        file.Problem =
            u"The file is larger than %1 MB: it is not a class's grades."_s.arg(limits.MaxFileBytes >> 20);
        return file;
    }
    return ReadImportBytes(bytes, cancel, limits);
}

} // namespace Cortelle
