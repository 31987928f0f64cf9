#include "gradebook/grid/gridfrozenbands.h"

#include "gradebook/grid/gridcelldelegate.h"
#include "gradebook/grid/stringgridmodel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace Cortelle {

TGridFrozenBands::TGridFrozenBands(QTableView& grid)
    : QObject(&grid), FGrid(grid), FTop(MakeBand()), FLeft(MakeBand()), FCorner(MakeBand())
{
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        for (QTableView* band : Bands()) {
            band->setColumnWidth(col, width);
        }
        Layout();
    });
    connect(grid.verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int height) {
        for (QTableView* band : Bands()) {
            band->setRowHeight(row, height);
        }
        Layout();
    });
    connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, FTop->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, FLeft->verticalScrollBar(),
            &QScrollBar::setValue);
    // A band learns its scroll range only once it has been laid out itself.
    connect(FTop->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { FTop->horizontalScrollBar()->setValue(FGrid.horizontalScrollBar()->value()); });
    connect(FLeft->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { FLeft->verticalScrollBar()->setValue(FGrid.verticalScrollBar()->value()); });
}

QTableView* TGridFrozenBands::MakeBand()
{
    auto* band = new QTableView(&FGrid);
    band->setItemDelegate(new TGridCellDelegate(band));
    band->horizontalHeader()->hide();
    band->verticalHeader()->hide();
    band->horizontalHeader()->setDefaultSectionSize(FGrid.horizontalHeader()->defaultSectionSize());
    band->verticalHeader()->setDefaultSectionSize(FGrid.verticalHeader()->defaultSectionSize());
    band->setFrameShape(QFrame::NoFrame);
    band->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    band->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    band->setHorizontalScrollMode(FGrid.horizontalScrollMode());
    band->setVerticalScrollMode(FGrid.verticalScrollMode());
    band->setFocusPolicy(Qt::NoFocus);
    band->setSelectionMode(QAbstractItemView::NoSelection);
    band->setEditTriggers(QAbstractItemView::NoEditTriggers);
    band->setShowGrid(FGrid.showGrid());
    band->setWordWrap(false);
    band->viewport()->installEventFilter(this);
    band->hide();
    return band;
}

void TGridFrozenBands::SetModel(TStringGridModel* model)
{
    FModel = model;
    for (QTableView* band : Bands()) {
        band->setModel(model);
        for (int c = 0; model && c < model->ColCount(); ++c) {
            band->setColumnWidth(c, FGrid.columnWidth(c));
        }
        for (int r = 0; model && r < model->RowCount(); ++r) {
            band->setRowHeight(r, FGrid.rowHeight(r));
        }
    }
    Layout();
}

void TGridFrozenBands::SetDefaultColWidth(int pixels)
{
    for (QTableView* band : Bands()) {
        band->horizontalHeader()->setDefaultSectionSize(pixels);
    }
}

int TGridFrozenBands::BandHeight() const
{
    int height = 0;
    for (int r = 0; FModel && r < FModel->FixedRows(); ++r) {
        height += FGrid.rowHeight(r);
    }
    return std::min(height, FGrid.viewport()->height());
}

int TGridFrozenBands::BandWidth() const
{
    int width = 0;
    for (int c = 0; FModel && c < FModel->FixedCols(); ++c) {
        width += FGrid.columnWidth(c);
    }
    return std::min(width, FGrid.viewport()->width());
}

void TGridFrozenBands::Layout()
{
    const QRect area = FGrid.viewport()->geometry();
    const int height = BandHeight();
    const int width = BandWidth();
    FTop->setGeometry(area.x(), area.y(), area.width(), height);
    FLeft->setGeometry(area.x(), area.y(), width, area.height());
    FCorner->setGeometry(area.x(), area.y(), width, height);
    FTop->setVisible(height > 0);
    FLeft->setVisible(width > 0);
    FCorner->setVisible(height > 0 && width > 0);
    FCorner->raise();
    FTop->horizontalScrollBar()->setValue(FGrid.horizontalScrollBar()->value());
    FLeft->verticalScrollBar()->setValue(FGrid.verticalScrollBar()->value());
}

bool TGridFrozenBands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // The bands start at the viewport's corner, so the position means the same there.
        QCoreApplication::sendEvent(FGrid.viewport(), event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Cortelle
