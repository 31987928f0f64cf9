// Texts from the name server shown on the course office's real windows: markup is shown as the
// characters it is made of, an image it names is never loaded, and a huge name is shown by its
// readable start.
#include "common/core/ansi.h"
#include "common/core/readabletext.h"
#include "gradebook/grid/stringgridmodel.h"
#include "gradebook/mail/msgbox.h"
#include "tests/support/fileopenwatch.h"
#include "tests/support/officesession.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each place where a name-server text is shown; every test row picks one.
enum class Place {
    GridName,
    GridColumnTitle,
    GridGroupTitle,
    RecipientList,
    Preview,
    SendingLabel,
    UploadCheckBox
};

// True when the label shows its text as plain characters, so markup in it is not rendered.
bool PlainLabel(const QLabel* label)
{
    return label->textFormat() == Qt::PlainText;
}

} // namespace

// Registers Place so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Place)

class TestOfficeOutsideText : public QObject
{
    Q_OBJECT

    // Ticks the one student and sends: Yes, then the preview handed to `preview`, confirmed.
    static void SendToTheStudent(OfficeSession& office, const std::function<void(QWidget*)>& preview)
    {
        // Only item 0, the single student, is ticked. The two queued answers then take the next
        // two modal windows: Yes to the first box, and the preview, which goes to the callback
        // before its OK is clicked.
        office.Form().findChild<QListWidget*>(u"clbMain"_s)->item(0)->setCheckState(Qt::Checked);
        office.Boxes().Then(ModalWatcher::ClickBox(QMessageBox::Yes));
        office.Boxes().Then([preview](QWidget* w) {
            preview(w);
            w->findChild<QPushButton*>(u"BitBtn_OK"_s)->click();
        });
        office.Form().findChild<QPushButton*>(u"BitBtn_Send"_s)->click();
    }

private Q_SLOTS:
    void markupAndLocalImage_shownAsPlainText_fileNeverOpened_data()
    {
        QTest::addColumn<Place>("place");
        QTest::newRow("gridName") << Place::GridName;
        QTest::newRow("gridColumnTitle") << Place::GridColumnTitle;
        QTest::newRow("gridGroupTitle") << Place::GridGroupTitle;
        QTest::newRow("recipientList") << Place::RecipientList;
        QTest::newRow("previewRecipientAndLetter") << Place::Preview;
        QTest::newRow("sendingLabel") << Place::SendingLabel;
        QTest::newRow("uploadCheckBox") << Place::UploadCheckBox;
    }
    void markupAndLocalImage_shownAsPlainText_fileNeverOpened()
    {
        QFETCH(Place, place);
        // The image is a real file so FileOpenWatch can notice it being opened; its bytes are not
        // an image.
        QTemporaryDir dir;
        const QString image = dir.filePath(u"picture.png"_s);
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not read");
        file.close();
        const QString markup = u"<b><font color=red size=7>Teacher</font><img src=\"%1\">"_s.arg(image);
        // ToWire gives the bytes that the name server sends for this text.
        const QByteArray wire = Quillon::Ansi::ToWire(markup);
        const FileOpenWatch watch(image);
        QVERIFY(watch.Watching());

        OfficeSession office;
        // The markup arrives as the second column title, as a group name over columns 3 to 4, and
        // as the student's first name.
        QVERIFY(office.Open("Quiz;" + wire, wire + ":3:4", {"s1", wire, "Doe", "doe@school.test", "A;B"}));
        const Cortelle::TStringGridModel& cells = office.Cells();
        const auto shownCell = [&cells](int col, int row) {
            return cells.data(cells.index(row, col), Qt::DisplayRole).toString();
        };
        bool plain = false;
        switch (place) {
        case Place::GridName:
            QCOMPARE(shownCell(0, 2), markup);
            plain = true; // a table view draws its cells as plain text
            break;
        case Place::GridColumnTitle:
            // Column 4 of the title row holds the markup title, after "Quiz" at column 3.
            QCOMPARE(shownCell(4, 1), markup);
            plain = true;
            break;
        case Place::GridGroupTitle:
            QCOMPARE(shownCell(3, 0), markup);
            plain = true;
            break;
        case Place::RecipientList:
            QCOMPARE(office.Form().findChild<QListWidget*>(u"clbMain"_s)->item(0)->text(),
                     markup + u" Doe"_s);
            plain = true; // a list draws its entries as plain text
            break;
        case Place::Preview: {
            QString to;
            QString letter;
            SendToTheStudent(office, [&](QWidget* preview) {
                auto* label = preview->findChild<QLabel*>(u"StaticText_To"_s);
                to = label->text();
                plain = PlainLabel(label);
                letter = preview->findChild<QPlainTextEdit*>(u"Memo_Msg"_s)->toPlainText();
                QTest::qWait(50); // shown and laid out, as the teacher would see it
            });
            // Waits until both queued answers have been used up.
            QTRY_COMPARE(office.Boxes().Pending(), 0);
            QCOMPARE(to, u"To:"_s + markup + u" Doe"_s);
            // The letter lists each title with its grade, here the markup title followed by ":B;".
            QVERIFY2(letter.contains(markup + u":B;"_s), qPrintable(letter));
            break;
        }
        case Place::SendingLabel: {
            auto* box = office.Form().findChild<Cortelle::TForm_MsgBox*>();
            QVERIFY(box);
            QSignalSpy shown(box, &Cortelle::TForm_MsgBox::MsgShown);
            SendToTheStudent(office, [](QWidget*) {});
            QTRY_VERIFY(shown.size() >= 2);
            // The second text the message box showed is the sending line, with the student's full
            // name.
            QCOMPARE(shown.at(1).at(0).toString(), u"Sending Email to "_s + markup + u" Doe"_s);
            auto* label = box->findChild<QLabel*>(u"st_Msg"_s);
            plain = PlainLabel(label);
            break;
        }
        case Place::UploadCheckBox: {
            // "B;C" holds the grade separator, so the save is refused with a box naming the
            // student and the markup title.
            office.Cells().SetCells(4, 2, "B;C"); // a grade the upload line cannot carry
            QString text;
            office.Boxes().Then([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY2(box, "expected a message box");
                text = box->text();
                plain = box->textFormat() == Qt::PlainText;
                QTest::qWait(50);
                box->button(QMessageBox::Ok)->click();
            });
            office.Action("Action_SaveData").trigger();
            QVERIFY2(text.contains(markup), qPrintable(text));
            break;
        }
        }
        QVERIFY(plain);
        // The wait gives any deferred image load time to happen before the watch is checked.
        QTest::qWait(100);
        QVERIFY2(!watch.Opened(), "the image the text names was opened");
    }

