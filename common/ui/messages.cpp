#include "common/ui/messages.h"

#include "common/core/readabletext.h"
#include "common/ui/application.h"
#include "common/ui/guardedconnect.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace Quillon {
namespace {

constexpr qsizetype ReadableCaptionChars = 100;
constexpr char JoinedProperty[] = "quillonJoinedErrors";

// The whole text under "Show Details...", laid out only when the teacher opens it and wrapped
// into lines a view lays out in time: a box laying out megabytes of details before it shows
// keeps the window from answering for seconds. Until then the details hold the readable start.
void OfferWholeText(QMessageBox& box, const QString& text)
{
    box.setDetailedText(Readable(text));
    auto* details = box.findChild<QTextEdit*>();
    QAbstractButton* detailsButton = nullptr;
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        if (box.standardButton(button) == QMessageBox::NoButton)
            detailsButton = button;
    }
    if (!details || !detailsButton) { // not the box this was written for: lay it out now
        box.setDetailedText(Wrapped(text));
        return;
    }
    ConnectGuarded(detailsButton, &QAbstractButton::clicked, &box,
                   [&box, details, text, filled = false]() mutable {
                       // Errors that joined the box since have put their own texts in the details.
                       if (!std::exchange(filled, true) && !box.property(JoinedProperty).toBool())
                           details->setPlainText(Wrapped(text));
                   });
}

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                   const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, Readable(caption, ReadableCaptionChars, 1), QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(Readable(text));
    if (!IsReadable(text))
        OfferWholeText(box, text);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return QMessageBox::NoButton;
    return box.standardButton(clicked);
}

} // namespace

void ShowNotice(QWidget* parent, const QString& text)
{
    runBox(parent, QMessageBox::NoIcon, Application().Title(), text, QMessageBox::Ok);
}

void ShowPlainBox(QWidget* parent, const QString& caption, const QString& text)
{
    runBox(parent, QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
}

namespace {

// The error box that is open, if any, and what arrived while it was open. Errors that arrive while
// it is open join it instead of opening a box over it: a box over a box holds one more event loop
// on the stack and asks for one more click, and a server sending bad lines would pile them up.
struct TOpenErrorBox
{
    QPointer<QMessageBox> box;
    QString first;
    QStringList details; // the readable texts of all errors, the first included
    qsizetype more = 0;  // errors after the first
    bool updatePending = false;
};

TOpenErrorBox& OpenErrorBox()
{
    static TOpenErrorBox open;
    return open;
}

// Texts kept for the details: the count goes on beyond them.
constexpr qsizetype MaxDetailTexts = 200;

// The box shows the joined errors once the event loop is next free: laying it out again for each
// of a burst of errors would hold the window as long as the burst.
void ShowJoinedErrors()
{
    TOpenErrorBox& open = OpenErrorBox();
    open.updatePending = false;
    if (!open.box)
        return;
    open.box->setText(Readable(open.first) + u"\n\nand %1 more"_s.arg(open.more));
    QString details = open.details.join(u"\n\n"_s);
    if (open.more + 1 > open.details.size())
        details += u"\n\nand %1 more"_s.arg(open.more + 1 - open.details.size());
    open.box->setDetailedText(details);
}

void JoinOpenErrorBox(TOpenErrorBox& open, const QString& text)
{
    ++open.more;
    open.box->setProperty(JoinedProperty, true);
    if (open.details.size() < MaxDetailTexts)
        open.details << Readable(text);
    if (!std::exchange(open.updatePending, true))
        QTimer::singleShot(0, open.box, &ShowJoinedErrors);
}

} // namespace

void ShowErrorBox(QWidget* parent, const QString& text)
{
    TOpenErrorBox& open = OpenErrorBox();
    if (open.box) {
        JoinOpenErrorBox(open, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Readable(Application().Title(), ReadableCaptionChars, 1),
                    QString(), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(Readable(text));
    if (!IsReadable(text))
        OfferWholeText(box, text);
    box.setObjectName(QStringLiteral("MessageBox"));
    open = TOpenErrorBox{&box, text, {Readable(text)}, 0, false};
    const auto closed = qScopeGuard([&open] { open = TOpenErrorBox(); });
    box.exec();
}

TAnswer Ask(QWidget* parent, const QString& text, TQuestion question)
{
    QMessageBox::StandardButtons buttons;
    switch (question) {
    case TQuestion::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case TQuestion::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case TQuestion::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    }
    switch (runBox(parent, QMessageBox::Question, Application().Title(), text, buttons)) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::Ok:
        return TAnswer::Ok;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        return question == TQuestion::YesNo ? TAnswer::No : TAnswer::Cancel;
    }
}

} // namespace Quillon
