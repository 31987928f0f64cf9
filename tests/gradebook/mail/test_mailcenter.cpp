// The mail centre on the real window, signed in at a scripted name server, mailing through
// libcurl to a real SMTP server (aiosmtpd); the mails are read back by Python's email package.
#include "common/platform/curlmailtransport.h"
#include "gradebook/app/officemainform.h"
#include "gradebook/grid/stringgrid.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/mail/mailcenterpage.h"
#include "gradebook/mail/msgbox.h"
#include "tests/support/officesession.h"
#include "tests/support/smtpsink.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

#include <QToolButton>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Cortelle::TMailCenterPage;

namespace {

// The yes/no question the page asks after Send when at least one student is ticked.
const QString Question = u"You want to Send Email to Selected Students?"_s;
const QString Separator57 = QString(57, u'_');
const QString Closing = u"This mail is powered by Quillon Version 3.1"_s;
// The teacher section appended to each session's config, with CR LF line ends. The name goes in
// the preview's From and the address in the From header.
const QByteArray TeacherConfig = "[Teacher]\r\nName=Ann Lee\r\nEmail=ann.lee@school.test\r\n";

// The notice expected when the server refuses a student's address.
QString Invalid(const QString& name, const QString& address)
{
    return u"Email of %1 : %2 is invalid. Please uncheck it and try again!"_s.arg(name, address);
}

const QString Stopped = u"The mail run was stopped before every ticked student got a letter."_s;

// The last two lines of a run's report: who got a letter, who did not.
QStringList Summary(const QString& sent, const QString& notSent)
{
    // With nobody sent, the first line states that instead of listing names.
    return {sent.isEmpty() ? u"No student got a letter in this run."_s
                           : u"These students got their letter: %1."_s.arg(sent),
            u"These students got no letter: %1."_s.arg(notSent)};
}

// Four students under Quiz and Final.
const QList<QByteArray> FourStudents{
    "s1", "Ada", "Byron", "ada@school.test", "B;",  //
    "s2", "Bo",  "Li",    "bo@school.test",  "A;C", //
    "s3", "Cy",  "Young", "cy@school.test",  ";",   //
    "s4", "Dee", "Ray",   "dee@school.test", "D;D",
};

// Clicks "No Problem,Send it" after writing down what the preview showed, page by page ('>').
ModalWatcher::Answer ConfirmPreview(QStringList* seen = nullptr, bool confirm = true)
{
    // The returned answer runs on the preview dialog once the modal watcher reaches it.
    return [seen, confirm](QWidget* w) {
        auto* to = w->findChild<QLabel*>(u"StaticText_To"_s);
        auto* from = w->findChild<QLabel*>(u"StaticText_From"_s);
        auto* next = w->findChild<QToolButton*>(u"SpeedButton_Next"_s);
        // A missing control means the box in front is not the preview, so the answers queued after
        // it would be out of step.
        QVERIFY2(to && from && next, "expected the preview");
        // What is typed there would not be what is sent.
        QVERIFY(w->findChild<QPlainTextEdit*>(u"Memo_Msg"_s)->isReadOnly());
        // The first page is recorded as sender and first recipient. Each click on next adds the
        // following recipient until the button turns disabled on the last page.
        if (seen) {
            *seen << from->text() << to->text();
            while (next->isEnabled()) {
                next->click();
                *seen << to->text();
            }
        }
        // OK confirms the run and Cancel drops it. Either way the dialog closes so the test can go
        // on.
        w->findChild<QPushButton*>(confirm ? u"BitBtn_OK"_s : u"BitBtn_Cancel"_s)->click();
    };
}

// Bundles the SMTP sink and the signed-in office session, and adds helpers to reach the mail
// centre's controls and script a run.
class MailOffice
{
public:
    // Starts the sink first, because its config names the host and port the page will read.
    // Returns false if the sink fails or the roster does not open.
    bool Open(const QList<QByteArray>& roster, const SmtpSink::Options& server = {},
              const QByteArray& teacher = TeacherConfig, int stallSeconds = 30)
    {
        if (!sink.Start(server)) {
            qWarning() << sink.Error();
            return false;
        }
        // Real libcurl transport. stallSeconds limits how long a silent server is waited for,
        // which the timeout and cancel tests rely on.
        office.SetMailTransport(std::make_unique<Quillon::TCurlMailTransport>(stallSeconds));
        // Sink settings and teacher section go into one config, read when the session opens.
        office.AddConfig(sink.Config() + teacher);
        // The session opens with the headings Quiz and Final and the given roster. Each student
        // takes five fields: id, first name, last name, address field, grades split by ';'.
        return office.Open("Quiz;Final", "", roster);
    }

