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

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace Brivane {

using namespace Quillon;

TClassroomPage::TClassroomPage(TClassContext& context, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TClassroomPage>()), FClass(context)
{
    ui->setupUi(this);
    Panel_Class = ui->Panel_Class;
    imgClassroom = ui->imgClassroom;
    ScrollBar_Class = ui->ScrollBar_Class;
    Panel_Class->setBackgroundRole(QPalette::Base);
    ConnectGuarded(ui->Panel_Class, &TResizeFrame::Resized, this, [this] { Panel_ClassResize(); });
    ConnectGuarded(ScrollBar_Class, &QScrollBar::valueChanged, this, [this] { DrawClassroom(); });
    // The wheel over the picture scrolls the class.
    Panel_Class->installEventFilter(this);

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
    FPictureSize = QSize(width, height);
    FitPictureToPanel();
}

// A panel larger than the picture gets a picture of its own size: no column is cut at the
// picture's right edge, no row at its bottom.
void TClassroomPage::FitPictureToPanel()
{
    const QSize size =
        FPictureSize.expandedTo(Panel_Class->size() - QSize(imgClassroom->x(), imgClassroom->y()));
    if (size == FClassroomPicture.Size())
        return;
    imgClassroom->ShowPicture(nullptr);
    FClassroomPicture.SetSize(size.width(), size.height());
    imgClassroom->resize(FClassroomPicture.Size());
}

// The class taller than what the panel shows is scrolled through; only what shows is drawn.
void TClassroomPage::DrawClassroom()
{
    const int shown = std::min(Panel_Class->height() - imgClassroom->y(), FClassroomPicture.Size().height());
    const int whole = ClassroomHeight(Panel_Class->width(), FClass.Roster().Count());
    {
        const QSignalBlocker quiet(ScrollBar_Class);
        ScrollBar_Class->setRange(0, std::max(0, whole - std::max(shown, 0)));
        ScrollBar_Class->setPageStep(std::max(shown, 1));
        ScrollBar_Class->setSingleStep(ClassroomLayout::RowPitch);
    }
    // Over the panel's right edge, not beside it: the columns keep the panel's whole width.
    const int frame = Panel_Class->frameWidth();
    const int barWidth = ScrollBar_Class->sizeHint().width();
    ScrollBar_Class->setGeometry(Panel_Class->width() - frame - barWidth, frame, barWidth,
                                 Panel_Class->height() - 2 * frame);
    ScrollBar_Class->setVisible(ScrollBar_Class->maximum() > 0);
    ScrollBar_Class->raise();
    FClassroomPicture.Draw(Panel_Class->width(), FClass.Teacher(), FClass.ClassCourse(), FClass.Roster(),
                           ScrollBar_Class->value());
    imgClassroom->ShowPicture(&FClassroomPicture.Picture());
}

void TClassroomPage::Panel_ClassResize()
{
    if (!FPictureSize.isEmpty())
        FitPictureToPanel();
    DrawClassroom();
}

bool TClassroomPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel_Class && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(ScrollBar_Class, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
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
