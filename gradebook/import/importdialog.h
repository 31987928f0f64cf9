#pragma once

#include "common/core/studentlist.h"
#include "gradebook/import/importfile.h"
#include "gradebook/import/importmapping.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QTreeWidget;

namespace Cortelle {

class TStringGridModel;

// What an import works on: the grid's cells, the roster, the grade columns' titles, and where the
// grades start in the grid.
struct TImportTarget
{
    const TStringGridModel& Cells;
    const Quillon::TStudentList& Roster;
    const QList<QByteArray>& ColumnTitles;
    int FirstGradeCol = 0;
    int FirstGradeRow = 0;
};

// The teacher maps the file's columns (student by identifier or by name, a file column for each
// grade column) and sees every cell that would change and every line whose student is not in the
// class. Nothing changes in the grid: the caller applies Preview() once the dialog is accepted.
class TImportDialog : public QDialog
{
    Q_OBJECT

public:
    TImportDialog(const TImportFile& file, TImportTarget target, QWidget* parent = nullptr);

    const TImportMapping& Mapping() const { return FMapping; }
    const TImportPreview& Preview() const { return FPreview; }

private:
    QComboBox* ColumnChoice(int chosen);
    void FillChoices();
    void Update();

    const TImportFile& FFile;
    TImportTarget FTarget;
    TImportMapping FMapping;
    TImportPreview FPreview;
    QCheckBox* FHeader;
    QComboBox* FId;
    QComboBox* FFirstName;
    QComboBox* FLastName;
    QTableWidget* FColumns;
    QList<QComboBox*> FSources;
    QLabel* FSummary;
    QTreeWidget* FChanges;
    QPushButton* FImport = nullptr;
    bool FUpdating = false;
};

} // namespace Cortelle
