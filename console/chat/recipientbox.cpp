#include "console/chat/recipientbox.h"

#include <QAbstractListModel>
#include <QListView>

namespace Brivane {

namespace {

// The rows of the list: built in one go from who is online when it drops down.
class TRecipientModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void Reset(const QString& first, const QList<TRecipientBox::TEntry>& entries)
    {
        beginResetModel();
        FFirst = first;
        FEntries = entries;
        endResetModel();
    }

    // The row of the entry, added at the end when it is not there yet.
    int RowOf(const TRecipientBox::TEntry& wanted)
    {
        for (qsizetype i = 0; i < FEntries.size(); ++i) {
            if (FEntries.at(i).whole == wanted.whole)
                return int(i) + 1;
        }
        const int row = rowCount();
        beginInsertRows({}, row, row);
        FEntries.append(wanted);
        endInsertRows();
        return row;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(FEntries.size()) + 1;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() > FEntries.size())
            return {};
        const bool textRole =
            role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole;
        // The first row names no student: its text is what is sent.
        if (index.row() == 0)
            return textRole ? QVariant(FFirst) : QVariant();
        const TRecipientBox::TEntry& entry = FEntries.at(index.row() - 1);
        if (textRole)
            return entry.shown;
        return role == Qt::UserRole ? QVariant(entry.whole) : QVariant();
    }

private:
    QString FFirst;
    QList<TRecipientBox::TEntry> FEntries;
};

} // namespace

TRecipientBox::TRecipientBox(QWidget* parent) : QComboBox(parent)
{
    setModel(new TRecipientModel(this));
    // A class of many thousand students: rows of one height are laid out without measuring
    // every name.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    // The list drops down below the box, as many rows high as fit. The style's own popup
    // measures the text of every entry to size itself: over a second for 200 000 names.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setMaxVisibleItems(20);
}

void TRecipientBox::SetEntries(const QString& first, const QList<TEntry>& entries)
{
    static_cast<TRecipientModel*>(model())->Reset(first, entries);
    setCurrentIndex(0);
}

void TRecipientBox::Choose(const TEntry& entry)
{
    setCurrentIndex(static_cast<TRecipientModel*>(model())->RowOf(entry));
}

void TRecipientBox::showPopup()
{
    Q_EMIT DroppingDown();
    QComboBox::showPopup();
}

} // namespace Brivane
