/*
 * Runs the console's chat room. Handlers registered on the class link for codes 2, 12 and 13 write
 * each arriving message into the Memo_msg transcript, and audio messages may be read aloud. What
 * the teacher types goes to everyone or to the recipient chosen in ComboBox_Online. The voice is
 * tried once, on the first audio message. A search box under the transcript highlights matches.
 * From joining the class on, the transcript is kept in a recovery file, and at close the teacher
 * is asked whether to save it.
 */
#include "console/chat/chatpage.h"

#include "common/core/ansi.h"
#include "common/core/readabletext.h"
#include "common/core/studentlist.h"
#include "common/core/wire.h"
#include "common/ui/application.h"
#include "common/ui/errorreport.h"
#include "common/ui/guardedconnect.h"
#include "common/ui/messages.h"
#include "common/ui/typedtext.h"
#include "console/chat/chatlines.h"
#include "console/chat/chattext.h"
#include "console/chat/colorvalue.h"
#include "console/chat/recipientbox.h"
#include "console/chat/transcriptexport.h"
#include "console/chat/transcriptfile.h"
#include "console/chat/transcriptrecovery.h"
#include "console/chat/transcriptsearch.h"
#include "console/link/classcontext.h"
#include "console/link/classlink.h"
#include "console/link/classmodel.h"
#include "ui_chatpage.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace Brivane {

using namespace Quillon;
using namespace Qt::StringLiterals;

