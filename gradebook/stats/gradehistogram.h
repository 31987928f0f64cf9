#pragma once

#include "gradebook/stats/gradestats.h"

#include <QList>
#include <QString>

#include <vector>

namespace Cortelle {

// The bars of a column's chart: its numbers in equal ranges from the lowest to the highest, or,
// where the column holds more letter grades than numbers, one bar per letter grade.
struct THistogram
{
    QList<QString> Labels;
    QList<qsizetype> Counts;

    bool operator==(const THistogram&) const = default;
};

THistogram GradeHistogram(const TColumnStats& stats, const std::vector<double>& numbers, int maxBars = 10);

} // namespace Cortelle
