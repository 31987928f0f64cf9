#pragma once

// The course office signed in at a scripted name server, for the grade-book tests: the real
// program's windows, its real sign-in lines, a short tick, a watcher that answers the boxes and a
// spreadsheet program that only records what it was asked to open.
#include "gradebook/app/officeprogram.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/recordingservices.h"
#include "tests/support/scriptedpeer.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <memory>

class QAction;
namespace Cortelle {
class TStringGrid;
class TStringGridModel;
} // namespace Cortelle

class OfficeSession
{
public:
    static const QByteArray Course;   // the course the teacher picks
    static constexpr int TickMs = 40; // the exchange takes one tick per line

    OfficeSession();
    ~OfficeSession();

    // Before SignIn: the mail transport the office gets (a recording one unless set) and more
    // sections for config_teacher.ini.
    void SetMailTransport(std::unique_ptr<Quillon::TMailTransport> transport)
    {
        FMail = std::move(transport);
    }
    void AddConfig(const QByteArray& text) { FExtraConfig += text; }
    // Where the office keeps its unsaved work ($XDG_STATE_HOME); the session's own folder unless set.
    void SetStateHome(const QString& folder) { FStateHome = folder; }
    const QString& StateHome() const { return FStateHome; }

    // Login, connection, credentials and course choice. False when a step failed.
    bool SignIn();
    // A titles message (code 4); true once it was acknowledged.
    bool SendTitles(const QByteArray& columnTitles, const QByteArray& groupTitles);
    // A roster message (code 3) with the fields after the code; true once it was handled.
    bool SendRoster(const QList<QByteArray>& fields);
    // Sign-in, titles and roster in one.
    bool Open(const QByteArray& columnTitles, const QByteArray& groupTitles, const QList<QByteArray>& roster);

    // The program and what it shows; only after SignIn.
    Cortelle::TProgram& Program() const { return *FProgram; }
    Cortelle::TForm_Main& Form() const { return *FProgram->Form_Main; }
    Cortelle::TStringGrid& Grid() const;
    Cortelle::TStringGridModel& Cells() const;
    QAction& Action(const char* name) const;
    // Every workbook the export has handed to the spreadsheet program.
    Quillon::TRecordingSpreadsheetLauncher& Spreadsheet() const { return *FSpreadsheet; }

    ScriptedPeer& NameServer() { return *FNameServer; }
    ModalWatcher& Boxes() { return *FBoxes; }
    // Lines the office wrote from the given index on, waiting up to waitMs for at least one.
    QList<QByteArray> LinesFrom(qsizetype index, int waitMs = 3000);
    qsizetype LineCount() const { return FNameServer->ReceivedLines().size(); }
    // The line the office answers once everything sent before it has been handled.
    bool Sync();

private:
    QTemporaryDir FDir;
    QString FStateHome = FDir.filePath(QStringLiteral("state"));
    std::unique_ptr<Quillon::TMailTransport> FMail = std::make_unique<Quillon::TRecordingMailTransport>();
    QByteArray FExtraConfig;
    std::unique_ptr<ScriptedPeer> FNameServer;
    std::unique_ptr<ModalWatcher> FBoxes;
    std::unique_ptr<Cortelle::TProgram> FProgram;
    Quillon::TRecordingSpreadsheetLauncher* FSpreadsheet = nullptr; // owned by the program's options
};
