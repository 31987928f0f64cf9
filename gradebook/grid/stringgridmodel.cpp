#include "gradebook/grid/stringgridmodel.h"

#include "common/core/ansi.h"
#include "common/core/error.h"
#include "common/core/readabletext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Cortelle {

class TStringGridModel::RowView final : public Quillon::TGradeRow
{
public:
    RowView(const TStringGridModel& model, int row) : FModel(model), FRow(row) {}
    int CellCount() const override { return FModel.ColCount(); }
    QByteArray Cell(int column) const override
    {
        return column < FModel.ColCount() ? FModel.Cells(column, FRow) : QByteArray();
    }
    QByteArrayView CellText(int column) const override
    {
        return column < FModel.ColCount() ? FModel.CellText(column, FRow) : QByteArrayView();
    }

private:
    const TStringGridModel& FModel;
    int FRow;
};

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TStringGridModel::~TStringGridModel() = default;

void TStringGridModel::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == FRowCount) {
        return;
    }
    if (FFixedRows >= count) {
        SetFixedRows(count - 1);
    }
    if (FResetting) {
        FRowCount = count;
    } else if (count > FRowCount) {
        beginInsertRows({}, FRowCount, count - 1);
        FRowCount = count;
        endInsertRows();
    } else {
        beginRemoveRows({}, count, FRowCount - 1);
        FRowCount = count;
        endRemoveRows();
    }
}

void TStringGridModel::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == FColCount) {
        return;
    }
    if (FFixedCols >= count) {
        SetFixedCols(count - 1);
    }
    if (FResetting) {
        FColCount = count;
    } else if (count > FColCount) {
        beginInsertColumns({}, FColCount, count - 1);
        FColCount = count;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, FColCount - 1);
        FColCount = count;
        endRemoveColumns();
    }
}

void TStringGridModel::SetFixedRows(int count)
{
    if (count < 0) {
        throw Quillon::Error(u"Fixed row count must not be negative"_s);
    }
    if (count >= FRowCount) {
        throw Quillon::Error(u"Fixed row count must be less than row count"_s);
    }
    if (count != FFixedRows) {
        FFixedRows = count;
        NotifyAllChanged();
    }
}

void TStringGridModel::SetFixedCols(int count)
{
    if (count < 0) {
        throw Quillon::Error(u"Fixed column count must not be negative"_s);
    }
    if (count >= FColCount) {
        throw Quillon::Error(u"Fixed column count must be less than column count"_s);
    }
    if (count != FFixedCols) {
        FFixedCols = count;
        NotifyAllChanged();
    }
}

void TStringGridModel::SetFirstEditableRow(int row)
{
    if (row != FFirstEditableRow) {
        FFirstEditableRow = row;
        NotifyAllChanged();
    }
}

void TStringGridModel::SetFirstEditableCol(int col)
{
    if (col != FFirstEditableCol) {
        FFirstEditableCol = col;
        NotifyAllChanged();
    }
}

bool TStringGridModel::IsEditable(int col, int row) const
{
    return !IsFixed(col, row) && row >= FFirstEditableRow && col >= FFirstEditableCol;
}

const QByteArray* TStringGridModel::Stored(int col, int row) const
{
    if (col < 0 || row < 0 || std::size_t(row) >= FRows.size())
        return nullptr;
    const QList<QByteArray>& cells = FRows[std::size_t(row)];
    return col < cells.size() ? &cells[col] : nullptr;
}

QByteArray TStringGridModel::Cells(int col, int row) const
{
    const QByteArray* text = Stored(col, row);
    return text ? *text : QByteArray();
}

QByteArrayView TStringGridModel::CellText(int col, int row) const
{
    const QByteArray* text = Stored(col, row);
    return text ? QByteArrayView(*text) : QByteArrayView();
}

void TStringGridModel::SetCells(int col, int row, const QByteArray& text)
{
    if (col < 0 || row < 0 || Cells(col, row) == text) {
        return;
    }
    if (std::size_t(row) >= FRows.size()) {
        FRows.resize(std::size_t(row) + 1);
    }
    QList<QByteArray>& cells = FRows[std::size_t(row)];
    if (col >= cells.size()) {
        cells.resize(col + 1);
    }
    QByteArray& cell = cells[col];
    FStored += (text.isEmpty() ? 0 : 1) - (cell.isEmpty() ? 0 : 1);
    cell = text.isEmpty() ? QByteArray() : text;
    NotifyCellChanged(col, row);
}

void TStringGridModel::ClearCells()
{
    FRows.clear();
    if (FStored > 0) {
        FStored = 0;
        NotifyAllChanged();
    }
}

const Quillon::TGradeRow* TStringGridModel::GradeRow(int row) const
{
    if (row < 0) {
        return nullptr;
    }
    auto& view = FRowViews[row];
    if (!view) {
        view = std::make_unique<RowView>(*this, row);
    }
    return view.get();
}

int TStringGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TStringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FColCount;
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    if (role == Qt::EditRole)
        return Quillon::Ansi::ToDisplay(Cells(index.column(), index.row()));
    if (role == Qt::DisplayRole) // a view lays out the whole text of a cell it draws
        return Quillon::ReadableWire(Cells(index.column(), index.row()));
    return {};
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !IsEditable(index.column(), index.row())) {
        return false;
    }
    const QByteArray before = Cells(index.column(), index.row());
    SetCells(index.column(), index.row(), Quillon::Ansi::ToWire(value.toString()));
    Q_EMIT CellReplaced(index.column(), index.row(), before);
    Q_EMIT CellEdited(index.column(), index.row());
    return true;
}

void TStringGridModel::EditCells(int col, int row, const QByteArray& text)
{
    if (!IsEditable(col, row) || col >= FColCount || row >= FRowCount)
        return;
    const QByteArray before = Cells(col, row);
    if (before == text)
        return;
    SetCells(col, row, text);
    Q_EMIT CellReplaced(col, row, before);
    Q_EMIT CellEdited(col, row);
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return Qt::NoItemFlags;
    }
    // Fixed cells take neither the cursor nor the selection, as in a grid's header band.
    if (IsFixed(index.column(), index.row())) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (IsEditable(index.column(), index.row())) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

QVariant TStringGridModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

void TStringGridModel::ResetWith(const std::function<void()>& change)
{
    if (FResetting) {
        change();
        return;
    }
    beginResetModel();
    FResetting = true;
    struct EndReset
    {
        TStringGridModel& model;
        ~EndReset()
        {
            model.FResetting = false;
            model.endResetModel();
        }
    } endReset{*this};
    change();
}

void TStringGridModel::NotifyAllChanged()
{
    if (!FResetting)
        Q_EMIT dataChanged(index(0, 0), index(FRowCount - 1, FColCount - 1));
}

void TStringGridModel::NotifyCellChanged(int col, int row)
{
    if (!FResetting && row < FRowCount && col < FColCount) {
        const QModelIndex cell = index(row, col);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    }
}

} // namespace Cortelle
