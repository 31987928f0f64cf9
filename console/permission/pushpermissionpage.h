#pragma once

#include "console/link/consolefeature.h"
#include "console/permission/pushpermissionlists.h"

#include <QWidget>

#include <memory>

namespace Quillon {
class TStudent;
}

namespace Brivane {

namespace Ui {
class TPushPermissionPage;
}
class TClassContext;

// The "Push Permission" page: grants and revokes a student's push permission after a
// confirmation (code 5), and sends the class switches "Only Push to Teacher" (code 14) and
// "Disable Private Talking" (code 15) at each click.
class TPushPermissionPage : public QWidget, public TConsoleFeature
{
    Q_OBJECT

public:
    TPushPermissionPage(TClassContext& context, QWidget* parent);
    ~TPushPermissionPage() override;

    // --- handlers
    void Action_GrantExecute();
    void Action_RevokeExecute();
    void Action_RefreshlistExecute();
    void RemoveFromPushList(const Quillon::TStudent& student);
    void cbxOnlyTeacherClick();
    void cbxDisablePrivateClick();

    // --- as a feature of the console: the "Push Permission" tab, its lists fresh when shown.
    // A student going offline leaves the push list.
    QWidget* Page() override { return this; }
    QString TabTitle() const override { return QStringLiteral("Push Permission"); }
    QString TabName() const override { return QStringLiteral("ts_WhiteBoard"); }
    void TabShown() override { Action_RefreshlistExecute(); }

private:
    void ShowLists();

    std::unique_ptr<Ui::TPushPermissionPage> ui;
    TClassContext& FClass;
    TPushPermissionLists FLists;
};

} // namespace Brivane
