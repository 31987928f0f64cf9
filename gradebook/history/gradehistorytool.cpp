/*
 * Records a course's grade changes and uploads, and shows them in a dialog. A CellReplaced signal
 * from the grid model opens a pending change that holds the cell's earlier text. Flush closes it
 * when the current cell moves, another cell is replaced, an upload is logged or the history is
 * shown; only then is the cell's new text compared with the earlier one and an entry added. Add
 * appends each entry to the in-memory list and, once Open has set a path, to the course's file.
 */
#include "gradebook/history/gradehistorytool.h"

#include "common/core/error.h"
#include "common/core/readabletext.h"
#include "common/core/studentlist.h"
#include "common/platform/filedialogs.h"
#include "common/ui/errorreport.h"
#include "common/ui/guardedconnect.h"
#include "gradebook/book/gradegrid.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

// MaxEntries bounds the list read back from the file; MaxFileBytes bounds how much of the file's
// tail Open reads.
constexpr qsizetype MaxEntries = 10000;
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

} // namespace

TGradeHistoryTool::TGradeHistoryTool(TContext context, QWidget& window)
    : QObject(&window), FContext(context), FCells(*context.Grid.GridModel()), FWindow(window),
      FAction(new QAction(u"History..."_s, &window))
{
    Quillon::ConnectGuarded(FAction, &QAction::triggered, &window, [this] { Show(); });
    connect(&FCells, &TStringGridModel::CellReplaced, this,
            [this](int col, int row, const QByteArray& before) {
                Quillon::Guarded(&FWindow, [&] { Replaced(col, row, before); });
            });
    // Moving the current cell ends the edit of the previous one, so its change is recorded at that
    // moment.
    Quillon::ConnectGuarded(FContext.Grid.selectionModel(), &QItemSelectionModel::currentChanged, &window,
                            [this] { Flush(); });
}

TGradeHistoryTool::~TGradeHistoryTool() = default;

void TGradeHistoryTool::Open(const QString& path)
{
    // Opening the same path again would read its entries a second time, so it does nothing.
    if (path == FPath)
        return;
    FPath = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 size = file.size();
        if (size > MaxFileBytes)
            file.seek(size - MaxFileBytes); // the oldest part is left out; a cut line is skipped
        // Entries from the file go ahead of any gathered earlier in the session while no path was
        // set.
        FEntries = ReadHistory(file.read(MaxFileBytes), MaxEntries) + FEntries;
    }
}

void TGradeHistoryTool::Replaced(int col, int row, const QByteArray& before)
{
    // Repeated replacements of the same cell, as while typing, keep the first earlier text, so one
    // entry spans the whole edit.
    if (FPending && FPending->Col == col && FPending->Row == row)
        return;
    Flush();
    FPending = TPending{col, row, before};
}

void TGradeHistoryTool::Flush()
{
    if (!FPending)
        return;
    // The pending change is cleared before Add can throw, so a failed write does not leave it to
    // be added again.
    const TPending pending = *std::exchange(FPending, std::nullopt);
    const QByteArray after = FCells.Cells(pending.Col, pending.Row);
    const int student = pending.Row - HeaderRows;
    const int column = pending.Col - NameColumns;
    // An edit that ends on its earlier text adds nothing. So does a cell outside the roster's rows
    // or the grade columns; for example, row HeaderRows + 2 is the roster's third student.
    if (after == pending.Before || student < 0 || student >= FContext.Roster.Count() || column < 0 ||
        column >= FContext.ColumnTitles.size())
        return;
    const Quillon::TStudent& who = *FContext.Roster.Items(student);
    Add({QDateTime::currentDateTimeUtc(), "change", who.FStudentID + ' ' + who.FullName(),
         FContext.ColumnTitles[column], pending.Before, after});
}

void TGradeHistoryTool::Upload(bool sent)
{
    Flush();
    // The pending change is flushed first, so a grade changed just before the upload is listed
    // ahead of it.
    Add({QDateTime::currentDateTimeUtc(), sent ? "sent" : "refused", {}, {}, {}, {}});
}

void TGradeHistoryTool::Add(THistoryEntry entry)
{
    FEntries.append(entry);
    // Each call adds one entry and removes at most one, the oldest, once the list has passed
    // MaxEntries.
    if (FEntries.size() > MaxEntries)
        FEntries.removeFirst();
    if (FPath.isEmpty())
        return; // no course yet: kept for the session only
    // The folder is created on every write in case it does not exist yet. A newly created file is
    // readable and writable by its owner only.
    QDir().mkpath(QFileInfo(FPath).absolutePath());
    QFile file(FPath);
    if (!file.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(HistoryLine(entry)) < 0)
        throw Quillon::Error(
            u"The grade history could not be written to %1: %2."_s.arg(FPath, file.errorString()));
}

void TGradeHistoryTool::Show()
{
    // Flushed first, so the list includes the cell still being edited.
    Flush();
    QDialog dialog(&FWindow);
    dialog.setObjectName(u"GradeHistory"_s);
    dialog.setWindowTitle(u"Grade history"_s);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setAccessibleName(u"Grade changes and uploads"_s);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({u"Time"_s, u"Event"_s, u"Student"_s, u"Column"_s, u"Before"_s, u"After"_s});
    QList<QTreeWidgetItem*> items;
    for (const THistoryEntry& entry : FEntries)
        items.append(new QTreeWidgetItem(
            {entry.Time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s), QString::fromLatin1(entry.Kind),
             Quillon::ReadableEntry(entry.Student), Quillon::ReadableEntry(entry.Column),
             Quillon::ReadableEntry(entry.Before), Quillon::ReadableEntry(entry.After)}));
    list->addTopLevelItems(items);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* exportButton = buttons->addButton(u"Export as CSV..."_s, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A cancelled save dialog gives an empty path and writes nothing. QSaveFile replaces the
    // target only when commit succeeds.
    Quillon::ConnectGuarded(exportButton, &QPushButton::clicked, &dialog, [this, &dialog] {
        const QString path = FContext.Dialogs.SaveFileName(
            &dialog, {u"GradeHistoryExport"_s, u"csv"_s, u"CSV file (*.csv)"_s});
        if (path.isEmpty())
            return;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(HistoryCsv(FEntries)) < 0 || !file.commit())
            throw Quillon::Error(u"The file %1 could not be written: %2."_s.arg(path, file.errorString()));
    });
    dialog.resize(760, 480);
    // Runs modally. The export handler's reference to dialog is therefore valid whenever the
    // button can be clicked.
    dialog.exec();
}

} // namespace Cortelle
