/*
 * Writes records through libcsv's csv_write, which quotes each field. Reads them with libcsv's
 * callback parser, whose two callbacks add fields to the current record and move it to the list at
 * each record end. ParseRecords frees the parser before it throws, so a malformed text leaves
 * nothing allocated.
 */
#include "console/overview/csvrecords.h"

#include "common/core/error.h"

#include <csv.h>

namespace Brivane::Csv {

using namespace Qt::StringLiterals;

void AppendRecord(QByteArray& out, const TRecord& fields)
{
    bool first = true;
    for (const QByteArray& field : fields) {
        if (!first)
            out += ',';
        first = false;
        // Each byte at most twice, and the two quotes around.
        const qsizetype at = out.size();
        // For example, a 3-byte field of quotes needs 3 * 2 + 2 = 8 bytes; the buffer is then
        // shrunk to what csv_write wrote.
        out.resize(at + field.size() * 2 + 2);
        const std::size_t written = csv_write(out.data() + at, static_cast<std::size_t>(field.size() * 2 + 2),
                                              field.constData(), static_cast<std::size_t>(field.size()));
        out.resize(at + static_cast<qsizetype>(written));
    }
    out += "\r\n";
}

namespace {

struct TParse
{
    std::vector<TRecord> records;
    TRecord current;
};

void FieldEnd(void* field, std::size_t size, void* data)
{
    auto* parse = static_cast<TParse*>(data);
    parse->current << QByteArray(static_cast<const char*>(field), static_cast<qsizetype>(size));
}

void RecordEnd(int, void* data)
{
    auto* parse = static_cast<TParse*>(data);
    parse->records.push_back(std::move(parse->current));
    // The moved-from list is reset to a known empty state for the next record.
    parse->current = {};
}

} // namespace

std::vector<TRecord> ParseRecords(QByteArrayView text)
{
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw Quillon::Error(u"Out of memory reading comma-separated values."_s);
    TParse parse;
    const auto size = static_cast<std::size_t>(text.size());
    // Success needs every byte consumed and csv_fini to accept the end; csv_fini also delivers a
    // last record that has no line end.
    const bool parsed = csv_parse(&parser, text.data(), size, FieldEnd, RecordEnd, &parse) == size &&
                        csv_fini(&parser, FieldEnd, RecordEnd, &parse) == 0;
    // The error is read before csv_free releases the parser.
    const int error = csv_error(&parser);
    csv_free(&parser);
    if (!parsed)
        throw Quillon::Error(u"The comma-separated values are not well formed: %1."_s.arg(
            QString::fromUtf8(csv_strerror(error))));
    return std::move(parse.records);
}

} // namespace Brivane::Csv
