/*
 * Builds the import mapping dialog and recomputes the preview on every choice. The constructor
 * guesses a mapping from the file's first line and treats that line as a header when the guess
 * found a named column. Each combo box keeps its guessed column in a property until FillChoices
 * fills it. Update reads the boxes back into FMapping, runs PreviewImport against the grid's cells
 * and roster, and lists the cells that would change and the unknown students. Index 0 of every box
 * is "(none)", so index i stands for file column i - 1.
 */
#include "gradebook/import/importdialog.h"

#include "common/core/readabletext.h"
#include "common/ui/guardedconnect.h"
#include "gradebook/grid/stringgridmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Quillon;

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

// Lines of the preview shown; the summary counts them all.
constexpr int ShownLines = 2000;

} // namespace

TImportDialog::TImportDialog(const TImportFile& file, TImportTarget target, QWidget* parent)
    : QDialog(parent), FFile(file), FTarget(target)
{
    setObjectName(u"GradeImportMapping"_s);
    setWindowTitle(u"Import grades"_s);
    FMapping = GuessMapping(file.FirstLine, target.ColumnTitles);
    // Only an identifier, first-name or grade column found by the guess makes the first line a
    // header; a last-name column alone does not.
    const bool named = FMapping.IdColumn >= 0 || FMapping.FirstNameColumn >= 0 ||
                       std::any_of(FMapping.GradeSource.cbegin(), FMapping.GradeSource.cend(),
                                   [](int col) { return col >= 0; });
    FMapping.HeaderLine = named;

    auto* layout = new QVBoxLayout(this);
    if (!file.Warning.isEmpty()) {
        auto* warning = new QLabel(file.Warning, this);
        warning->setTextFormat(Qt::PlainText);
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    FHeader = new QCheckBox(u"The first line names the columns"_s, this);
    FHeader->setChecked(FMapping.HeaderLine);
    layout->addWidget(FHeader);
    auto* form = new QFormLayout;
    FId = ColumnChoice(FMapping.IdColumn);
    FFirstName = ColumnChoice(FMapping.FirstNameColumn);
    FLastName = ColumnChoice(FMapping.LastNameColumn);
    FId->setAccessibleName(u"Student identifier column"_s);
    FFirstName->setAccessibleName(u"First name column"_s);
    FLastName->setAccessibleName(u"Last name column"_s);
    form->addRow(u"Student &identifier:"_s, FId);
    form->addRow(u"or &first name:"_s, FFirstName);
    form->addRow(u"and &last name:"_s, FLastName);
    layout->addLayout(form);

    // One table row per grade column: its title, which cannot be edited, and a combo box choosing
    // the file column it takes.
    FColumns = new QTableWidget(int(target.ColumnTitles.size()), 2, this);
    FColumns->setAccessibleName(u"Grade columns and the file columns they take"_s);
    FColumns->setHorizontalHeaderLabels({u"Grade column"_s, u"From file column"_s});
    FColumns->verticalHeader()->hide();
    FColumns->horizontalHeader()->setStretchLastSection(true);
    for (int j = 0; j < target.ColumnTitles.size(); ++j) {
        auto* title = new QTableWidgetItem(Quillon::ReadableEntry(target.ColumnTitles[j]));
        title->setFlags(Qt::ItemIsEnabled);
        FColumns->setItem(j, 0, title);
        // value(j, -1) gives "none" for a grade column the guess did not cover.
        QComboBox* source = ColumnChoice(FMapping.GradeSource.value(j, -1));
        source->setAccessibleName(u"File column for %1"_s.arg(title->text()));
        FColumns->setCellWidget(j, 1, source);
        FSources.append(source);
    }
    layout->addWidget(FColumns, 1);

    FSummary = new QLabel(this);
    FSummary->setTextFormat(Qt::PlainText);
    layout->addWidget(FSummary);
    FChanges = new QTreeWidget(this);
    FChanges->setObjectName(u"ImportPreview"_s);
    FChanges->setAccessibleName(u"Cells that would change"_s);
    FChanges->setRootIsDecorated(false);
    FChanges->setHeaderLabels({u"Student"_s, u"Column"_s, u"Before"_s, u"After"_s});
    layout->addWidget(FChanges, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FImport = buttons->button(QDialogButtonBox::Ok);
    FImport->setText(u"Import"_s);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The boxes are filled only after all of them exist. Update runs last, so the first preview
    // reads filled boxes.
    FillChoices();
    // Toggling the header only renames the entries; FillChoices keeps each box's choice.
    Quillon::ConnectGuarded(FHeader, &QCheckBox::toggled, this, [this] {
        FillChoices();
        Update();
    });
    for (QComboBox* combo : QList<QComboBox*>{FId, FFirstName, FLastName} + FSources)
        Quillon::ConnectGuarded(combo, &QComboBox::currentIndexChanged, this, [this] { Update(); });
    resize(720, 560);
    Update();
}

QComboBox* TImportDialog::ColumnChoice(int chosen)
{
    auto* combo = new QComboBox(this);
    // The guess is parked in a property because the box has no items yet; FillChoices reads it
    // only while the box is still empty.
    combo->setProperty("chosen", chosen);
    return combo;
}

// Every choice lists the file's columns, named by the first line when it names them.
void TImportDialog::FillChoices()
{
    // FUpdating keeps Update from running on each currentIndexChanged that clearing and refilling
    // emit.
    FUpdating = true;
    const TCsvRow& first = FFile.FirstLine;
    const qsizetype columns = FFile.Columns;
    for (QComboBox* combo : QList<QComboBox*>{FId, FFirstName, FLastName} + FSources) {
        // A filled box keeps its current choice across refills. For example, index 3 (file column
        // 2) is read as 2 and set back to 3; a guess of -1 lands on "(none)".
        const int chosen = combo->count() > 0 ? combo->currentIndex() - 1 : combo->property("chosen").toInt();
        combo->clear();
        combo->addItem(u"(none)"_s);
        // Columns are numbered from 1 for the teacher. Columns past the end of the header line,
        // which can be shorter than the widest row, get a plain number.
        for (int col = 0; col < columns; ++col)
            combo->addItem(FHeader->isChecked() && col < first.size()
                               ? u"%1: %2"_s.arg(col + 1).arg(Quillon::ReadableEntry(first[col]))
                               : u"Column %1"_s.arg(col + 1));
        combo->setCurrentIndex(chosen + 1);
    }
    FUpdating = false;
}

void TImportDialog::Update()
{
    if (FUpdating)
        return;
    FMapping.HeaderLine = FHeader->isChecked();
    FMapping.IdColumn = FId->currentIndex() - 1;
    FMapping.FirstNameColumn = FFirstName->currentIndex() - 1;
    FMapping.LastNameColumn = FLastName->currentIndex() - 1;
    for (int j = 0; j < FSources.size(); ++j)
        FMapping.GradeSource[j] = FSources[j]->currentIndex() - 1;
    FPreview = PreviewImport(FFile, FMapping, FTarget.Cells, FTarget.Roster, FTarget.FirstGradeCol,
                             FTarget.FirstGradeRow);

    FChanges->clear();
    QList<QTreeWidgetItem*> items;
    for (const TCellChange& change : FPreview.Changes) {
        // The list stops at ShownLines items in total, changes first and then unknown students;
        // the summary still gives the full counts.
        if (items.size() >= ShownLines)
            break;
        // Change rows and columns are grid positions. Subtracting the first grade row and column
        // gives the roster index and the title index.
        const Quillon::TStudent* student = FTarget.Roster.Items(change.Row - FTarget.FirstGradeRow);
        items.append(new QTreeWidgetItem(
            {Quillon::ReadableEntry(student->FFirstName + ' ' + student->FLastName),
             Quillon::ReadableEntry(FTarget.ColumnTitles.value(change.Col - FTarget.FirstGradeCol)),
             Quillon::ReadableEntry(change.Before), Quillon::ReadableEntry(change.After)}));
    }
    for (const TUnknownStudent& unknown : FPreview.Unknown) {
        if (items.size() >= ShownLines)
            break;
        items.append(
            new QTreeWidgetItem({u"Line %1: %2"_s.arg(unknown.Line).arg(Quillon::ReadableEntry(unknown.Key)),
                                 u"not in the class"_s}));
    }
    FChanges->addTopLevelItems(items);
    // Students are matched by identifier, or by first and last name together. Without either, the
    // summary asks for a choice instead of giving counts.
    const bool mapped =
        FMapping.IdColumn >= 0 || (FMapping.FirstNameColumn >= 0 && FMapping.LastNameColumn >= 0);
    FSummary->setText(
        mapped
            ? u"%1 cells would change; %2 lines name no student of the class."_s.arg(FPreview.Changes.size())
                  .arg(FPreview.Unknown.size())
            : u"Choose the column of the student identifier, or of the first and last name."_s);
    // Import is enabled only when at least one cell would change.
    FImport->setEnabled(!FPreview.Changes.isEmpty());
}

} // namespace Cortelle
