/*
 * Builds the borderless sky-blue progress box of a mail run and puts up its text. A click on
 * Cancel is passed on as CancelClicked, and each text shown is announced through MsgShown once the
 * box is visible.
 */
#include "gradebook/mail/msgbox.h"

#include "common/core/readabletext.h"
#include "common/ui/centerform.h"
#include "common/ui/guardedconnect.h"
#include "ui_msgbox.h"

#include <QPushButton>

namespace Cortelle {

namespace {

const QColor SkyBlue(0xA6, 0xCA, 0xF0);

} // namespace

TForm_MsgBox::TForm_MsgBox(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TForm_MsgBox>())
{
    ui->setupUi(this);
    setFixedSize(398, 117);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, SkyBlue);
    setPalette(sky);
    setAutoFillBackground(true);
    Quillon::ConnectGuarded(ui->BitBtn_CancelRun, &QPushButton::clicked, this,
                            [this] { Q_EMIT CancelClicked(); });
}

TForm_MsgBox::~TForm_MsgBox() = default;

void TForm_MsgBox::ShowMsg(const QString& text)
{
    Quillon::CenterForm(this);
    ui->st_Msg->setText(Quillon::Readable(text));
    // The label is sized after its text is set, so it grows to fit the new line.
    ui->st_Msg->adjustSize();
    show();
    Q_EMIT MsgShown(text);
}

} // namespace Cortelle
