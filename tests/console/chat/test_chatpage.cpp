// The chat page on a class of its own, without the main window or a sign-in: lines handed to its
// link as the communication loop would, the voice recorded.
#include "console/chat/chatpage.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/recordingservices.h"
#include "tests/support/standaloneclass.h"
#include "tests/support/transcriptlines.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Separates the pieces inside one message field: "hi" + Delimiter + "there" is shown as two lines.
const QByteArray Delimiter("\xC0", 1);

} // namespace

// The page on a window of its own, with the class, its voice, dialogs and a box answerer.
struct ChatFixture
{
    // The class the page is bound to: Receive hands it a line's fields, and it records in
    // MarkedOnline the senders it marked present.
    StandaloneClass lesson;
    // Records each text spoken and counts the voices created.
    Quillon::TRecordingVoiceFactory voices;
    // File dialogs answered from the Answers list, in order.
    Quillon::TRecordingFileDialogs dialogs;
    ModalWatcher boxes;
    QWidget window;
    // Declared last, so it is built after everything it takes, and destroyed first because members
    // are destroyed in reverse order.
    Brivane::TChatPage page{lesson, voices, dialogs, &window};

    template <typename T> T* control(const char* name) const
    {
        // qFatal stops the run when a control is renamed or missing, instead of failing later on a
        // null pointer.
        T* found = page.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Each transcript line reads as marks, colour and text split by colons, as the expected rows
    // show, for example "b:#ff0000:[Jane Doe]".
    QStringList transcript() const { return TranscriptLines(*control<QTextEdit>("Memo_msg")->document()); }
};

class TestChatPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Save exports by the type chosen: HTML with every text escaped, plain text, or the RTF.
    void save_exportsByType()
    {
        ChatFixture chat;
        // The fields are first name, last name, code, colour, audio mark and message. The message
        // holds markup, an ampersand and the byte \xE9.
        chat.lesson.Receive({"Jane", "Doe", "2", "0", "0", "<script>x</script> & caf\xE9"});
        QTemporaryDir files;
        const QString html = files.filePath(u"t.html"_s);
        const QString text = files.filePath(u"t.txt"_s);
        const QString rtf = files.filePath(u"t.rtf"_s);
        // Each Record action takes the next dialog answer, and the file's extension picks the
        // export type.
        for (const QString& path : {html, text, rtf}) {
            chat.dialogs.Answers.push_back(path);
            chat.control<QAction>("Action_Record")->trigger();
        }
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // In HTML the markup and the ampersand are escaped, and the received \xE9 is written as é
        // in UTF-8.
        QVERIFY2(read(html).contains(
                     u"<p>[Jane Doe]</p>\n<p>&lt;script&gt;x&lt;/script&gt; &amp; caf\u00e9</p>"_s),
                 qPrintable(read(html)));
        QVERIFY(!read(html).contains(u"<script"_s));
        QCOMPARE(read(text), u"[Jane Doe]\n<script>x</script> & caf\u00e9\n"_s);
        QVERIFY(read(rtf).startsWith(u"{\\rtf1"_s));
        // None of the three exports opened a message box.
        QCOMPARE(chat.boxes.SeenTexts(), QStringList{});
    }

