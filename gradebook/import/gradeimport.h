#pragma once

#include "gradebook/edits/gradeblock.h"
#include "gradebook/import/importdialog.h"

#include <QObject>

#include <functional>

class QAction;

namespace Quillon {
class TFileDialogs;
}

namespace Cortelle {

// "Import...": a CSV file the teacher picks is read off the window thread (a cancellable wait),
// mapped and previewed in TImportDialog, and applied only once the teacher confirms.
class TGradeImport : public QObject
{
    Q_OBJECT

public:
    using TApply = std::function<void(const QList<TCellChange>& changes)>;
    TGradeImport(TImportTarget target, Quillon::TFileDialogs& dialogs, TApply apply, QWidget& window);

    QAction* Action() const { return FAction; }
    void Import();

private:
    TImportTarget FTarget;
    Quillon::TFileDialogs& FDialogs;
    TApply FApply;
    QWidget& FWindow;
    QAction* FAction;
};

} // namespace Cortelle
