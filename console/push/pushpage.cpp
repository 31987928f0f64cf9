/*
 * A group box where the teacher types the three course addresses, previews each one through the
 * desktop shell, and pushes them to the class as one line. It registers for inbound push lines and
 * hands them to a TPushedContentOpener, whose main-page callback shows the address through the
 * class model. Started fills the main-page edit from the configuration file, and PrepareClass then
 * shows that text in the browser.
 */
#include "console/push/pushpage.h"

#include "common/core/ansi.h"
#include "common/core/apppath.h"
#include "common/platform/shellopen.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/singlelineinput.h"
#include "console/link/classcontext.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "console/push/coursemainpage.h"
#include "console/push/pushlines.h"
#include "ui_pushpage.h"

#include <QAction>
#include <QPushButton>

#include <utility>

namespace Brivane {

using namespace Quillon;

TPushPage::TPushPage(TClassContext& context, TShellOpen& shell, QWidget* parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::TPushPage>()), FClass(context), FShell(shell),
      FOpener(context, shell, [&context](const QString& address) { context.Class().ShowAddress(address); })
{
    ui->setupUi(this);
    setFixedSize(780, 100); // across the top of its tab
    KeepEditsOnOneLine(this);
    // The buttons take the actions, so a click and the action's shortcut both run the same
    // handler.
    ui->BitBtn_Push->setDefaultAction(ui->Action_Push);
    ui->BitBtn4->setDefaultAction(ui->Action_Clear);
    ConnectGuarded(ui->Action_Push, &QAction::triggered, this, [this] { Action_PushExecute(); });
    ConnectGuarded(ui->Action_Clear, &QAction::triggered, this, [this] { Action_ClearExecute(); });
    // The three preview buttons share one handler, and each button's "tag" property picks which
    // edit it opens.
    for (QPushButton* preview : {ui->BitBtn1, ui->Preview_Audio, ui->Preview_Video})
        ConnectGuarded(preview, &QPushButton::clicked, this,
                       [this, preview] { Action_PreviewExecute(preview); });
    // Registered for the page's whole lifetime; rest is the part of the line after the code field.
    FClass.Link().Register(CommServer::icPush, [this](const CommServer::TSender& sender, QByteArray& rest) {
        OpenPushedContent(sender, rest);
    });
}

TPushPage::~TPushPage() = default;

void TPushPage::Started()
{
    // The file is read from AppPath + ConfigFileName.
    ui->Edit_Main->setText(ReadCourseMainPage(AppPath + ConfigFileName));
}

void TPushPage::PrepareClass()
{
    FClass.Class().ShowAddress(ui->Edit_Main->text());
}

void TPushPage::Action_PushExecute()
{
    // The texts go out untrimmed and in the wire encoding; empty edits still send empty fields.
    FClass.Link().Send(CommServer::PushLine(Ansi::ToWire(ui->Edit_Main->text()),
                                            Ansi::ToWire(ui->Edit_Audio->text()),
                                            Ansi::ToWire(ui->Edit_Video->text())));
}

void TPushPage::Action_PreviewExecute(QObject* Sender)
{
    QLineEdit* input = nullptr;
    // A missing tag reads as 0, and it falls to the default case along with any other number
    // outside 1 to 3, so nothing opens.
    switch (Sender->property("tag").toInt()) {
    case 1:
        input = ui->Edit_Main;
        break;
    case 2:
        input = ui->Edit_Audio;
        break;
    case 3:
        input = ui->Edit_Video;
        break;
    default:
        return;
    }
    // The teacher's own typing: any address or file may be opened.
    const QString address = input->text().trimmed();
    // Text that is empty after trimming opens nothing.
    if (!address.isEmpty())
        FShell.Open(address, SW_SHOW);
}

void TPushPage::Action_ClearExecute()
{
    ui->Edit_Main->clear();
    ui->Edit_Audio->clear();
    ui->Edit_Video->clear();
}

void TPushPage::OpenPushedContent(const CommServer::TSender& sender, QByteArray& rest)
{
    FOpener.OpenPushedContent(sender, rest);
}

} // namespace Brivane
