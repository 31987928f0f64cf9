/*
 * The teacher types the purpose, agenda and conclusion of a meeting, picks a date, and then clears
 * the texts or sends them. Sending writes a code 11 line through the context's link. It then tells
 * the class model the minutes as readable text, so the other features hear of them.
 */
#include "console/minutes/meetinginfopage.h"

#include "common/ui/guardedconnect.h"
#include "common/ui/typedtext.h"
#include "console/link/classcontext.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "console/minutes/meetingminutes.h"
#include "ui_meetinginfopage.h"

#include <QLocale>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

TMeetingInfoPage::TMeetingInfoPage(TClassContext& context, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TMeetingInfoPage>()), FClass(context)
{
    ui->setupUi(this);
    // The picker shows the workstation's short date format, the same form ShortDate puts on the
    // wire, so the date picked reads as the date sent.
    ui->dtsDate->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    ui->BitBtn3->setDefaultAction(ui->Action_MeetingInfoClear);
    ui->BitBtn8->setDefaultAction(ui->Action_MeetingInfoSend);

    ConnectGuarded(ui->Action_MeetingInfoClear, &QAction::triggered, this,
                   [this] { Action_MeetingInfoClearExecute(); });
    ConnectGuarded(ui->Action_MeetingInfoSend, &QAction::triggered, this,
                   [this] { Action_MeetingInfoSendExecute(); });
}

TMeetingInfoPage::~TMeetingInfoPage() = default;

void TMeetingInfoPage::ShowToday()
{
    ui->dtsDate->setDate(QDate::currentDate());
}

void TMeetingInfoPage::Action_MeetingInfoClearExecute()
{
    // The date is kept; only the three texts are emptied.
    ui->memMPurpose->clear();
    ui->memMAgenda->clear();
    ui->memMConclusion->clear();
}

void TMeetingInfoPage::Action_MeetingInfoSendExecute()
{
    const QString purpose = TypedText(*ui->memMPurpose->document());
    const QString agenda = TypedText(*ui->memMAgenda->document());
    const QString conclusion = TypedText(*ui->memMConclusion->document());
    // The line is sent first. When Send throws, SendMinutes is never reached, so the model hears
    // only of minutes that went out.
    FClass.Link().Send(MeetingMinutes::MinutesLine(purpose, ui->dtsDate->date(), agenda, conclusion));
    FClass.Class().SendMinutes(ui->dtsDate->date(), u"Purpose:\n%1\nAgenda:\n%2\nConclusion:\n%3"_s.arg(
                                                        purpose, agenda, conclusion));
}

} // namespace Brivane
