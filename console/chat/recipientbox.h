#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

namespace Brivane {

// The chat's recipient list: it tells when it is about to drop down, so the list can be rebuilt
// from who is online at that moment.
class TRecipientBox final : public QComboBox
{
    Q_OBJECT

public:
    struct TEntry
    {
        QString shown; // the start of a long name
        QString whole; // the name the server knows
    };

    explicit TRecipientBox(QWidget* parent = nullptr);

    // The first row, then one row per entry, the first row current.
    void SetEntries(const QString& first, const QList<TEntry>& entries);
    // Makes the entry of that whole name current, adding it when the list does not hold it.
    void Choose(const TEntry& entry);
    void showPopup() override;

Q_SIGNALS:
    void DroppingDown();
};

} // namespace Brivane
