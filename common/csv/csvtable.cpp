/*
 * Reads and writes separated text through libcsv. TCsvReader hands each piece of bytes to the
 * parser, whose callbacks OnField and OnRowEnd gather fields either into FRow, which is moved into
 * FRows at each row end, or into FRowText with their ends in FEnds, which are passed to the row
 * handler and then reset. The limits are applied inside those callbacks: rows and fields past them
 * are counted, dropped, and recorded in FTruncated. Feed may be called any number of times, then
 * Finish flushes a last row that has no line break. CsvField and CsvLine go the other way and
 * quote only the fields that need it.
 */
#include "common/csv/csvtable.h"

#include "common/core/error.h"

#include <csv.h>

#include <QString>

#include <new>
#include <utility>

namespace Quillon {

namespace {

// Tells libcsv that no character is a blank to strip, so fields keep their leading and trailing
// blanks.
int NoSpace(unsigned char)
{
    return 0;
}

bool NeedsQuotes(QByteArrayView field, char separator)
{
    // An empty field goes unquoted and reads back as an empty field.
    if (field.isEmpty())
        return false;
    for (const char c : field)
        if (c == separator || c == '"' || c == '\r' || c == '\n')
            return true;
    // Only the ends count: a blank or tab inside the field leaves it unquoted.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return blank(field.front()) || blank(field.back());
}

} // namespace

struct TCsvReader::Parser
{
    csv_parser Csv{};
};

TCsvReader::TCsvReader(char separator, TCsvLimits limits) : FParser(new Parser), FLimits(limits)
{
    // CSV_REPALL_NL makes libcsv report every CR and LF outside quotes to OnRowEnd, which needs
    // them to find empty lines.
    const unsigned char strict = limits.Strict ? (CSV_STRICT | CSV_STRICT_FINI) : 0;
    if (csv_init(&FParser->Csv, CSV_REPALL_NL | strict) != 0) {
        // The destructor does not run when the constructor throws, so the parser is freed here.
        delete FParser;
        throw std::bad_alloc();
    }
    csv_set_delim(&FParser->Csv, static_cast<unsigned char>(separator));
    // The field in hand grows by this much at a time: by libcsv's own 128 bytes, a field of 16 MiB
    // was reallocated 130 000 times.
    csv_set_blk_size(&FParser->Csv, 256 * 1024);
    csv_set_space_func(&FParser->Csv, NoSpace);
}

TCsvReader::TCsvReader(char separator, TCsvLimits limits, TRowHandler onRow) : TCsvReader(separator, limits)
{
    FOnRow = std::move(onRow);
}

TCsvReader::~TCsvReader()
{
    csv_free(&FParser->Csv);
    delete FParser;
}

void TCsvReader::Feed(QByteArrayView bytes)
{
    // csv_parse returns how many bytes it took; fewer than were given means it stopped at an
    // error.
    if (csv_parse(&FParser->Csv, bytes.data(), std::size_t(bytes.size()), OnField, OnRowEnd, this) !=
        std::size_t(bytes.size()))
        throw Quillon::Error(QString::fromUtf8(csv_strerror(csv_error(&FParser->Csv))));
}

void TCsvReader::Finish()
{
    if (csv_fini(&FParser->Csv, OnField, OnRowEnd, this) != 0)
        throw Quillon::Error(QString::fromUtf8(csv_strerror(csv_error(&FParser->Csv))));
}

void TCsvReader::OnField(void* field, size_t length, void* data)
{
    auto& self = *static_cast<TCsvReader*>(data);
    self.FAfterCr = false;
    // The count rises even for a dropped field, so OnRowEnd never takes a row of dropped fields
    // for an empty line; once MaxRows rows are read, every later field is dropped.
    if (self.FFieldsInRow++ >= self.FLimits.MaxFields || self.FRowsRead >= self.FLimits.MaxRows) {
        self.FTruncated = true;
        return;
    }
    qsizetype size = qsizetype(length);
    if (size > self.FLimits.MaxFieldBytes) {
        size = self.FLimits.MaxFieldBytes;
        self.FTruncated = true;
    }
    if (self.FOnRow) {
        self.FRowText.append(static_cast<const char*>(field), size);
        self.FEnds.append(self.FRowText.size());
        return;
    }
    self.FRow.append(QByteArray(static_cast<const char*>(field), size));
}

// Every CR and LF outside a field comes here: the one that ends a row, and the ones of empty lines.
void TCsvReader::OnRowEnd(int terminator, void* data)
{
    auto& self = *static_cast<TCsvReader*>(data);
    // An LF right after a CR, with no field between them, is the second half of a CR LF:
    // "a\r\n\r\n" gives the row "a" and one empty row, not four rows.
    const bool lfOfCrLf = terminator == CSV_LF && self.FAfterCr && self.FFieldsInRow == 0;
    self.FAfterCr = terminator == CSV_CR;
    if (lfOfCrLf)
        return;
    if (self.FOnRow) {
        if (self.FFieldsInRow == 0)
            self.FEnds.append(0); // an empty line: one empty cell
        if (self.FRowsRead++ < self.FLimits.MaxRows)
            self.FOnRow(TCsvFields(self.FRowText, self.FEnds));
        else
            self.FTruncated = true;
        self.FRowText.truncate(0); // keeps its room for the next row
        self.FEnds.resize(0);
        self.FFieldsInRow = 0;
        return;
    }
    if (self.FFieldsInRow == 0)
        self.FRow.append(QByteArray()); // an empty line: one empty cell
    const qsizetype width = self.FRow.size();
    if (self.FRowsRead++ < self.FLimits.MaxRows)
        self.FRows.append(std::exchange(self.FRow, {}));
    else
        self.FTruncated = true;
    // The exchange already left FRow empty; clearing it again keeps the reserve below independent
    // of that.
    self.FRow.clear();
    self.FRow.reserve(width); // rows of a file are mostly as wide as the one before
    self.FFieldsInRow = 0;
}

QList<TCsvRow> ReadCsv(QByteArrayView bytes, char separator, TCsvLimits limits)
{
    TCsvReader reader(separator, limits);
    reader.Feed(bytes);
    reader.Finish();
    return reader.TakeRows();
}

QByteArray CsvField(QByteArrayView field, char separator)
{
    if (!NeedsQuotes(field, separator))
        return field.toByteArray();
    // Room for the worst case, where every byte is a quote that gets doubled, plus two enclosing
    // quotes: 3 bytes need 8. The string is then cut to what csv_write actually wrote.
    QByteArray out(field.size() * 2 + 2, Qt::Uninitialized);
    out.resize(
        qsizetype(csv_write(out.data(), std::size_t(out.size()), field.data(), std::size_t(field.size()))));
    return out;
}

QByteArray CsvLine(const TCsvRow& fields, char separator)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += CsvField(fields[i], separator);
    }
    line += "\r\n";
    return line;
}

} // namespace Quillon
