/*
 * Runs the Import action. The teacher picks a file, which is read on a worker thread while a local
 * event loop keeps the window responsive and offers a cancel. The result goes to TImportDialog for
 * mapping and preview. Once the teacher accepts, the previewed changes are handed to the apply
 * callback.
 */
#include "gradebook/import/gradeimport.h"

#include "common/platform/filedialogs.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"

#include <QAction>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

using namespace Qt::StringLiterals;

namespace Cortelle {

TGradeImport::TGradeImport(TImportTarget target, Quillon::TFileDialogs& dialogs, TApply apply,
                           QWidget& window)
    : QObject(&window), FTarget(target), FDialogs(dialogs), FApply(std::move(apply)), FWindow(window),
      FAction(new QAction(u"Import..."_s, &window))
{
    Quillon::ConnectGuarded(FAction, &QAction::triggered, &window, [this] { Import(); });
}

void TGradeImport::Import()
{
    const QString path = FDialogs.OpenFileName(&FWindow, u"GradeImportFile"_s);
    if (path.isEmpty())
        return;
    // The action stays disabled for the whole import, the mapping dialog included, so no second
    // import can start from a nested event loop. The scope guard enables it again on every return
    // path.
    FAction->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { FAction->setEnabled(true); });

    // The file is read on a worker thread; the window keeps answering and offers to cancel.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    QFutureWatcher<TImportFile> watcher;
    QEventLoop wait;
    connect(&watcher, &QFutureWatcher<TImportFile>::finished, &wait, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([path, cancel] { return ReadImportFile(path, *cancel); }));
    QProgressDialog progress(u"Reading the file..."_s, u"Cancel"_s, 0, 0, &FWindow);
    progress.setObjectName(u"GradeImportProgress"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    connect(&progress, &QProgressDialog::canceled, this, [cancel] { *cancel = true; });
    // The future may already be done, in which case the loop would never see finished; it runs
    // only while the read is still going.
    if (!watcher.isFinished())
        wait.exec();
    progress.reset();
    const TImportFile file = watcher.result();
    // A cancelled read ends silently; a failed read shows its problem to the teacher.
    if (file.Cancelled)
        return;
    if (!file.Problem.isEmpty()) {
        Quillon::ShowNotice(&FWindow, file.Problem);
        return;
    }
    TImportDialog dialog(file, FTarget, &FWindow);
    if (dialog.exec() == QDialog::Accepted)
        FApply(dialog.Preview().Changes);
}

} // namespace Cortelle
