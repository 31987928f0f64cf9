/*
 * Carries out the mail centre's work. The constructor wires actions, buttons and keys to handlers,
 * and FillRecipientList puts one unticked entry per roster student in the list. Send goes from the
 * ticks through a confirmation and a preview to SendAllMail, which runs the checks that need no
 * server, marks the page running and calls Run. Run reads the attachment, connects, sends one
 * letter per ticked entry and closes the connection. Every server wait goes through
 * AwayFromWindow, so handlers firing meanwhile reach the run only through FStopRequested,
 * FListGeneration and FConnection, which Run reads between letters.
 */
#include "gradebook/mail/mailcenterpage.h"

#include "common/core/ansi.h"
#include "common/core/readabletext.h"
#include "common/platform/filedialogs.h"
#include "common/platform/mailtransport.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"
#include "common/ui/singlelineinput.h"
#include "gradebook/mail/awayfromwindow.h"
#include "gradebook/mail/mailchecks.h"
#include "gradebook/mail/msgbox.h"
#include "gradebook/mail/msgpreview.h"
#include "ui_mailcenterpage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace Cortelle {

using namespace Quillon;

namespace {

QString Display(const QByteArray& wire)
{
    return Ansi::ToDisplay(wire);
}

QStringList DisplayLines(const QList<QByteArray>& lines)
{
    QStringList display;
    for (const QByteArray& line : lines)
        display.append(Ansi::ToDisplay(line));
    return display;
}

} // namespace

