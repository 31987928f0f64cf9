// The chat's texts without any window: headers, the pieces shown and spoken, the input's lines.
#include "console/chat/chattext.h"

#include <QTest>

using namespace Brivane;
using namespace Qt::StringLiterals;

namespace {

const QByteArray Delimiter("\xC0", 1);

} // namespace

// Tests functions that need no window and no network. They run without an application object
// (QTEST_APPLESS_MAIN), so the functions must not touch widgets.
class TestChatText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headers_data()
    {
        QTest::addColumn<int>("code"); // 13 for the addressed header
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("2") << 2 << false << QByteArray("Jane") << QByteArray("[Jane Doe]");
        QTest::newRow("2 audio") << 2 << true << QByteArray("Jane") << QByteArray("[Audio from Jane Doe]");
        QTest::newRow("12") << 12 << false << QByteArray("Jane") << QByteArray("[Jane Doe in private]");
        QTest::newRow("12 audio") << 12 << true << QByteArray("Jane")
                                  << QByteArray("[Audio from Jane Doe in private]");
        // The addressed header has its own audio form, "Audio" followed by the names without
        // "from", and it keeps the sender's first name exactly as received.
        QTest::newRow("13") << 13 << false << QByteArray("Teacher")
                            << QByteArray("[Teacher Doe to Bo Li in private]");
        QTest::newRow("13 audio, name as received")
            << 13 << true << QByteArray("Teacher ") << QByteArray("[Audio Teacher  Doe to Bo Li in private]");
    }
    void headers()
    {
        QFETCH(int, code);
        QFETCH(bool, audio);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, header);
        // Only code 13 names a recipient, so it alone goes through AddressedHeader; codes 2 and 12
        // go through ChatHeader.
        const QByteArray made = code == 13 ? ChatText::AddressedHeader(audio, first, "Doe", "Bo Li")
                                           : ChatText::ChatHeader(code, audio, first, "Doe");
        QCOMPARE(made, header);
    }

    // A quoted piece has a blank in front and behind and each inner blank doubled. Unquoting drops
    // the outer blanks and halves every run: "   a   " becomes "  a  " and then " a ". If a run of
    // odd length is left, the piece is not quoted and is shown as received: " a  b  " leaves "a  b
    // " with a single final blank.
    void unquotePiece_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("plain word") << QByteArray("hello") << QByteArray("hello");
        QTest::newRow("quoted blanks")
            << QByteArray(" I  have  a  question ") << QByteArray("I have a question");
        QTest::newRow("quoted, accented")
            << QByteArray(" caf\xE9  au  lait ") << QByteArray("caf\xE9 au lait");
        QTest::newRow("blank in front and behind") << QByteArray("   a   ") << QByteArray(" a ");
        QTest::newRow("empty line") << QByteArray("  ") << QByteArray();
        // Four blanks lose their outer pair and leave two, which halve to one.
        QTest::newRow("one blank") << QByteArray("    ") << QByteArray(" ");
        QTest::newRow("quoted tab") << QByteArray(" a\tb ") << QByteArray("a\tb");
        QTest::newRow("single inner blank: not ours, as received")
            << QByteArray(" a b ") << QByteArray(" a b ");
        QTest::newRow("blank in front only: as received") << QByteArray(" ab") << QByteArray(" ab");
        QTest::newRow("one blank alone: as received") << QByteArray(" ") << QByteArray(" ");
        // The outer blanks go, leaving "a  ", whose doubled blank halves to one.
        QTest::newRow("blank doubled at the end: one blank") << QByteArray(" a   ") << QByteArray("a ");
        QTest::newRow("odd blanks at the end: as received") << QByteArray(" a  b  ") << QByteArray(" a  b  ");
    }
    void unquotePiece()
    {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, shown);
        QCOMPARE(ChatText::UnquotePiece(received), shown);
    }

    void spokenText_separatorBeforeEachPiece()
    {
        // The separator comes before every piece, the first included. An empty list gives an empty
        // text, with no separator either.
        QCOMPARE(ChatText::SpokenText({"hi", "there"}, " "), QByteArray(" hi there"));
        QCOMPARE(ChatText::SpokenText({"hi", "there"}, ""), QByteArray("hithere"));
        QCOMPARE(ChatText::SpokenText({}, " "), QByteArray());
        QCOMPARE(ChatText::SpokenText(ChatText::ShownMessage({" Good  morning ", "all"}, 0).spoken, " "),
                 QByteArray(" Good morning all"));
    }

    // ShownMessage keeps at most ShownMessageLines lines and ShownMessageChars characters. It adds
    // a note line counting the lines it left out plus piecesLeft, the pieces the reader counted
    // but never delivered. The note line is not part of the spoken pieces.
    void shownMessage_cutAtLinesAndCharacters_data()
    {
        using L = QList<QByteArray>;
        const auto numbered = [](qsizetype count) {
            L lines;
            for (qsizetype i = 0; i < count; ++i)
                lines << "line" + QByteArray::number(i);
            return lines;
        };
        const QByteArray note = "\x85 (";
        QTest::addColumn<L>("received");
        QTest::addColumn<qsizetype>("piecesLeft");
        QTest::addColumn<L>("spoken");
        QTest::addColumn<QByteArray>("noteLine"); // empty: no note
        QTest::newRow("short message, unquoted")
            << L{" Good  morning ", "all"} << qsizetype(0) << L{"Good morning", "all"} << QByteArray();
        QTest::newRow("as many lines as shown: no note")
            << numbered(ChatText::ShownMessageLines) << qsizetype(0) << numbered(ChatText::ShownMessageLines)
            << QByteArray();
        QTest::newRow("one line over")
            << numbered(ChatText::ShownMessageLines + 1) << qsizetype(0)
            << numbered(ChatText::ShownMessageLines) << note + "1 more line of this message not shown)";
        // No line is cut here, so the note counts only the 99500 pieces passed in.
        QTest::newRow("pieces the reader only counted")
            << numbered(ChatText::ShownMessageLines) << qsizetype(99500)
            << numbered(ChatText::ShownMessageLines) << note + "99500 more lines of this message not shown)";
        // "ab" uses 2 characters, so the long line keeps ShownMessageChars - 2 of them and gets
        // the \x85 byte. The cut line is not counted as left out, so the note counts "c" and "d":
        // 2 lines.
        QTest::newRow("long line cut with an ellipsis, later lines counted")
            << L{"ab", QByteArray(ChatText::ShownMessageChars, 'x'), "c", "d"} << qsizetype(0)
            << L{"ab", QByteArray(ChatText::ShownMessageChars - 2, 'x') + "\x85"}
            << note + "2 more lines of this message not shown)";
        // When the first line uses up every character, the next line gets no empty stub and is
        // counted in the note.
        QTest::newRow("characters used up exactly: the next line counted")
            << L{QByteArray(ChatText::ShownMessageChars, 'x'), "c"} << qsizetype(0)
            << L{QByteArray(ChatText::ShownMessageChars, 'x')}
            << note + "1 more line of this message not shown)";
    }
    void shownMessage_cutAtLinesAndCharacters()
    {
        QFETCH(QList<QByteArray>, received);
        QFETCH(qsizetype, piecesLeft);
        QFETCH(QList<QByteArray>, spoken);
        QFETCH(QByteArray, noteLine);
        const ChatText::TShownMessage shown = ChatText::ShownMessage(received, piecesLeft);
        QCOMPARE(shown.spoken, spoken);
        // The shown lines are the spoken pieces, plus the note line only when there is one.
        QCOMPARE(shown.lines, noteLine.isEmpty() ? spoken : spoken + QList<QByteArray>{noteLine});
    }

    // A line break at the very end starts no new line, so empty input and a lone break both give
    // one empty line. Empty lines in the middle are kept, and é comes out as the single byte \xE9.
    void inputLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("one line") << u"Hello"_s << QList<QByteArray>{"Hello"};
        QTest::newRow("two lines") << u"Good\nmorning all"_s << QList<QByteArray>{"Good", "morning all"};
        QTest::newRow("break at the end starts no line") << u"caf\u00e9\n"_s << QList<QByteArray>{"caf\xE9"};
        QTest::newRow("empty line inside kept") << u"a\n\nb"_s << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("a lone break is one empty line") << u"\n"_s << QList<QByteArray>{""};
        QTest::newRow("empty input") << QString() << QList<QByteArray>{""};
    }
    void inputLines()
    {
        QFETCH(QString, text);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(ChatText::InputLines(text), lines);
    }
};

// No application object is made, so the test does not depend on any widget or event loop.
QTEST_APPLESS_MAIN(TestChatText)
#include "test_chattext.moc"
