/*
 * Reads grade texts as numbers or letter grades and summarises a column. ColumnStats feeds each
 * cell through TAccumulator, which sorts it into a number, a letter or another text and keeps the
 * numbers for the mean and the median. TGradeStatsCache keeps one summary per grade column and
 * counts again only the columns marked changed since the last Update.
 */
#include "gradebook/stats/gradestats.h"

#include "gradebook/grid/stringgridmodel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Cortelle {

namespace {

QByteArrayView Trimmed(QByteArrayView text)
{
    // Every byte at or below the space counts as a blank, control characters included.
    while (!text.isEmpty() && static_cast<unsigned char>(text.front()) <= ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.chop(1);
    return text;
}

class TAccumulator
{
public:
    // The vector is the caller's when one is given; it is cleared so that it holds only this
    // column's numbers.
    explicit TAccumulator(std::vector<double>& numbers) : FNumbers(numbers) { FNumbers.clear(); }
    void Reserve(std::size_t count) { FNumbers.reserve(count); }

    void Add(QByteArrayView text)
    {
        if (const std::optional<double> number = GradeNumber(text)) {
            const double x = *number;
            FNumbers.push_back(x);
            FSum += x;
            // The first number sets both bounds, so no starting value can lie outside the data.
            if (FNumbers.size() == 1) {
                FStats.Lowest = x;
                FStats.Highest = x;
            } else {
                FStats.Lowest = std::min(FStats.Lowest, x);
                FStats.Highest = std::max(FStats.Highest, x);
            }
        } else if (const std::optional<QByteArray> letter = GradeLetter(text)) {
            ++FStats.Letters[*letter];
        } else if (!Trimmed(text).isEmpty()) {
            ++FStats.Others;
        }
    }

    // The numbers are left in no particular order.
    TColumnStats Finish()
    {
        const std::size_t n = FNumbers.size();
        FStats.Count = qsizetype(n);
        // With no numbers, Mean, Median, Lowest and Highest stay 0; only Count tells them apart
        // from real zeros.
        if (n == 0)
            return FStats;
        FStats.Mean = FSum / double(n);
        if (!std::isfinite(FStats.Mean)) {
            // The sum overflowed: each value divided first keeps it in range.
            double mean = 0;
            for (const double x : FNumbers)
                mean += x / double(n);
            FStats.Mean = mean;
        }
        const auto middle = FNumbers.begin() + std::ptrdiff_t(n / 2);
        // nth_element puts the element at n/2 where sorting would put it, with nothing larger
        // before it. For n = 4 the median averages the largest of the lower two with element 2.
        std::nth_element(FNumbers.begin(), middle, FNumbers.end());
        if (n % 2 == 1) {
            FStats.Median = *middle;
        } else {
            const double below = *std::max_element(FNumbers.begin(), middle);
            // Both values are halved before they are added, so two values near the double maximum
            // do not overflow.
            FStats.Median = below / 2 + *middle / 2;
        }
        return FStats;
    }

private:
    std::vector<double>& FNumbers;
    TColumnStats FStats;
    double FSum = 0;
};

} // namespace

std::optional<double> GradeNumber(QByteArrayView text)
{
    if (!text.isEmpty() &&
        (static_cast<unsigned char>(text.front()) <= ' ' || static_cast<unsigned char>(text.back()) <= ' '))
        text = Trimmed(text);
    if (text.startsWith('+'))
        text = text.sliced(1);
    // The 64-byte limit also bounds the buffer that the decimal-comma path copies into.
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    // The general format reads no hexadecimal; "inf" and "nan" are read and then refused.
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // from_chars must consume the whole text; "12abc" fails here and then fails the comma check
    // too.
    if (error == std::errc() && rest == end)
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    // A decimal comma: exactly one, and no point ("1,000.5" and "1,2,3" are not grades).
    const qsizetype comma = text.indexOf(',');
    if (comma < 0 || text.indexOf(',', comma + 1) >= 0 || text.contains('.'))
        return std::nullopt;
    char buffer[64];
    std::copy(text.begin(), text.end(), buffer);
    // The comma becomes a point in a copy, so "7,5" reads as 7.5.
    buffer[comma] = '.';
    const char* bufferEnd = buffer + text.size();
    const std::from_chars_result read = std::from_chars(buffer, bufferEnd, value);
    if (read.ec != std::errc() || read.ptr != bufferEnd || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QByteArray> GradeLetter(QByteArrayView text)
{
    text = Trimmed(text);
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    const char letter = text[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return std::nullopt;
    if (text.size() == 2 && text[1] != '+' && text[1] != '-')
        return std::nullopt;
    QByteArray grade = text.toByteArray();
    // Clearing bit 0x20 upper-cases an ASCII letter; the character was checked above to be A-Z or
    // a-z.
    grade[0] = static_cast<char>(letter & ~0x20);
    return grade;
}

TColumnStats ColumnStats(const QList<QByteArrayView>& texts, std::vector<double>* numbers)
{
    std::vector<double> own;
    TAccumulator accumulator(numbers ? *numbers : own);
    for (const QByteArrayView text : texts)
        accumulator.Add(text);
    return accumulator.Finish();
}

TColumnStats ColumnStats(const TStringGridModel& cells, int col, int firstRow, std::vector<double>* numbers)
{
    std::vector<double> own;
    TAccumulator accumulator(numbers ? *numbers : own);
    accumulator.Reserve(std::size_t(std::max(0, cells.RowCount() - firstRow)));
    for (int row = firstRow; row < cells.RowCount(); ++row)
        accumulator.Add(cells.CellText(col, row));
    return accumulator.Finish();
}

void TGradeStatsCache::Changed(int firstCol, int lastCol)
{
    // Once every column is marked, marking single columns adds nothing; an empty or reversed range
    // marks none.
    if (FAllChanged || lastCol < firstCol)
        return;
    // A span of more than 65 columns is taken as a change to all of them, which keeps FChanged
    // small.
    if (lastCol - firstCol > 64) {
        FAllChanged = true;
        return;
    }
    if (FChanged.size() <= lastCol)
        FChanged.resize(lastCol + 1, false);
    for (int col = std::max(firstCol, 0); col <= lastCol; ++col)
        FChanged[col] = true;
}

const QList<TColumnStats>& TGradeStatsCache::Update(const TStringGridModel& cells, int firstCol, int firstRow)
{
    const int columns = std::max(0, cells.ColCount() - firstCol);
    // A change in the number of grade columns shifts every index, so all the columns are counted
    // again.
    if (FStats.size() != columns) {
        FStats.resize(columns);
        FAllChanged = true;
    }
    for (int i = 0; i < columns; ++i) {
        const int col = firstCol + i;
        // FChanged is indexed by grid column, not by position in FStats, and may be shorter than
        // the grid.
        if (FAllChanged || (col < FChanged.size() && FChanged[col]))
            FStats[i] = ColumnStats(cells, col, firstRow);
    }
    FChanged.fill(false);
    FAllChanged = false;
    return FStats;
}

} // namespace Cortelle
