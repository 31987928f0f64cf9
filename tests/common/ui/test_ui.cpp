// Message boxes, the general error report and window centring.
#include "common/core/error.h"
#include "common/ui/application.h"
#include "common/ui/centerform.h"
#include "common/ui/errorreport.h"
#include "common/ui/messages.h"
#include "common/ui/singlelineinput.h"
#include "tests/support/modalwatcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTest>

#include <stdexcept>

using namespace Quillon;

class TestUi : public QObject
{
    Q_OBJECT

    std::unique_ptr<Quillon::TApplication> FApp;

private Q_SLOTS:
    // A fresh application per test, whose name becomes the caption of the boxes.
    void init() { FApp = std::make_unique<Quillon::TApplication>(QStringLiteral("Brivane Version 3.1")); }
    void cleanup() { FApp.reset(); }

    void centeredPosition_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("topLeft");
        // (1024-200)/2 = 412 and (768-100)/2 = 334.
        QTest::newRow("200x100 on 1024x768") << QSize(1024, 768) << QSize(200, 100) << QPoint(412, 334);
        // (1024-201)/2 = 411.5, which truncates to 411.
        QTest::newRow("odd width truncates") << QSize(1024, 768) << QSize(201, 100) << QPoint(411, 334);
        // A window larger than the screen gets a negative corner: (1024-1101)/2 = -38.5 truncates
        // to -38, and (768-800)/2 = -16.
        QTest::newRow("larger than screen") << QSize(1024, 768) << QSize(1101, 800) << QPoint(-38, -16);
    }
    void centeredPosition()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CenteredPosition(screen, window), topLeft);
    }

    void guarded_showsErrorTextAndCarriesOn()
    {
        ModalWatcher boxes;
        // One handler is queued per box, in the order the boxes are expected.
        boxes.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        boxes.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        bool before = false;
        bool after = false;
        // Guarded catches the exception, shows its text in a box and returns, so the test goes on
        // after it.
        Guarded(nullptr, [&] {
            before = true;
            throw ConvertError(QStringLiteral("'50x0' is not a valid integer value"));
            after = true; // never reached
        });
        // The text of a standard exception is shown as well.
        Guarded(nullptr, [] { throw std::runtime_error("disk full"); });
        QVERIFY(before);
        QVERIFY(!after);
        QCOMPARE(boxes.SeenTexts(), (QStringList{QStringLiteral("'50x0' is not a valid integer value"),
                                                 QStringLiteral("disk full")}));
        QCOMPARE(boxes.SeenBoxes().at(0).caption, QStringLiteral("Brivane Version 3.1"));
    }

    // Errors reported while the report is open join it: one box, the texts in its details, and
    // each report returns at once, so no event loop piles on another.
    void errorsWhileReportOpen_joinTheOneBox()
    {
        ModalWatcher boxes;
        QString text;
        QString details;
        int returnedInsideBox = 0;
        boxes.Then([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            for (int i = 1; i <= 3; ++i) {
                // Each report made while the first box is open returns at once instead of opening
                // a box, so the count reaches 3.
                Guarded(nullptr, [i] { throw Error(QStringLiteral("bad %1").arg(i)); });
                ++returnedInsideBox;
            }
            QCoreApplication::processEvents(); // the box shows what joined once the loop is free
            text = box->text();
            details = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
        boxes.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        Guarded(nullptr, [] { throw Error(QStringLiteral("bad 0")); });
        QCOMPARE(returnedInsideBox, 3);
        // The box text is the first message plus the count of those that joined. The details list
        // every message, separated by blank lines.
        QCOMPARE(text, QStringLiteral("bad 0\n\nand 3 more"));
        QCOMPARE(details, QStringLiteral("bad 0\n\nbad 1\n\nbad 2\n\nbad 3"));
        // Once closed, the next error has a box of its own.
        Guarded(nullptr, [] { throw Error(QStringLiteral("later")); });
        // Only two boxes appeared: the joined one and the one for "later".
        QCOMPARE(boxes.SeenTexts(), (QStringList{QStringLiteral("bad 0"), QStringLiteral("later")}));
    }

    // Pasted or set: a line break in a single-line input becomes a blank; a validator the edit had
    // goes on deciding.
    void oneLineEdit_lineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("digitsOnly"); // with a validator of its own first
        QTest::newRow("CR LF at the end of a pasted address")
            << QStringLiteral("http://a.test/x\r\n") << QStringLiteral("http://a.test/x  ") << false;
        QTest::newRow("LF and CR inside") << QStringLiteral("a\nb\rc") << QStringLiteral("a b c") << false;
        QTest::newRow("no break: unchanged")
            << QStringLiteral("Ann Lee") << QStringLiteral("Ann Lee") << false;
        // The validator accepts digits and blanks, so the text with its break replaced still
        // passes.
        QTest::newRow("validator kept") << QStringLiteral("12\n3") << QStringLiteral("12 3") << true;
    }
    void oneLineEdit_lineBreaksBecomeBlanks()
    {
        QFETCH(QString, input);
        QFETCH(QString, kept);
        QFETCH(bool, digitsOnly);
        // Both routes are checked: setting the text and pasting from the clipboard.
        for (bool paste : {false, true}) {
            QLineEdit edit;
            if (digitsOnly)
                edit.setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), &edit));
            KeepOnOneLine(&edit);
            if (paste) {
                QGuiApplication::clipboard()->setText(input);
                edit.paste();
            } else {
                edit.setText(input);
            }
            QCOMPARE(edit.text(), kept);
        }
    }

    void notice_showsMarkupAsPlainText()
    {
        ModalWatcher boxes;
        Qt::TextFormat format = Qt::AutoText;
        boxes.Then([&format](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        ShowNotice(nullptr, QStringLiteral("<b>Hello</b>"));
        QCOMPARE(boxes.SeenTexts(), QStringList{QStringLiteral("<b>Hello</b>")});
        // The markup is shown as literal text.
        QCOMPARE(format, Qt::PlainText);
    }

    void question_dismissedGivesNegativeAnswer_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes/no") << int(TQuestion::YesNo) << int(TAnswer::No);
        QTest::newRow("yes/no/cancel") << int(TQuestion::YesNoCancel) << int(TAnswer::Cancel);
        QTest::newRow("ok/cancel") << int(TQuestion::OkCancel) << int(TAnswer::Cancel);
    }
    void question_dismissedGivesNegativeAnswer()
    {
        QFETCH(int, question);
        QFETCH(int, answer);
        ModalWatcher boxes;
        // Escape dismisses the box. YesNo answers No, and the other question kinds answer Cancel.
        boxes.Then([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(int(Ask(nullptr, QStringLiteral("Sure?"), TQuestion(question))), answer);
    }

    void question_choiceComesBack()
    {
        ModalWatcher boxes;
        // The handlers match the two Ask calls in order.
        boxes.Then(ModalWatcher::ClickBox(QMessageBox::Yes));
        boxes.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        QCOMPARE(Ask(nullptr, QStringLiteral("Save?"), TQuestion::YesNoCancel), TAnswer::Yes);
        QCOMPARE(Ask(nullptr, QStringLiteral("Export?"), TQuestion::OkCancel), TAnswer::Ok);
    }
};

QTEST_MAIN(TestUi)
#include "test_ui.moc"
