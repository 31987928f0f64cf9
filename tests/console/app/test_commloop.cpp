// The console's communication loop on its real window: signed in through a scripted name server,
// then fed by a scripted communication server on loopback.
#include "common/ui/application.h"
#include "console/link/classlink.h"
#include "tests/support/consolesession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

using Quillon::Application;

namespace {

// Opens every packet; the header-alone row sends it with no fields at all.
const QByteArray Header("\xC2\xC3\xC4", 3);
constexpr qint64 GiveUpMs = 4000; // a box left open for lines to arrive behind it closes after this

// Defaults that a box cannot produce here, so an unrecorded box fails the checks. A box that never
// opened leaves open false, the icon Critical and the timer recorded as active.
struct BoxSeen
{
    bool open = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Critical;
    QMessageBox::StandardButtons buttons;
    bool terminatedWhileOpen = false;
    bool timerActiveWhileOpen = true;
};

// With empty names this gives "Last msg by:  " with two blanks, as the header-alone row expects.
QString LastMsgBy(const QString& first, const QString& last)
{
    return QStringLiteral("Last msg by: ") + first + QLatin1Char(' ') + last;
}

} // namespace

class TestCommLoop : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConsoleSession> FSession;
    ScriptedPeer* FCommServer = nullptr;
    ModalWatcher* FBoxes = nullptr;
    // Lets later checks count only the boxes raised after the join.
    qsizetype FBoxesAtJoin = 0;
    // Recorded on every tick, changed or not; it shows which values a tick ever left behind.
    QStringList FPanelPerTick; // panel 2 after each tick
    // Appended only when the panel differs from the last entry, so every sender shown is seen,
    // even within one tick.
    QStringList FPanelChanges; // panel 2, each new value once

    QTimer* timer2() const { return FSession->Timer2(); }
    QString panel() const { return FSession->PanelText(QStringLiteral("Panel_Message")); }

    // Signs in as " Ann " / "Lee", picks Biology and joins the class on the scripted
    // communication server.
    void joinClass()
    {
        ConsoleSession::Join join;
        // The blanks are kept: the identification answer sends " Ann " unchanged.
        join.first = QStringLiteral(" Ann ");
        join.courses = {"Algebra", "Biology"};
        join.pickCourse = 1;
        join.roster = {"Jane", "Doe"};
        FSession->JoinClass(join);
        // Skips the rest of the setup when the join has already failed the test.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(FSession->Program().Session.FCourse, QByteArray("Biology"));
        FBoxesAtJoin = FBoxes->SeenBoxes().size();
        // The first entry is the panel right after the join; the sender test drops it.
        FPanelChanges << panel();
        // After the window has shown each line's sender: a tick handles every line it has.
        Brivane::TClassLink& link = FSession->Form().Link();
        // Wraps the link's callback: the old one, captured by value, runs first so the panel
        // already shows the new sender when it is compared with the last recorded change.
        link.SetSenderShown(
            [this, shown = link.SenderShown()](const QByteArray& first, const QByteArray& last) {
                shown(first, last);
                if (FPanelChanges.last() != panel())
                    FPanelChanges << panel();
            });
        // Connected after the window's own handler, so it sees each tick's result.
        connect(timer2(), &QTimer::timeout, this, [this] { FPanelPerTick << panel(); });
    }

    // Every line sent before has been handled once this returns.
    void sendMarkerAndWait() { FSession->SendMarkerAndWait(); }

    // Records what the box showed and how the program stood while it was open, then clicks OK.
    static ModalWatcher::Answer RecordAndClickOk(BoxSeen& seen, QTimer* timer)
    {
        // Captures seen by reference, so each test keeps its BoxSeen on the stack until its lines
        // have been handled.
        return [&seen, timer](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY2(box, "expected a message box");
            seen.open = true;
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            seen.terminatedWhileOpen = Application().Terminated();
            seen.timerActiveWhileOpen = timer->isActive();
            // Clicking the OK button gives the program the same result as a user's OK.
            box->button(QMessageBox::Ok)->click();
        };
    }

