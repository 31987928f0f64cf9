/*
 * Puts a Save As action on the window that asks for a file name and writes the grade book there as
 * CSV or as a workbook. An empty name, as from a cancelled dialog, writes nothing.
 */
#include "gradebook/saveas/gradesaveas.h"

#include "common/platform/filedialogs.h"
#include "common/ui/guardedconnect.h"
#include "gradebook/book/gradegrid.h"
#include "gradebook/saveas/gradefiles.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace Cortelle {

TGradeSaveAs::TGradeSaveAs(const TStringGridModel& cells, Quillon::TFileDialogs& dialogs, QWidget& window)
    : QObject(&window), FCells(cells), FDialogs(dialogs), FWindow(window),
      FAction(new QAction(u"Save As..."_s, &window))
{
    Quillon::ConnectGuarded(FAction, &QAction::triggered, &window, [this] { SaveAs(); });
}

void TGradeSaveAs::SaveAs()
{
    const QString path = FDialogs.SaveFileName(
        &FWindow, {u"GradeSaveAsDialog"_s, u"csv"_s, u"CSV file (*.csv);;Excel workbook (*.xlsx)"_s});
    if (path.isEmpty())
        return;
    // A Quillon::Error thrown by SaveGradeFile is not caught here.
    SaveGradeFile(GradeTable(FCells, NameColumns, HeaderRows), path);
}

} // namespace Cortelle
