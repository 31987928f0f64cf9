#pragma once

#include "console/classrecord/recordsettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace Brivane {

// "Class Record Settings": whether every class is recorded, and where.
class TRecordSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    TRecordSettingsDialog(const TRecordSettings& settings, QWidget* parent);

    TRecordSettings Settings() const;

private:
    QCheckBox* FEnabled = nullptr;
    QLineEdit* FRoot = nullptr;
};

} // namespace Brivane
