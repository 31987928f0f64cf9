// Texts from the servers shown on the console's real windows: markup is shown as the characters
// it is made of, and an image it names is never loaded (the file it names is watched for opens).
#include "common/core/ansi.h"
#include "tests/support/consolesession.h"
#include "tests/support/fileopenwatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Each value names one place on the window where a text from the servers ends up; the data
// function below gives one row per value, and the test's switch has one case for each.
enum class Place { SenderPanel, Notice, Verdict, ErrorReport, Transcript, RecipientList, CourseList };

// Holds when the label shows its text as characters: either its format is plain text, or it is
// left on AutoText and Qt::mightBeRichText does not take the text for rich text. For markup
// starting with "<b>", an AutoText label counts as rich and fails this.
bool PlainLabel(const QLabel* label)
{
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

} // namespace

// Registering Place with the meta-type system lets QTest carry it in a data column and QFETCH read
// it back.
Q_DECLARE_METATYPE(Place)

class TestOutsideText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markupAndLocalImage_shownAsPlainText_fileNeverOpened_data()
    {
        QTest::addColumn<Place>("place");
        QTest::newRow("senderPanel") << Place::SenderPanel;
        QTest::newRow("noticeBox") << Place::Notice;
        QTest::newRow("verdictBox") << Place::Verdict;
        QTest::newRow("errorReportQuotingTheField") << Place::ErrorReport;
        QTest::newRow("chatTranscript") << Place::Transcript;
        QTest::newRow("recipientList") << Place::RecipientList;
        QTest::newRow("courseList") << Place::CourseList;
    }
    void markupAndLocalImage_shownAsPlainText_fileNeverOpened()
    {
        QFETCH(Place, place);
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("picture.png"));
        // The image file must really exist, so that any attempt to load it would open it; its
        // content need not be a picture, because only opens are watched.
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not read");
        file.close();
        // Shown as rich text, this would come out bold, red and large, and the img tag would make
        // the label read the file from disk.
        const QString markup =
            QStringLiteral("<b><font color=red size=7>Teacher</font><img src=\"%1\">").arg(image);
        const QByteArray wire = Quillon::Ansi::ToWire(markup);
        // The watch starts before the session joins, so an open during sign-in counts as well.
        const FileOpenWatch watch(image);
        QVERIFY(watch.Watching());

        ConsoleSession session;
        ConsoleSession::Join join;
        join.courses = {wire, "Algebra"};
        join.pickCourse = 1;
        // The same markup is the first course name and a student's first name, so the course list
        // and the roster already hold it right after the join.
        join.roster = {wire, "Doe"};
        QString boxText;
        bool boxPlain = false;
        // Handed to Boxes().Then, this reads the text and format of the box that opens, leaves it
        // up briefly, and closes it with Ok.
        const auto recordBox = [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY2(box, "expected a message box");
            boxText = box->text();
            boxPlain = box->textFormat() == Qt::PlainText;
            QTest::qWait(50); // shown and laid out, as the teacher would see it
            box->button(QMessageBox::Ok)->click();
        };
        session.JoinClass(join);
        // A failed QVERIFY inside JoinClass only marks the test as failed; this check ends the
        // case there instead of going on with a half-joined session.
        if (QTest::currentTestFailed())
            return;
        QString shown;
        bool plain = false;
        switch (place) {
        case Place::SenderPanel: {
            const QList<QLabel*> panels = session.Form().statusBar()->findChildren<QLabel*>();
            QVERIFY(panels.size() >= 3);
            session.CommServer().SendLine(Packet({wire, "Doe"}));
            // The line reaches the window through the communication server, so the comparison is
            // retried until the panel shows it.
            QTRY_COMPARE(panels.at(2)->text(),
                         QStringLiteral("Last msg by: ") + markup + QStringLiteral(" Doe"));
            QTest::qWait(50); // shown and laid out
            plain = PlainLabel(panels.at(2));
            break;
        }
        case Place::Notice:
        case Place::Verdict:
            session.Boxes().Then(recordBox);
            session.Deliver({"S", "V", place == Place::Notice ? "8" : "10", wire});
            // boxText and boxPlain are filled by recordBox while Deliver runs, so they are read
            // only after Deliver returns.
            shown = boxText;
            plain = boxPlain;
            QCOMPARE(shown, markup);
            break;
        case Place::ErrorReport:
            session.Boxes().Then(recordBox);
            session.Deliver({"S", "V", "2", wire, "0", "Hi"});
            shown = boxText;
            plain = boxPlain;
            // Only the first 40 characters of the field are quoted: markup.left(40) is "<b><font
            // color=red size=7>Teacher</font>", which stops just before the img tag.
            QCOMPARE(shown, QStringLiteral("'%1\u2026' is not a valid integer value").arg(markup.left(40)));
            break;
        case Place::Transcript: {
            session.Deliver({wire, "Doe", "2", "0", "0", wire});
            auto* transcript = session.Control<QTextEdit>(QStringLiteral("Memo_msg"));
            shown = transcript->toPlainText();
            plain = true;
            // The message is the last line of the transcript, under a header that carries the
            // sender's name and " Doe".
            QVERIFY2(shown.endsWith(QLatin1Char('\n') + markup), qPrintable(shown));
            QVERIFY(shown.contains(markup + QStringLiteral(" Doe")));
            break;
        }
        case Place::RecipientList: {
            session.Deliver({wire, "Doe", "2", "0", "0", "Hi"}); // now online
            auto* recipients = session.Control<QComboBox>(QStringLiteral("ComboBox_Online"));
            // Opening and closing the popup makes the list view lay out and draw its entries,
            // which is when an img tag would be loaded.
            recipients->showPopup();
            recipients->hidePopup();
            const int index = recipients->findText(markup + QStringLiteral(" Doe"));
            QVERIFY(index >= 0);
            plain = true; // a combo box draws its entries as plain text
            break;
        }
        case Place::CourseList: {
            QComboBox* courses = nullptr;
            // The course box is looked up by object name across every widget of the application,
            // not through the session's Control.
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QStringLiteral("ComboBox_Course"))
                    courses = qobject_cast<QComboBox*>(w);
            QVERIFY(courses);
            QCOMPARE(courses->itemText(0), markup);
            plain = true;
            break;
        }
        }
        // Each case either sets plain or stops at a failed check before this point.
        QVERIFY(plain);
        // This short wait lets pending paints and layouts finish before the watch is asked whether
        // the file was opened.
        QTest::qWait(100);
        QVERIFY2(!watch.Opened(), "the image the text names was opened");
    }
};

QTEST_MAIN(TestOutsideText)
#include "test_outsidetext.moc"
