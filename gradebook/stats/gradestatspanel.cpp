/*
 * Shows a table of statistics for each grade column beside a bar chart of one column. Changes to
 * the model mark columns in the cache and start a single-shot timer with a zero interval, so a
 * burst of changes within one pass of the event loop leads to a single Refresh. Refresh updates
 * the cache, rewrites the table and charts the current grid column, or the first grade column when
 * the current cell is not in a grade column. ShownBars and ShownCounts give back what the chart
 * last drew.
 */
#include "gradebook/stats/gradestatspanel.h"

#include "common/core/readabletext.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/stats/gradehistogram.h"
#include "gradebook/stats/gradestats.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

QString Number(double value)
{
    // Six significant digits, so 85.333333 shows as 85.3333.
    return QString::number(value, 'g', 6);
}

QString LettersText(const TColumnStats& stats)
{
    QStringList parts;
    for (auto it = stats.Letters.cbegin(); it != stats.Letters.cend(); ++it)
        parts << u"%1: %2"_s.arg(QString::fromLatin1(it.key())).arg(it.value());
    return parts.join(u", "_s);
}

} // namespace

TGradeStatsPanel::TGradeStatsPanel(TStringGrid& grid, int firstCol, int firstRow, int titleRow,
                                   QWidget* parent)
    : QWidget(parent), FGrid(grid), FCells(*grid.GridModel()), FFirstCol(firstCol), FFirstRow(firstRow),
      FTitleRow(titleRow), FTable(new QTableWidget(this)), FChartView(new QChartView(new QChart, this)),
      FChart(FChartView->chart()), FRefresh(new QTimer(this))
{
    setObjectName(u"GradeStatsPanel"_s);
    FTable->setObjectName(u"GradeStatsTable"_s);
    FTable->setAccessibleName(u"Grade statistics"_s);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setColumnCount(7);
    FTable->setHorizontalHeaderLabels(
        {u"Column"_s, u"Count"_s, u"Mean"_s, u"Median"_s, u"Lowest"_s, u"Highest"_s, u"Letter grades"_s});
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setStretchLastSection(true);
    FChart->legend()->hide();
    FChartView->setObjectName(u"GradeHistogram"_s);
    FChartView->setAccessibleName(u"Grade histogram"_s);
    FChartView->setMinimumWidth(320);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTable, 3);
    layout->addWidget(FChartView, 2);
    setFixedHeight(190);

    // Changes come a keystroke or a whole grid at a time; one refresh follows them.
    FRefresh->setSingleShot(true);
    FRefresh->setInterval(0);
    connect(FRefresh, &QTimer::timeout, this, &TGradeStatsPanel::Refresh);
    // Only the columns of the changed range are marked; rows are not tracked, because each marked
    // column is counted again in full.
    connect(&FCells, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                FCache.Changed(topLeft.column(), bottomRight.column());
                Schedule();
            });
    // A reset can change every column, so all of them are counted again.
    connect(&FCells, &QAbstractItemModel::modelReset, this, [this] {
        FCache.ChangedAll();
        Schedule();
    });
    connect(FGrid.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Moving within the charted column needs no redraw; a move to another column
                // schedules a refresh, which also counts again any marked columns.
                if (current.isValid() && current.column() != FChartCol)
                    Schedule();
            });
}

void TGradeStatsPanel::Schedule()
{
    // Restarting a running single-shot timer pushes its one timeout back instead of adding a
    // second one.
    FRefresh->start();
}

void TGradeStatsPanel::Refresh()
{
    const QList<TColumnStats>& all = FCache.Update(FCells, FFirstCol, FFirstRow);
    const int columns = int(all.size());
    // The rows follow the number of grade columns; setRowCount drops the items of removed rows and
    // adds empty rows.
    FTable->setRowCount(columns);
    for (int i = 0; i < columns; ++i) {
        const int col = FFirstCol + i;
        const TColumnStats& stats = all[i];
        // Without numeric grades the number cells are left empty instead of showing 0.
        const bool numbers = stats.Count > 0;
        const QStringList texts{Quillon::ReadableEntry(FCells.CellText(col, FTitleRow)),
                                QString::number(stats.Count),
                                numbers ? Number(stats.Mean) : QString(),
                                numbers ? Number(stats.Median) : QString(),
                                numbers ? Number(stats.Lowest) : QString(),
                                numbers ? Number(stats.Highest) : QString(),
                                LettersText(stats)};
        for (int k = 0; k < texts.size(); ++k) {
            QTableWidgetItem* item = FTable->item(i, k);
            // Each cell's item is made once and then reused, so a refresh only rewrites the texts.
            if (!item) {
                item = new QTableWidgetItem;
                FTable->setItem(i, k, item);
            }
            item->setText(texts[k]);
        }
    }
    const QModelIndex current = FGrid.currentIndex();
    // The current cell picks the charted column only when it lies in a grade column; otherwise the
    // first grade column is charted, or no column when there are none.
    ShowHistogram(current.isValid() && current.column() >= FFirstCol ? current.column()
                  : columns > 0                                      ? FFirstCol
                                                                     : -1);
}

void TGradeStatsPanel::ShowHistogram(int col)
{
    FChartCol = col;
    THistogram histogram;
    if (col >= 0) {
        std::vector<double> numbers;
        // The column is counted again here, apart from the cache, because the chart needs every
        // number and the cache keeps only the summaries.
        const TColumnStats stats = ColumnStats(FCells, col, FFirstRow, &numbers);
        histogram = GradeHistogram(stats, numbers);
    }
    FBars = histogram.Labels;
    FCounts = histogram.Counts;
    FChart->removeAllSeries();
    // The chart deletes the series it removes, but hands a removed axis back to its caller.
    for (QAbstractAxis* axis : FChart->axes()) {
        FChart->removeAxis(axis);
        delete axis;
    }
    FChart->setTitle(col >= 0 ? Quillon::ReadableEntry(FCells.CellText(col, FTitleRow)) : QString());
    // An empty histogram leaves the chart with only its title.
    if (histogram.Counts.isEmpty())
        return;
    auto* set = new QBarSet(u"Grades"_s);
    qsizetype most = 0;
    for (const qsizetype count : histogram.Counts) {
        *set << double(count);
        most = std::max(most, count);
    }
    auto* series = new QBarSeries;
    series->append(set);
    FChart->addSeries(series);
    auto* bars = new QBarCategoryAxis;
    bars->append(histogram.Labels);
    FChart->addAxis(bars, Qt::AlignBottom);
    series->attachAxis(bars);
    auto* counts = new QValueAxis;
    // The top is at least 1 so that an axis over all-zero counts still has a range; "%d" labels
    // the counts as whole numbers.
    counts->setRange(0, double(std::max<qsizetype>(most, 1)));
    counts->setLabelFormat(u"%d"_s);
    FChart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
}

QList<QString> TGradeStatsPanel::ShownBars() const
{
    return FBars;
}

QList<qsizetype> TGradeStatsPanel::ShownCounts() const
{
    return FCounts;
}

} // namespace Cortelle
