#pragma once

#include "console/classrecord/recordsettings.h"
#include "console/classrecord/transcriptfollower.h"
#include "console/link/consolefeature.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace Quillon {
class TShellOpen;
}

namespace Brivane {

class TClassContext;
class TClassRecord;

// The class record: from joining the class until the console ends or the connection is lost,
// the transcript, the sent boards, the sent minutes and the attendance go to a folder of the
// class's own without the teacher asking. The page shows where, changes it in a small settings
// dialog and opens the folder. A record a crashed console left is closed at the next start.
class TClassRecordPage : public QWidget, public TConsoleFeature
{
    Q_OBJECT

public:
    TClassRecordPage(TClassContext& context, Quillon::TShellOpen& shell, QWidget* parent);
    ~TClassRecordPage() override;

    // The folder of the class being recorded; empty when none is.
    QString RecordFolder() const;
    const TRecordSettings& Settings() const { return FSettings; }

    void ChangeSettings();
    void OpenClassRecords();
    // Closes the records crashed consoles left under the record folder, telling which class each was.
    void CloseLeftoverRecords();
    // Hands what the class added to the record.
    void Keep();
    void EndRecord();

    // --- as a feature of the console
    QWidget* Page() override { return this; }
    QString TabTitle() const override { return QStringLiteral("Class Record"); }
    QString TabName() const override { return QStringLiteral("ts_ClassRecord"); }
    void Started() override;
    void BeforeLogin() override { CloseLeftoverRecords(); }
    void ClassJoined() override;

private:
    template <typename Step> void Record(Step step);
    void ShowPlace();

    TClassContext& FClass;
    Quillon::TShellOpen& FShell;
    TRecordSettings FSettings;
    TTranscriptFollower FTranscript;
    std::unique_ptr<TClassRecord> FRecord;
    QTimer FKeep;
    QLabel* FPlace = nullptr;
    QLabel* FState = nullptr;
};

} // namespace Brivane
