// The chat room on the console's real window: signed in through a scripted name server, chat
// lines delivered and taken by a scripted communication server, the voice recorded or real, and
// the saved transcript read back by unrtf.
#include "common/platform/texttospeechvoice.h"
#include "common/ui/application.h"
#include "tests/support/consolesession.h"
#include "tests/support/rtfreadback.h"
#include "tests/support/soundserver.h"
#include "tests/support/transcriptlines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using Quillon::Application;
using namespace Qt::StringLiterals;

namespace {

// Separator between parts of a chat message's text field: in the inbound test, "hi", this byte,
// then " I  have  a  question " become two transcript lines, while the recorded voice gets both
// parts in a single spoken string.
const QByteArray Delimiter("\xC0", 1);

// A voice factory handing out the real flite voice, keeping an eye on it for the test.
class TObservedVoiceFactory final : public Quillon::TVoiceFactory
{
public:
    // Number of voices handed out; after a single audio message the real-voice test expects
    // exactly one.
    int created = 0;
    // Texts reported through the voice's Spoken signal; the test waits until this list or the
    // failures list has an entry.
    QStringList spoken;
    // Each entry is "text: reason" from the voice's Failed signal; the test requires this list to
    // stay empty.
    QStringList failures;

    // Builds the default-engine voice and connects its Spoken and Failed signals to lambdas that
    // capture this. The factory must therefore outlive every voice it creates. The test moves it
    // into the program and keeps only a raw pointer to it.
    std::unique_ptr<Quillon::TVoice> Create() override
    {
        auto voice = Quillon::CreateTextToSpeechVoice(Quillon::TTextToSpeechVoiceFactory::DefaultEngine);
        ++created;
        QObject::connect(voice.get(), &Quillon::TTextToSpeechVoice::Spoken,
                         [this](const QString& text) { spoken << text; });
        QObject::connect(
            voice.get(), &Quillon::TTextToSpeechVoice::Failed,
            [this](const QString& text, const QString& reason) { failures << text + u": "_s + reason; });
        return voice;
    }
};

} // namespace

// init builds a fresh ConsoleSession for each test function and cleanup drops it, so no window,
// scripted server or voice carries over between tests.
class TestChat : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConsoleSession> FSession;
    // joinClass takes this from the session after Create, and init resets it; it is only valid
    // while FSession lives.
    Quillon::TRecordingVoiceFactory* FVoices = nullptr; // owned by the program

    Brivane::TForm_Main* window() const { return &FSession->Form(); }
    // Converts the Latin-1 object name for the session's lookup; the accessors below use the
    // designed control names, so renaming a control in the window breaks them here.
    template <typename T> T* control(const char* name) const
    {
        return FSession->Control<T>(QString::fromLatin1(name));
    }
    QTextEdit* transcriptBox() const { return control<QTextEdit>("Memo_msg"); }
    QPlainTextEdit* input() const { return control<QPlainTextEdit>("Memo_SendMsg"); }
    QComboBox* recipients() const { return control<QComboBox>("ComboBox_Online"); }
    QCheckBox* audio() const { return control<QCheckBox>("chb_Audio"); }
    QTimer* timer2() const { return FSession->Timer2(); }
    QStringList boxesSinceJoin() const { return FSession->BoxesSinceJoin(); }

    // Each entry reads style, colour and text joined by colons. For example "bi:#ff0000:[Audio
    // from Jane Doe]" is a bold italic red header, and ":#ff0000:hi" is plain red text.
    QStringList transcript() const { return TranscriptLines(*transcriptBox()->document()); }

    // Signs in as Ann Lee with the roster Jane Doe, Ann Lee, Bo Li and joins the class on the
    // scripted communication server. The voice is recorded unless the test brings its own.
    void joinClass(std::unique_ptr<Quillon::TVoiceFactory> voices = nullptr,
                   std::unique_ptr<Quillon::TFileDialogs> dialogs = nullptr)
    {
        // The services are built per join, so a test that passes no voice factory gets the
        // session's recording one, which FVoices then points at.
        Quillon::TPlatformServices services;
        services.Voice = std::move(voices);
        services.Dialogs = std::move(dialogs);
        FSession->Create(std::move(services));
        // Voices() is read only after Create, since the factory lives in the program that Create
        // has just built.
        FVoices = FSession->Voices();
        FSession->JoinClass();
    }

    // Returns only after every line sent before it has been handled by the window's communication
    // loop.
    void sendMarkerAndWait() { FSession->SendMarkerAndWait(); }
    // The tests read the transcript and voice right after this call, without QTRY, so it returns
    // only once the window has handled the line.
    void deliver(const QList<QByteArray>& fields) { FSession->Deliver(fields); }

    // Opening the popup is what rebuilds the list from the students online; the recipient test
    // shows the items change only on a drop-down. So the items are read while the popup is open,
    // and it is hidden again afterwards.
    QStringList dropDownRecipients()
    {
        recipients()->showPopup();
        QStringList items;
        for (int i = 0; i < recipients()->count(); ++i)
            items << recipients()->itemText(i);
        recipients()->hidePopup();
        return items;
    }

    // Drops the list down first so the online students are in it, then selects the name by exact
    // text; a missing name fails with that name in the message.
    void pickRecipient(const QString& name)
    {
        dropDownRecipients();
        const int index = recipients()->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        recipients()->setCurrentIndex(index);
    }

    // Goes through the window's own send action, so the emptiness check, the write and the
    // clearing of the input all run in the program.
    void send(const QString& text)
    {
        input()->setPlainText(text);
        control<QAction>("Action_SendMsg")->trigger();
    }

