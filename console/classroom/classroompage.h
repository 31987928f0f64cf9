#pragma once

#include "console/classroom/classroompainter.h"
#include "console/link/consolefeature.h"

#include <QByteArray>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QFrame;
class QScrollBar;

namespace Brivane {

namespace Ui {
class TClassroomPage;
}
class TClassContext;
class TPictureView;

// The "Classroom" tab: the picture of the class, the expression buttons and the status messages
// of the communication server (codes 4, 7 and 9). Students coming online are drawn as they come.
class TClassroomPage : public QWidget, public TConsoleFeature
{
    Q_OBJECT

public:
    TClassroomPage(TClassContext& context, QWidget* parent);
    ~TClassroomPage() override;

    // A fresh picture of this size (larger when the panel is); it is drawn at the next
    // DrawClassroom.
    void SetPictureSize(int width, int height);
    void DrawClassroom();

    // The picture as last drawn, and how often it has been drawn.
    const QImage& Picture() const { return FClassroomPicture.Picture(); }
    int DrawCount() const { return FClassroomPicture.DrawCount(); }

    void Panel_ClassResize();
    void changeStatusClick(QAbstractButton* button);
    void HandleStudentStatus(const QByteArray& first, const QByteArray& last, QByteArray& rest); // code 4
    void HandleTeacherStatus(QByteArray& rest);                                                  // code 7
    void HandleClassStatus(QByteArray& rest);                                                    // code 9

    // --- as a feature of the console: the "Classroom" tab
    QWidget* Page() override { return this; }
    QString TabTitle() const override { return QStringLiteral("Classroom"); }
    QString TabName() const override { return QStringLiteral("ts_Classroom"); }
    void Started() override { SetPictureSize(1280, 1024); }
    void PrepareClass() override { DrawClassroom(); }
    void RosterArrived() override { DrawClassroom(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetOwnStatus(int status);
    void FitPictureToPanel();

    std::unique_ptr<Ui::TClassroomPage> ui;
    TClassContext& FClass;
    QFrame* Panel_Class = nullptr;
    TPictureView* imgClassroom = nullptr;
    QScrollBar* ScrollBar_Class = nullptr;
    TClassroomPainter FClassroomPicture;
    QSize FPictureSize; // as set; the picture grows with a larger panel
};

} // namespace Brivane
