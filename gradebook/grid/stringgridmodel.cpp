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
    RowView(const TStringGridModel& model, int row) : m_model(model), m_row(row) {}
    int CellCount() const override { return m_model.ColCount(); }
    QByteArray Cell(int column) const override
    {
        return column < m_model.ColCount() ? m_model.Cells(column, m_row) : QByteArray();
    }
    QByteArrayView CellText(int column) const override
    {
        return column < m_model.ColCount() ? m_model.CellText(column, m_row) : QByteArrayView();
    }

private:
    const TStringGridModel& m_model;
    int m_row;
};

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TStringGridModel::~TStringGridModel() = default;

void TStringGridModel::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == m_rowCount) {
        return;
    }
    if (m_fixedRows >= count) {
        SetFixedRows(count - 1);
    }
    if (m_resetting) {
        m_rowCount = count;
    } else if (count > m_rowCount) {
        beginInsertRows({}, m_rowCount, count - 1);
        m_rowCount = count;
        endInsertRows();
    } else {
        beginRemoveRows({}, count, m_rowCount - 1);
        m_rowCount = count;
        endRemoveRows();
    }
}

void TStringGridModel::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == m_colCount) {
        return;
    }
    if (m_fixedCols >= count) {
        SetFixedCols(count - 1);
    }
    if (m_resetting) {
        m_colCount = count;
    } else if (count > m_colCount) {
        beginInsertColumns({}, m_colCount, count - 1);
        m_colCount = count;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, m_colCount - 1);
        m_colCount = count;
        endRemoveColumns();
    }
}

void TStringGridModel::SetFixedRows(int count)
{
    if (count < 0) {
        throw Quillon::Error(u"Fixed row count must not be negative"_s);
    }
    if (count >= m_rowCount) {
        throw Quillon::Error(u"Fixed row count must be less than row count"_s);
    }
    if (count != m_fixedRows) {
        m_fixedRows = count;
        NotifyAllChanged();
    }
}

void TStringGridModel::SetFixedCols(int count)
{
    if (count < 0) {
        throw Quillon::Error(u"Fixed column count must not be negative"_s);
    }
    if (count >= m_colCount) {
        throw Quillon::Error(u"Fixed column count must be less than column count"_s);
    }
    if (count != m_fixedCols) {
        m_fixedCols = count;
        NotifyAllChanged();
    }
}

void TStringGridModel::SetFirstEditableRow(int row)
{
    if (row != m_firstEditableRow) {
        m_firstEditableRow = row;
        NotifyAllChanged();
    }
}

void TStringGridModel::SetFirstEditableCol(int col)
{
    if (col != m_firstEditableCol) {
        m_firstEditableCol = col;
        NotifyAllChanged();
    }
}

bool TStringGridModel::IsEditable(int col, int row) const
{
    return !IsFixed(col, row) && row >= m_firstEditableRow && col >= m_firstEditableCol;
}

const QByteArray* TStringGridModel::Stored(int col, int row) const
{
    if (col < 0 || row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    const QList<QByteArray>& cells = m_rows[std::size_t(row)];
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
    if (std::size_t(row) >= m_rows.size()) {
        m_rows.resize(std::size_t(row) + 1);
    }
    QList<QByteArray>& cells = m_rows[std::size_t(row)];
    if (col >= cells.size()) {
        cells.resize(col + 1);
    }
    QByteArray& cell = cells[col];
    m_stored += (text.isEmpty() ? 0 : 1) - (cell.isEmpty() ? 0 : 1);
    cell = text.isEmpty() ? QByteArray() : text;
    NotifyCellChanged(col, row);
}

void TStringGridModel::ClearCells()
{
    m_rows.clear();
    if (m_stored > 0) {
        m_stored = 0;
        NotifyAllChanged();
    }
}

const Quillon::TGradeRow* TStringGridModel::GradeRow(int row) const
{
    if (row < 0) {
        return nullptr;
    }
    auto& view = m_rowViews[row];
    if (!view) {
        view = std::make_unique<RowView>(*this, row);
    }
    return view.get();
}

int TStringGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TStringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colCount;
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
    SetCells(index.column(), index.row(), Quillon::Ansi::ToWire(value.toString()));
    Q_EMIT CellEdited(index.column(), index.row());
    return true;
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
    if (m_resetting) {
        change();
        return;
    }
    beginResetModel();
    m_resetting = true;
    struct EndReset
    {
        TStringGridModel& model;
        ~EndReset()
        {
            model.m_resetting = false;
            model.endResetModel();
        }
    } endReset{*this};
    change();
}

void TStringGridModel::NotifyAllChanged()
{
    if (!m_resetting)
        Q_EMIT dataChanged(index(0, 0), index(m_rowCount - 1, m_colCount - 1));
}

void TStringGridModel::NotifyCellChanged(int col, int row)
{
    if (!m_resetting && row < m_rowCount && col < m_colCount) {
        const QModelIndex cell = index(row, col);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    }
}

} // namespace Cortelle