    // Ctrl+F: every hit whatever its case highlighted, accents as typed; Enter and Shift+Enter walk
    // them round; Escape closes the search.
    void search_highlightsEveryHit_walksThem()
    {
        ChatFixture chat;
        // The window must be active, or the Ctrl+F shortcut on the transcript never reaches the
        // page.
        chat.window.show();
        chat.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&chat.window));
        chat.lesson.Receive({"Jane", "Doe", "2", "0", "0",
                             "Caf\xE9 one" + Delimiter + "cafe two" + Delimiter + "CAF\xC9 three"});
        auto* memo = chat.control<QTextEdit>("Memo_msg");
        auto* search = chat.control<QLineEdit>("TranscriptSearch");
        QVERIFY(search->isHidden());
        QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search->isVisible() && search->hasFocus());
        QTest::keyClicks(search, u"caf"_s);
        // Matching ignores case, so "caf" hits all three lines. Adding é narrows it to two,
        // because accents must match as typed.
        QCOMPARE(memo->extraSelections().size(), 3);
        search->insert(u"\u00e9"_s);                 // typed: QTest types only ASCII
        QCOMPARE(memo->extraSelections().size(), 2); // "cafe" is not "café"
        const auto hitBlock = [memo] { return memo->textCursor().block().text(); };
        // Typing moves the cursor to the first hit. Return goes to the next and wraps from the
        // last to the first; Shift+Return goes back and wraps the other way.
        QCOMPARE(hitBlock(), u"Caf\u00e9 one"_s);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(hitBlock(), u"CAF\u00c9 three"_s);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(hitBlock(), u"Caf\u00e9 one"_s);
        QTest::keyClick(search, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(hitBlock(), u"CAF\u00c9 three"_s);
        // A text with no hit clears every highlight, and closing the search with Escape leaves
        // none either.
        QTest::keyClicks(search, u"x"_s);
        QVERIFY(memo->extraSelections().isEmpty());
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(search->isHidden());
        QVERIFY(memo->extraSelections().isEmpty());
    }

    // For codes 2 and 12 the fields are first name, last name, code, colour, audio mark and
    // message. Code 13 has the recipient after the code. The colour is read with red in its lowest
    // byte: 255 gives #ff0000, 128 gives #800000 and 16711680 gives #0000ff. An audio mark of -1,
    // even surrounded by blanks, shows an audio header and speaks the pieces: for codes 2 and 12
    // with a blank before each piece, for code 13 with none.
    void inbound_appendsHeaderAndPiecesAndSpeaksAudio_data()
    {
        QTest::addColumn<QList<QByteArray>>("fields");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("spoken");
        const QByteArray hiThere = "hi" + Delimiter + "there";
        QTest::newRow("2 from Jane Doe, red")
            << QList<QByteArray>{"Jane", "Doe", "2", "255", "0", hiThere}
            << QStringList{u"b:#ff0000:[Jane Doe]"_s, u":#ff0000:hi"_s, u":#ff0000:there"_s} << QStringList{};
        QTest::newRow("12 from Jane Doe")
            << QList<QByteArray>{"Jane", "Doe", "12", "255", "0", hiThere}
            << QStringList{u"b:#ff0000:[Jane Doe in private]"_s, u":#ff0000:hi"_s, u":#ff0000:there"_s}
            << QStringList{};
        QTest::newRow("12 audio: a blank before each piece")
            << QList<QByteArray>{"Jane", "Doe", "12", "255", "-1", hiThere}
            << QStringList{u"bi:#ff0000:[Audio from Jane Doe in private]"_s, u":#ff0000:hi"_s,
                           u":#ff0000:there"_s}
            << QStringList{u" hi there"_s};
        QTest::newRow("2 audio, mark read after trimming")
            << QList<QByteArray>{"Jane", "Doe", "2", "128", " \t-1 ", hiThere}
            << QStringList{u"bi:#800000:[Audio from Jane Doe]"_s, u":#800000:hi"_s, u":#800000:there"_s}
            << QStringList{u" hi there"_s};
        QTest::newRow("13 from Teacher Roe")
            << QList<QByteArray>{"Teacher", "Roe", "13", "Jane Doe", "128", "0", hiThere}
            << QStringList{u"b:#800000:[Teacher Roe to Jane Doe in private]"_s, u":#800000:hi"_s,
                           u":#800000:there"_s}
            << QStringList{};
        QTest::newRow("13 audio from 'Teacher ' Roe: pieces spoken without blanks, name as received")
            << QList<QByteArray>{"Teacher ", "Roe", "13", "Jane Doe", "16711680", "-1", hiThere}
            << QStringList{u"bi:#0000ff:[Audio Teacher  Roe to Jane Doe in private]"_s, u":#0000ff:hi"_s,
                           u":#0000ff:there"_s}
            << QStringList{u"hithere"_s};
        // Code 13 shows only when the sender's first name is "Teacher" with that case; the row
        // above shows a trailing blank still accepted and kept in the header.
        QTest::newRow("13 from teacher in lower case: nothing")
            << QList<QByteArray>{"teacher", "Roe", "13", "Jane Doe", "128", "-1", hiThere} << QStringList{}
            << QStringList{};
        // The line is dropped before its colour field is parsed, so "red" raises no error box.
        QTest::newRow("13 from Jane: nothing, its colour never read")
            << QList<QByteArray>{"Jane", "Doe", "13", "Ann Lee", "red", "-1", hiThere} << QStringList{}
            << QStringList{};
        // Each piece is unquoted on its own, an empty piece in the middle stays as an empty line,
        // and a last piece that unquotes to nothing is not shown.
        QTest::newRow("quoted pieces unquoted, empty piece kept, trailing empty line not shown")
            << QList<QByteArray>{"Jane",
                                 "Doe",
                                 "2",
                                 "0",
                                 "0",
                                 " caf\xE9  au  lait " + Delimiter + Delimiter + "x" + Delimiter + "  "}
            << QStringList{u"b:#000000:[Jane Doe]"_s, u":#000000:caf\u00e9 au lait"_s, u":#000000:"_s,
                           u":#000000:x"_s}
            << QStringList{};
        QTest::newRow("blank-only audio message: header only, empty text still spoken")
            << QList<QByteArray>{"Jane", "Doe", "2", "0", "-1", "  "}
            << QStringList{u"bi:#000000:[Audio from Jane Doe]"_s} << QStringList{QString()};
        // Fields after the message are joined back to it with "$$$", and the markup is shown as
        // plain text.
        QTest::newRow("message field keeps $$$ and markup stays text")
            << QList<QByteArray>{"Jane", "Doe", "2", "0", "0", "<b>a</b>", "b"}
            << QStringList{u"b:#000000:[Jane Doe]"_s, u":#000000:<b>a</b>$$$b"_s} << QStringList{};
    }
    void inbound_appendsHeaderAndPiecesAndSpeaksAudio()
    {
        QFETCH(QList<QByteArray>, fields);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, spoken);
        ChatFixture chat;
        chat.lesson.Receive(fields);
        QCOMPARE(chat.transcript(), lines);
        QCOMPARE(chat.voices.Spoken(), spoken);
        const bool audioShown = !lines.isEmpty() && lines.constFirst().startsWith(u"bi:"_s);
        // A voice is created only for a line whose header is shown as audio; a dropped audio line
        // creates none.
        QCOMPARE(chat.voices.CreateCount(), audioShown ? 1 : 0);
        QCOMPARE(chat.boxes.SeenTexts(), QStringList{});
        // The sender is marked present, also when nothing is shown.
        QCOMPARE(chat.lesson.MarkedOnline, QList<QByteArray>{fields.at(0) + ' ' + fields.at(1)});
    }

    // Sending to ALL uses code 2; sending to a student uses code 13 with the display name, and -1
    // as the audio mark when audio is checked. Input lines are joined with the Delimiter, and a
    // line with blanks is quoted: "morning all" is sent as " morning  all ". A no-break space
    // leaves as the single byte 0xA0 and does not cause quoting.
    void send_writesExactLine_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("ALL: code 2") << u"ALL"_s << u"Hello"_s << false << Packet({"2", "128", "0", "Hello"});
        QTest::newRow("a student: code 13 with the display name")
            << u"Jane Doe"_s << u"Hello"_s << true << Packet({"13", "Jane Doe", "128", "-1", "Hello"});
        QTest::newRow("two lines, the second quoted") << u"ALL"_s << u"Good\nmorning all"_s << false
                                                      << Packet({"2", "128", "0", "Good\xC0 morning  all "});
        QTest::newRow("line break at the end starts no line")
            << u"ALL"_s << u"caf\u00e9\n"_s << false << Packet({"2", "128", "0", "caf\xE9"});
        QTest::newRow("no-break space leaves as 0xA0, unquoted") << u"ALL"_s << u"a\u00a0b"_s << false
                                                                 << Packet({"2", "128", "0",
                                                                            "a\xA0"
                                                                            "b"});
        QTest::newRow("a message of only a no-break space is not empty")
            << u"ALL"_s << u"\u00a0"_s << false << Packet({"2", "128", "0", "\xA0"});
        QTest::newRow("empty line inside kept") << u"ALL"_s << u"a\n\nb"_s << false
                                                << Packet({"2", "128", "0",
                                                           "a\xC0\xC0"
                                                           "b"});
    }
    void send_writesExactLine()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, text);
        QFETCH(bool, audio);
        QFETCH(QByteArray, line);
        ScriptedPeer server;
        ChatFixture chat;
        chat.lesson.ConnectTo(server);
        // Only students who are present are offered as recipients, so Jane Doe needs a status
        // other than offline.
        chat.lesson.Roster().Items(0)->SetStatus(Quillon::ssHappy); // Jane Doe is in class
        auto* recipients = chat.control<QComboBox>("ComboBox_Online");
        // The recipient list is rebuilt when it drops down, so the popup must open once before
        // Jane Doe can be found.
        recipients->showPopup(); // the list is rebuilt as it drops down
        recipients->hidePopup();
        recipients->setCurrentIndex(recipients->findText(recipient));
        QCOMPARE(recipients->currentText(), recipient);
        chat.control<QCheckBox>("chb_Audio")->setChecked(audio);
        chat.control<QPlainTextEdit>("Memo_SendMsg")->setPlainText(text);
        chat.control<QAction>("Action_SendMsg")->trigger();

        // Exactly one line, ending in CR LF. After sending, the audio box is unchecked and the
        // input cleared, while the recipient stays chosen.
        QVERIFY(server.WaitForLines(1));
        QCOMPARE(server.ReceivedLines(), QList<QByteArray>{line});
        QVERIFY(server.Received().endsWith(line + "\r\n"));
        QVERIFY(!chat.control<QCheckBox>("chb_Audio")->isChecked());
        QCOMPARE(chat.control<QPlainTextEdit>("Memo_SendMsg")->toPlainText(), QString());
        QCOMPARE(recipients->currentText(), recipient);
        // The console never writes its own messages into the transcript.
        QCOMPARE(chat.transcript(), QStringList{});
    }
};

QTEST_MAIN(TestChatPage)
#include "test_chatpage.moc"