TMailCenterPage::TMailCenterPage(TMailCenterContext context, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TMailCenterPage>()), FContext(std::move(context))
{
    ui->setupUi(this);
    Quillon::KeepEditsOnOneLine(this);
    ui->BitBtn1->setDefaultAction(ui->Action_SelectAll);
    ui->BitBtn4->setDefaultAction(ui->Action_ClearAll);
    ui->SpeedButton1->setDefaultAction(ui->Action_Attach);
    ui->Action_Attach->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    FMsgBox = new TForm_MsgBox(this);
    // The message box's Cancel ends the run at once rather than after the letter in flight.
    ConnectGuarded(FMsgBox, &TForm_MsgBox::CancelClicked, this, [this] { CancelRun(); });
    FPreview = new TForm_MsgPreview(this);

    // Send is the page's default button and Clear its cancel button. The memos keep Enter for
    // their new lines: a text edit takes the key before any shortcut.
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    auto* keypadEnter =
        new QShortcut(QKeySequence(Qt::Key_Enter), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    auto* escape =
        new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    for (QShortcut* shortcut : {enter, keypadEnter})
        ConnectGuarded(shortcut, &QShortcut::activated, this, [this] {
            if (ui->BitBtn_Send->isEnabled())
                ui->BitBtn_Send->click();
        });
    ConnectGuarded(escape, &QShortcut::activated, this, [this] { ui->BitBtn_Clear->click(); });

    ConnectGuarded(ui->Action_SelectAll, &QAction::triggered, this, [this] { Action_SelectAllExecute(); });
    ConnectGuarded(ui->Action_ClearAll, &QAction::triggered, this, [this] { Action_ClearAllExecute(); });
    ConnectGuarded(ui->Action_Attach, &QAction::triggered, this, [this] { Action_AttachExecute(); });
    ConnectGuarded(ui->BitBtn_Clear, &QPushButton::clicked, this, [this] { BitBtn_ClearClick(); });
    ConnectGuarded(ui->BitBtn_Send, &QPushButton::clicked, this, [this] { BitBtn_SendClick(); });
}

TMailCenterPage::~TMailCenterPage() = default;

void TMailCenterPage::ReadMailSettings()
{
    FSettings = Cortelle::ReadMailSettings(FContext.ConfigFile);
}

// A refill during a run sets FStopRequested. The bumped FListGeneration tells StillToMail that the
// ticks now belong to another class, so it reports from the names kept when the run began.
void TMailCenterPage::FillRecipientList()
{
    if (FRunning)
        FStopRequested = true;
    ++FListGeneration;
    ui->clbMain->clear();
    for (const auto& student : FContext.Roster) {
        // StudentAt later compares each entry's text with this same readable form to tell whether
        // the entry still shows its student.
        auto* item = new QListWidgetItem(Quillon::ReadableEntry(student->FullName()), ui->clbMain);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TMailCenterPage::Action_SelectAllExecute()
{
    for (int i = 0; i < ui->clbMain->count(); ++i)
        ui->clbMain->item(i)->setCheckState(Qt::Checked);
}

void TMailCenterPage::Action_ClearAllExecute()
{
    for (int i = 0; i < ui->clbMain->count(); ++i)
        ui->clbMain->item(i)->setCheckState(Qt::Unchecked);
}

void TMailCenterPage::Action_AttachExecute()
{
    // A cancelled dialog gives an empty name and leaves the field as it was; otherwise the field
    // gets the absolute path with "." and ".." folded away.
    const QString file = FContext.Dialogs.OpenFileName(window(), u"OpenDialog"_s);
    if (!file.isEmpty())
        ui->edtAttach->setText(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
}

void TMailCenterPage::BitBtn_ClearClick()
{
    ui->Memo_Before->clear();
    ui->Memo_After->clear();
    ui->edtSubject->clear();
    ui->edtAttach->clear();
}

QString TMailCenterPage::FirstCheckedName() const
{
    const QList<int> ticked = TickedEntries();
    return ticked.isEmpty() ? QString() : ui->clbMain->item(ticked.first())->text();
}

QList<int> TMailCenterPage::TickedEntries() const
{
    QList<int> ticked;
    for (int i = 0; i < ui->clbMain->count(); ++i) {
        if (ui->clbMain->item(i)->checkState() == Qt::Checked)
            ticked.append(i);
    }
    return ticked;
}

// Entry i is taken as roster student i only while i is within both the list and the roster and the
// entry's text still reads as that student's name; otherwise callers skip it.
const TStudent* TMailCenterPage::StudentAt(int entry) const
{
    if (entry < 0 || entry >= ui->clbMain->count() || entry >= FContext.Roster.Count())
        return nullptr;
    const TStudent* student = FContext.Roster.Items(entry);
    // A roster refilled without its list (a failed grade book build) no longer matches it.
    return ui->clbMain->item(entry)->text() == Quillon::ReadableEntry(student->FullName()) ? student
                                                                                           : nullptr;
}

// Read at the moment of the call, so during a run each letter takes the memos and the grade box as
// they stand then.
TLetterText TMailCenterPage::LetterText() const
{
    return {MemoLines(ui->Memo_Before->toPlainText()), MemoLines(ui->Memo_After->toPlainText()),
            ui->cbxGrade->isChecked()};
}

// The steps run in order: no second run, at least one tick, the teacher's yes, then one preview
// page per ticked entry that still shows its student. No pages, or a preview not accepted, sends
// nothing.
void TMailCenterPage::BitBtn_SendClick()
{
    if (FRunning)
        return;
    const QList<int> ticked = TickedEntries();
    if (ticked.isEmpty()) {
        ShowNotice(window(), u"Please Select at least one student!"_s);
        return;
    }
    if (Ask(window(), u"You want to Send Email to Selected Students?"_s, TQuestion::YesNo) != TAnswer::Yes)
        return;
    QList<TPreviewPage> pages;
    const TLetterText text = LetterText();
    for (int entry : ticked) {
        if (const TStudent* student = StudentAt(entry))
            pages.append(
                {Display(student->FullName()),
                 DisplayLines(BuildLetter(*student, FContext.ColumnTitles, text, TLetterCopy::Preview))});
    }
    if (pages.isEmpty() || !FPreview->ShowPreview(Display(FSettings.FTeacherName), pages))
        return;
    SendAllMail();
}

// Checks the settings, then the subject, then each ticked student's address, returning the first
// problem found. Run checks the addresses again once the server has said whether it takes UTF-8.
std::optional<QString> TMailCenterPage::ProblemBeforeConnecting(const QList<int>& ticked) const
{
    if (std::optional<QString> problem = SettingsProblem(FSettings))
        return problem;
    if (std::optional<QString> problem = SubjectProblem(ui->edtSubject->text()))
        return problem;
    for (int entry : ticked) {
        if (const TStudent* student = StudentAt(entry)) {
            if (std::optional<QString> problem =
                    AddressProblem(Display(student->FullName()), Display(student->FEmail)))
                return problem;
        }
    }
    return std::nullopt;
}

void TMailCenterPage::SendAllMail()
{
    if (FRunning)
        return;
    if (const std::optional<QString> problem = ProblemBeforeConnecting(TickedEntries())) {
        ShowNotice(window(), *problem + u" Nothing was sent."_s);
        return;
    }
    FRunning = true;
    // Cleared here because StopAfterLetterInFlight sets the flag even when no run is going, and
    // such a request must not end this run before its first letter.
    FStopRequested = false;
    ui->BitBtn_Send->setEnabled(false);
    // Runs on the normal return and also before a rethrow, so a throwing Run does not leave the
    // message box shown, Send disabled or the page marked running.
    const auto ended = [this] {
        FMsgBox->hide();
        FRunning = false;
        ui->BitBtn_Send->setEnabled(true);
        Q_EMIT RunEnded();
    };
    try {
        Run();
    } catch (...) {
        ended();
        throw;
    }
    ended();
}

// FConnection is null before the connection exists and after it closes, so then only the flag is
// set; a cancel while connecting takes effect at the first check of the sending loop.
void TMailCenterPage::CancelRun()
{
    if (!FRunning)
        return;
    FStopRequested = true;
    if (FConnection != nullptr)
        FConnection->Cancel();
}

QStringList TMailCenterPage::StillToMail(int fromEntry, int generation,
                                         const QList<QPair<int, QString>>& plannedAtStart) const
{
    QStringList names;
    // In the same generation, the current ticks from fromEntry on whose address field splits into
    // at least one address count. Example: ticks on entries 1, 4 and 6 with fromEntry 4 give the
    // names of 4 and 6, if both still show their students.
    if (generation == FListGeneration) {
        for (int entry : TickedEntries()) {
            const TStudent* student = entry >= fromEntry ? StudentAt(entry) : nullptr;
            if (student != nullptr && !SplitAddresses(Display(student->FEmail)).isEmpty())
                names << Display(student->FullName());
        }
    } else {
        // The list now shows another class: what was ticked when the run began.
        for (const auto& [entry, name] : plannedAtStart)
            if (entry >= fromEntry)
                names << name;
    }
    return names;
}

void TMailCenterPage::Run()
{
    // Copied so the connection and its error message use the same values even if the settings are
    // read again during a wait.
    const QByteArray host = FSettings.FSmtpHost;
    const int port = FSettings.FSmtpPort;

    // The attachment is read once, before any connection: every letter carries the same bytes,
    // and a file that changes meanwhile stops the run.
    const QString attachmentField = ui->edtAttach->text();
    std::optional<TMailAttachment> attachment;
    TFileStamp attachmentStamp;
    // A field holding only spaces or control characters means no attachment.
    if (NamesAttachment(attachmentField)) {
        // The read runs off the window thread; a problem ends the run before any connection is
        // made.
        TAttachmentRead read = AwayFromWindow([attachmentField] { return ReadAttachment(attachmentField); });
        if (!read.Problem.isEmpty()) {
            ShowNotice(window(), read.Problem + u" Nothing was sent."_s);
            return;
        }
        attachment = std::move(read.Attachment);
        attachmentStamp = read.Stamp;
    }

    std::unique_ptr<TMailConnection> connection;
    try {
        connection = AwayFromWindow([&] { return FContext.Transport.Connect(host, port); });
    } catch (const MailError& error) {
        throw Error(u"The mail server %1 at port %2 cannot be reached or refused the connection: %3"_s.arg(
            Display(host), QString::number(port), error.Reason()));
    }
    // Published so CancelRun can abort the operation in flight.
    FConnection = connection.get();
    // Closing says goodbye to the server, which may take as long as any other answer.
    const auto disconnect = [&] {
        // Cleared before the close starts, so a cancel during the goodbye no longer reaches a
        // connection that is being destroyed.
        FConnection = nullptr;
        AwayFromWindow([&] { connection.reset(); });
    };

    try {
        const int generation = FListGeneration;
        // Names of the ticked students with a non-empty address field, kept with their entries for
        // the report in case a refill replaces the list during the run.
        QList<QPair<int, QString>> plannedAtStart;
        for (int entry : TickedEntries())
            if (const TStudent* student = StudentAt(entry); student && !student->FEmail.isEmpty())
                plannedAtStart.append({entry, Display(student->FullName())});
        // Addresses that are not ASCII need the server's SMTPUTF8: refused before any letter.
        for (int entry : TickedEntries()) {
            const TStudent* student = StudentAt(entry);
            if (student == nullptr)
                continue;
            // OffersUtf8 is known only now. A single address the server cannot carry stops the run
            // before any letter, and the connection is closed.
            if (std::optional<QString> problem = AddressProblem(
                    Display(student->FullName()), Display(student->FEmail), connection->OffersUtf8())) {
                ShowNotice(window(), *problem + u" Nothing was sent."_s);
                disconnect();
                return;
            }
        }

        FMsgBox->ShowMsg(u"Sending Email..."_s);
        QStringList sent;
        std::optional<QString> failure;
        QStringList notSent;
        // Taken once; a refill during a wait can shrink the list, which is why each entry is
        // checked against the current size below.
        const int count = ui->clbMain->count();
        for (int entry = 0; entry < count; ++entry) {
            // Tested before each entry, so a stop lets the letter already in flight finish. If no
            // ticked student with an address remains, the stop is not reported as a failure.
            if (FStopRequested) {
                notSent = StillToMail(entry, generation, plannedAtStart);
                if (!notSent.isEmpty())
                    failure = RunStoppedMessage;
                break;
            }
            if (entry >= ui->clbMain->count() || ui->clbMain->item(entry)->checkState() != Qt::Checked)
                continue;
            const TStudent* student = StudentAt(entry);
            if (student == nullptr)
                continue;
            const QString fullName = Display(student->FullName());
            const QString addressField = Display(student->FEmail);
            FMsgBox->ShowMsg(u"Sending Email to "_s + fullName);
            const QStringList addresses = SplitAddresses(addressField);
            // A ticked student whose field yields no address is passed over without counting as
            // unsent.
            if (addresses.isEmpty())
                continue;

            TMailMessage message;
            message.From = Display(FSettings.FTeacherEmail);
            message.To = addresses;
            message.Subject = Display(Ansi::ToWire(ui->edtSubject->text()));
            message.Text =
                LetterBody(BuildLetter(*student, FContext.ColumnTitles, LetterText(), TLetterCopy::Mail));
            message.Attachment = attachment;
            // Every letter is checked as it goes: ticks, addresses, subject and attachment may
            // have changed since the run began.
            std::optional<QString> problem = AddressProblem(fullName, addressField, connection->OffersUtf8());
            if (!problem)
                problem = SubjectProblem(message.Subject);
            // The field's text is compared as well as the file, because the loaded bytes belong to
            // the text read at the start.
            if (!problem && ui->edtAttach->text() != attachmentField)
                problem = u"The attachment field was changed during the run."_s;
            // The stamp covers size, modification time, device and inode, so a change to any of
            // them stops the run.
            if (!problem && attachment && StampOf(attachmentField) != attachmentStamp)
                problem = u"The attachment \"%1\" changed during the run."_s.arg(attachmentField);
            // The student at hand heads the unsent names, followed by those still ticked after
            // this entry.
            if (problem) {
                failure = *problem;
                notSent = QStringList{fullName} + StillToMail(entry + 1, generation, plannedAtStart);
                break;
            }
            try {
                // Any MailError from the send ends the run, with this student and the rest still
                // ticked reported as unsent.
                AwayFromWindow([&] { connection->Send(message); });
                sent << fullName;
            } catch (const MailError& error) {
                failure = FailedSendMessage(fullName, addressField, error);
                notSent = QStringList{fullName} + StillToMail(entry + 1, generation, plannedAtStart);
                break;
            }
        }
        // A run that sends every letter shows no notice here; SendAllMail then closes the message
        // box.
        if (failure)
            ShowNotice(window(), *failure + QLatin1Char('\n') + RunSummary(sent, notSent));
    } catch (...) {
        disconnect();
        throw;
    }
    disconnect();
}

} // namespace Cortelle
