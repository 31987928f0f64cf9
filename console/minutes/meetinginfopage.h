#pragma once

#include "console/link/consolefeature.h"

#include <QWidget>

#include <memory>

namespace Brivane {

namespace Ui {
class TMeetingInfoPage;
}
class TClassContext;

// The "Meeting Information" page: purpose, date, agenda and conclusion of a meeting, sent to the
// class as they stand (code 11).
class TMeetingInfoPage : public QWidget, public TConsoleFeature
{
    Q_OBJECT

public:
    TMeetingInfoPage(TClassContext& context, QWidget* parent);
    ~TMeetingInfoPage() override;

    // The date picker set to the current date.
    void ShowToday();

    // --- handlers
    void Action_MeetingInfoClearExecute();
    void Action_MeetingInfoSendExecute();

    // --- as a feature of the console: the "Meeting Information" tab, dated today at the login
    QWidget* Page() override { return this; }
    QString TabTitle() const override { return QStringLiteral("Meeting Information"); }
    QString TabName() const override { return QStringLiteral("ts_MeetingInfo"); }
    void BeforeLogin() override { ShowToday(); }

private:
    std::unique_ptr<Ui::TMeetingInfoPage> ui;
    TClassContext& FClass;
};

} // namespace Brivane
