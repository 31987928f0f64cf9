/*
 * Assembles the overview tab: the attendance model behind a sort and filter proxy, the question
 * queue, a desktop notifier and two timers. Both models follow the class model's signals and share
 * the injected clock. The wait timer ticks the queue every second, and the minute timer has
 * attendance minutes read again every 15 seconds. Private chat, or public chat naming the teacher,
 * raises a notification while the window is inactive. The tab title follows the open question
 * count, and KeepQuestions starts crash recovery once and takes back what earlier runs left.
 */
#include "console/overview/overviewpage.h"

#include "common/core/error.h"
#include "common/core/studentlist.h"
#include "common/platform/filedialogs.h"
#include "common/ui/guardedconnect.h"
#include "console/link/classcontext.h"
#include "console/link/classmodel.h"
#include "console/overview/attendancecsv.h"
#include "console/overview/attendancefilter.h"
#include "console/overview/desktopnotifier.h"
#include "console/overview/overviewtext.h"
#include "console/overview/questionrecovery.h"
#include "console/overview/teachernamed.h"
#include "ui_overviewpage.h"

#include <QDir>
#include <QHeaderView>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

namespace {

constexpr int WaitTickMs = 1000;
constexpr int MinuteTickMs = 15000;

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed save leaves
// any earlier file as it was.
void SaveFile(const QByteArray& bytes, const QString& path)
{
    const auto failure = [&path](const QString& reason) {
        return Error(
            u"The attendance could not be saved to \"%1\": %2"_s.arg(QDir::toNativeSeparators(path), reason));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is taken before cancelWriting, which ends the write so commit never replaces
        // the target with partial data.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw failure(reason);
    }
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace

TOverviewPage::TOverviewPage(TClassContext& context, TFileDialogs& dialogs, QWidget* parent,
                             TOverviewClock clock)
    : QWidget(parent), ui(std::make_unique<Ui::TOverviewPage>()), FClass(context), FDialogs(dialogs),
      FAttendance(clock), FQuestions(clock)
{
    ui->setupUi(this);
    FFilter = new TAttendanceFilter(FAttendance, this);
    ui->Grid_Attendance->setModel(FFilter);
    ui->Grid_Attendance->sortByColumn(-1, Qt::AscendingOrder); // roster order until a header is clicked
    ui->Grid_Attendance->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows of one height: a class of thousands is laid out without measuring every row.
    ui->Grid_Attendance->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->Grid_Questions->setModel(&FQuestions);
    ui->Grid_Questions->horizontalHeader()->setStretchLastSection(true);
    ui->Grid_Questions->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each item carries its enum value, so the filter is found from the data and not from the
    // item's position.
    for (const auto filter : {TAttendanceFilter::TFilter::Everyone, TAttendanceFilter::TFilter::NotSpoken,
                              TAttendanceFilter::TFilter::Absent, TAttendanceFilter::TFilter::AsleepNow})
        ui->ComboBox_Filter->addItem(TAttendanceFilter::FilterText(filter), static_cast<int>(filter));

    FNotifier = new TDesktopNotifier(QDBusConnection::sessionBus(), this);
    FWaitTimer = new QTimer(this);
    FWaitTimer->start(WaitTickMs);
    FMinuteTimer = new QTimer(this);
    FMinuteTimer->start(MinuteTickMs);

    ConnectGuarded(ui->ComboBox_Filter, &QComboBox::currentIndexChanged, this, [this] {
        FFilter->SetFilter(
            static_cast<TAttendanceFilter::TFilter>(ui->ComboBox_Filter->currentData().toInt()));
    });
    ConnectGuarded(ui->BitBtn_Export, &QPushButton::clicked, this, [this] { ExportAttendance(); });
    ConnectGuarded(ui->BitBtn_Answer, &QPushButton::clicked, this, [this] { AnswerSelected(); });
    ConnectGuarded(ui->BitBtn_Done, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    ConnectGuarded(ui->Grid_Questions, &QTableView::activated, this, [this] { AnswerSelected(); });
    ConnectGuarded(FWaitTimer, &QTimer::timeout, this, [this] { FQuestions.Tick(); });
    ConnectGuarded(FMinuteTimer, &QTimer::timeout, this, [this] { FAttendance.Tick(); });
    ConnectGuarded(&FQuestions, &TQuestionQueue::OpenCountChanged, this, [this] { ShowTabTitle(); });
    ConnectGuarded(FNotifier, &TDesktopNotifier::Clicked, this, [this] { ShowQuestions(); });

    FAttendance.Follow(FClass.Class());
    FQuestions.Follow(FClass.Class());
    ConnectGuarded(&FClass.Class(), &TClassModel::ChatArrived, this,
                   [this](const TStudent*, const QByteArray& first, const QByteArray& last,
                          TClassModel::TChatKind kind, const QList<QByteArray>& lines) {
                       NotifyOfChat(first, last, kind == TClassModel::TChatKind::ToTeacher, lines);
                   });
    // The handler fills the caller's bytes, which ConnectGuarded's const arguments would not allow.
    connect(&FClass.Class(), &TClassModel::AttendanceAsked, this,
            [this](QByteArray& csv) { Guarded(this, [&] { csv = AttendanceCsv(FAttendance); }); });
}

TOverviewPage::~TOverviewPage() = default;

QString TOverviewPage::TabTitle() const
{
    const int open = FQuestions.OpenCount();
    // Three open questions give "Class Overview (3)".
    return open == 0 ? u"Class Overview"_s : u"Class Overview (%1)"_s.arg(open);
}

void TOverviewPage::ShowTabTitle()
{
    // The page's parent is taken as the tab's widget, its parent as the tab widget's stack and the
    // next as the QTabWidget; any other nesting leaves the title unchanged.
    QWidget* tab = parentWidget();
    QWidget* stack = tab ? tab->parentWidget() : nullptr;
    if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
        tabs->setTabText(tabs->indexOf(tab), TabTitle());
}

void TOverviewPage::RosterArrived()
{
    FAttendance.Reset(FClass.Roster());
}

void TOverviewPage::NotifyOfChat(const QByteArray& first, const QByteArray& last, bool toTeacher,
                                 const QList<QByteArray>& lines)
{
    // Nothing is shown in Quiet mode or while the teacher is looking at the window.
    if (ui->chb_Quiet->isChecked() || window()->isActiveWindow())
        return;
    const TStudent& teacher = FClass.Teacher();
    // A public message raises a notification only when it names the teacher.
    if (!toTeacher && !NamesTeacher(lines, teacher.FFirstName, teacher.FLastName))
        return;
    // "first last" is the key that limits a student to one showing notification at a time.
    QByteArray sender = first;
    sender += ' ';
    sender += last;
    FNotifier->Notify(sender, ShownName(sender), TQuestionQueue::QuestionText(lines));
}

int TOverviewPage::SelectedQuestion() const
{
    const QModelIndex current = ui->Grid_Questions->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TOverviewPage::AnswerSelected()
{
    const int row = SelectedQuestion();
    // Without a current question, nothing happens.
    if (row < 0)
        return;
    // The view shows FQuestions with no proxy, so the view row is the queue index.
    const TQuestion& question = FQuestions.Questions()[static_cast<std::size_t>(row)];
    FClass.Class().AnswerPrivately(question.first, question.last);
}

void TOverviewPage::RemoveSelected()
{
    FQuestions.Remove(SelectedQuestion());
}

void TOverviewPage::ShowQuestions()
{
    // Up through the stacks of tabs this page sits in, each brought to the front.
    for (QWidget* child = this; child && child->parentWidget(); child = child->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(child);
    // A minimized window is restored first, because raising alone does not bring it back.
    if (window()->isMinimized())
        window()->showNormal();
    window()->raise();
    window()->activateWindow();
    ui->Grid_Questions->setFocus(Qt::OtherFocusReason);
}

void TOverviewPage::ExportAttendance()
{
    const QString path =
        FDialogs.SaveFileName(this, {u"SaveDialog_Attendance"_s, u"csv"_s, u"CSV file(*.csv)"_s});
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    SaveFile(AttendanceCsv(FAttendance), path);
}

void TOverviewPage::KeepQuestions()
{
    // Recovery starts only once per page; a later ClassJoined does nothing.
    if (FRecovery)
        return;
    const QString folder = RecoveryFolder(QuestionsRecoveryProgram);
    FRecovery = std::make_unique<TQuestionRecovery>(FQuestions, folder);
    TRecoveryFile& file = FRecovery->File();
    // Each time the recovery file says it is due, it writes itself.
    ConnectGuarded(&file, &TRecoveryFile::Due, this, [&file] { file.Write(); });
    // A leftover is taken back and goes once this run's file holds it; one that cannot be read
    // stays for the teacher to look at.
    auto leftovers = ClaimLeftoverQuestions(folder);
    std::vector<std::unique_ptr<TRecoveryFile>> taken;
    for (auto& leftover : leftovers) {
        try {
            // A leftover joins taken only after it has been read and restored; one that throws
            // stays on disk.
            FQuestions.Restore(ReadQuestionsFile(leftover->Read()));
            taken.push_back(std::move(leftover));
        } catch (const Error&) {
        }
    }
    // With nothing taken back, no write or removal is needed.
    if (taken.empty())
        return;
    // Written at once rather than on the next Due, so the leftovers can be removed right after.
    file.Write();
    for (const auto& leftover : taken)
        leftover->Remove();
}

} // namespace Brivane
