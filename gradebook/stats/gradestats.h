#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>

#include <optional>
#include <vector>

namespace Cortelle {

class TStringGridModel;

// A grade read as a number: blanks around it are ignored, a decimal comma counts as a point, and
// only finite values in a double's range are numbers ("1e999", "inf" and "nan" are not).
std::optional<double> GradeNumber(QByteArrayView text);
// A letter grade: one letter, upper-cased, with an optional + or - ("b+" is "B+").
std::optional<QByteArray> GradeLetter(QByteArrayView text);

// What one grade column holds: its numbers and letters, and how many other non-empty texts.
struct TColumnStats
{
    qsizetype Count = 0; // numeric grades
    double Mean = 0;
    double Median = 0;
    double Lowest = 0;
    double Highest = 0;
    QMap<QByteArray, qsizetype> Letters; // letter grade -> how many
    qsizetype Others = 0;                // neither a number nor a letter, blanks left out

    bool operator==(const TColumnStats&) const = default;
};

// The statistics of the texts, keeping the numbers in `numbers` (cleared first) for a chart.
TColumnStats ColumnStats(const QList<QByteArrayView>& texts, std::vector<double>* numbers = nullptr);
// The same for grid column col, rows firstRow to the last row.
TColumnStats ColumnStats(const TStringGridModel& cells, int col, int firstRow,
                         std::vector<double>* numbers = nullptr);

// The statistics of every grade column, kept between changes: only columns marked changed are
// counted again, so a keystroke costs one column, not the whole book.
class TGradeStatsCache
{
public:
    // Every column is counted again at the next Update.
    void ChangedAll() { FAllChanged = true; }
    void Changed(int firstCol, int lastCol);
    // The statistics of grid columns firstCol to the last column, rows firstRow on.
    const QList<TColumnStats>& Update(const TStringGridModel& cells, int firstCol, int firstRow);

private:
    QList<TColumnStats> FStats;
    QList<bool> FChanged; // by grid column
    bool FAllChanged = true;
};

} // namespace Cortelle
