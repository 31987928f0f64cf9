#include "gradebook/import/importfile.h"

#include "common/core/ansi.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

constexpr qsizetype ChunkBytes = 256 * 1024;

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
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const bool utf8 = IsUtf8(bytes, cancel);
    TCsvReader reader(
        Separator(bytes),
        {.MaxRows = limits.MaxRows, .MaxFields = limits.MaxColumns, .MaxFieldBytes = limits.MaxFieldBytes});
    for (qsizetype at = 0; at < bytes.size(); at += ChunkBytes) {
        if (cancel) {
            file.Cancelled = true;
            return file;
        }
        reader.Feed(bytes.sliced(at, std::min(ChunkBytes, bytes.size() - at)));
    }
    reader.Finish();
    if (reader.Truncated())
        file.Warning = u"Only the first %1 lines, %2 columns and %3 characters of each cell were read."_s
                           .arg(limits.MaxRows)
                           .arg(limits.MaxColumns)
                           .arg(limits.MaxFieldBytes);
    file.Rows = reader.TakeRows();
    if (utf8)
        for (TCsvRow& row : file.Rows)
            for (QByteArray& field : row)
                field = Quillon::Ansi::ToWire(QString::fromUtf8(field));
    if (file.Rows.isEmpty())
        file.Problem = u"The file holds no lines."_s;
    return file;
}

TImportFile ReadImportFile(const QString& path, const std::atomic<bool>& cancel, const TImportLimits& limits)
{
    TImportFile file;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        file.Problem = u"The file could not be read: %1."_s.arg(input.errorString());
        return file;
    }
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
