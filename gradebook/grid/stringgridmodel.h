#pragma once

#include "common/core/studentlist.h"

#include <QAbstractTableModel>
#include <QByteArray>

#include <functional>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Cortelle {

// The cell store of a string grid. Texts are wire bytes and live apart from the grid's size:
// a text written outside the current row or column count is kept and shows once the grid grows
// to include its cell; shrinking the grid hides texts without dropping them.
// Indices follow the grid's own order, column first: Cells(col, row).
class TStringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TStringGridModel(QObject* parent = nullptr);
    ~TStringGridModel() override;

    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    // Counts below 1 become 1; a count that leaves no non-fixed row (column) lowers the fixed count.
    void SetRowCount(int count);
    void SetColCount(int count);

    int FixedRows() const { return FFixedRows; }
    int FixedCols() const { return FFixedCols; }
    // Throws Quillon::Error when the count is negative or leaves no non-fixed row (column).
    void SetFixedRows(int count);
    void SetFixedCols(int count);

    // Cells before these are read-only even when not fixed; fixed cells are never editable.
    void SetFirstEditableRow(int row);
    void SetFirstEditableCol(int col);
    bool IsFixed(int col, int row) const { return row < FFixedRows || col < FFixedCols; }
    bool IsEditable(int col, int row) const;

    // Empty for a cell never written or at a negative index.
    QByteArray Cells(int col, int row) const;
    // The same text without a copy, valid until the cell is written or the texts are cleared.
    QByteArrayView CellText(int col, int row) const;
    // A negative index writes nothing.
    void SetCells(int col, int row, const QByteArray& text);
    // Writes like the grid's editor: the cell changes and CellEdited follows, so whoever keeps the
    // teacher's edits hears of it. Nothing is said for a cell that is not editable or keeps its text.
    void EditCells(int col, int row, const QByteArray& text);
    // Drops every stored text, shown or not; sizes and fixed counts stay.
    void ClearCells();

    // Runs change (any of the setters above) as one model reset: views hear one modelReset
    // instead of a notification per cell, so filling a whole grid costs what its cells cost.
    void ResetWith(const std::function<void()>& change);

    // A live view of one row: Cell(k) is the text of column k as it stands now, CellCount() the
    // current column count. Owned by the model and valid for the model's whole lifetime (one view
    // per row, handed out again on every call); nullptr for a negative row.
    const Quillon::TGradeRow* GradeRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Blank: the grid shows its own cells, not numbered headers.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A cell's text was changed through the model, as the grid's editor does; SetCells stays quiet.
    void CellEdited(int col, int row);
    // The same edit with the text the cell held before it; sent just ahead of CellEdited.
    void CellReplaced(int col, int row, const QByteArray& before);

private:
    class RowView;

    // The text held at the cell, or nullptr when none was ever written there.
    const QByteArray* Stored(int col, int row) const;
    void NotifyAllChanged();
    void NotifyCellChanged(int col, int row);

    bool FResetting = false;
    int FRowCount = 1;
    int FColCount = 1;
    int FFixedRows = 0;
    int FFixedCols = 0;
    int FFirstEditableRow = 0;
    int FFirstEditableCol = 0;
    // Texts by row, each row's by column, as far as its last written column: a row's cells lie
    // side by side, so reading a grid row by row walks memory in order. Unwritten cells are null.
    std::vector<QList<QByteArray>> FRows;
    qsizetype FStored = 0; // texts held, shown or not
    mutable std::unordered_map<int, std::unique_ptr<RowView>> FRowViews;
};

} // namespace Cortelle