    // A name of megabytes in the grid, the recipient list and the labels of a mail run: each shows
    // a readable start, and the window keeps answering (the list laid out the whole name before).
    void hugeName_shownByItsStart()
    {
        // A first name of 4 MiB of 'n'.
        const QByteArray name(4 * 1024 * 1024, 'n');
        OfficeSession office;
        QVERIFY(office.Open("Quiz", "", {"s1", name, "Doe", "doe@school.test", "A"}));
        // The readable start is ReadableChars copies of 'n' followed by Ellipsis.
        const QString start = QString(Quillon::ReadableChars, u'n') + Quillon::Ellipsis;
        QCOMPARE(office.Cells().index(2, 0).data().toString(), start);
        QCOMPARE(office.Form().findChild<QListWidget*>(u"clbMain"_s)->item(0)->text(), start);
        auto* box = office.Form().findChild<Cortelle::TForm_MsgBox*>();
        QVERIFY(box);
        QSignalSpy shown(box, &Cortelle::TForm_MsgBox::MsgShown);
        QString to;
        SendToTheStudent(office, [&to](QWidget* preview) {
            to = preview->findChild<QLabel*>(u"StaticText_To"_s)->text();
        });
        QTRY_VERIFY(shown.size() >= 2);
        const QString fullName = QString::fromLatin1(name) + u" Doe"_s;
        QCOMPARE(to, u"To:"_s + start);
        // The sending label shows Readable applied to the whole sentence with the full name, not
        // the cut name with " Doe" appended.
        QCOMPARE(box->findChild<QLabel*>(u"st_Msg"_s)->text(),
                 Quillon::Readable(u"Sending Email to "_s + fullName));
    }
};

QTEST_MAIN(TestOfficeOutsideText)
#include "test_office_outsidetext.moc"
