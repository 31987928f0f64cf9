// Lines near the connection's length cap on the console's real window: boxes and labels show a
// readable start, a box keeps the whole text under its details, a long chat message shows its
// start and says how much was left out.
// Each case prints how long the window was busy with its line (a figure, not a check).
#include "common/core/readabletext.h"
#include "tests/support/consolesession.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using Quillon::Ellipsis;
using namespace Qt::StringLiterals;

class TestHugeTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConsoleSession> FSession;
    QElapsedTimer FBusy;

    void deliverTimed(const char* what, const QList<QByteArray>& fields)
    {
        FBusy.start();
        FSession->Deliver(fields);
        qInfo("%s: handled within %lld ms", what, static_cast<long long>(FBusy.elapsed()));
    }

private Q_SLOTS:
    void init()
    {
        FSession = std::make_unique<ConsoleSession>();
        FSession->JoinClass();
    }
    void cleanup() { FSession.reset(); }

    void boxTexts_cutWithEllipsis_wholeTextUnderDetails_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        const QByteArray line(1024 * 1024, 'n');
        QTest::newRow("notice1MiB") << QByteArray("8") << line
                                    << QString(Quillon::ReadableChars, u'n') + Ellipsis;
        QTest::newRow("verdictNearTheCap") << QByteArray("10") << QByteArray(15 * 1024 * 1024, 'v')
                                           << QString(Quillon::ReadableChars, u'v') + Ellipsis;
        QTest::newRow("shortNotice_noDetails")
            << QByteArray("8") << QByteArray("Hello") << QStringLiteral("Hello");
    }
    void boxTexts_cutWithEllipsis_wholeTextUnderDetails()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QString boxText;
        QString details;
        FSession->Boxes().Then([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY2(box, "expected a message box");
            qInfo("box open after %lld ms", static_cast<long long>(FBusy.elapsed()));
            boxText = box->text();
            // The whole text is laid out only once the teacher asks for it.
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::ActionRole)
                    button->click();
            }
            details = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
        deliverTimed(QTest::currentDataTag(), {"S", "V", code, text});
        QCOMPARE(boxText, shown);
        // All of the text, broken into lines the details area lays out in time.
        QCOMPARE(details.remove(u'\n'),
                 shown == QString::fromLatin1(text) ? QString() : QString::fromLatin1(text));
    }

    void senderName4MiB_panelShowsItsStart()
    {
        const QString shown =
            QStringLiteral("Last msg by: ") + QString(100, u's') + Ellipsis + QStringLiteral(" Doe");
        const QList<QLabel*> panels = FSession->Form().statusBar()->findChildren<QLabel*>();
        QVERIFY(panels.size() >= 3);
        FBusy.start();
        FSession->CommServer().SendLine(Packet({QByteArray(4 * 1024 * 1024, 's'), "Doe"}));
        QTRY_COMPARE(panels.at(2)->text(), shown);
        qInfo("sender4MiB: shown within %lld ms", static_cast<long long>(FBusy.elapsed()));
    }

    // A student's name of megabytes: the picture, the recipient list and the push lists measure
    // and draw its start, and the recipient entry still holds the whole name a message is sent to.
    void studentName4MiB_shownByItsStart_recipientKeptWhole()
    {
        const QByteArray name(4 * 1024 * 1024, 's');
        FSession = std::make_unique<ConsoleSession>();
        ConsoleSession::Join join;
        join.roster = {name, "Doe"};
        FBusy.start();
        FSession->JoinClass(join);
        qInfo("joined with the name within %lld ms", static_cast<long long>(FBusy.elapsed()));
        deliverTimed("status line", {name, "Doe", "4", "2"});
        deliverTimed("chat line", {name, "Doe", "2", "0", "0", "Hi"});

        auto* recipients = FSession->Control<QComboBox>(u"ComboBox_Online"_s);
        recipients->showPopup();
        recipients->hidePopup();
        QCOMPARE(recipients->count(), 2);
        QCOMPARE(recipients->itemText(1), QString(Quillon::ReadableChars, u's') + Ellipsis);
        // What is sent names the entry's data, the whole name.
        QCOMPARE(recipients->itemData(1).toString(), QString::fromLatin1(name) + u" Doe"_s);
    }

    void chatMessages_shownUpToAReadableLength_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("blocks"); // the header, the lines shown, a note of what is not
        QTest::addColumn<QStringList>("tail");
        QByteArray numbered;
        for (int i = 0; i < 100000; ++i) {
            if (i > 0)
                numbered += '\xC0';
            numbered += 'L' + QByteArray::number(i);
        }
        QTest::newRow("100000 lines")
            << numbered << 1 + 500 + 1
            << QStringList{u"L499"_s, u"\u2026 (99500 more lines of this message not shown)"_s};
        // 16 MiB of blank lines: eight million pieces, of which only the first are ever cut off.
        QByteArray blankLines;
        blankLines.reserve(16 * 1024 * 1024);
        while (blankLines.size() < 16 * 1024 * 1024 - 64)
            blankLines.append(" \xC0", 2);
        blankLines.append('x');
        const qsizetype blankPieces = blankLines.size() / 2 + 1;
        QTest::newRow("16 MiB of blank lines")
            << blankLines << 1 + 500 + 1
            << QStringList{u" "_s,
                           u"\u2026 (%1 more lines of this message not shown)"_s.arg(blankPieces - 500)};
        QTest::newRow("one line of 16 MiB") << QByteArray(16 * 1024 * 1024 - 64, 'w') << 1 + 1
                                            << QStringList{QString(50000, u'w') + Ellipsis};
    }
    void chatMessages_shownUpToAReadableLength()
    {
        QFETCH(QByteArray, message);
        QFETCH(int, blocks);
        QFETCH(QStringList, tail);
        deliverTimed(QTest::currentDataTag(), {"Jane", "Doe", "2", "0", "0", message});
        const QTextDocument* transcript =
            FSession->Control<QTextEdit>(QStringLiteral("Memo_msg"))->document();
        QCOMPARE(transcript->firstBlock().text(), u"[Jane Doe]"_s);
        QCOMPARE(transcript->blockCount(), blocks);
        QStringList shownTail;
        for (QTextBlock block = transcript->lastBlock(); shownTail.size() < tail.size();
             block = block.previous())
            shownTail.prepend(block.text());
        QCOMPARE(shownTail, tail);
    }
};

QTEST_MAIN(TestHugeTexts)
#include "test_hugetexts.moc"
