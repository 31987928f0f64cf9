#pragma once

#include <QComboBox>
#include <QListView>

namespace Brivane {

// The chat's recipient list: it tells when it is about to drop down, so the list can be rebuilt
// from who is online at that moment.
class TRecipientBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit TRecipientBox(QWidget* parent = nullptr) : QComboBox(parent)
    {
        // A class of many thousand students: rows of one height are laid out without measuring
        // every name.
        if (auto* list = qobject_cast<QListView*>(view()))
            list->setUniformItemSizes(true);
    }

    void showPopup() override
    {
        Q_EMIT DroppingDown();
        QComboBox::showPopup();
    }

Q_SIGNALS:
    void DroppingDown();
};

} // namespace Brivane
