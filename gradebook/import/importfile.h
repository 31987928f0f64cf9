#pragma once

#include "common/csv/csvtable.h"

#include <QString>

#include <atomic>

namespace Cortelle {

// How much of a file an import reads: a file holds one class, so more than this is not a grade
// file and is refused or cut with a message rather than read into memory.
struct TImportLimits
{
    qint64 MaxFileBytes = 32 * 1024 * 1024;
    qsizetype MaxRows = 20000;
    qsizetype MaxColumns = 256;
    qsizetype MaxFieldBytes = 1024;
};

// A file read for an import: its text as wire text (UTF-8 converted, or Windows-1252 kept when
// the file is not UTF-8; a byte order mark left out), read through once to know its first line
// and its width, and what the teacher must be told. The preview reads the text again for every
// mapping, keeping no row.
struct TImportFile
{
    QByteArray Text;
    char Separator = ',';
    TImportLimits Limits;
    Quillon::TCsvRow FirstLine;
    qsizetype Columns = 0; // of the widest line, within the limit
    qsizetype Lines = 0;   // read, within the limit
    QString Problem;       // set when nothing can be imported
    QString Warning;       // set when some of the file was left out
    bool Cancelled = false;

    // Every line kept, as the preview reads them; for the tests.
    QList<Quillon::TCsvRow> Rows() const;
};

// Reads comma-separated bytes (semicolon-separated when the first line holds more semicolons than
// commas). Safe to run off the window thread; stops soon after cancel turns true.
TImportFile ReadImportBytes(QByteArrayView bytes, const std::atomic<bool>& cancel,
                            const TImportLimits& limits = {});
// The same for a file, refused up front when larger than the limit.
TImportFile ReadImportFile(const QString& path, const std::atomic<bool>& cancel,
                           const TImportLimits& limits = {});

} // namespace Cortelle
