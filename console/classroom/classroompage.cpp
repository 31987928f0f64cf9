#include "console/classroom/classroompage.h"

#include "common/core/studentlist.h"
#include "common/ui/guardedconnect.h"
#include "console/classroom/pictureview.h"
#include "console/classroom/resizeframe.h"
#include "console/classroom/statusicons.h"
#include "console/classroom/statuslines.h"
#include "console/link/classcontext.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "ui_classroompage.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace Brivane {

using namespace Quillon;

TClassroomPage::TClassroomPage(TClassContext& context, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TClassroomPage>()), FClass(context)
{
    ui->setupUi(this);
    Panel_Class = ui->Panel_Class;
    imgClassroom = ui->imgClassroom;
    Panel_Class->setBackgroundRole(QPalette::Base);
    ConnectGuarded(ui->Panel_Class, &TResizeFrame::Resized, this, [this] { Panel_ClassResize(); });

    const QList<QAbstractButton*> expressions = {ui->changeStatus, ui->SpeedButton7,  ui->SpeedButton8,
                                                 ui->SpeedButton9, ui->SpeedButton10, ui->SpeedButton11};
    for (QAbstractButton* button : expressions) {
        button->setIcon(QIcon(QPixmap::fromImage(ExpressionGlyphImage(button->property("Tag").toInt(), 28))));
        ConnectGuarded(button, &QAbstractButton::clicked, this,
                       [this, button] { changeStatusClick(button); });
    }

    TClassLink& link = FClass.Link();
    link.Register(CommServer::icStudentStatus, [this](const CommServer::TSender& sender, QByteArray& rest) {
        HandleStudentStatus(sender.first, sender.last, rest);
    });
    link.Register(CommServer::icTeacherStatus,
                  [this](const CommServer::TSender&, QByteArray& rest) { HandleTeacherStatus(rest); });
    link.Register(CommServer::icClassStatus,
                  [this](const CommServer::TSender&, QByteArray& rest) { HandleClassStatus(rest); });
    // News of the class arrives inside the handler of the line that brought it, which reports errors.
    connect(&FClass.Class(), &TClassModel::StudentOnline, this, [this] { DrawClassroom(); });
}

TClassroomPage::~TClassroomPage()
{
    imgClassroom->ShowPicture(nullptr);
}

void TClassroomPage::SetPictureSize(int width, int height)
{
    FClassroomPicture.SetSize(width, height);
    imgClassroom->resize(FClassroomPicture.Size());
}

void TClassroomPage::DrawClassroom()
{
    FClassroomPicture.Draw(Panel_Class->width(), FClass.Teacher(), FClass.ClassCourse(), FClass.Roster());
    imgClassroom->ShowPicture(&FClassroomPicture.Picture());
}

void TClassroomPage::Panel_ClassResize()
{
    DrawClassroom();
}

void TClassroomPage::SetOwnStatus(int status)
{
    FClass.Teacher().SetStatus(status);
}

// The teacher's own icon changes only when the server answers with code 7 or 9.
void TClassroomPage::changeStatusClick(QAbstractButton* button)
{
    FClass.Link().Send(CommServer::ExpressionLine(button->property("Tag").toInt()));
}

void TClassroomPage::HandleStudentStatus(const QByteArray& first, const QByteArray& last, QByteArray& rest)
{
    TStudent* student = FClass.Roster().FindByName(first, last);
    if (!student)
        return;
    FClass.Class().SetStatus(*student, CommServer::ReadStatus(rest));
    DrawClassroom();
}

void TClassroomPage::HandleTeacherStatus(QByteArray& rest)
{
    SetOwnStatus(CommServer::ReadStatus(rest));
    DrawClassroom();
}

// A status that does not convert throws: the groups before it stay applied and nothing is redrawn.
void TClassroomPage::HandleClassStatus(QByteArray& rest)
{
    SetOwnStatus(CommServer::ReadStatus(rest));
    while (const std::optional<CommServer::TStatusGroup> group = CommServer::NextStatusGroup(rest)) {
        if (TStudent* student = FClass.Roster().FindByName(group->first, group->last))
            FClass.Class().SetClassStatus(*student, group->status);
    }
    DrawClassroom();
}

} // namespace Brivane
