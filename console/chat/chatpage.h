#pragma once

#include "console/chat/chattext.h"
#include "console/link/consolefeature.h"

#include "common/core/wire.h"
#include "common/platform/filedialogs.h"
#include "common/platform/voice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QTextCursor>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextCursor;
class QTextCharFormat;
class QTextEdit;

namespace Brivane {

namespace Ui {
class TChatPage;
}
class TClassContext;
class TRecipientBox;
class TTranscriptRecovery;

// The chat room: sending public and private messages, the transcript of what arrives (codes 2,
// 12 and 13), audio messages read aloud, and saving the transcript.
class TChatPage : public QWidget, public TConsoleFeature
{
    Q_OBJECT

public:
    TChatPage(TClassContext& context, Quillon::TVoiceFactory& voices, Quillon::TFileDialogs& dialogs,
              QWidget* parent);
    ~TChatPage() override;

    // The close question about the transcript.
    void FormCloseQuery(bool& CanClose);
    // The input's text colour follows ColorBox.
    void ColorBoxChange();
    // From joining the class on: the transcript is kept against a crash until the page goes.
    void KeepTranscript();

    void ShowChatMessage(int code, const QByteArray& first, const QByteArray& last, QByteArray& rest);
    void ShowPrivateMessage(const QByteArray& first, const QByteArray& last, QByteArray& rest);

    void Action_SendMsgExecute();
    void Action_ClearMsgExecute();
    void Action_RecordExecute();
    void ComboBox_OnlineDropDown();
    // The overview's "Answer": the student is the recipient, the focus in Memo_SendMsg.
    void AnswerPrivately(const QByteArray& first, const QByteArray& last);
    // Ctrl+F: the search box under the transcript; every hit highlighted, Enter and Shift+Enter
    // walk them, Escape closes it.
    void ShowSearch();
    void SearchTranscript(const QString& text);
    void WalkHits(bool backward);
    void HideSearch();

    // --- as a feature of the console: the lower left of the "Chatting Room" tab
    QWidget* Page() override { return this; }
    QString TabTitle() const override { return QStringLiteral("Chatting Room"); }
    QString TabName() const override { return QStringLiteral("ts_ChatingRoom"); }
    TArea Area() const override { return TArea::Left; }
    void Started() override;
    void ClassJoined() override { KeepTranscript(); }
    void CloseQuery(bool& canClose) override { FormCloseQuery(canClose); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHits();
    void CreateVoice();
    void SpeakText(const QString& text);
    void AppendChat(const QByteArray& header, std::int32_t colour, bool audio,
                    const ChatText::TShownMessage& shown, QByteArrayView speechSeparator);
    void AppendTranscriptLine(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);

    std::unique_ptr<Ui::TChatPage> ui;
    TClassContext& FClass;
    Quillon::TVoiceFactory& FVoices;
    Quillon::TFileDialogs& FDialogs;

    QPlainTextEdit* Memo_SendMsg = nullptr;
    TRecipientBox* ComboBox_Online = nullptr;
    QComboBox* ColorBox = nullptr;
    QCheckBox* chb_Audio = nullptr;
    QTextEdit* Memo_msg = nullptr;
    QAction* Action_SendMsg = nullptr;
    QAction* Action_ClearMsg = nullptr;
    QAction* Action_Record = nullptr;
    QLineEdit* FSearch = nullptr;
    QList<QTextCursor> FHits;
    int FHit = -1;

    bool FSpeechTried = false;
    bool FSpeechReady = false;
    std::unique_ptr<Quillon::TVoice> FVoice;
    std::unique_ptr<TTranscriptRecovery> FRecovery;
};

} // namespace Brivane
