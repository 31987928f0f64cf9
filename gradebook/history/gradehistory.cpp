/*
 * Converts history entries into file lines and back, and into a CSV export for the teacher.
 * HistoryLine writes one entry with a UTC time to the millisecond and each text cut to
 * MaxTextBytes. ReadHistory parses such lines with the same field cap, drops anything that is not
 * a well-formed entry, and keeps only the newest ones. HistoryCsv turns the wire texts into UTF-8
 * for the export.
 */
#include "gradebook/history/gradehistory.h"

#include "common/core/ansi.h"
#include "common/csv/csvtable.h"
#include "gradebook/book/gradedraft.h"

using namespace Quillon;

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

// Cap on each text field. HistoryLine cuts the texts to it, and ReadHistory applies the same cap
// to each field it reads.
constexpr qsizetype MaxTextBytes = 1024;

QByteArray Utf8(const QByteArray& wire)
{
    return Quillon::Ansi::ToDisplay(wire).toUtf8();
}

} // namespace

QByteArray HistoryLine(const THistoryEntry& entry)
{
    return CsvLine({entry.Time.toUTC().toString(Qt::ISODateWithMs).toLatin1(), entry.Kind,
                    entry.Student.left(MaxTextBytes), entry.Column.left(MaxTextBytes),
                    entry.Before.left(MaxTextBytes), entry.After.left(MaxTextBytes)});
}

QList<THistoryEntry> ReadHistory(QByteArrayView bytes, qsizetype maxEntries)
{
    QList<THistoryEntry> entries;
    TCsvReader reader(',', {.MaxFields = 6, .MaxFieldBytes = MaxTextBytes}, [&](const TCsvFields& row) {
        // A line with any other number of fields is not an entry and is skipped.
        if (row.size() != 6)
            return;
        THistoryEntry entry{QDateTime::fromString(QString::fromLatin1(row[0]), Qt::ISODateWithMs),
                            row[1].toByteArray(),
                            row[2].toByteArray(),
                            row[3].toByteArray(),
                            row[4].toByteArray(),
                            row[5].toByteArray()};
        // The time must parse and the kind must be one of the three known kinds; anything else is
        // dropped without an error.
        if (!entry.Time.isValid() ||
            (entry.Kind != "change" && entry.Kind != "sent" && entry.Kind != "refused"))
            return;
        entries.append(std::move(entry));
        if (entries.size() > 2 * maxEntries) // keeps memory bounded on a long file
            entries.remove(0, entries.size() - maxEntries);
    });
    reader.Feed(bytes);
    reader.Finish();
    // Trimming at twice the limit, and again here, leaves the newest maxEntries. With maxEntries
    // 3, the seventh entry makes 7 > 6 and drops the list to the last 3; this final trim then
    // leaves at most 3.
    if (entries.size() > maxEntries)
        entries.remove(0, entries.size() - maxEntries);
    return entries;
}

QByteArray HistoryCsv(const QList<THistoryEntry>& entries)
{
    QByteArray text("\xEF\xBB\xBF");
    text += CsvLine({"Time", "Event", "Student", "Column", "Before", "After"});
    // The export writes times to the second only, unlike the file lines, which keep milliseconds.
    for (const THistoryEntry& entry : entries)
        text += CsvLine({entry.Time.toUTC().toString(Qt::ISODate).toLatin1(), entry.Kind, Utf8(entry.Student),
                         Utf8(entry.Column), Utf8(entry.Before), Utf8(entry.After)});
    return text;
}

QString GradeHistoryFileName(const QByteArray& teacher, const QByteArray& course)
{
    // Derived from the draft's name: the ".draft" suffix is chopped and ".history" added, so both
    // files share a folder and a stem.
    QString name = GradeDraftFileName(teacher, course);
    name.chop(u".draft"_s.size());
    return name + u".history"_s;
}

} // namespace Cortelle
