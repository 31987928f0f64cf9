/*
 * Shows a modal letter preview that pages through one or more letters. ShowPreview stores the
 * pages, shows the first one and runs the dialog until OK or Cancel. The "<" and ">" buttons step
 * FPage through ShowPage. The pages are held only for the length of one ShowPreview call.
 */
#include "gradebook/mail/msgpreview.h"

#include "common/core/readabletext.h"
#include "common/ui/centerform.h"
#include "common/ui/guardedconnect.h"
#include "ui_msgpreview.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace Cortelle {

TForm_MsgPreview::TForm_MsgPreview(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TForm_MsgPreview>())
{
    ui->setupUi(this);
    setFixedSize(688, 442);
    Quillon::ConnectGuarded(ui->BitBtn_OK, &QPushButton::clicked, this, [this] { accept(); });
    Quillon::ConnectGuarded(ui->BitBtn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    Quillon::ConnectGuarded(ui->SpeedButton_Prev, &QToolButton::clicked, this,
                            [this] { ShowPage(FPage - 1); });
    Quillon::ConnectGuarded(ui->SpeedButton_Next, &QToolButton::clicked, this,
                            [this] { ShowPage(FPage + 1); });
}

TForm_MsgPreview::~TForm_MsgPreview() = default;

bool TForm_MsgPreview::ShowPreview(const QString& sender, const QString& recipient, const QStringList& lines)
{
    // A single recipient becomes a single page, so both arrows stay disabled.
    return ShowPreview(sender, QList<TPreviewPage>{{recipient, lines}});
}

bool TForm_MsgPreview::ShowPreview(const QString& sender, const QList<TPreviewPage>& pages)
{
    Quillon::CenterForm(this);
    ui->StaticText_From->setText(u"From:"_s + Quillon::Readable(sender));
    FPages = pages;
    ShowPage(0);
    const bool confirmed = exec() == QDialog::Accepted;
    FPages.clear();
    return confirmed;
}

void TForm_MsgPreview::ShowPage(qsizetype index)
{
    // Requests out of range are ignored, so a click past either end, or an empty page list, leaves
    // the shown page and FPage as they were.
    if (index < 0 || index >= FPages.size())
        return;
    FPage = index;
    const TPreviewPage& page = FPages[index];
    ui->StaticText_To->setText(u"To:"_s + Quillon::Readable(page.Recipient));
    ui->Memo_Msg->setPlainText(Quillon::Wrapped(page.Lines.join(QLatin1Char('\n'))));
    // Each arrow is enabled only where a neighbouring page exists; with three pages, index 2
    // disables ">".
    ui->SpeedButton_Prev->setEnabled(index > 0);
    ui->SpeedButton_Next->setEnabled(index + 1 < FPages.size());
}

} // namespace Cortelle
