/*
 * The page runs one class record at a time in FRecord, fed by the class model's signals.
 * ClassJoined starts a record when the settings allow it. A one-second timer (Keep) then appends
 * the transcript lines the follower has not taken yet and flushes them. Boards and minutes are
 * written as their signals come, and ClassEnded closes the record with the RTF and the attendance.
 * Every write goes through Record, which drops the record at its first Error, so later signals do
 * nothing. Started loads the settings that ClassJoined, OpenClassRecords and CloseLeftoverRecords
 * read, so it has to come first.
 */
#include "console/classrecord/classrecordpage.h"

#include "common/core/ansi.h"
#include "common/core/error.h"
#include "common/platform/shellopen.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"
#include "console/classrecord/classrecord.h"
#include "console/classrecord/recordsettingsdialog.h"
#include "console/link/classcontext.h"
#include "console/link/classmodel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

namespace {
// How far the record may lag behind the class.
constexpr int KeepMs = 1000;
} // namespace

TClassRecordPage::TClassRecordPage(TClassContext& context, TShellOpen& shell, QWidget* parent)
    : QWidget(parent), FClass(context), FShell(shell)
{
    setObjectName(u"ClassRecordPage"_s);
    FPlace = new QLabel(this);
    FPlace->setObjectName(u"RecordPlace"_s);
    FPlace->setTextFormat(Qt::PlainText);
    FPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FState = new QLabel(this);
    FState->setObjectName(u"RecordState"_s);
    FState->setTextFormat(Qt::PlainText);
    FState->setWordWrap(true);
    auto* settings = new QPushButton(u"&Settings..."_s, this);
    settings->setObjectName(u"RecordSettings"_s);
    settings->setAccessibleName(u"Class record settings"_s);
    auto* open = new QPushButton(u"&Open Class Records"_s, this);
    open->setObjectName(u"OpenClassRecords"_s);
    open->setAccessibleName(u"Open Class Records"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(settings);
    buttons->addWidget(open);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPlace);
    layout->addWidget(FState);
    layout->addLayout(buttons);
    layout->addStretch();

    ConnectGuarded(settings, &QPushButton::clicked, this, [this] { ChangeSettings(); });
    ConnectGuarded(open, &QPushButton::clicked, this, [this] { OpenClassRecords(); });
    // FKeep runs only while a record is open: ClassJoined starts it, and both Record's failure
    // path and EndRecord stop it.
    FKeep.setInterval(KeepMs);
    ConnectGuarded(&FKeep, &QTimer::timeout, this, [this] { Keep(); });

    TClassModel& model = FClass.Class();
    // Follow resets the taken count to zero for each shown document, so a new transcript is taken
    // from its first line.
    ConnectGuarded(&model, &TClassModel::TranscriptShown, this,
                   [this](const QTextDocument* transcript) { FTranscript.Follow(transcript); });
    // These writes go through Record, so the signal is ignored while no record is open (not
    // joined, recording off, or stopped after a failure).
    ConnectGuarded(&model, &TClassModel::BoardSent, this,
                   [this](const QImage& board) { Record([&] { FRecord->SendBoard(board); }); });
    ConnectGuarded(&model, &TClassModel::BoardCleared, this,
                   [this] { Record([&] { FRecord->ClearBoard(); }); });
    ConnectGuarded(&model, &TClassModel::MinutesSent, this, [this](const QDate& date, const QString& text) {
        Record([&] { FRecord->AppendMinutes(date, text); });
    });
    ConnectGuarded(&model, &TClassModel::ClassEnded, this, [this] { EndRecord(); });
}

TClassRecordPage::~TClassRecordPage()
{
    // A host that did not end the class (a test's) still gets a closed record.
    try {
        // No attendance CSV is given here, so no attendance.csv is written for a record closed
        // this way.
        if (FRecord)
            FRecord->Close(FTranscript.Rtf(), {});
    } catch (...) {
        // The journal stays and the next start closes the record.
    }
}

void TClassRecordPage::Started()
{
    // Load falls back to the default root when the stored folder is blank, so Root is never empty
    // after this.
    FSettings = TRecordSettings::Load();
    ShowPlace();
}

void TClassRecordPage::ShowPlace()
{
    FPlace->setText(u"Class records are kept in: %1"_s.arg(QDir::toNativeSeparators(FSettings.Root)));
    // With neither branch taken, FState keeps its last text, such as the notice that the record
    // stopped.
    if (FRecord)
        FState->setText(u"This class is recorded in: %1"_s.arg(QDir::toNativeSeparators(FRecord->Folder())));
    else if (!FSettings.Enabled)
        FState->setText(u"Classes are not recorded."_s);
}

