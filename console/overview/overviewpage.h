#pragma once

#include "console/link/consolefeature.h"
#include "console/overview/attendancemodel.h"
#include "console/overview/questionqueue.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <memory>

class QTimer;

namespace Quillon {
class TFileDialogs;
}

namespace Brivane {

namespace Ui {
class TOverviewPage;
}
class TAttendanceFilter;
class TClassContext;
class TDesktopNotifier;
class TQuestionRecovery;

// The class at a glance: who is here, since when, asleep or not, who said what, and the questions
// asked in private waiting for an answer; desktop notifications of them while the console is
// not the active window, unless "Quiet".
class TOverviewPage : public QWidget, public TConsoleFeature
{
    Q_OBJECT

public:
    TOverviewPage(TClassContext& context, Quillon::TFileDialogs& dialogs, QWidget* parent,
                  TOverviewClock clock = SystemClock());
    ~TOverviewPage() override;

    TAttendanceModel& Attendance() { return FAttendance; }
    TQuestionQueue& Questions() { return FQuestions; }
    TDesktopNotifier& Notifier() { return *FNotifier; }

    // "Export CSV...": the attendance to a file the teacher names.
    void ExportAttendance();
    // "Answer": the selected question's sender becomes the chat's recipient.
    void AnswerSelected();
    // "Done": the selected question leaves the queue.
    void RemoveSelected();
    // The window comes to the front on this page, the focus on the questions.
    void ShowQuestions();
    // From joining the class on: the queue is kept against a crash; what a crashed run left is
    // taken back into it.
    void KeepQuestions();

    // --- as a feature of the console: a tab of its own after the others
    QWidget* Page() override { return this; }
    QString TabTitle() const override;
    QString TabName() const override { return QStringLiteral("ts_Overview"); }
    void RosterArrived() override;
    void ClassJoined() override { KeepQuestions(); }

private:
    // A private message, or a public one naming the teacher, while the window is not active.
    void NotifyOfChat(const QByteArray& first, const QByteArray& last, bool toTeacher,
                      const QList<QByteArray>& lines);
    void ShowTabTitle();
    int SelectedQuestion() const;

    std::unique_ptr<Ui::TOverviewPage> ui;
    TClassContext& FClass;
    Quillon::TFileDialogs& FDialogs;
    TAttendanceModel FAttendance;
    TQuestionQueue FQuestions;
    TAttendanceFilter* FFilter = nullptr;  // owned by the page
    TDesktopNotifier* FNotifier = nullptr; // owned by the page
    QTimer* FWaitTimer = nullptr;          // owned by the page
    QTimer* FMinuteTimer = nullptr;        // owned by the page
    std::unique_ptr<TQuestionRecovery> FRecovery;
};

} // namespace Brivane
