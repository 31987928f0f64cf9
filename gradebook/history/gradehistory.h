#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Cortelle {

// One line of a course's history: a grade changed (student, column, before and after) or an
// upload sent or refused. Texts are wire texts.
struct THistoryEntry
{
    QDateTime Time;
    QByteArray Kind; // "change", "sent" or "refused"
    QByteArray Student;
    QByteArray Column;
    QByteArray Before;
    QByteArray After;

    bool operator==(const THistoryEntry&) const = default;
};

// The history file's line for an entry: CSV (libcsv) of the UTC time, the kind and the texts.
QByteArray HistoryLine(const THistoryEntry& entry);
// The last maxEntries entries of a history file; lines that are not entries are skipped.
QList<THistoryEntry> ReadHistory(QByteArrayView bytes, qsizetype maxEntries);
// The history for the teacher: UTF-8 CSV with a heading line.
QByteArray HistoryCsv(const QList<THistoryEntry>& entries);
// The history file's name for a teacher's course, beside the grade drafts.
QString GradeHistoryFileName(const QByteArray& teacher, const QByteArray& course);

} // namespace Cortelle
