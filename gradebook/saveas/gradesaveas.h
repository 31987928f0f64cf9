#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace Quillon {
class TFileDialogs;
}

namespace Cortelle {

class TStringGridModel;

// "Save As": the grade book straight into a CSV file or a workbook the teacher names, without the
// spreadsheet program.
class TGradeSaveAs : public QObject
{
    Q_OBJECT

public:
    TGradeSaveAs(const TStringGridModel& cells, Quillon::TFileDialogs& dialogs, QWidget& window);

    QAction* Action() const { return FAction; }
    void SaveAs();

private:
    const TStringGridModel& FCells;
    Quillon::TFileDialogs& FDialogs;
    QWidget& FWindow;
    QAction* FAction;
};

} // namespace Cortelle
