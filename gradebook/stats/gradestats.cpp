#include "gradebook/stats/gradestats.h"

#include "gradebook/grid/stringgridmodel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Cortelle {

namespace {

QByteArrayView Trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && static_cast<unsigned char>(text.front()) <= ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.chop(1);
    return text;
}

class TAccumulator
{
public:
    explicit TAccumulator(std::vector<double>& numbers) : FNumbers(numbers) { FNumbers.clear(); }

    void Add(QByteArrayView text)
    {
        if (const std::optional<double> number = GradeNumber(text))
            FNumbers.push_back(*number);
        else if (const std::optional<QByteArray> letter = GradeLetter(text))
            ++FStats.Letters[*letter];
        else if (!Trimmed(text).isEmpty())
            ++FStats.Others;
    }

    TColumnStats Finish()
    {
        const std::size_t n = FNumbers.size();
        FStats.Count = qsizetype(n);
        if (n == 0)
            return FStats;
        // Each value divided first: a sum of values near the double's limit would overflow.
        double mean = 0;
        double lowest = FNumbers.front();
        double highest = lowest;
        for (const double x : FNumbers) {
            mean += x / double(n);
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        FStats.Mean = mean;
        FStats.Lowest = lowest;
        FStats.Highest = highest;
        std::vector<double> sorted = FNumbers;
        const auto middle = sorted.begin() + std::ptrdiff_t(n / 2);
        std::nth_element(sorted.begin(), middle, sorted.end());
        if (n % 2 == 1) {
            FStats.Median = *middle;
        } else {
            const double below = *std::max_element(sorted.begin(), middle);
            FStats.Median = below / 2 + *middle / 2;
        }
        return FStats;
    }

private:
    std::vector<double>& FNumbers;
    TColumnStats FStats;
};

} // namespace

std::optional<double> GradeNumber(QByteArrayView text)
{
    text = Trimmed(text);
    if (text.startsWith('+'))
        text = text.sliced(1);
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    char buffer[64];
    int commas = 0;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ',') {
            ++commas;
            c = '.';
        } else if (c == '.') {
            point = true;
        } else if (!(c >= '0' && c <= '9') && c != '-' && c != 'e' && c != 'E') {
            return std::nullopt; // no "inf", "nan" or hexadecimal
        }
        buffer[i] = c;
    }
    if (commas > 1 || (commas == 1 && point))
        return std::nullopt; // "1,000.5" and "1,2,3" are not read as grades
    double value = 0;
    const char* end = buffer + text.size();
    const auto [rest, error] = std::from_chars(buffer, end, value);
    if (error != std::errc() || rest != end || !std::isfinite(value))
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
    for (int row = firstRow; row < cells.RowCount(); ++row)
        accumulator.Add(cells.CellText(col, row));
    return accumulator.Finish();
}

} // namespace Cortelle
