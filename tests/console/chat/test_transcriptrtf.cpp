// The transcript saved as RTF and read back by unrtf, a reader that shares no code with ours.
#include "console/chat/rtfwriter.h"
#include "console/chat/transcriptfile.h"

#include "common/core/error.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// One test line with the character format it is written in; the _data columns carry it as a
// QVariant, which needs the Q_DECLARE_METATYPE below.
struct TLine
{
    QString text;
    bool bold = false;
    bool italic = false;
    QColor color; // invalid: no colour set
};

// Appends each line as its own block, the way the chat window fills its transcript.
void Fill(QTextDocument& document, const QList<TLine>& lines)
{
    QTextCursor cursor(&document);
    bool first = true;
    for (const TLine& line : lines) {
        // The cursor starts inside the document's one empty block, so only lines after the first
        // open a new block; otherwise the text would begin with an empty paragraph.
        if (!first)
            cursor.insertBlock();
        first = false;
        // A fresh format replaces the cursor's whole format for each line, so nothing carries over
        // from the line before.
        QTextCharFormat format;
        format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(line.italic);
        // An invalid colour sets no foreground, and the read-back check expects such a line in
        // black.
        if (line.color.isValid())
            format.setForeground(line.color);
        cursor.setCharFormat(format);
        cursor.insertText(line.text);
    }
}

// unrtf's HTML rendering of the file, loaded into a document so its text and formats can be read.
std::unique_ptr<QTextDocument> ReadBack(const QString& path)
{
    QProcess unrtf;
    // unrtf gets 10 seconds. A timeout, a crash or a nonzero exit all log stderr and return null,
    // which the callers' QVERIFY(back) turns into a failure.
    unrtf.start(u"unrtf"_s, {u"--html"_s, path});
    if (!unrtf.waitForFinished(10000) || unrtf.exitStatus() != QProcess::NormalExit ||
        unrtf.exitCode() != 0) {
        qWarning("unrtf failed: %s", unrtf.readAllStandardError().constData());
        return nullptr;
    }
    auto document = std::make_unique<QTextDocument>();
    // The HTML goes through QTextDocument's HTML import, so formats can be compared as
    // QTextCharFormat values instead of by parsing tags.
    document->setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
    return document;
}

QStringList DirEntries(const QString& path)
{
    // Hidden entries are listed too, so a leftover dotfile from a save would show up in the
    // comparisons.
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

Q_DECLARE_METATYPE(TLine)

class TTranscriptRtfTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedFile_readBackByUnrtf_keepsTextAndFormats_data();
    void savedFile_readBackByUnrtf_keepsTextAndFormats();
    void rtf_isPureAsciiAndEscapesEveryCharacter_data();
    void rtf_isPureAsciiAndEscapesEveryCharacter();
    void save_replacesExistingFileWithoutLeftovers();
    void failedSave_throwsNamingFileAndLeavesEverythingAsItWas_data();
    void failedSave_throwsNamingFileAndLeavesEverythingAsItWas();
};

void TTranscriptRtfTest::savedFile_readBackByUnrtf_keepsTextAndFormats_data()
{
    QTest::addColumn<TLine>("line");
    const QColor red(255, 0, 0), maroon(128, 0, 0), navy(0, 0, 128);
    QTest::newRow("bold header") << TLine{u"[Jane Doe]"_s, true, false, red};
    QTest::newRow("bold italic audio header")
        << TLine{u"[Audio from Jane Doe in private]"_s, true, true, maroon};
    QTest::newRow("regular text") << TLine{u"hi there"_s, false, false, red};
    // Text that looks like RTF control words, braces and escapes must come back literally, so the
    // writer has to escape it rather than pass it through.
    QTest::newRow("rtf control words and braces stay text")
        << TLine{u"}{\\rtf1\\b evil} \\par {\\i x\\'e9 \\u322?"_s, false, false, navy};
    QTest::newRow("accents, euro and beyond 1252")
        << TLine{u"caf\u00e9 \u00fcber 5\u20ac \u0142\u00f3d\u017a \u4e2d"_s, false, false, red};
    // A character beyond U+FFFF is two UTF-16 units in QString and must come back as one
    // character.
    QTest::newRow("outside the basic plane") << TLine{u"smile \U0001F600!"_s, false, false, maroon};
    QTest::newRow("no colour set") << TLine{u"plain"_s, false, false, QColor()};
}