namespace {

// The recipient entry that sends to the whole class; any other recipient gets a private line.
const QString EveryoneRecipient = u"ALL"_s;
const QString SpeechKitAddress = u"https://packages.debian.org/bookworm/qt6-speech-flite-plugin"_s;

QIcon ColorSwatch(const QColor& colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(colour);
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    // Shrunk by one pixel on the right and bottom so the outline falls inside the 16 by 12 pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

} // namespace

TChatPage::TChatPage(TClassContext& context, TVoiceFactory& voices, TFileDialogs& dialogs, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TChatPage>()), FClass(context), FVoices(voices),
      FDialogs(dialogs)
{
    ui->setupUi(this);
    setFixedWidth(384); // the left part of its tab
    Memo_SendMsg = ui->Memo_SendMsg;
    ComboBox_Online = ui->ComboBox_Online;
    ColorBox = ui->ColorBox;
    chb_Audio = ui->chb_Audio;
    Memo_msg = ui->Memo_msg;
    Action_SendMsg = ui->Action_SendMsg;
    Action_ClearMsg = ui->Action_ClearMsg;
    Action_Record = ui->Action_Record;

    // Each entry carries its colour value as item data, which Action_SendMsgExecute and
    // ColorBoxChange read back with currentData().
    for (const TColorEntry& entry : ColorBoxColors())
        ColorBox->addItem(ColorSwatch(ColorFromValue(entry.value, ColorBox->palette())), entry.name,
                          entry.value);
    // This runs before the change signal is connected, so it does not reach ColorBoxChange;
    // Started applies it. If clMaroon were not an entry, findData's -1 would leave no item
    // current.
    ColorBox->setCurrentIndex(ColorBox->findData(clMaroon));
    // Until the first drop-down fills it from the roster, the box holds only the everyone entry.
    ComboBox_Online->SetEntries(EveryoneRecipient, {});

    FSearch = new QLineEdit(this);
    FSearch->setObjectName(u"TranscriptSearch"_s);
    FSearch->setAccessibleName(u"Search the transcript"_s);
    FSearch->setPlaceholderText(u"Search (Enter: next, Shift+Enter: previous)"_s);
    FSearch->setClearButtonEnabled(true);
    FSearch->hide();
    // The filter lets eventFilter take Enter, Shift+Enter and Escape before the line edit does.
    FSearch->installEventFilter(this);
    ui->instantMessageLayout->insertWidget(ui->instantMessageLayout->indexOf(Memo_msg) + 1, FSearch);
    // WidgetWithChildrenShortcut: Ctrl+F answers only while the focus is on this page or one of
    // its children.
    auto* find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    ConnectGuarded(find, &QShortcut::activated, this, [this] { ShowSearch(); });
    // Every edit of the search text searches again from the first hit.
    ConnectGuarded(FSearch, &QLineEdit::textChanged, this,
                   [this](const QString& text) { SearchTranscript(text); });

    ui->SpeedButton3->setDefaultAction(Action_SendMsg);
    ui->SpeedButton2->setDefaultAction(Action_ClearMsg);
    ui->SpeedButton5->setDefaultAction(Action_Record);

    ConnectGuarded(Action_SendMsg, &QAction::triggered, this, [this] { Action_SendMsgExecute(); });
    ConnectGuarded(Action_ClearMsg, &QAction::triggered, this, [this] { Action_ClearMsgExecute(); });
    ConnectGuarded(Action_Record, &QAction::triggered, this, [this] { Action_RecordExecute(); });
    ConnectGuarded(ColorBox, &QComboBox::currentIndexChanged, this, [this] { ColorBoxChange(); });
    ConnectGuarded(ComboBox_Online, &TRecipientBox::DroppingDown, this,
                   [this] { ComboBox_OnlineDropDown(); });

    TClassLink& link = FClass.Link();
    // chat(code) makes a handler that remembers its code, so 2 and 12 share ShowChatMessage yet
    // get their own header and chat kind.
    const auto chat = [this](int code) {
        return [this, code](const CommServer::TSender& sender, QByteArray& rest) {
            ShowChatMessage(code, sender.first, sender.last, rest);
        };
    };
    link.Register(CommServer::icPublicChat, chat(CommServer::icPublicChat));
    link.Register(CommServer::icPrivateChat, chat(CommServer::icPrivateChat));
    ConnectGuarded(&FClass.Class(), &TClassModel::AnswerAsked, this,
                   [this](const QByteArray& first, const QByteArray& last) { AnswerPrivately(first, last); });
    // Code 13 has its own handler because its recipient field comes before the chat mark.
    link.Register(CommServer::icAddressedChat, [this](const CommServer::TSender& sender, QByteArray& rest) {
        ShowPrivateMessage(sender.first, sender.last, rest);
    });
}

TChatPage::~TChatPage() = default;

void TChatPage::Started()
{
    // Applies the starting colour that the constructor set before ColorBoxChange was connected.
    ColorBoxChange();
    window()->addAction(Action_SendMsg); // Ctrl+S works wherever the focus is, on every page
}

// --- sending

void TChatPage::Action_SendMsgExecute()
{
    const QString text = TypedText(*Memo_SendMsg->document());
    // The text is checked in wire form trimmed of control characters, so a message of only blanks
    // or line breaks is refused too.
    if (TrimControls(Ansi::ToWire(text)).isEmpty()) {
        ShowNotice(this, u"Can not Send Empty message!"_s);
        return;
    }
    const QList<QByteArray> lines = ChatText::InputLines(text);
    const std::int32_t colour = ColorBox->currentData().toInt();
    const bool audio = chb_Audio->isChecked();
    // An entry shows the start of a long name; its data holds the whole name the server knows.
    const QVariant named = ComboBox_Online->currentData();
    // Without item data the box's text is the recipient; either way, a recipient equal to ALL
    // sends a public line.
    const QString recipient = named.isValid() ? named.toString() : ComboBox_Online->currentText();
    if (recipient == EveryoneRecipient)
        FClass.Link().Send(CommServer::PublicChatLine(colour, audio, lines));
    else {
        FClass.Link().Send(CommServer::PrivateChatLine(Ansi::ToWire(recipient), colour, audio, lines));
        // The class model is told of each private line the teacher sends, with the recipient in
        // wire form.
        FClass.Class().PrivateChatSent(Ansi::ToWire(recipient));
    }
    // Only once the line is out: a failed write leaves the message and its audio mark to send again.
    if (chb_Audio->isChecked())
        chb_Audio->setChecked(false);
    Memo_SendMsg->clear();
}

void TChatPage::Action_ClearMsgExecute()
{
    Memo_SendMsg->clear();
}

void TChatPage::ColorBoxChange()
{
    QPalette palette = Memo_SendMsg->palette();
    // Only the input's text colour changes; the rest of its palette is kept.
    palette.setColor(QPalette::Text, ColorFromValue(ColorBox->currentData().toInt(), palette));
    Memo_SendMsg->setPalette(palette);
}

// The student becomes the recipient, shown as the list would show them, and the teacher types.
void TChatPage::AnswerPrivately(const QByteArray& first, const QByteArray& last)
{
    // Joined as first name, a blank, last name, and made into an entry the same way
    // ComboBox_OnlineDropDown builds its entries from the roster.
    QByteArray name = first;
    name += ' ';
    name += last;
    const QString recipient = Ansi::ToDisplay(name);
    ComboBox_Online->Choose({ReadableEntry(name), recipient});
    // Up through the stacks of tabs this page sits in, each brought to the front.
    for (QWidget* child = this; child && child->parentWidget(); child = child->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(child);
    Memo_SendMsg->setFocus(Qt::OtherFocusReason);
}

void TChatPage::ComboBox_OnlineDropDown()
{
    QList<TRecipientBox::TEntry> online;
    // Rebuilt at each drop-down, so the list follows the roster as it is then; only students not
    // offline are listed.
    for (const auto& student : FClass.Roster()) {
        if (student->FStatus != ssOffline)
            online.append({ReadableEntry(student->FullName()), Ansi::ToDisplay(student->FullName())});
    }
    ComboBox_Online->SetEntries(EveryoneRecipient, online);
}

// --- inbound messages

void TChatPage::ShowChatMessage(int code, const QByteArray& first, const QByteArray& last, QByteArray& rest)
{
    // The sender is marked online before any field is read, so a line that fails to read below
    // still counts them as online.
    const TStudent* sender = FClass.Class().MarkOnline(first, last);
    const CommServer::TChatMark mark = CommServer::ReadChatMark(rest);
    // FSpeechTried stays set after a failed try, so the voice is attempted, and its notice shown,
    // only once.
    if (mark.audio && !FSpeechTried)
        CreateVoice();
    // At most ShownMessageLines pieces are kept; ShownMessage gets the count of the rest and
    // builds both the shown lines and the spoken text.
    const TLinesRead received = CommServer::ReadMessageLines(rest, ChatText::ShownMessageLines);
    const ChatText::TShownMessage shown = ChatText::ShownMessage(received.pieces, received.piecesLeft);
    // Pieces of 2 and 12 are spoken with a blank between them; those of 13 with nothing between
    // them.
    AppendChat(ChatText::ChatHeader(code, mark.audio, first, last), mark.colour, mark.audio, shown, " ");
    FClass.Class().ChatRead(sender, first, last,
                            code == CommServer::icPrivateChat ? TClassModel::TChatKind::ToTeacher
                                                              : TClassModel::TChatKind::Public,
                            shown.spoken);
}

void TChatPage::ShowPrivateMessage(const QByteArray& first, const QByteArray& last, QByteArray& rest)
{
    FClass.Class().MarkOnline(first, last);
    // The recipient is read first because it precedes the chat mark; a 13 whose sender is not the
    // teacher is dropped here, after the sender is marked online, with the rest left unread.
    const QByteArray recipient = CommServer::ReadRecipient(rest);
    if (!CommServer::IsFromTeacher(first))
        return;
    const CommServer::TChatMark mark = CommServer::ReadChatMark(rest);
    if (mark.audio && !FSpeechTried)
        CreateVoice();
    const TLinesRead received = CommServer::ReadMessageLines(rest, ChatText::ShownMessageLines);
    AppendChat(ChatText::AddressedHeader(mark.audio, first, last, recipient), mark.colour, mark.audio,
               ChatText::ShownMessage(received.pieces, received.piecesLeft), "");
}

void TChatPage::AppendChat(const QByteArray& header, std::int32_t colour, bool audio,
                           const ChatText::TShownMessage& shown, QByteArrayView speechSeparator)
{
    // The header is bold in the message's colour, and italic for an audio message; the lines below
    // keep the colour but are neither bold nor italic.
    QTextCharFormat format;
    format.setForeground(ColorFromValue(colour, Memo_msg->palette()));
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(audio);
    // One edit for the whole message: the transcript is laid out and scrolled once, not once per
    // line (a message of many thousand lines would freeze the window otherwise).
    QTextCursor cursor(Memo_msg->document());
    cursor.beginEditBlock();
    // The sender's names come from the server too: a header is cut like a line of the message.
    AppendTranscriptLine(cursor, ReadableWire(header, ChatText::ShownMessageChars, 1), format);

    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    for (const QByteArray& line : shown.lines)
        AppendTranscriptLine(cursor, Ansi::ToDisplay(line), format);
    cursor.endEditBlock();
    // Scrolled to the end so the newest message is in view.
    Memo_msg->verticalScrollBar()->setValue(Memo_msg->verticalScrollBar()->maximum());
    // Spoken only when the voice was made; without one, an audio message is shown but stays
    // silent.
    if (audio && FSpeechTried && FSpeechReady)
        SpeakText(Ansi::ToDisplay(ChatText::SpokenText(shown.spoken, speechSeparator)));
}

// Texts go in as plain text: nothing a student typed is read as markup.
void TChatPage::AppendTranscriptLine(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    // The cursor goes to the end before each line. A new block comes first unless the transcript
    // is still empty, so the document does not start with an empty block.
    cursor.movePosition(QTextCursor::End);
    if (!Memo_msg->document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(text, format);
}

// --- speech

// --- search

void TChatPage::ShowSearch()
{
    FSearch->show();
    FSearch->setFocus(Qt::ShortcutFocusReason);
    FSearch->selectAll();
    // Searches at once with the text already there, so reopening the box with old text highlights
    // its hits again.
    SearchTranscript(FSearch->text());
}

void TChatPage::SearchTranscript(const QString& text)
{
    FHits = FindInTranscript(*Memo_msg->document(), text);
    // A new search starts at the first hit, or at -1 when nothing matches.
    FHit = FHits.isEmpty() ? -1 : 0;
    ShowHits();
}

void TChatPage::WalkHits(bool backward)
{
    // NextHit gives the index after or before FHit among the hits.
    FHit = NextHit(FHit, static_cast<int>(FHits.size()), backward);
    ShowHits();
}

void TChatPage::HideSearch()
{
    FSearch->hide();
    FHits.clear();
    // With no hits and FHit at -1, ShowHits clears every highlight and leaves the cursor alone.
    FHit = -1;
    ShowHits();
    Memo_msg->setFocus();
}

void TChatPage::ShowHits()
{
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(FHits.size());
    for (qsizetype i = 0; i < FHits.size(); ++i) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = FHits[i];
        // Every hit is an extra selection; the current one gets a stronger background than the
        // rest, and the document itself is not changed.
        selection.format.setBackground(i == FHit ? QColor(255, 150, 50) : QColor(255, 240, 100));
        selections += selection;
    }
    Memo_msg->setExtraSelections(selections);
    if (FHit >= 0) {
        QTextCursor at = FHits[FHit];
        // The cursor goes to the current hit without selecting it, so the hit shows only through
        // its extra selection.
        at.clearSelection();
        Memo_msg->setTextCursor(at);
        Memo_msg->ensureCursorVisible();
    }
}

bool TChatPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter both walk the hits, Shift going backward; consuming the event keeps it
        // from the line edit.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            WalkHits(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            HideSearch();
            return true;
        }
    }
    // Any other event, and any event of another object, takes the usual path.
    return QWidget::eventFilter(watched, event);
}