private Q_SLOTS:
    // Keeps the close tests from ending the event loop that the remaining tests still need.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        FSession = std::make_unique<ConsoleSession>();
        FVoices = nullptr;
    }

    // Destroys the window and the scripted servers before the next init makes new ones.
    void cleanup() { FSession.reset(); }

    // The page's own test holds the table of messages; this one shows the loop's lines reach it.
    void inbound_throughTheLoop_shownSpokenSenderPresent()
    {
        joinClass();
        // Code 2 with colour 255 and audio mark -1 should give a bold italic "[Audio from …]"
        // header in #ff0000. Each part after it goes on its own line, trimmed at both ends and
        // with inner runs of blanks collapsed to one. The spoken text joins the parts behind a
        // leading blank.
        deliver({"Jane", "Doe", "2", "255", "-1", "hi" + Delimiter + " I  have  a  question "});
        QCOMPARE(transcript(), (QStringList{u"bi:#ff0000:[Audio from Jane Doe]"_s, u":#ff0000:hi"_s,
                                            u":#ff0000:I have a question"_s}));
        QCOMPARE(FVoices->Spoken(), QStringList{u" hi I have a question"_s});
        // Roster item 0 is the first student; her message alone marks her happy.
        QCOMPARE(int(window()->Roster().Items(0)->FStatus), int(Quillon::ssHappy));
        // A well-formed line raises no message box.
        QCOMPARE(boxesSinceJoin(), QStringList{});
    }

    void inbound_systemColour_drawnInPaletteRole()
    {
        joinClass();
        // Passing the value through qint32 sends it as a negative decimal. The expected colour is
        // the transcript box palette's WindowText colour, not an RGB value.
        deliver({"Jane", "Doe", "2", QByteArray::number(qint32(0x80000008u)), "0", "hi"});
        const QString windowText = transcriptBox()->palette().color(QPalette::WindowText).name();
        QCOMPARE(transcript(),
                 (QStringList{u"b:"_s + windowText + u":[Jane Doe]"_s, u":"_s + windowText + u":hi"_s}));
    }

    // Each row holds a line whose colour or audio field fails to parse, together with the box text
    // the program shows. In the third row a code 13 line from a sender outside the roster ends
    // before its colour field, which is read as empty.
    void inbound_badColourOrAudioMark_reportedNothingAppended_data()
    {
        QTest::addColumn<QList<QByteArray>>("fields");
        QTest::addColumn<QString>("error");
        QTest::newRow("colour red") << QList<QByteArray>{"Jane", "Doe", "2", "red", "0", "hi"}
                                    << u"'red' is not a valid integer value"_s;
        QTest::newRow("audio yes") << QList<QByteArray>{"Jane", "Doe", "12", "255", "yes", "hi"}
                                   << u"'yes' is not a valid boolean value"_s;
        QTest::newRow("13 from Teacher, colour missing")
            << QList<QByteArray>{"Teacher", "Roe", "13", "Jane Doe"} << u"'' is not a valid integer value"_s;
    }
    void inbound_badColourOrAudioMark_reportedNothingAppended()
    {
        QFETCH(QList<QByteArray>, fields);
        QFETCH(QString, error);
        joinClass();
        // Queues an OK click so the error box does not block the loop.
        FSession->Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        deliver(fields);
        QTRY_COMPARE(boxesSinceJoin(), QStringList{error});
        // The header is not appended ahead of the bad field, so the transcript stays empty.
        QCOMPARE(transcript(), QStringList{});
        // A sender in the roster is marked present before the bad field is read.
        QCOMPARE(int(window()->Roster().Items(0)->FStatus),
                 int(fields.at(0) == "Jane" ? Quillon::ssHappy : Quillon::ssOffline));
        // The loop goes on.
        deliver({"Jane", "Doe", "2", "0", "0", "next"});
        // Colour 0 is drawn black, and audio mark 0 gives a bold, non-italic header without "Audio
        // from".
        QCOMPARE(transcript(), (QStringList{u"b:#000000:[Jane Doe]"_s, u":#000000:next"_s}));
    }

    void voiceMissing_noticeOnce_laterAudioShownUnspoken()
    {
        joinClass();
        // Set after joining, so the first creation attempt, made at the first audio message,
        // fails.
        FVoices->FailCreate = true;
        const QString notice = u"To use the Audio function,please go to "
                               u"https://packages.debian.org/bookworm/qt6-speech-flite-plugin"
                               u" download qt6-speech-flite-plugin!"_s;
        // The notice stays open until Bo's audio message, which arrives behind it, is shown.
        FSession->Boxes().Then(
            ModalWatcher::ClickBoxWhen([this] { return transcript().size() >= 2; }, QMessageBox::Ok));
        // Both audio lines are sent ahead of the marker. The first one triggers the failing
        // creation and the notice, and the second arrives while the notice is open.
        FSession->CommServer().SendLine(Packet({"Jane", "Doe", "2", "0", "-1", "first"}));
        FSession->CommServer().SendLine(Packet({"Bo", "Li", "2", "0", "-1", "second"}));
        sendMarkerAndWait();
        // Code 12 with audio mark -1 adds "in private" to the header, and it brings neither a
        // second notice nor a new creation attempt.
        deliver({"Jane", "Doe", "12", "0", "-1", "third"});
        QCOMPARE(boxesSinceJoin(), QStringList{notice});
        // After one failed creation, later audio messages are shown unspoken instead of being
        // retried.
        QCOMPARE(FVoices->CreateCount(), 1);
        QCOMPARE(FVoices->Spoken(), QStringList{});
        // The message that caused the notice is appended once the notice is closed.
        QCOMPARE(transcript(),
                 (QStringList{u"bi:#000000:[Audio from Bo Li]"_s, u":#000000:second"_s,
                              u"bi:#000000:[Audio from Jane Doe]"_s, u":#000000:first"_s,
                              u"bi:#000000:[Audio from Jane Doe in private]"_s, u":#000000:third"_s}));
    }

    void voice_createdOnceAtFirstAudioMessage_speaksInOrder()
    {
        joinClass();
        // Audio mark 0 creates no voice; the voice is created at the first line marked -1.
        deliver({"Jane", "Doe", "2", "0", "0", "plain"});
        QCOMPARE(FVoices->CreateCount(), 0);
        deliver({"Jane", "Doe", "2", "0", "-1", "one"});
        // Code 13 carries the recipient's name before the colour and mark. Its parts are spoken
        // joined with no blank, "twothree", whereas code 2 gives " one" with a leading blank.
        deliver({"Teacher", "Roe", "13", "Bo Li", "0", "-1", "two" + Delimiter + "three"});
        QCOMPARE(FVoices->CreateCount(), 1);
        QCOMPARE(FVoices->Spoken(), (QStringList{u" one"_s, u"twothree"_s}));
    }

    void recipientList_rebuiltFromOnlineStudentsOnEachDropDown()
    {
        joinClass();
        QCOMPARE(recipients()->currentText(), u"ALL"_s);
        // With nobody online yet, only ALL is offered.
        QCOMPARE(dropDownRecipients(), QStringList{u"ALL"_s});
        // Code 4 with status 3 marks this student online without a chat line.
        deliver({"Bo", "Li", "4", "3"});
        deliver({"Jane", "Doe", "2", "0", "0", "here"}); // present through her message
        // The order follows the roster, not the order of coming online: the student marked online
        // first is listed second here.
        QCOMPARE(dropDownRecipients(), (QStringList{u"ALL"_s, u"Jane Doe"_s, u"Bo Li"_s}));
        QCOMPARE(recipients()->currentText(), u"ALL"_s);

        recipients()->setCurrentIndex(2);
        // Status 0 takes the selected student offline.
        deliver({"Bo", "Li", "4", "0"});
        QCOMPARE(recipients()->currentText(), u"Bo Li"_s); // kept until the next drop-down
        QCOMPARE(dropDownRecipients(), (QStringList{u"ALL"_s, u"Jane Doe"_s}));
        // On rebuild, the selection falls back to ALL because the selected student is gone.
        QCOMPARE(recipients()->currentText(), u"ALL"_s);
    }

    void send_colourFollowsColorBox_ctrlSFromAnyPage()
    {
        joinClass();
        // ColorBox data 128 shows as QColor(128, 0, 0), so the value is read with red in its low
        // byte; in the same way 255 gives #ff0000.
        QCOMPARE(input()->palette().color(QPalette::Text), QColor(128, 0, 0));
        auto* colours = control<QComboBox>("ColorBox");
        QCOMPARE(colours->currentData().toInt(), 128);
        colours->setCurrentIndex(colours->findText(u"Red"_s));
        QCOMPARE(input()->palette().color(QPalette::Text), QColor(255, 0, 0));
        colours->setCurrentIndex(colours->findText(u"Button Face"_s));
        // "Button Face" is not a fixed colour: the input draws it in its palette's Button colour.
        QCOMPARE(input()->palette().color(QPalette::Text), input()->palette().color(QPalette::Button));

        // Ctrl+S is pressed with another page current, so it must act as a shortcut for the whole
        // window.
        control<QTabWidget>("PageControl_Main")->setCurrentIndex(1);
        input()->setPlainText(u"Hi"_s);
        // Key clicks reach the active window, so the window is activated and the test waits for it
        // before clicking.
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(FSession->CommServer().WaitForLines(1));
        // The outgoing line is code 2, then the chosen colour as a signed decimal, the audio mark
        // and the text. The input is cleared only after this successful write.
        QCOMPARE(FSession->CommServer().ReceivedLines().at(0), Packet({"2", "-2147483633", "0", "Hi"}));
        QCOMPARE(input()->toPlainText(), QString());
    }

    void send_emptyRefused_clearEmpties()
    {
        joinClass();
        audio()->setChecked(true);
        FSession->Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // Blanks, tabs and newlines alone count as an empty message.
        send(u" \n\t\n  "_s);
        QTRY_COMPARE(boxesSinceJoin(), QStringList{u"Can not Send Empty message!"_s});
        // A refused send leaves both the input and the audio box as they were.
        QCOMPARE(input()->toPlainText(), u" \n\t\n  "_s);
        QVERIFY(audio()->isChecked());
        // Clear empties the input but does not touch the audio box.
        control<QAction>("Action_ClearMsg")->trigger();
        QCOMPARE(input()->toPlainText(), QString());
        QVERIFY(audio()->isChecked());
        sendMarkerAndWait();
        // Nothing reached the server, not even a blank line.
        QCOMPARE(FSession->CommServer().Received(), QByteArray());
    }

    void send_failedWrite_reportedAndInputKept()
    {
        joinClass();
        timer2()->stop(); // no lost-connection box from the loop
        FSession->CommServer().CloseClient();
        // Gives the program time to see the closed socket before the send is tried.
        QTest::qWait(300);
        audio()->setChecked(true);
        FSession->Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        send(u"Hello"_s);
        // Only the number of boxes is checked; the failing write must raise exactly one.
        QTRY_COMPARE(boxesSinceJoin().size(), 1);
        // A failed write keeps the text and the audio setting for another try.
        QCOMPARE(input()->toPlainText(), u"Hello"_s);
        QVERIFY(audio()->isChecked());
    }

    void close_emptyTranscript_closesWithoutQuestion()
    {
        joinClass();
        // With an empty transcript the close is accepted without any question.
        QVERIFY(window()->close());
        QVERIFY(!window()->isVisible());
        QCOMPARE(boxesSinceJoin(), QStringList{});
    }

    void close_answers_data()
    {
        QTest::addColumn<int>("answer");
        // An empty string stands for a cancelled save dialog.
        QTest::addColumn<QString>("chosenPath"); // what the save dialog returns; "-" not asked
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("fileWritten");
        QTest::newRow("Cancel stays open") << int(QMessageBox::Cancel) << u"-"_s << false << false;
        QTest::newRow("No closes") << int(QMessageBox::No) << u"-"_s << true << false;
        QTest::newRow("Yes, save cancelled, closes") << int(QMessageBox::Yes) << QString() << true << false;
        QTest::newRow("Yes, saved, closes") << int(QMessageBox::Yes) << u"saved.rtf"_s << true << true;
    }
    void close_answers()
    {
        QFETCH(int, answer);
        QFETCH(QString, chosenPath);
        QFETCH(bool, closes);
        QFETCH(bool, fileWritten);
        QTemporaryDir files;
        joinClass();
        // The scripted dialog answers from this queue. For rows where no save is asked, the queued
        // path is simply never taken.
        FSession->Dialogs()->Answers.push_back(chosenPath.isEmpty() ? QString() : files.filePath(chosenPath));
        deliver({"Jane", "Doe", "2", "0", "0", "hi"});

        FSession->Boxes().Then(ModalWatcher::ClickBox(answer));
        // close() returns whether the window accepted the close, so Cancel makes it return false.
        QCOMPARE(window()->close(), closes);
        QCOMPARE(window()->isVisible(), !closes);
        QCOMPARE(boxesSinceJoin(), QStringList{u"Do you want to save the transcript?"_s});
        QCOMPARE(FSession->Boxes().SeenBoxes().constLast().caption, u"Brivane Version 3.1"_s);
        // Only Yes opens the save dialog.
        QCOMPARE(FSession->Dialogs()->SaveRequests.size(), answer == QMessageBox::Yes ? 1 : 0);
        QCOMPARE(QFileInfo::exists(files.filePath(u"saved.rtf"_s)), fileWritten);
    }

    void close_yesButSaveFails_reportedAndStaysOpen()
    {
        QTemporaryDir files;
        joinClass();
        // The directory does not exist, so the write fails after the dialog has returned a path.
        FSession->Dialogs()->Answers.push_back(files.filePath(u"missing/saved.rtf"_s));
        deliver({"Jane", "Doe", "2", "0", "0", "hi"});
        FSession->Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Yes));
        // The second click answers the save-error box that follows Yes.
        FSession->Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // A failed save keeps the window open, so the transcript is not lost.
        QVERIFY(!window()->close());
        QVERIFY(window()->isVisible());
        QCOMPARE(boxesSinceJoin().size(), 2);
        QVERIFY2(boxesSinceJoin().at(1).startsWith(u"The transcript could not be saved to"_s),
                 qPrintable(boxesSinceJoin().at(1)));
    }

    void close_afterTerminate_neverAsks()
    {
        joinClass();
        deliver({"Jane", "Doe", "2", "0", "0", "hi"});
        // After Terminate the close skips the save question, even with text in the transcript.
        Application().Terminate();
        QVERIFY(window()->close());
        QCOMPARE(boxesSinceJoin(), QStringList{});
    }

    void save_realDialog_writesRtfReadBackByUnrtf()
    {
        QTemporaryDir files;
        // Qt's real file dialogs replace the scripted ones for this test.
        joinClass(nullptr, std::make_unique<Quillon::TQtFileDialogs>());
        // Braces, a backslash with a control word and a non-ASCII byte must come back literally
        // after the round trip through RTF.
        deliver({"Jane", "Doe", "2", "255", "0", "{x} \\par caf\xE9"});
        // A code 13 audio line to one student in colour 128 gives a bold italic "[Audio … in
        // private]" header in #800000.
        deliver({"Teacher", "Roe", "13", "Jane Doe", "128", "-1", "bye"});
        const QString target = files.filePath(u"lesson.rtf"_s);
        {
            // A file already at the target shows that saving overwrites it without asking.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old transcript");
        }
        // Drives Qt's own widget dialog: it checks the save settings, points the dialog at the
        // temporary directory and types a name with no suffix, so defaultSuffix adds ".rtf".
        FSession->Boxes().Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY2(dialog, "expected the save dialog");
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog->defaultSuffix(), u"rtf"_s);
            QCOMPARE(dialog->nameFilters(),
                     (QStringList{u"RTF file(*.rtf)"_s, u"HTML file(*.html)"_s, u"Text file(*.txt)"_s}));
            QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            dialog->setDirectory(files.path());
            // Only Qt's widget-based dialog has this child; a native dialog fails the test here.
            auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            QVERIFY2(name, "expected Qt's own file dialog");
            name->setText(u"lesson"_s);
            QTest::keyClick(name, Qt::Key_Return);
        });
        control<QAction>("Action_Record")->trigger();
        // No overwrite box follows, which matches DontConfirmOverwrite.
        QCOMPARE(boxesSinceJoin().size(), 1); // the dialog only: no overwrite question

        const auto back = ReadBackRtf(target);
        QVERIFY2(back, "unrtf could not read the saved transcript");
        // Blank lines in unrtf's output are dropped, so only the four text lines are compared.
        const QStringList lines = back->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{u"[Jane Doe]"_s, u"{x} \\par caf\u00e9"_s,
                                     u"[Audio Teacher Roe to Jane Doe in private]"_s, u"bye"_s}));
        // Finds the text, then moves the cursor one character into the match, because charFormat
        // gives the format of the character before the cursor; this yields the match's first
        // character. A weight above Medium counts as bold, and the result reads like the
        // transcript entries.
        const auto formatOf = [&back](const QString& text) {
            QTextCursor cursor = back->find(text, 0, QTextDocument::FindCaseSensitively);
            cursor.setPosition(cursor.selectionStart() + 1);
            const QTextCharFormat format = cursor.charFormat();
            QString style = format.fontWeight() > QFont::Medium ? u"b"_s : QString();
            if (format.fontItalic())
                style += u'i';
            return style + u':' + format.foreground().color().name();
        };
        QCOMPARE(formatOf(u"[Jane Doe]"_s), u"b:#ff0000"_s);
        QCOMPARE(formatOf(u"{x}"_s), u":#ff0000"_s);
        QCOMPARE(formatOf(u"[Audio Teacher"_s), u"bi:#800000"_s);
        QCOMPARE(formatOf(u"bye"_s), u":#800000"_s);
    }

    void realVoice_createdThroughWindow_speaksWithoutError()
    {
        SoundServer sound;
        // Real speech needs a running sound server; if it cannot start, the test fails with its
        // error.
        QVERIFY2(sound.Start(), qPrintable(sound.Error()));

        auto observed = std::make_unique<TObservedVoiceFactory>();
        // The pointer is kept before the unique_ptr is moved into the program.
        TObservedVoiceFactory* factory = observed.get();
        joinClass(std::move(observed));
        deliver({"Jane", "Doe", "2", "0", "-1", "hello" + Delimiter + "there"});
        QCOMPARE(boxesSinceJoin(), QStringList{});
        QCOMPARE(factory->created, 1);
        // Speech arrives asynchronously, so the test waits up to 15 s for either signal and then
        // requires that it was Spoken.
        QTRY_COMPARE_WITH_TIMEOUT(factory->spoken.size() + factory->failures.size(), 1, 15000);
        QCOMPARE(factory->failures, QStringList{});
        // The real voice gets the same joined text, with a leading blank, as the recorded voice
        // gets for code 2.
        QCOMPARE(factory->spoken, QStringList{u" hello there"_s});
    }
};

QTEST_MAIN(TestChat)
#include "test_chat.moc"
