#include "console/permission/pushpermissionpage.h"

#include "common/core/ansi.h"
#include "common/core/readabletext.h"
#include "common/core/studentlist.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"
#include "console/link/classcontext.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "console/permission/permissionlines.h"
#include "ui_pushpermissionpage.h"

#include <QSet>

#include <functional>

namespace Brivane {

using namespace Quillon;

namespace {

// Each entry holds its student's roster position; a rebuild keeps the students that were
// selected selected, wherever their rows have moved.
constexpr int PositionRole = Qt::UserRole;

void ShowNames(QListWidget* list, const QList<QByteArray>& names, const std::function<int(int)>& positionAt)
{
    QSet<int> selected;
    for (const QListWidgetItem* item : list->selectedItems())
        selected.insert(item->data(PositionRole).toInt());
    // Rows of one height are laid out without measuring every name (a class of many thousand).
    list->setUniformItemSizes(true);
    list->clear();
    for (int row = 0; row < names.size(); ++row) {
        auto* item = new QListWidgetItem(ReadableEntry(names.at(row))); // a list lays out its whole entries
        item->setData(PositionRole, positionAt(row));
        list->addItem(item);
        if (selected.contains(positionAt(row))) {
            item->setSelected(true);
            list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        }
    }
}

// The roster position of the selected entry; -1 when none is selected (a current row without a
// selection, as tabbing in or a Ctrl+click leaves it, is no choice).
int SelectedPosition(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.size() == 1 ? selected.first()->data(PositionRole).toInt() : -1;
}

} // namespace

TPushPermissionPage::TPushPermissionPage(TClassContext& context, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TPushPermissionPage>()), FClass(context), FLists(context)
{
    ui->setupUi(this);
    ui->SpeedButton1->setDefaultAction(ui->Action_Grant);
    ui->SpeedButton4->setDefaultAction(ui->Action_Revoke);
    ui->BitBtn2->setDefaultAction(ui->Action_Refreshlist);

    ConnectGuarded(ui->Action_Grant, &QAction::triggered, this, [this] { Action_GrantExecute(); });
    ConnectGuarded(ui->Action_Revoke, &QAction::triggered, this, [this] { Action_RevokeExecute(); });
    ConnectGuarded(ui->Action_Refreshlist, &QAction::triggered, this,
                   [this] { Action_RefreshlistExecute(); });
    // Every change the teacher makes goes out: a click, the space key, a screen reader's toggle
    // (which changes the box without a click).
    ConnectGuarded(ui->cbxOnlyTeacher, &QCheckBox::toggled, this, [this] { cbxOnlyTeacherClick(); });
    ConnectGuarded(ui->cbxDisablePrivate, &QCheckBox::toggled, this, [this] { cbxDisablePrivateClick(); });
    // Heard inside the handler of the status line, which reports errors.
    connect(&FClass.Class(), &TClassModel::StudentOffline, this,
            [this](const TStudent& student) { RemoveFromPushList(student); });
}

TPushPermissionPage::~TPushPermissionPage() = default;

// The student is taken before the question: while the box is open the communication loop runs
// on, and a student going offline may shift the rows under the selection.
void TPushPermissionPage::Action_GrantExecute()
{
    const int student = SelectedPosition(ui->ListBox_online);
    if (student < 0) {
        ShowNotice(this, PushPermissionText::SelectLeft);
        return;
    }
    const QByteArray name = FLists.NameOf(student);
    if (Ask(this, PushPermissionText::GrantQuestion(name), TQuestion::YesNo) != TAnswer::Yes)
        return;
    if (FLists.HasPermissionListed(student)) {
        ShowNotice(this, PushPermissionText::AlreadyListed(name));
        return;
    }
    const QByteArray line = FLists.Grant(student);
    ShowLists();
    FClass.Class().SetPushPermission(*FClass.Roster().Items(student), true);
    FClass.Link().Send(line);
}

void TPushPermissionPage::Action_RevokeExecute()
{
    const int student = SelectedPosition(ui->ListBox_Push);
    if (student < 0) {
        ShowNotice(this, PushPermissionText::SelectRight);
        return;
    }
    if (Ask(this, PushPermissionText::RevokeQuestion(FLists.NameOf(student)), TQuestion::YesNo) !=
        TAnswer::Yes)
        return;
    const QByteArray line = FLists.Revoke(student);
    ShowLists();
    FClass.Class().SetPushPermission(*FClass.Roster().Items(student), false);
    FClass.Link().Send(line);
}

void TPushPermissionPage::Action_RefreshlistExecute()
{
    FLists.Refresh();
    ShowLists();
}

void TPushPermissionPage::RemoveFromPushList(const TStudent& student)
{
    FLists.RemoveOffline(student);
    ShowNames(ui->ListBox_Push, FLists.PushNames(), [this](int row) { return FLists.PushAt(row); });
}

void TPushPermissionPage::cbxOnlyTeacherClick()
{
    FClass.Link().Send(CommServer::OnlyPushToTeacherLine(ui->cbxOnlyTeacher->isChecked()));
}

void TPushPermissionPage::cbxDisablePrivateClick()
{
    FClass.Link().Send(CommServer::DisablePrivateTalkingLine(ui->cbxDisablePrivate->isChecked()));
}

void TPushPermissionPage::ShowLists()
{
    ShowNames(ui->ListBox_Push, FLists.PushNames(), [this](int row) { return FLists.PushAt(row); });
    ShowNames(ui->ListBox_online, FLists.OnlineNames(), [this](int row) { return FLists.OnlineAt(row); });
}

} // namespace Brivane
