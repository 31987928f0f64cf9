#pragma once

#include "gradebook/stats/gradestats.h"

#include <QWidget>

class QChart;
class QChartView;
class QTableWidget;
class QTimer;

namespace Cortelle {

class TStringGrid;
class TStringGridModel;

// Under the grade grid: for every grade column its count, mean, median, lowest and highest
// numeric grade and its letter grades, and a histogram of the column of the grid's current cell.
// Both follow every change of the cells, typing included.
class TGradeStatsPanel : public QWidget
{
    Q_OBJECT

public:
    // Grade columns start at firstCol, grades at firstRow; the column titles are in titleRow.
    TGradeStatsPanel(TStringGrid& grid, int firstCol, int firstRow, int titleRow, QWidget* parent = nullptr);

    // The histogram's bars as shown, for the window tests.
    QList<QString> ShownBars() const;
    QList<qsizetype> ShownCounts() const;

private:
    void Schedule();
    void Refresh();
    void ShowHistogram(int col);

    TStringGrid& FGrid;
    TStringGridModel& FCells;
    int FFirstCol;
    int FFirstRow;
    int FTitleRow;
    QTableWidget* FTable;
    QChartView* FChartView;
    QChart* FChart;
    QTimer* FRefresh;
    TGradeStatsCache FCache;
    int FChartCol = -1;
    QList<QString> FBars;
    QList<qsizetype> FCounts;
};

} // namespace Cortelle
