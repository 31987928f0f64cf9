/*
 * Shows the record settings in a check box and a folder field, and hands them back through
 * Settings for the caller to read after the dialog is accepted.
 */
#include "console/classrecord/recordsettingsdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Brivane {

using namespace Qt::StringLiterals;

TRecordSettingsDialog::TRecordSettingsDialog(const TRecordSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"RecordSettingsDialog"_s);
    setWindowTitle(u"Class Record Settings"_s);
    FEnabled = new QCheckBox(u"&Keep a record of every class"_s, this);
    FEnabled->setObjectName(u"RecordEnabled"_s);
    FEnabled->setAccessibleName(u"Keep a record of every class"_s);
    FEnabled->setChecked(settings.Enabled);
    // The folder is shown with native separators; Settings turns it back to forward slashes.
    FRoot = new QLineEdit(QDir::toNativeSeparators(settings.Root), this);
    FRoot->setObjectName(u"RecordFolder"_s);
    FRoot->setAccessibleName(u"Folder of the class records"_s);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK and Cancel end exec, and only OK makes exec return Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(FEnabled);
    form->addRow(u"&Folder:"_s, FRoot);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    FRoot->setMinimumWidth(360);
}

TRecordSettings TRecordSettingsDialog::Settings() const
{
    TRecordSettings settings;
    settings.Enabled = FEnabled->isChecked();
    // The text is only trimmed: an empty field gives an empty Root, which TRecordSettings::Load
    // later replaces with the default root.
    settings.Root = QDir::fromNativeSeparators(FRoot->text().trimmed());
    return settings;
}

} // namespace Brivane
