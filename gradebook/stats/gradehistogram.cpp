/*
 * Sorts a column's grades into bars for its chart. Letter bars are used when the letter grades
 * outnumber the numbers; otherwise the numbers go into maxBars equal ranges from the lowest to the
 * highest.
 */
#include "gradebook/stats/gradehistogram.h"

#include <algorithm>
#include <cmath>

namespace Cortelle {

namespace {

QString Number(double value)
{
    return QString::number(value, 'g', 4);
}

} // namespace

THistogram GradeHistogram(const TColumnStats& stats, const std::vector<double>& numbers, int maxBars)
{
    THistogram histogram;
    qsizetype letters = 0;
    for (const qsizetype count : stats.Letters)
        letters += count;
    // When the letters win, there is one bar per letter, in the map's key order; for example A:3
    // and B:1 beat 2 numbers.
    if (letters > stats.Count) {
        for (auto it = stats.Letters.cbegin(); it != stats.Letters.cend(); ++it) {
            histogram.Labels.append(QString::fromLatin1(it.key()));
            histogram.Counts.append(it.value());
        }
        return histogram;
    }
    if (numbers.empty())
        return histogram;
    // Halved first, so that a span from the lowest to the highest double does not overflow.
    const double halfWidth = (stats.Highest / 2 - stats.Lowest / 2) / maxBars;
    // When every number is the same, the width is zero and a single bar labelled with that value
    // holds them all.
    if (!(halfWidth > 0)) {
        histogram.Labels.append(Number(stats.Lowest));
        histogram.Counts.append(qsizetype(numbers.size()));
        return histogram;
    }
    histogram.Counts.fill(0, maxBars);
    for (const double x : numbers) {
        const double bar = std::floor((x / 2 - stats.Lowest / 2) / halfWidth);
        // The value is clamped so that the highest value, which falls at index maxBars, lands in
        // the last bar: with lowest 0, highest 10 and 10 bars, the value 10 goes into bar 9.
        ++histogram.Counts[std::clamp(int(bar), 0, maxBars - 1)];
    }
    for (int i = 0; i < maxBars; ++i)
        histogram.Labels.append(
            Number(stats.Lowest + 2 * halfWidth * i) + QStringLiteral("\u2013") +
            Number(i == maxBars - 1 ? stats.Highest : stats.Lowest + 2 * halfWidth * (i + 1)));
    return histogram;
}

} // namespace Cortelle