void TChatPage::CreateVoice()
{
    // Set first: an audio message that arrives while the notice below is open does not try again.
    FSpeechTried = true;
    // On any std::exception the voice is dropped and a notice says which speech plugin to install.
    try {
        FVoice = FVoices.Create();
        FSpeechReady = true;
    } catch (const std::exception&) {
        FVoice.reset();
        FSpeechReady = false;
        ShowNotice(this, u"To use the Audio function,please go to "_s + SpeechKitAddress +
                             u" download qt6-speech-flite-plugin!"_s);
    }
}

void TChatPage::SpeakText(const QString& text)
{
    if (FVoice)
        FVoice->Speak(text);
}

// --- transcript

void TChatPage::KeepTranscript()
{
    // Only once: a later ClassJoined keeps the recovery already made.
    if (FRecovery)
        return;
    FRecovery =
        std::make_unique<TTranscriptRecovery>(*Memo_msg->document(), RecoveryFolder(ConsoleRecoveryProgram));
    TRecoveryFile& file = FRecovery->File();
    // The file writes itself whenever it reports it is due; the lambda holds a reference to the
    // file, reached through FRecovery, which is never reset while the page lives.
    ConnectGuarded(&file, &TRecoveryFile::Due, this, [&file] { file.Write(); });
    FClass.Class().ShowTranscript(Memo_msg->document());
}