void TTranscriptRtfTest::savedFile_readBackByUnrtf_keepsTextAndFormats()
{
    QFETCH(TLine, line);
    // The line under test sits between other lines so it must also keep its own paragraph.
    const QList<TLine> lines{{u"[Teacher Roe]"_s, true, false, QColor(0, 128, 0)},
                             line,
                             {u"after"_s, false, true, QColor(0, 0, 255)}};
    QTextDocument document;
    Fill(document, lines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"transcript.rtf"_s);
    Brivane::SaveRtfFile(document, path);

    const auto back = ReadBack(path);
    QVERIFY(back);
    // SkipEmptyParts drops any blank lines between paragraphs in unrtf's output, so only the three
    // texts are compared, in order.
    const QStringList backLines = back->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    QStringList expected;
    for (const TLine& l : lines)
        expected << l.text;
    QCOMPARE(backLines, expected);

    for (const TLine& l : lines) {
        // Each line's text is found in the read-back document so that its format can be looked up
        // there.
        const QTextCursor found = back->find(l.text, 0, QTextDocument::FindCaseSensitively);
        QVERIFY2(!found.isNull(), qPrintable(l.text));
        QTextCursor firstChar(back.get());
        // A cursor's charFormat is the format of the character before its position, so
        // selectionStart()+1 reads the line's first character.
        firstChar.setPosition(found.selectionStart() + 1);
        const QTextCharFormat format = firstChar.charFormat();
        // Any weight above Medium counts as bold, so the check does not depend on the exact weight
        // number the HTML import gives.
        QCOMPARE(format.fontWeight() > QFont::Medium, l.bold);
        QCOMPARE(format.fontItalic(), l.italic);
        // A line without a colour of its own reads back in the default black.
        QCOMPARE(format.foreground().color().name(), l.color.isValid() ? l.color.name() : u"#000000"_s);
    }
}

void TTranscriptRtfTest::rtf_isPureAsciiAndEscapesEveryCharacter_data()
{
    // Each row gives one line's text and the exact RTF bytes expected for it inside its paragraph
    // group.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("backslash and braces") << u"\\{}"_s << QByteArray("\\\\\\{\\}");
    QTest::newRow("latin-1 letter") << u"\u00e9"_s << QByteArray("\\'e9");
    // U+20AC and U+2019 are 0x80 and 0x92 in Windows-1252, so each becomes a single-byte hex
    // escape.
    QTest::newRow("1252 above 0x80") << u"\u20ac\u2019"_s << QByteArray("\\'80\\'92");
    // The bytes the chat showed, as the bytes they were (unrtf has no character for them, so they
    // are checked here and not read back).
    QTest::newRow("the five undefined bytes as themselves")
        << u"\u0081\u008d\u008f\u0090\u009d"_s << QByteArray("\\'81\\'8d\\'8f\\'90\\'9d");
    QTest::newRow("other C1 controls are not 1252") << u"\u0080\u009f"_s << QByteArray("{\\u128?\\u159?}");
    QTest::newRow("not in 1252, below 0x8000") << u"\u0142"_s << QByteArray("{\\u322?}");
    QTest::newRow("not in 1252, above 0x7fff is negative") << u"\uff01"_s << QByteArray("{\\u-255?}");
    // U+1F600 is the pair D83D DE00, that is 55357 and 56832, written as 55357 - 65536 = -10179
    // and 56832 - 65536 = -8704.
    QTest::newRow("surrogate pair as two units") << u"\U0001F600"_s << QByteArray("{\\u-10179?\\u-8704?}");
    QTest::newRow("run of characters outside 1252 in one group")
        << u"\u0142\u4e2dx\u0142"_s << QByteArray("{\\u322?\\u20013?}x{\\u322?}");
    // U+2028 is written as \line and a tab as \tab; the space after each control word ends the
    // word and is not part of the text.
    QTest::newRow("tab and line break") << u"a\tb\u2028c"_s << QByteArray("a\\tab b\\line c");
    QTest::newRow("other controls kept as bytes")
        << u"a\u0001\u001b\u007fb"_s << QByteArray("a\\'01\\'1b\\'7fb");
}