    // Finds a child of the main window by object name. A missing control aborts the whole run,
    // since later steps would act on nothing.
    template <typename T> T& Find(const QString& name)
    {
        T* found = office.Form().findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return *found;
    }
    // The mail centre page. The form is assumed to hold exactly one.
    TMailCenterPage& Page() { return *office.Form().findChild<TMailCenterPage*>(); }
    // The student list. Entries follow roster order, so index 1 is the second student.
    QListWidget& List() { return Find<QListWidget>(u"clbMain"_s); }
    // Ticks entries by index. Entries not named keep their state.
    void Tick(std::initializer_list<int> entries)
    {
        for (int entry : entries)
            List().item(entry)->setCheckState(Qt::Checked);
    }
    // Send, Yes, and the preview confirmed; every box after that is answered with OK.
    void SendConfirmed(QStringList* preview = nullptr, int noticesAfter = 0)
    {
        // Answers are used in the order the boxes appear: the question, then the preview, then the
        // notices that follow.
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Yes));
        office.Boxes().Then(ConfirmPreview(preview));
        for (int i = 0; i < noticesAfter; ++i)
            office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // The click returns only when the run and its boxes are done, so checks after
        // SendConfirmed see the finished run.
        Find<QPushButton>(u"BitBtn_Send"_s).click();
    }
    // The To header of each message the sink received, in arrival order.
    QStringList Recipients()
    {
        QStringList to;
        for (const QJsonValue& m : sink.Messages())
            to << m[u"to"_s].toString();
        return to;
    }
    // Counts every box seen since the session opened, those from opening included.
    int BoxCount() { return static_cast<int>(office.Boxes().SeenBoxes().size()); }
    QString LastBox() { return office.Boxes().SeenTexts().last(); }
    // The progress box, which names each student as their letter goes.
    Cortelle::TForm_MsgBox& Progress() { return *office.Form().findChild<Cortelle::TForm_MsgBox*>(); }
    // Runs action once, when the progress box names the student.
    void WhenSending(const QString& fullName, std::function<void()> action)
    {
        // The shared holder lets the copied lambda clear the action after the first call, so later
        // matching texts do nothing.
        auto once = std::make_shared<std::function<void()>>(std::move(action));
        // The form is the context object, so the connection ends with the window.
        QObject::connect(&Progress(), &Cortelle::TForm_MsgBox::MsgShown, &office.Form(),
                         [fullName, once](const QString& text) {
                             // std::exchange empties the holder before the call, so a repeat of
                             // the same text does not run the action twice.
                             if (text == u"Sending Email to "_s + fullName && *once)
                                 std::exchange(*once, nullptr)();
                         });
    }

    // The SMTP server the letters go to. It records each message, each connection and each
    // envelope.
    SmtpSink sink;
    // The main window, its name server and its scripted boxes.
    OfficeSession office;
};

// A server that waits this long before each of its answers.
SmtpSink::Options SlowServer(double seconds)
{
    // Only the delay is set. All other options keep their defaults.
    SmtpSink::Options options;
    options.DelaySeconds = seconds;
    return options;
}

} // namespace

class TestMailCenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The roster's arrival brings the mail centre tab to the front. Every student is listed
    // unticked, and the grade box starts ticked.
    void rosterArrival_listsEveryStudentUnticked_onTheTabInFront()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        QCOMPARE(mail.Find<QTabWidget>(u"PageControl_Main"_s).currentWidget()->objectName(),
                 u"ts_MScenter"_s);
        QCOMPARE(mail.List().count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(mail.List().item(i)->checkState(), Qt::Unchecked);
        // An entry's text is first name and last name joined by a blank.
        QCOMPARE(mail.List().item(2)->text(), u"Cy Young"_s);
        QVERIFY(mail.Find<QCheckBox>(u"cbxGrade"_s).isChecked());
        // The port comes from the sink's config, which shows the page read the settings written by
        // Open.
        QCOMPARE(mail.Page().Settings().FSmtpPort, mail.sink.Port());
        mail.Find<QToolButton>(u"BitBtn1"_s).click(); // SelectAll
        QCOMPARE(mail.Page().FirstCheckedName(), u"Ada Byron"_s);
        mail.Find<QToolButton>(u"BitBtn4"_s).click(); // ClearAll
        // After ClearAll no entry is ticked, so the first ticked name is empty.
        QCOMPARE(mail.Page().FirstCheckedName(), QString());
    }

    // With nobody ticked, Send shows a notice and no question, and opens no connection.
    void nothingTicked_noticeAndNoQuestion()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        mail.office.Form().activateWindow();
        // Key clicks only reach the edits when the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&mail.office.Form()));
        // Queues OK for the notice that Enter should bring up.
        mail.office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        // Enter in the subject is the Send button's.
        QLineEdit& subject = mail.Find<QLineEdit>(u"edtSubject"_s);
        subject.setFocus();
        QTest::keyClick(&subject, Qt::Key_Return);
        // Two boxes were seen while the session opened, so a count of three means exactly one new
        // box. QTRY waits, since it shows through the event loop.
        QTRY_COMPARE(mail.BoxCount(), 3);
        QCOMPARE(mail.office.Boxes().SeenTexts().last(), u"Please Select at least one student!"_s);
        // ... but in a memo it starts a new line of the letter.
        QPlainTextEdit& before = mail.Find<QPlainTextEdit>(u"Memo_Before"_s);
        before.setFocus();
        QTest::keyClicks(&before, u"a"_s);
        QTest::keyClick(&before, Qt::Key_Return);
        QTest::keyClicks(&before, u"b"_s);
        // Gives a stray Send time to show a box before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(before.toPlainText(), u"a\nb"_s);
        QCOMPARE(mail.BoxCount(), 3);
        QCOMPARE(mail.sink.Connections(), 0);
    }

    void declined_opensNoConnection_data()
    {
        QTest::addColumn<bool>("atQuestion");
        QTest::newRow("No to the question") << true;
        QTest::newRow("preview cancelled") << false;
    }
    // Declining at the question or at the preview must leave the sink without a single connection.
    void declined_opensNoConnection()
    {
        QFETCH(bool, atQuestion);
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        mail.Tick({0, 1});
        // No answers the question outright. Yes leads to the preview, which is then cancelled.
        mail.office.Boxes().Then(ModalWatcher::ClickBox(atQuestion ? QMessageBox::No : QMessageBox::Yes));
        if (!atQuestion)
            mail.office.Boxes().Then(ConfirmPreview(nullptr, false));
        mail.Find<QPushButton>(u"BitBtn_Send"_s).click();
        // The question is the third text seen, after the two from opening.
        QCOMPARE(mail.office.Boxes().SeenTexts().at(2), Question);
        // A refusal at the question shows no preview, so one box fewer is seen.
        QCOMPARE(mail.BoxCount(), atQuestion ? 3 : 4);
        // Waits so that a connection opened late would still be counted.
        QTest::qWait(200);
        QCOMPARE(mail.sink.Connections(), 0);
    }

    // The preview pages through every ticked student, starting with the first; confirming mails
    // them all over one connection, from the teacher's bare address.
    void preview_pagesTickedStudents_thenAllAreMailedOverOneConnection()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        // Entries 1 and 3 are Bo Li and Dee Ray, so the preview has two recipient pages.
        mail.Tick({1, 3});
        QStringList preview;
        mail.SendConfirmed(&preview);
        QCOMPARE(preview, (QStringList{u"From:Ann Lee"_s, u"To:Bo Li"_s, u"To:Dee Ray"_s}));
        QVERIFY(mail.sink.WaitForMessages(2));
        const QJsonArray messages = mail.sink.Messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(mail.Recipients(), (QStringList{u"bo@school.test"_s, u"dee@school.test"_s}));
        for (const QJsonValue& m : messages) {
            QCOMPARE(m[u"from"_s].toString(), u"ann.lee@school.test"_s);
            // The envelope sender is the same bare address, without the teacher's name.
            QCOMPARE(m[u"envelope"_s][u"mail_from"_s].toString(), u"ann.lee@school.test"_s);
        }
        // One connection for both letters shows that the run reuses it.
        QCOMPARE(mail.sink.Connections(), 1);
        // Two boxes from opening, the question and the preview. No notice follows a run where
        // every letter went.
        QCOMPARE(mail.BoxCount(), 4); // nothing shown when all went out
        QVERIFY(!mail.office.Form().findChild<Cortelle::TForm_MsgBox*>()->isVisible());
    }

    // The grades as the grid shows them, an edit still in the cell editor included, between the
    // memos; a non-ASCII subject; then with the grades unticked, empty memos and an empty subject.
    void letter_showsTheGridAsItStands_thenWithoutGrades()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        auto& tabs = mail.Find<QTabWidget>(u"PageControl_Main"_s);
        // Switches to the grid tab so the cell editor can be opened.
        tabs.setCurrentIndex(0);
        mail.office.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mail.office.Form()));
        Cortelle::TStringGrid& grid = mail.office.Grid();
        grid.setFocus();
        // Row 3, column 3 is Bo's Quiz grade.
        grid.setCurrentIndex(mail.office.Cells().index(3, 3)); // Bo's Quiz
        auto editor = [&grid] { return grid.viewport()->findChild<QLineEdit*>(); };
        // The editor is a QLineEdit inside the viewport. QTRY waits until typing has opened it.
        QTRY_VERIFY(editor() && editor()->isVisible());
        editor()->selectAll();
        // The text is typed but never committed. The tab switch that follows leaves it in the
        // editor, which the letter must still pick up.
        QTest::keyClicks(editor(), u" A+ "_s);
        tabs.setCurrentIndex(1);

        mail.Find<QPlainTextEdit>(u"Memo_Before"_s).setPlainText(u"Hello,\n.\nYour grades:"_s);
        mail.Find<QPlainTextEdit>(u"Memo_After"_s).setPlainText(u"Regards, Ann — 5 €"_s);
        mail.Find<QLineEdit>(u"edtSubject"_s).setText(u"Notes d'été: 5 €"_s);
        mail.Tick({0, 1});
        mail.SendConfirmed();
        QVERIFY(mail.sink.WaitForMessages(2));
        QJsonArray messages = mail.sink.Messages();
        // Ada's grades field "B;" splits into B for Quiz and an empty Final, shown as N/A. The
        // text ends with a newline after the closing.
        QCOMPARE(messages[0][u"text"_s].toString(),
                 QStringList({u"Dear Ada Byron,"_s, QString(), u"Hello,"_s, u"."_s, u"Your grades:"_s,
                              u"Quiz:B;"_s, u"Final:N/A;"_s, u"Regards, Ann — 5 €"_s, Separator57, Closing})
                         .join(u'\n') +
                     u'\n');
        // Bo's Quiz shows the uncommitted edit, trimmed to A+. His Final C comes from "A;C".
        QVERIFY(messages[1][u"text"_s].toString().contains(u"Your grades:\nQuiz:A+;\nFinal:C;\nRegards"_s));
        const QJsonObject first = messages[0].toObject();
        QCOMPARE(first[u"subject"_s].toString(), u"Notes d'été: 5 €"_s);
        // The letter is quoted-printable, in libcurl's MIME, with or without an attachment.
        QCOMPARE(first[u"text_encoding"_s].toString(), u"quoted-printable"_s);
        // The date and message-id checks show that libcurl's MIME adds these headers even without
        // an attachment.
        QCOMPARE(first[u"mime_version"_s].toString(), u"1.0"_s);
        QVERIFY(!first[u"date"_s].toString().isEmpty());
        QVERIFY(first[u"message_id"_s].toString().startsWith(u'<'));
        QVERIFY(first[u"attachments"_s].toArray().isEmpty());

        mail.Find<QCheckBox>(u"cbxGrade"_s).setChecked(false);
        // Clear empties both memos and the subject.
        mail.Find<QPushButton>(u"BitBtn_Clear"_s).click();
        // Unticking Bo leaves only Ada, so the third message is hers.
        mail.List().item(1)->setCheckState(Qt::Unchecked);
        mail.SendConfirmed();
        QVERIFY(mail.sink.WaitForMessages(3));
        messages = mail.sink.Messages();
        QCOMPARE(messages[2][u"text"_s].toString(),
                 QStringList({u"Dear Ada Byron,"_s, QString(), Separator57, Closing}).join(u'\n') + u'\n');
        // The Subject header is present even when it is empty.
        QVERIFY(messages[2][u"has_subject"_s].toBool());
        QCOMPARE(messages[2][u"subject"_s].toString(), QString());
    }

    void threeTicked_secondWithoutAddress_twoMailsAndTheBoxNamesAllThree()
    {
        MailOffice mail;
        // Bo's address field is empty, so his letter cannot go and the run carries on to Cy.
        QVERIFY(mail.Open({"s1", "Ada", "Byron", "ada@school.test", "", //
                           "s2", "Bo", "Li", "", "",                    //
                           "s3", "Cy", "Young", "cy@school.test", ""}));
        // Records each text the progress box shows.
        QSignalSpy shown(mail.office.Form().findChild<Cortelle::TForm_MsgBox*>(),
                         &Cortelle::TForm_MsgBox::MsgShown);
        mail.Find<QToolButton>(u"BitBtn1"_s).click();
        mail.SendConfirmed();
        QVERIFY(mail.sink.WaitForMessages(2));
        QCOMPARE(mail.Recipients(), (QStringList{u"ada@school.test"_s, u"cy@school.test"_s}));
        QStringList texts;
        for (const QList<QVariant>& args : shown)
            texts << args.at(0).toString();
        // "Sending Email..." comes first, then one line per ticked student, Bo included though he
        // is skipped.
        QCOMPARE(texts, (QStringList{u"Sending Email..."_s, u"Sending Email to Ada Byron"_s,
                                     u"Sending Email to Bo Li"_s, u"Sending Email to Cy Young"_s}));
        // Only the question and the preview were added. Skipping Bo raised no notice.
        QCOMPARE(mail.BoxCount(), 4);
    }

    void fourTicked_thirdRefused_firstTwoMailedAndTheMessageNamesTheThird()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents, [] {
            SmtpSink::Options o;
            o.RefuseRecipients = {u"cy@school.test"_s};
            return o;
        }()));
        mail.Find<QToolButton>(u"BitBtn1"_s).click();
        // One notice is expected: the refusal together with the summary.
        mail.SendConfirmed(nullptr, 1);
        // The run stops at Cy. Dee, after him, gets no letter either and is listed as unsent.
        QCOMPARE(mail.LastBox().split(u'\n'), QStringList{Invalid(u"Cy Young"_s, u"cy@school.test"_s)} +
                                                  Summary(u"Ada Byron, Bo Li"_s, u"Cy Young, Dee Ray"_s));
        QCOMPARE(mail.Recipients(), (QStringList{u"ada@school.test"_s, u"bo@school.test"_s}));
        QVERIFY(!mail.office.Form().findChild<Cortelle::TForm_MsgBox*>()->isVisible());
        // Send is enabled again after a run that ended on a refusal.
        QVERIFY(mail.Find<QPushButton>(u"BitBtn_Send"_s).isEnabled());
    }

    // The server's own faults are not blamed on the student: the report says the server failed,
    // what it said, and who got a letter and who did not. A silent server times out.
    void serverFault_notBlamedOnTheStudent_data()
    {
        QTest::addColumn<int>("fault"); // 0 DATA refused, 1 dropped inside DATA, 2 421 to RCPT, 3 no answer
        QTest::addColumn<QString>("said");
        QTest::newRow("DATA refused") << 0 << u"554"_s;
        QTest::newRow("connection dropped inside DATA") << 1 << QString();
        QTest::newRow("421 to RCPT") << 2 << u"421"_s;
        QTest::newRow("no answer to the letter") << 3 << QString();
    }
    // Only the first letter's fault is set, and it ends the run. The report blames the server,
    // gives its words, and lists both ticked students as unsent.
    void serverFault_notBlamedOnTheStudent()
    {
        QFETCH(int, fault);
        QFETCH(QString, said);
        MailOffice mail;
        SmtpSink::Options server;
        server.RefuseData = fault == 0;
        server.DropInData = fault == 1;
        // Ada is always the busy recipient, but she is ticked only in the 421 row. In the other
        // rows Bo and Cy are ticked.
        server.BusyRecipients = {u"ada@school.test"_s};
        server.NoAnswerToData = fault == 3;
        // A two-second stall limit lets the silent-server row time out quickly.
        QVERIFY(mail.Open(FourStudents, server, TeacherConfig, 2));
        mail.Tick({fault == 2 ? 0 : 1, 2});
        const QString first = fault == 2 ? u"Ada Byron"_s : u"Bo Li"_s;
        QElapsedTimer clock;
        clock.start();
        mail.SendConfirmed(nullptr, 1);
        // The 15-second bound shows that the stall limit, not something longer, ended the
        // silent-server row.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        const QStringList lines = mail.LastBox().split(u'\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0],
                 u"The mail server failed while the letter to %1 was being sent; the address is not "
                 u"at fault."_s.arg(first));
        // Where said is empty, contains always holds, so the row only requires that the server's
        // line is not empty.
        QVERIFY2(!lines[1].isEmpty() && lines[1].contains(said), qPrintable(lines[1]));
        // The summary lists nobody as sent, and both the first student and Cy as unsent.
        QCOMPARE(lines.mid(2), Summary(QString(), first + u", Cy Young"_s));
        QVERIFY(!mail.LastBox().contains(u"invalid"_s));
        QVERIFY(mail.Find<QPushButton>(u"BitBtn_Send"_s).isEnabled());
    }

    // Cancel on the progress box ends the run at once, the letter in flight counted as not sent.
    void cancelOnTheProgressBox_endsTheRunAtOnce()
    {
        MailOffice mail;
        SmtpSink::Options server;
        // The server never answers the letter, so Ada's stays in flight until it is cancelled.
        server.NoAnswerToData = true;
        // A 60-second stall limit makes sure only Cancel can end the run within the bound checked
        // below.
        QVERIFY(mail.Open(FourStudents, server, TeacherConfig, 60));
        mail.Tick({0, 1});
        // Cancel is clicked 300 ms after the progress box names Ada, while her letter is waiting
        // on the server.
        mail.WhenSending(u"Ada Byron"_s, [&mail] {
            QTimer::singleShot(300, &mail.office.Form(), [&mail] {
                mail.Progress().findChild<QPushButton*>(u"BitBtn_CancelRun"_s)->click();
            });
        });
        QElapsedTimer clock;
        clock.start();
        mail.SendConfirmed(nullptr, 1);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // The letter in flight counts as unsent, so both ticked students appear on the unsent
        // line.
        QCOMPARE(mail.LastBox().split(u'\n'),
                 QStringList{Stopped} + Summary(QString(), u"Ada Byron, Bo Li"_s));
        // The progress box is hidden once the run ends.
        QVERIFY(!mail.Progress().isVisible());
        QVERIFY(mail.Find<QPushButton>(u"BitBtn_Send"_s).isEnabled());
    }

    // Several addresses in one field: one RCPT each, all of them in To:.
    void severalAddressesInOneField_oneLetterToAll()
    {
        MailOffice mail;
        // The double comma leaves an empty piece, which is dropped. The blank after the first
        // comma is trimmed.
        QVERIFY(mail.Open({"s1", "Ada", "Byron", "ada@school.test, mum@home.test,,dad@home.test", "B;"}));
        mail.Tick({0});
        mail.SendConfirmed();
        QVERIFY(mail.sink.WaitForMessages(1));
        const QJsonObject m = mail.sink.Messages()[0].toObject();
        QCOMPARE(m[u"envelope"_s][u"rcpt_tos"_s].toArray(),
                 (QJsonArray{u"ada@school.test"_s, u"mum@home.test"_s, u"dad@home.test"_s}));
        // The To header joins the addresses with a comma and a blank.
        QCOMPARE(m[u"to"_s].toString(), u"ada@school.test, mum@home.test, dad@home.test"_s);
    }

    // An address that is not ASCII is refused before any letter, naming the student, unless the
    // server offers SMTPUTF8.
    void nonAsciiAddress_needsSmtpUtf8_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("server without SMTPUTF8") << false;
        QTest::newRow("server with SMTPUTF8") << true;
    }
    void nonAsciiAddress_needsSmtpUtf8()
    {
        QFETCH(bool, utf8);
        MailOffice mail;
        SmtpSink::Options server;
        server.Utf8 = utf8;
        QVERIFY(mail.Open({"s1", "Ada", "Byron", "ada@school.test", "", //
                           "s2", "Bo", "Li", "b\xF6@school.test", ""},
                          server));
        mail.Tick({0, 1});
        // Without SMTPUTF8 one notice is expected. With it the run ends without a box.
        mail.SendConfirmed(nullptr, utf8 ? 0 : 1);
        if (utf8) {
            QVERIFY(mail.sink.WaitForMessages(2));
            QCOMPARE(mail.Recipients(), (QStringList{u"ada@school.test"_s, u"bö@school.test"_s}));
        } else {
            QVERIFY2(
                mail.LastBox().startsWith(u"The e-mail address of Bo Li holds characters other than plain "
                                          u"ASCII"_s) &&
                    mail.LastBox().endsWith(u"Nothing was sent."_s),
                qPrintable(mail.LastBox()));
            // The check comes before any letter, so not even Ada's goes.
            QCOMPARE(mail.sink.MessageCount(), 0);
        }
    }

    // Changes made while a run is under way are checked as each letter goes: a student ticked
    // meanwhile whose address holds a command, and an attachment changed on disk.
    void changedDuringTheRun_checkedAsEachLetterGoes_data()
    {
        QTest::addColumn<bool>("attachmentChanged");
        QTest::addColumn<QString>("problem");
        QTest::newRow("student with CR in the address ticked")
            << false << u"The e-mail address of Bo Li holds"_s;
        QTest::newRow("attachment grown") << true << u"The attachment \""_s;
    }
    void changedDuringTheRun_checkedAsEachLetterGoes()
    {
        QFETCH(bool, attachmentChanged);
        QFETCH(QString, problem);
        MailOffice mail;
        // In the attachment row Bo's address is plain. In the other row it holds CR followed by a
        // second RCPT command.
        QVERIFY(mail.Open({"s1", "Ada", "Byron", "ada@school.test", "", //
                           "s2", "Bo", "Li",
                           attachmentChanged ? "bo@school.test" : "bo@school.test\rRCPT TO:<x@y.test>", ""},
                          SlowServer(0.3)));
        QTemporaryDir dir;
        QFile file(dir.filePath(u"notes.txt"_s));
        // The attachment starts as the five bytes "first".
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("first") == 5);
        file.close();
        if (attachmentChanged) {
            mail.Find<QLineEdit>(u"edtAttach"_s).setText(file.fileName());
            mail.Tick({0, 1});
        } else {
            mail.Tick({0});
        }
        // Ada's letter is under way when Bo is ticked; Ada's is out when the file grows.
        mail.WhenSending(attachmentChanged ? u"Bo Li"_s : u"Ada Byron"_s, [&] {
            if (!attachmentChanged) {
                mail.List().item(1)->setCheckState(Qt::Checked);
                return;
            }
            QFile grown(file.fileName());
            // Appending nine bytes changes the file after Ada's letter was built from it, so Bo's
            // must be refused.
            QVERIFY(grown.open(QIODevice::Append) && grown.write(" and more") == 9);
        });
        mail.SendConfirmed(nullptr, 1);
        const QStringList lines = mail.LastBox().split(u'\n');
        // One problem line, then the summary: Ada sent, Bo not.
        QVERIFY2(lines.size() == 3 && lines[0].startsWith(problem), qPrintable(mail.LastBox()));
        QCOMPARE(lines.mid(1), Summary(u"Ada Byron"_s, u"Bo Li"_s));
        QCOMPARE(mail.Recipients(), QStringList{u"ada@school.test"_s});
        if (attachmentChanged)
            QCOMPARE(mail.sink.Messages()[0][u"attachments"_s][0][u"hex"_s].toString(),
                     QString::fromLatin1(QByteArray("first").toHex()));
    }

    // A roster sent again during a run ends it after the letter in flight; the report names the
    // students of the old class who got no letter.
    void rosterDuringARun_namesWhoGotNoLetter()
    {
        MailOffice mail;
        // The slow server keeps Ada's letter in flight while the roster arrives.
        QVERIFY(mail.Open(FourStudents, SlowServer(0.3)));
        mail.Tick({0, 2, 3});
        mail.WhenSending(u"Ada Byron"_s, [&mail] {
            // Sends the same roster again from the name server while Ada's letter is in flight.
            QList<QByteArray> fields{"3"};
            fields += FourStudents;
            mail.office.NameServer().SendLine(Packet(fields));
        });
        mail.SendConfirmed(nullptr, 1);
        // Ada's letter completes. Cy and Dee, ticked after her, are named as unsent.
        QCOMPARE(mail.LastBox().split(u'\n'),
                 QStringList{Stopped} + Summary(u"Ada Byron"_s, u"Cy Young, Dee Ray"_s));
        QCOMPARE(mail.Recipients(), QStringList{u"ada@school.test"_s});
    }

    void attachment_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: the field holds only blanks
        // Every byte value 0 to 255, once each.
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        QTest::newRow("blank field, no attachment") << QByteArray();
        // The middle "\r\n.\r\n" is SMTP's end-of-data sequence, placed between two full byte runs
        // to show it does not cut the attachment short.
        QTest::newRow("every byte value, intact") << all + "\r\n.\r\n" + all;
    }
    void attachment()
    {
        QFETCH(QByteArray, content);
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        QTemporaryDir dir;
        // The blank and the accented letter check that the file name reaches the mail intact.
        const QString path = dir.filePath(u"bytes é.bin"_s);
        if (content.isEmpty()) {
            mail.Find<QLineEdit>(u"edtAttach"_s).setText(u"  \t "_s);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
            file.close();
            // The session's file dialogs are recording ones. Queuing the path makes the browse
            // button fill it in.
            auto& dialogs =
                static_cast<Quillon::TRecordingFileDialogs&>(*mail.office.Program().Options.Services.Dialogs);
            dialogs.Answers.push_back(path);
            mail.Find<QToolButton>(u"SpeedButton1"_s).click();
            QCOMPARE(mail.Find<QLineEdit>(u"edtAttach"_s).text(), path);
        }
        mail.Tick({0, 1});
        mail.SendConfirmed();
        QVERIFY(mail.sink.WaitForMessages(2));
        for (const QJsonValue& m : mail.sink.Messages()) {
            QVERIFY(m[u"text"_s].toString().startsWith(u"Dear "_s));
            const QJsonArray attachments = m[u"attachments"_s].toArray();
            QCOMPARE(m[u"text_encoding"_s].toString(), u"quoted-printable"_s);
            // A field of blanks alone adds no attachment, yet the text is still quoted-printable.
            QCOMPARE(attachments.size(), content.isEmpty() ? 0 : 1);
            if (!content.isEmpty()) {
                QCOMPARE(attachments[0][u"filename"_s].toString(), u"bytes é.bin"_s);
                QCOMPARE(attachments[0][u"encoding"_s].toString(), u"base64"_s);
                // The sink reports the attachment as hex, which is decoded and compared byte for
                // byte with what was written.
                QCOMPARE(QByteArray::fromHex(attachments[0][u"hex"_s].toString().toLatin1()), content);
            }
        }
    }

    // A file that states no size, as those under /proc do, goes out with what it holds.
    void procFile_goesOutWithWhatItHolds()
    {
        QFile version(u"/proc/version"_s);
        QVERIFY(version.open(QIODevice::ReadOnly));
        const QByteArray content = version.readAll();
        // The file reads as non-empty while stating a size of 0, so sending it must read until the
        // end rather than trust the size.
        QVERIFY(!content.isEmpty() && QFileInfo(version).size() == 0);
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        mail.Find<QLineEdit>(u"edtAttach"_s).setText(version.fileName());
        mail.Tick({0});
        mail.SendConfirmed();
        QVERIFY(mail.sink.WaitForMessages(1));
        QCOMPARE(mail.sink.Messages()[0][u"attachments"_s][0][u"hex"_s].toString(),
                 QString::fromLatin1(content.toHex()));
    }

    void unusableAttachment_reportedBeforeConnecting_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder; empty: the folder itself
        QTest::addColumn<QString>("reason");
        const QString notRegular = u"it is not a regular file (a pipe, a device or a socket)"_s;
        QTest::newRow("missing") << u"gone.pdf"_s << u"the file does not exist"_s;
        QTest::newRow("a folder") << QString() << u"it is a folder, not a file"_s;
        QTest::newRow("a named pipe nobody writes to") << u"pipe"_s << notRegular;
        QTest::newRow("/dev/zero") << u"/dev/zero"_s << notRegular;
    }
    void unusableAttachment_reportedBeforeConnecting()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        QTemporaryDir dir;
        // An empty name means the fresh folder itself. A name starting with '/' is used as it is.
        // Any other name sits inside the folder.
        const QString path = name.isEmpty() ? dir.path() : name.startsWith(u'/') ? name : dir.filePath(name);
        if (name == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        mail.Find<QLineEdit>(u"edtAttach"_s).setText(path);
        mail.Tick({0});
        // One notice is expected, the refusal, and it comes before any connection.
        mail.SendConfirmed(nullptr, 1);
        QCOMPARE(mail.office.Boxes().SeenTexts().last(),
                 u"The attachment \"%1\" cannot be sent: %2. Nothing was sent."_s.arg(path, reason));
        QCOMPARE(mail.sink.Connections(), 0);
    }

    void controlCharacters_refusedBeforeConnecting_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("teacher");
        QTest::addColumn<QString>("named");
        QTest::newRow("CR in an address")
            << u"Hi"_s << QByteArray("bo@school.test\rRCPT TO:<x@y.test>") << TeacherConfig << u"Bo Li"_s;
        QTest::newRow("control in the teacher's address")
            << u"Hi"_s << QByteArray("bo@school.test")
            << QByteArray("[Teacher]\r\nEmail=ann@school.test\x01\r\n") << u"[Teacher]"_s;
    }
    void controlCharacters_refusedBeforeConnecting()
    {
        QFETCH(QString, subject);
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, teacher);
        QFETCH(QString, named);
        MailOffice mail;
        QVERIFY(mail.Open({"s1", "Ada", "Byron", "ada@school.test", "", "s2", "Bo", "Li", address, ""}, {},
                          teacher));
        mail.Find<QLineEdit>(u"edtSubject"_s).setText(subject);
        mail.Tick({0, 1});
        mail.SendConfirmed(nullptr, 1);
        const QString notice = mail.office.Boxes().SeenTexts().last();
        // The notice names where the bad text lies and ends by saying nothing was sent. The sink
        // sees no connection at all.
        QVERIFY2(notice.contains(named) && notice.endsWith(u"Nothing was sent."_s), qPrintable(notice));
        QCOMPARE(mail.sink.Connections(), 0);
    }

    // A line break pasted into the subject or the attachment's path becomes a blank in the edit, so
    // no header line can be split off.
    void subjectAndAttachment_lineBreaksBecomeBlanks()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents));
        auto& subject = mail.Find<QLineEdit>(u"edtSubject"_s);
        subject.setText(u"Grades\r\nBcc: all@school.test"_s);
        // CR and LF each become one blank, so CR LF turns into two.
        QCOMPARE(subject.text(), u"Grades  Bcc: all@school.test"_s);
        auto& attachment = mail.Find<QLineEdit>(u"edtAttach"_s);
        attachment.setText(u"/tmp/a\nb.pdf"_s);
        // A lone LF becomes one blank.
        QCOMPARE(attachment.text(), u"/tmp/a b.pdf"_s);
    }

    // Entries are tied to their students by position, not looked up by their text.
    void namesakesAndBlanksInNames_eachGetTheirOwnLetter()
    {
        MailOffice mail;
        // The first two students have the same full name, and the third has a blank inside her
        // first name.
        QVERIFY(mail.Open({"s1", "Ann", "Lee", "ann1@school.test", "A;", //
                           "s2", "Ann", "Lee", "ann2@school.test", "B;", //
                           "s3", "Mary Ann", "Lee", "mary@school.test", "C;"}));
        mail.Find<QToolButton>(u"BitBtn1"_s).click();
        QStringList preview;
        mail.SendConfirmed(&preview);
        QCOMPARE(preview,
                 (QStringList{u"From:Ann Lee"_s, u"To:Ann Lee"_s, u"To:Ann Lee"_s, u"To:Mary Ann Lee"_s}));
        QVERIFY(mail.sink.WaitForMessages(3));
        const QJsonArray messages = mail.sink.Messages();
        QCOMPARE(mail.Recipients(),
                 (QStringList{u"ann1@school.test"_s, u"ann2@school.test"_s, u"mary@school.test"_s}));
        // The second Ann Lee gets her own grade B, not the first one's A.
        QVERIFY(messages[1][u"text"_s].toString().contains(u"Quiz:B;"_s));
        // The two-word first name appears in full in the greeting.
        QVERIFY(messages[2][u"text"_s].toString().startsWith(u"Dear Mary Ann Lee,\n"_s));
    }

    // While a slow server answers, the name-server timer ticks, the window answers the name
    // server, and Send stays disabled.
    void slowServer_theWindowGoesOnMeanwhile()
    {
        MailOffice mail;
        // With 0.4 seconds per answer, two letters take more than 1.5 seconds.
        QVERIFY(mail.Open(FourStudents, SlowServer(0.4)));
        mail.Tick({0, 1});
        // Counts ticks of the name-server timer during the run.
        QSignalSpy ticks(mail.office.Program().Session.FNameServer.Timer1(), &QTimer::timeout);
        const qsizetype linesBefore = mail.office.LineCount();
        bool answeredDuringRun = false;
        bool sendDisabledDuringRun = true;
        QTimer probe;
        // Probes every 10 ms, only while the page reports a run under way, for replies to the name
        // server and for Send being enabled.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!mail.Page().Running())
                return;
            if (mail.office.LineCount() > linesBefore)
                answeredDuringRun = true;
            if (mail.Find<QPushButton>(u"BitBtn_Send"_s).isEnabled())
                sendDisabledDuringRun = false;
        });
        probe.start(10);
        // A name-server packet half a second in. A reply to it during the run shows the window
        // still answers.
        QTimer::singleShot(500, [&] { mail.office.NameServer().SendLine(Packet({"0"})); });
        QElapsedTimer clock;
        clock.start();
        mail.SendConfirmed();
        const qint64 runMs = clock.elapsed();
        QCOMPARE(mail.sink.MessageCount(), 2);
        QVERIFY2(runMs >= 1500, qPrintable(QString::number(runMs)));
        // At least half the ticks the run's length allows must have fired, so the timer was not
        // held up by the run.
        QVERIFY2(ticks.count() >= runMs / OfficeSession::TickMs / 2,
                 qPrintable(QString::number(ticks.count())));
        QVERIFY(answeredDuringRun);
        QVERIFY(sendDisabledDuringRun);
        // Send is enabled again once the run is over.
        QVERIFY(mail.Find<QPushButton>(u"BitBtn_Send"_s).isEnabled());
    }

    void closeDuringARun_endsAfterTheLetterInFlight_thenCloses()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents, SlowServer(0.3)));
        mail.Find<QToolButton>(u"BitBtn1"_s).click();
        // The window is closed 100 ms after the progress box names Ada, while her letter is still
        // in flight.
        QObject::connect(mail.office.Form().findChild<Cortelle::TForm_MsgBox*>(),
                         &Cortelle::TForm_MsgBox::MsgShown, &mail.office.Form(), [&](const QString& text) {
                             if (text == u"Sending Email to Ada Byron"_s)
                                 QTimer::singleShot(100, &mail.office.Form(),
                                                    [&] { mail.office.Form().close(); });
                         });
        mail.office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Yes));
        mail.office.Boxes().Then(ConfirmPreview());
        // Answers are, in order: the question, the preview, OK for the stop report, and No for the
        // prompt to save grades.
        mail.office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        mail.office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::No)); // "Do you want to save grades"
        // The window is shown so that close acts on a visible window.
        mail.office.Form().show();
        mail.Find<QPushButton>(u"BitBtn_Send"_s).click();
        // Waits until the window is really closed.
        QTRY_VERIFY(!mail.office.Form().isVisible());
        const QStringList texts = mail.office.Boxes().SeenTexts();
        QCOMPARE(texts.last(), u"Do you want to save grades"_s);
        // The run cut short says so before the window closes.
        QCOMPARE(texts[texts.size() - 2].split(u'\n'),
                 QStringList{Stopped} + Summary(u"Ada Byron"_s, u"Bo Li, Cy Young, Dee Ray"_s));
        // Ada's letter in flight was completed. Nobody after her got one.
        QCOMPARE(mail.Recipients(), QStringList{u"ada@school.test"_s});
    }

    void refusedGreeting_generalErrorReportAndNoProgressBox()
    {
        MailOffice mail;
        QVERIFY(mail.Open(FourStudents, [] {
            SmtpSink::Options o;
            // The server refuses the connection at its greeting, before any letter.
            o.RefuseGreeting = true;
            return o;
        }()));
        QSignalSpy shown(mail.office.Form().findChild<Cortelle::TForm_MsgBox*>(),
                         &Cortelle::TForm_MsgBox::MsgShown);
        mail.Tick({0});
        mail.SendConfirmed(nullptr, 1);
        const QString report = mail.office.Boxes().SeenTexts().last();
        // The report says the server refused and quotes its 554.
        QVERIFY2(report.contains(u"refused the connection"_s) && report.contains(u"554"_s),
                 qPrintable(report));
        // The progress box never appears, since no letter was started.
        QCOMPARE(shown.count(), 0);
        QCOMPARE(mail.sink.MessageCount(), 0);
        QVERIFY(mail.Find<QPushButton>(u"BitBtn_Send"_s).isEnabled());
    }
};

// Runs each private slot as a test. A slot's _data slot supplies its rows.
QTEST_MAIN(TestMailCenter)
#include "test_mailcenter.moc"