void TChatPage::Action_RecordExecute()
{
    const QString path = FDialogs.SaveFileName(
        this, {u"SaveDialog"_s, u"rtf"_s, u"RTF file(*.rtf);;HTML file(*.html);;Text file(*.txt)"_s});
    // An empty path, as from a cancelled dialog, saves nothing.
    if (path.isEmpty())
        return;
    SaveTranscriptFile(*Memo_msg->document(), path);
}

void TChatPage::FormCloseQuery(bool& CanClose)
{
    CanClose = true;
    // An empty transcript closes without asking.
    if (Memo_msg->document()->isEmpty())
        return;
    switch (Ask(this, u"Do you want to save the transcript?"_s, TQuestion::YesNoCancel)) {
    case TAnswer::Yes: {
        // A cancelled dialog still closes; a save that failed keeps the window, and with it the
        // transcript, so the teacher can try another place.
        bool saved = false;
        // If Action_RecordExecute throws, the assignment after it is skipped and saved stays
        // false.
        Guarded(this, [this, &saved] {
            Action_RecordExecute();
            saved = true;
        });
        CanClose = saved;
        break;
    }
    case TAnswer::No:
        break;
    // Cancel, like any answer other than Yes or No, keeps the window open.
    default:
        CanClose = false;
        break;
    }
}

} // namespace Brivane