private Q_SLOTS:
    void init()
    {
        FSession = std::make_unique<ConsoleSession>();
        FCommServer = &FSession->CommServer();
        FBoxes = &FSession->Boxes();
        FPanelPerTick.clear();
        FPanelChanges.clear();
    }

    void cleanup() { FSession.reset(); }

    void identify_answeredWithLoginNamesAndCourse()
    {
        joinClass();
        // Code 0 is answered with code 2, the login names exactly as typed and the chosen course;
        // the extra field is ignored.
        FCommServer->SendLine(Packet({"Server", "", "0", "ignored"}));
        QVERIFY(FCommServer->WaitForLines(1));
        QCOMPARE(FCommServer->ReceivedLines().at(0), Packet({"2", " Ann ", "Lee", "Biology"}));
        QVERIFY(FCommServer->Received().endsWith("\r\n"));
    }

    void sender_shownInPanel2_lineOtherwiseDropped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown"); // panel 2 after the line; empty: the line changed nothing
        QTest::newRow("namesOnly") << Packet({"Ann", "Lee"})
                                   << LastMsgBy(QStringLiteral("Ann"), QStringLiteral("Lee"));
        QTest::newRow("headerAlone_oneBlank") << Header << QStringLiteral("Last msg by:  ");
        QTest::newRow("code5") << Packet({"Ann", "Lee", "5", "Bo", "Li", "-1"})
                               << LastMsgBy(QStringLiteral("Ann"), QStringLiteral("Lee"));
        // A code that is not a number raises no box: the line ends once its sender is shown.
        QTest::newRow("code2x") << Packet({"Ann", "Lee", "2x", "128", "0", "Hi"})
                                << LastMsgBy(QStringLiteral("Ann"), QStringLiteral("Lee"));
        QTest::newRow("negativeCode")
            << Packet({"Ann", "Lee", "-8", "Hi"}) << LastMsgBy(QStringLiteral("Ann"), QStringLiteral("Lee"));
        // The expected names show the bytes read as Windows-1252, not as UTF-8 or Latin-1.
        QTest::newRow("windows1252Names")
            << Packet({"Jos\xE9", "M\x80ller"})
            << LastMsgBy(QStringLiteral("Jos\u00E9"), QStringLiteral("M\u20ACller"));
        // A blank before the header means the line is not taken as a packet, so nothing is shown.
        QTest::newRow("blankBeforeHeader_notShown") << " " + Packet({"Ann", "Lee", "8", "Hi"}) << QString();
    }
    void sender_shownInPanel2_lineOtherwiseDropped()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        joinClass();
        FCommServer->SendLine(line);
        sendMarkerAndWait();
        // The first change is the join, the last the marker.
        QCOMPARE(FPanelChanges.mid(1, FPanelChanges.size() - 2),
                 shown.isEmpty() ? QStringList{} : QStringList{shown});
        // None of these lines raises a box or sends anything back.
        QCOMPARE(FBoxes->SeenBoxes().size(), FBoxesAtJoin);
        QCOMPARE(FCommServer->Received(), QByteArray());
    }

    void noticeAndVerdict_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ends");
        // Code 8 shows only the next field; code 10 shows the whole rest with its separators.
        QTest::newRow("notice_nextFieldOnly")
            << Packet({"S", "V", "8", "Hello", "World"}) << QStringLiteral("Hello") << false;
        QTest::newRow("notice_noField_emptyBox") << Packet({"S", "V", "8"}) << QString() << false;
        QTest::newRow("verdict_wholeRest")
            << Packet({"S", "V", "10", "Hello", "World"}) << QStringLiteral("Hello$$$World") << false;
        QTest::newRow("verdict_authenticationFailed_ends")
            << Packet({"S", "V", "10", "Authentication Failed!"}) << QStringLiteral("Authentication Failed!")
            << true;
        // Only the exact text with nothing after it ends the program; a trailing blank does not.
        QTest::newRow("verdict_trailingBlank_goesOn") << Packet({"S", "V", "10", "Authentication Failed! "})
                                                      << QStringLiteral("Authentication Failed! ") << false;
        // An empty further field still counts, so the text becomes "Authentication Failed!$$$" and
        // the program goes on.
        QTest::newRow("verdict_furtherField_goesOn") << Packet({"S", "V", "10", "Authentication Failed!", ""})
                                                     << QStringLiteral("Authentication Failed!$$$") << false;
    }
    void noticeAndVerdict()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QFETCH(bool, ends);
        joinClass();
        BoxSeen seen;
        FBoxes->Then(RecordAndClickOk(seen, timer2()));
        FCommServer->SendLine(line);
        sendMarkerAndWait();
        QVERIFY(seen.open);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.caption, QStringLiteral("Brivane Version 3.1"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The program ends only after the verdict box is closed.
        QVERIFY(!seen.terminatedWhileOpen);
        QCOMPARE(Application().Terminated(), ends);
    }

    void serverCloses_systemErrorOnce_timerOffFirst_thenEnd()
    {
        joinClass();
        BoxSeen seen;
        FBoxes->Then(RecordAndClickOk(seen, timer2()));
        FCommServer->CloseClient();
        QTRY_VERIFY(Application().Terminated());
        // Waits past several ticks to show that the lost connection raises one box only.
        QTest::qWait(1200);
        QCOMPARE(FBoxes->SeenBoxes().size(), FBoxesAtJoin + 1);
        QCOMPARE(seen.caption, QStringLiteral("System Error"));
        QCOMPARE(seen.text,
                 QStringLiteral("Lost Network Connection! Please check your network and restart the tool."));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The timer is stopped before the box opens, so no later tick can stack a second box.
        QVERIFY(!seen.timerActiveWhileOpen);
        QVERIFY(!seen.terminatedWhileOpen);
        QVERIFY(!timer2()->isActive());
    }

    // A tick takes every complete line already received, in order: a class sending more than two
    // lines a second is not left behind.
    void threeLinesInOnePacket_allInOneTick_inOrder()
    {
        joinClass();
        // Three lines in one write, so a single read gets all of them.
        FCommServer->Send(Packet({"A", "1", "5"}) + "\r\n" + Packet({"B", "2", "5"}) + "\r\n" +
                          Packet({"C", "3", "5"}) + "\r\n");
        QTRY_COMPARE(panel(), LastMsgBy(QStringLiteral("C"), QStringLiteral("3")));
        const QString a = LastMsgBy(QStringLiteral("A"), QStringLiteral("1"));
        const QString b = LastMsgBy(QStringLiteral("B"), QStringLiteral("2"));
        QCOMPARE(FPanelChanges.mid(1),
                 (QStringList{a, b, LastMsgBy(QStringLiteral("C"), QStringLiteral("3"))}));
        // No tick ever left the first or second sender in the panel, so all three lines were
        // handled in the same tick.
        QVERIFY(!FPanelPerTick.contains(a) && !FPanelPerTick.contains(b));
    }

    void noticeLeftOpen_laterLinesHandledBehindIt_boxesStack()
    {
        joinClass();
        const QString lastSender = LastMsgBy(QStringLiteral("Bo"), QStringLiteral("Li"));
        QStringList seenWhenClosed;
        QElapsedTimer giveUp;
        giveUp.start();
        // Holds the first notice open until the third line's sender has been shown, and records
        // the boxes seen by then.
        FBoxes->Then(ModalWatcher::ClickBoxWhen(
            [&] {
                if (giveUp.hasExpired(GiveUpMs))
                    return true; // the lines never came behind the box: fail below, not hang
                if (!FPanelChanges.contains(lastSender))
                    return false;
                seenWhenClosed = FBoxes->SeenTexts();
                return true;
            },
            QMessageBox::Ok));
        // The second notice is clicked at once.
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        FCommServer->Send(Packet({"S", "V", "8", "First"}) + "\r\n" + Packet({"S", "V", "8", "Second"}) +
                          "\r\n" + Packet({"Bo", "Li", "2", "128", "0", "Hi"}) + "\r\n");
        sendMarkerAndWait();
        // Both notices had opened while the first was still open: the second is stacked on top
        // rather than queued behind it.
        QCOMPARE(seenWhenClosed.mid(FBoxesAtJoin),
                 (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        QVERIFY(!Application().Terminated());
    }

    void errorInsideACode_reported_loopGoesOnBehindTheReport()
    {
        joinClass();
        QString openWhileLaterLineShown;
        QElapsedTimer giveUp;
        giveUp.start();
        const QString later = LastMsgBy(QStringLiteral("Later"), QStringLiteral("One"));
        FBoxes->Then(ModalWatcher::ClickBoxWhen(
            [&] {
                if (giveUp.hasExpired(GiveUpMs))
                    return true; // the lines never came behind the box: fail below, not hang
                if (!FPanelChanges.contains(later))
                    return false;
                openWhileLaterLineShown = FBoxes->SeenTexts().last();
                return true;
            },
            QMessageBox::Ok));
        // The code 7 line with "x" fails; the next line's sender must still be shown while the
        // report is open.
        FCommServer->Send(Packet({"S", "V", "7", "x"}) + "\r\n" + Packet({"Later", "One", "5"}) + "\r\n");
        sendMarkerAndWait();
        QCOMPARE(openWhileLaterLineShown, QStringLiteral("'x' is not a valid integer value"));
        QCOMPARE(FBoxes->SeenBoxes().size(), FBoxesAtJoin + 1);
        // The error leaves the timer running and the program alive.
        QVERIFY(timer2()->isActive());
        QVERIFY(!Application().Terminated());
    }

    // A server sending thousands of bad lines while the teacher is away: they join the one open
    // error report, the ticks read on behind it, and its identification request is answered
    // within a tick or two while the box is still open.
    void thousandsOfBadLines_oneReport_classGoesOn()
    {
        joinClass();
        constexpr int BadLines = 3000;
        QByteArray lines;
        for (int i = 0; i < BadLines; ++i)
            lines += Packet({"S", "V", "2", "c" + QByteArray::number(i), "0", "Hi"}) + "\r\n";
        const QByteArray identification = Packet({"2", " Ann ", "Lee", "Biology"}) + "\r\n";
        // With 3000 errors the text keeps the first one and counts the rest: "and 2999 more".
        const QString allJoined =
            QStringLiteral("'c0' is not a valid integer value\n\nand %1 more").arg(BadLines - 1);

        QElapsedTimer giveUp;
        giveUp.start();
        QElapsedTimer asked;
        qint64 answeredMs = -1;
        QString textWhenClosed;
        QString detailsWhenClosed;
        bool closed = false;
        FBoxes->Then(ModalWatcher::ClickBoxWhen(
            [&] {
                // Gives up when no message box is active or time runs out, so the test fails below
                // instead of hanging.
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (giveUp.hasExpired(4 * GiveUpMs) || !box)
                    return closed = true; // fail below, not hang
                // First stage: waits until all the errors have joined the one box, then starts the
                // clock and sends the identification request.
                if (!asked.isValid()) {
                    if (box->text() != allJoined)
                        return false;
                    asked.start();
                    FCommServer->SendLine(Packet({"Server", "", "0"}));
                    return false;
                }
                // Second stage: closes the box once the answer has reached the server, recording
                // the time and the box texts.
                if (!FCommServer->Received().contains(identification))
                    return false;
                answeredMs = asked.elapsed();
                textWhenClosed = box->text();
                detailsWhenClosed = box->detailedText();
                return closed = true;
            },
            QMessageBox::Ok));
        FCommServer->Send(lines);
        QTRY_VERIFY_WITH_TIMEOUT(closed, 5 * GiveUpMs);

        QCOMPARE(FBoxes->SeenBoxes().size(), FBoxesAtJoin + 1);
        QCOMPARE(textWhenClosed, allJoined);
        QVERIFY(detailsWhenClosed.startsWith(
            QStringLiteral("'c0' is not a valid integer value\n\n'c1' is not a valid integer value\n\n")));
        QVERIFY(detailsWhenClosed.endsWith(QStringLiteral(" more")));
        // The answer must come within three ticks plus 50 ms of the request, although the box is
        // still open.
        QVERIFY2(answeredMs >= 0 && answeredMs <= 3 * ConsoleSession::TickMs + 50,
                 qPrintable(QStringLiteral("identification answered after %1 ms").arg(answeredMs)));
        // The link reports no open ticks once the box is closed.
        QCOMPARE(FSession->Form().Link().OpenTicks(), 0);
        QVERIFY(timer2()->isActive());

        // Closed, the report opens anew for the next error.
        FBoxes->Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // After the report is closed, the next error opens a new box that holds only its own text.
        FCommServer->SendLine(Packet({"S", "V", "2", "late", "0", "Hi"}));
        sendMarkerAndWait();
        QCOMPARE(FBoxes->SeenTexts().last(), QStringLiteral("'late' is not a valid integer value"));
    }
};

QTEST_MAIN(TestCommLoop)
#include "test_commloop.moc"