QString TClassRecordPage::RecordFolder() const
{
    return FRecord ? FRecord->Folder() : QString();
}

// One failure stops the record with one notice; the class goes on, the chat keeps its transcript
// and its Save, and the journal left behind marks the record as not closed.
template <typename Step> void TClassRecordPage::Record(Step step)
{
    if (!FRecord)
        return;
    try {
        step();
    } catch (const Error& error) {
        // With the record gone, every later Record call returns at once, so a run of failing
        // writes gives a single notice.
        FRecord.reset();
        FKeep.stop();
        FState->setText(u"The class record stopped."_s);
        ShowErrorBox(
            this,
            error.message() +
                u"\n\nThe class record stopped; the class goes on, and Save still keeps the transcript."_s);
    }
}

void TClassRecordPage::ClassJoined()
{
    // A second ClassJoined while a record is open, or any join with recording off, does nothing.
    if (FRecord || !FSettings.Enabled)
        return;
    try {
        // The course is converted for display before it becomes the course folder's name; the
        // start's minute names the class folder inside it.
        FRecord = TClassRecord::Start(FSettings.Root, Ansi::ToDisplay(FClass.ClassCourse()),
                                      QDateTime::currentDateTime());
    } catch (const Error& error) {
        FState->setText(u"The class is not recorded."_s);
        ShowErrorBox(this,
                     error.message() + u"\n\nThe class is not recorded; Save still keeps the transcript."_s);
        return;
    }
    FKeep.start();
    ShowPlace();
}

void TClassRecordPage::Keep()
{
    Record([this] {
        // NewLines advances the follower's count, so each line reaches the journal once; Flush
        // runs even when no line came, to hand over appended minutes.
        const QStringList lines = FTranscript.NewLines();
        if (!lines.isEmpty())
            FRecord->AppendTranscript(lines);
        FRecord->Flush();
    });
}

void TClassRecordPage::EndRecord()
{
    if (!FRecord)
        return;
    // Keep appends the lines not taken yet first, so the journal is complete when Close runs; if
    // Keep fails, the record is gone and the Record below returns at once.
    Keep();
    Record([this] {
        // If Close throws, Record drops the record, the journal stays for the next start, and the
        // text below is not set.
        FRecord->Close(FTranscript.Rtf(), FClass.Class().AttendanceCsv());
        // The folder is read from FRecord, so this must come before the reset.
        FState->setText(u"The class was recorded in: %1"_s.arg(QDir::toNativeSeparators(FRecord->Folder())));
        FRecord.reset();
    });
    FKeep.stop();
}

void TClassRecordPage::ChangeSettings()
{
    TRecordSettingsDialog dialog(FSettings, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's settings are saved and then reloaded, so an empty folder becomes the default
    // root; an open record keeps writing to its own folder.
    FSettings = dialog.Settings();
    FSettings.Save();
    FSettings = TRecordSettings::Load();
    ShowPlace();
}

void TClassRecordPage::OpenClassRecords()
{
    // The root is made first so the shell has a folder to open; when it cannot be made, an Error
    // is thrown instead.
    if (!QDir().mkpath(FSettings.Root))
        throw Error(u"The folder \"%1\" cannot be made."_s.arg(QDir::toNativeSeparators(FSettings.Root)));
    FShell.Open(FSettings.Root, 5);
}

void TClassRecordPage::CloseLeftoverRecords()
{
    for (const QString& folder : TClassRecord::UnfinishedFolders(FSettings.Root)) {
        std::unique_ptr<TClassRecord> record = TClassRecord::Resume(folder);
        if (!record)
            continue; // a running console's
        // The course and the start come from the journal and are shown in the system's short
        // format, in both messages below.
        const QString which = u"\"%1\" that started %2"_s.arg(
            record->Course(), QLocale::system().toString(record->Started(), QLocale::ShortFormat));
        try {
            // With no RTF and no CSV, the RTF is made from the journal's lines and no attendance
            // file is written. On failure the journal stays, so the next start tries this folder
            // again.
            record->Close({}, {});
        } catch (const Error& error) {
            ShowErrorBox(
                this, u"The record of the class %1 could not be closed.\n\n%2"_s.arg(which, error.message()));
            continue;
        }
        ShowNotice(this, u"The console ended during the class %1. Its record has been closed in:\n%2"_s.arg(
                             which, QDir::toNativeSeparators(folder)));
    }
}

} // namespace Brivane