void TTranscriptRtfTest::rtf_isPureAsciiAndEscapesEveryCharacter()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    Fill(document, {{text, false, false, QColor()}});
    const QByteArray out = Brivane::WriteRtf(document);
    // Every output byte must be printable ASCII or a newline, so reading the file depends on no
    // code page.
    for (const char c : out)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\n'), out.constData());
    // The escaped text must appear whole between \cf0 and a closing brace, so nothing else is
    // mixed into the run.
    QVERIFY2(out.contains("\\cf0 " + rtf + '}'), out.constData());
}

void TTranscriptRtfTest::save_replacesExistingFileWithoutLeftovers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"transcript.rtf"_s);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x')); // longer than the new file: nothing of it may remain
    }
    QTextDocument document;
    Fill(document, {{u"[Jane Doe]"_s, true, false, Qt::red}, {u"new"_s, false, false, Qt::red}});
    Brivane::SaveRtfFile(document, path);

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();
    // Equal byte for byte to WriteRtf, so SaveRtfFile writes exactly the serialized document.
    QCOMPARE(content, Brivane::WriteRtf(document));
    const auto back = ReadBack(path);
    QVERIFY(back);
    QCOMPARE(back->toPlainText().split(u'\n', Qt::SkipEmptyParts), (QStringList{u"[Jane Doe]"_s, u"new"_s}));
    // Only the target is left in the folder, with no temporary or backup file beside it.
    QCOMPARE(DirEntries(dir.path()), QStringList{u"transcript.rtf"_s});
}

void TTranscriptRtfTest::failedSave_throwsNamingFileAndLeavesEverythingAsItWas_data()
{
    // Tests run as root, so permissions stop nothing; these fail for root too.
    QTest::addColumn<QString>("target");
    // The three targets fail at different steps: the name is taken by a directory, the parent is a
    // regular file, and the parent folder is missing.
    QTest::newRow("target is a directory") << u"existing/transcript.rtf"_s;
    QTest::newRow("parent is a regular file") << u"existing/keep.txt/transcript.rtf"_s;
    QTest::newRow("parent directory missing") << u"missing/transcript.rtf"_s;
}

void TTranscriptRtfTest::failedSave_throwsNamingFileAndLeavesEverythingAsItWas()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // existing/keep.txt and existing/transcript.rtf/inner.rtf, a directory where the file would go.
    QVERIFY(QDir(dir.path()).mkpath(u"existing/transcript.rtf"_s));
    const QByteArray kept = "earlier transcript";
    // Both files get the same content so the test can check afterwards that neither was touched.
    for (const QString& name : {u"existing/keep.txt"_s, u"existing/transcript.rtf/inner.rtf"_s}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }

    QTextDocument document;
    Fill(document, {{u"lost"_s, false, false, Qt::red}});
    const QString path = dir.filePath(target);
    // The test fails unless SaveRtfFile throws, and the message must contain the path in native
    // separators.
    try {
        Brivane::SaveRtfFile(document, path);
        QFAIL("the save did not fail");
    } catch (const Quillon::Error& error) {
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(path)), qPrintable(error.message()));
    }

    // The listings after the failure must match the setup exactly: no temporary file, no created
    // missing folder, nothing replaced.
    QCOMPARE(DirEntries(dir.path()), QStringList{u"existing"_s});
    QCOMPARE(DirEntries(dir.filePath(u"existing"_s)), (QStringList{u"keep.txt"_s, u"transcript.rtf"_s}));
    QCOMPARE(DirEntries(dir.filePath(u"existing/transcript.rtf"_s)), QStringList{u"inner.rtf"_s});
    for (const QString& name : {u"existing/keep.txt"_s, u"existing/transcript.rtf/inner.rtf"_s}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
    }
}

QTEST_MAIN(TTranscriptRtfTest)
#include "test_transcriptrtf.moc"
