// The whiteboard page on a class of its own, without the main window or a sign-in: real mouse
// events on the board, the tool panel's buttons, the text input box answered as a teacher would,
// and what Send writes, captured on a scripted communication server.
#include "console/whiteboard/boardcanvas.h"
#include "console/whiteboard/whiteboardpage.h"
#include "tests/console/whiteboard/figures.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/scriptedpeer.h"
#include "tests/support/standaloneclass.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>

using namespace Brivane;
using namespace Qt::StringLiterals;

namespace {

// The board starts white, and these two values are what the pixel checks compare against.
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// What the canvas shows after the given figures drawn in pmCopy on a blank board.
QImage Expected(std::initializer_list<TDrawAction> actions)
{
    // A fresh canvas at the board's 264 by 265 size, with each action painted in list order, so
    // one image stands for a blank board plus exactly those figures.
    TBoardCanvas canvas(264, 265);
    for (const TDrawAction& action : actions)
        action.Paint(canvas);
    return canvas.Image();
}

// Turns an action list into each action's AsText, in list order, so that tests compare the wire
// layout of pending and sent actions as plain byte strings.
QList<QByteArray> Texts(const TDrawActionList& actions)
{
    QList<QByteArray> texts;
    for (const auto& action : actions)
        texts << action->AsText();
    return texts;
}

// Answers the text input box: checks its caption and prompt, then types the text and presses OK,
// or cancels.
ModalWatcher::Answer AnswerText(const QString& text, bool ok = true)
{
    // The lambda keeps its own copies of the text and the flag because it runs later, when the
    // modal box opens; a failed check returns from this answerer only, and QTest still marks the
    // test failed.
    return [text, ok](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        QVERIFY2(dialog, "expected the input box");
        QCOMPARE(dialog->windowTitle(), u"Input Box:"_s);
        QCOMPARE(dialog->labelText(), u"please input the text on the graph"_s);
        // The box must open empty, so nothing typed earlier is offered again.
        QCOMPARE(dialog->textValue(), QString());
        dialog->setTextValue(text);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    };
}

} // namespace

// The page on a shown window of its own, with its class and a box answerer.
struct BoardFixture
{
    // The page is declared last, so it is built after the class and window it takes and destroyed
    // before them.
    StandaloneClass lesson;
    ModalWatcher boxes;
    QWidget window;
    TWhiteBoardPage page{lesson, &window};

    BoardFixture()
    {
        // Each test starts on a shown, exposed window so that QTest's mouse and key events reach
        // visible widgets.
        window.resize(400, 410);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    template <typename T = QWidget> T* control(const char* name) const
    {
        // Controls are looked up by object name anywhere under the page. A missing name stops the
        // whole run with qFatal rather than failing one test, because every caller dereferences
        // the result.
        T* found = page.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // The widget named "Image" takes the mouse events, while board() reads the canvas image behind
    // it.
    QWidget* image() const { return control("Image"); }
    void click(const char* name) const { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    // A drag presses, moves to the midpoint, moves to the end and releases, so the handlers see
    // one band replaced by another before the release. From (10, 20) to (110, 70) the middle move
    // goes to (60, 45).
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mousePress(image(), button, {}, from);
        QTest::mouseMove(image(), (from + to) / 2);
        QTest::mouseMove(image(), to);
        QTest::mouseRelease(image(), button, {}, to);
    }
    // This is a reference to the live canvas image, so tests copy() it whenever they need the
    // state from before later drawing.
    const QImage& board() const { return page.Board().Image(); }
    QList<QByteArray> pending() const { return Texts(page.PendingActions()); }
    QList<QByteArray> sent() const { return Texts(page.SentActions()); }
};

class TestWhiteBoardPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls_asTheTeacherFindsThem()
    {
        BoardFixture f;
        // The title is compared with its trailing blank, exactly as shown.
        QCOMPARE(f.control<QGroupBox>("GroupBox10")->title(), u"WhiteBoard Tool "_s);
        QCOMPARE(f.image()->size(), QSize(264, 265));
        QCOMPARE(f.board().size(), QSize(264, 265));
        QCOMPARE(f.board().format(), QImage::Format_RGB32);
        QCOMPARE(f.board().pixel(0, 0), White);
        QCOMPARE(f.control<QAbstractButton>("BitBtn6")->text(), u"Send"_s);
        QCOMPARE(f.control<QAbstractButton>("BitBtn5")->text(), u"Clear"_s);
        QCOMPARE(f.control<QAbstractButton>("BitBtn7")->text(), u"Back"_s);
        QCOMPARE(f.control<QAbstractButton>("BitBtn_Undo")->text(), u"Undo"_s);
        QCOMPARE(f.control<QAbstractButton>("SpeedButton6")->text(), u"Text"_s);
        // Line, solid pen and solid brush are the buttons down at start.
        for (const char* down : {"LineButton", "SolidPen", "SolidBrush"})
            QVERIFY2(f.control<QAbstractButton>(down)->isChecked(), down);
        for (const char* glyph : {"LineButton", "RectangleButton", "EllipseButton", "RoundRectButton",
                                  "SolidPen", "DotPen", "SolidBrush", "ClearBrush", "DiagCrossBrush"})
            QVERIFY2(!f.control<QAbstractButton>(glyph)->icon().isNull(), glyph);
        // Each group is exclusive: a click moves the one button down.
        f.click("EllipseButton");
        f.click("DotPen");
        f.click("DiagCrossBrush");
        for (const char* up : {"LineButton", "SolidPen", "SolidBrush"})
            QVERIFY2(!f.control<QAbstractButton>(up)->isChecked(), up);
        // The colour panels show black for the line and white for the brush.
        QCOMPARE(f.control<QWidget>("Panel_LineColor")->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(f.control<QWidget>("Panel_BrushColor")->palette().color(QPalette::Window),
                 QColor(Qt::white));
    }

    void penWidth_upDownFromZeroToHundredWithoutArrowKeysOrWrap()
    {
        BoardFixture f;
        auto* upDown = f.control<QSpinBox>("PenWidth");
        QCOMPARE(f.control<QLineEdit>("PenSize")->text(), u"1"_s);
        QCOMPARE(upDown->minimum(), 0);
        QCOMPARE(upDown->maximum(), 100);
        QVERIFY(!upDown->wrapping());
        // Neither Up nor PageUp may move the value off 1, because the width is not changed from
        // the keyboard.
        QTest::keyClick(upDown, Qt::Key_Up);
        QTest::keyClick(upDown, Qt::Key_PageUp);
        QCOMPARE(upDown->value(), 1);
        // At the maximum of 100 a step up leaves 100, because the box does not wrap round to 0.
        upDown->setValue(100);
        upDown->stepUp();
        QCOMPARE(upDown->value(), 100);
        auto* edit = f.control<QLineEdit>("PenSize");
        // Selecting all and typing "7" replaces the "1". The edit writes straight into the canvas
        // pen, and the next drag records that width.
        edit->selectAll();
        QTest::keyClicks(edit, u"7"_s);
        QCOMPARE(f.page.Board().Pen.Width, 7);
        f.drag({10, 10}, {50, 50});
        QCOMPARE(f.page.PendingActions().back()->PenWidth, 7);
    }

    // What Send writes after each step; the lines must be these and no others (Undo and Redo
    // never send).
    void send_writesTheWholeSentList_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QByteArray>>("payloads");
        // These are the texts of the lines that steps "a" and "b" draw with the default tools. The
        // drag points (10, 20) to (110, 70) and (5, 5) to (30, 40) appear in them in drag order.
        // The other fields are the defaults and are the same in every row.
        const QByteArray a = "0$$$10$$$20$$$110$$$70$$$0$$$0$$$1$$$0$$$16777215";
        const QByteArray b = "0$$$5$$$5$$$30$$$40$$$0$$$0$$$1$$$0$$$16777215";
        using L = QList<QByteArray>;
        // Every payload starts with "3". It is followed by each sent action's text, joined by
        // "$$$", and an empty sent list gives "3" alone.
        QTest::newRow("nothing drawn: 3 alone") << QStringList{u"send"_s} << L{"3"};
        QTest::newRow("two sends, one new line between: both, in drawing order")
            << QStringList{u"a"_s, u"send"_s, u"b"_s, u"send"_s} << L{"3$$$" + a, "3$$$" + a + "$$$" + b};
        QTest::newRow("clear then send: 3 alone") << QStringList{u"a"_s, u"clear"_s, u"send"_s} << L{"3"};
        // Clear empties the sent list as well, so the second Send writes "3" alone even though a
        // was sent before.
        QTest::newRow("clear of sent lines then send: 3 alone")
            << QStringList{u"a"_s, u"send"_s, u"clear"_s, u"send"_s} << L{"3$$$" + a, "3"};
        QTest::newRow("back keeps the unsent line pending")
            << QStringList{u"a"_s, u"back"_s, u"send"_s} << L{"3$$$" + a};
        QTest::newRow("undo takes back the last unsent line")
            << QStringList{u"a"_s, u"b"_s, u"undo"_s, u"send"_s} << L{"3$$$" + a};
        // Undo cannot reach a once it has been sent, so the second Send repeats the whole sent
        // list unchanged.
        QTest::newRow("undo cannot take back what was sent")
            << QStringList{u"a"_s, u"send"_s, u"undo"_s, u"send"_s} << L{"3$$$" + a, "3$$$" + a};
        QTest::newRow("redo brings the line back")
            << QStringList{u"a"_s, u"b"_s, u"undo"_s, u"redo"_s, u"send"_s} << L{"3$$$" + a + "$$$" + b};
        // Undo of the clear brings back both a, which was sent, and b, which was pending; Send
        // then writes both in drawing order.
        QTest::newRow("undo of a clear brings back sent and pending")
            << QStringList{u"a"_s, u"send"_s, u"b"_s, u"clear"_s, u"undo"_s, u"send"_s}
            << L{"3$$$" + a, "3$$$" + a + "$$$" + b};
        QTest::newRow("redo of the clear clears again")
            << QStringList{u"a"_s, u"clear"_s, u"undo"_s, u"redo"_s, u"send"_s} << L{"3"};
        // Drawing b after undoing a drops a from the redo history, so the redo does nothing and
        // only b is sent.
        QTest::newRow("a new line forgets what undo took")
            << QStringList{u"a"_s, u"undo"_s, u"b"_s, u"redo"_s, u"send"_s} << L{"3$$$" + b};
        // Traced: the first undo takes b back, the second undoes the clear and brings a back, and
        // the third takes a back, so the board and both lists end up empty.
        QTest::newRow("undo steps back over a clear and the lines before it")
            << QStringList{u"a"_s, u"clear"_s, u"b"_s, u"undo"_s, u"undo"_s, u"undo"_s, u"send"_s} << L{"3"};
    }
    void send_writesTheWholeSentList()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<QByteArray>, payloads);
        BoardFixture f;
        // The scripted server records each line the class writes, so Send's output can be compared
        // byte for byte.
        ScriptedPeer server;
        f.lesson.ConnectTo(server);
        // Drawing and the buttons go through real mouse events. Undo and redo call the page's
        // handlers directly.
        for (const QString& step : steps) {
            if (step == u"a")
                f.drag({10, 20}, {110, 70});
            else if (step == u"b")
                f.drag({5, 5}, {30, 40});
            else if (step == u"send")
                f.click("BitBtn6");
            else if (step == u"clear")
                f.click("BitBtn5");
            else if (step == u"back")
                f.click("BitBtn7");
            else if (step == u"undo")
                f.page.Action_UndoDrawingExecute();
            else if (step == u"redo")
                f.page.Action_RedoDrawingExecute();
        }
        // The test waits until as many lines have arrived as the row expects, and then compares
        // them exactly; an extra line that has arrived by then makes the lists differ.
        QVERIFY(server.WaitForLines(int(payloads.size())));
        QList<QByteArray> lines;
        // Each expected line is the fixed header bytes, then "$$$", then the row's payload.
        for (const QByteArray& payload : payloads)
            lines << QByteArray("\xC2\xC3\xC4$$$") + payload;
        QCOMPARE(server.ReceivedLines(), lines);
        // Every row ends with nothing pending, because its last step is a Send.
        QVERIFY(f.page.PendingActions().empty());
    }

    void send_failedWrite_reportedWithTheActionsAlreadySent()
    {
        BoardFixture f; // its link was never connected
        f.drag({10, 20}, {110, 70});
        // The Ok answer is queued before Send is clicked, because the error box is modal and would
        // otherwise block the test.
        f.boxes.Then(ModalWatcher::ClickBox(QMessageBox::Ok));
        f.click("BitBtn6");
        QTRY_COMPARE(f.boxes.SeenTexts(), QStringList{u"Not Connected"_s});
        // Even though the write fails, the drawn line moves from pending to sent.
        QVERIFY(f.pending().isEmpty());
        QCOMPARE(f.sent(), QList<QByteArray>{"0$$$10$$$20$$$110$$$70$$$0$$$0$$$1$$$0$$$16777215"});
    }

    // The band follows the mouse in pmNotXor over what the board shows; the release leaves the
    // final shape and nothing of any band.
    void rubberBand_drawnAndRemovedExactly_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("brush");
        QTest::addColumn<int>("kind");
        QTest::newRow("line") << u"LineButton"_s << u"SolidBrush"_s << int(dtLine);
        QTest::newRow("rectangle") << u"RectangleButton"_s << u"SolidBrush"_s << int(dtRectangle);
        QTest::newRow("ellipse, clear brush") << u"EllipseButton"_s << u"ClearBrush"_s << int(dtEllipse);
        QTest::newRow("round rectangle, cross-hatched")
            << u"RoundRectButton"_s << u"DiagCrossBrush"_s << int(dtRoundRect);
    }
    void rubberBand_drawnAndRemovedExactly()
    {
        QFETCH(QString, tool);
        QFETCH(QString, brush);
        QFETCH(int, kind);
        BoardFixture f;
        // A 30-wide black line across row 130 puts dark pixels under every band, so the check
        // exercises the inverting mode over drawn content and not only over white.
        f.control<QSpinBox>("PenWidth")->setValue(30);
        f.drag({0, 130}, {263, 130}); // a wide black line the bands cross
        f.control<QSpinBox>("PenWidth")->setValue(3);
        QTest::mouseClick(f.control<QAbstractButton>(tool.toLatin1().constData()), Qt::LeftButton);
        QTest::mouseClick(f.control<QAbstractButton>(brush.toLatin1().constData()), Qt::LeftButton);
        // The board is copied here because board() returns the live image that later steps change.
        const QImage before = f.board().copy();

        // A press alone changes nothing, and the right button draws just as the left does.
        QTest::mousePress(f.image(), Qt::RightButton, {}, QPoint(40, 20)); // any button draws
        QCOMPARE(f.board(), before);
        QTest::mouseMove(f.image(), QPoint(200, 240));
        // The expected band is built from the board as it was, using the page's brush style, pen
        // width 3 and pmNotXor, and running from the press point to the current point.
        TBoardCanvas band(264, 265);
        band.SetImage(before);
        band.Pen.Width = 3;
        band.Brush.Style = f.page.Board().Brush.Style;
        band.Pen.Mode = pmNotXor;
        DrawFigure(band, TDrawingTool(kind), {40, 20}, {200, 240});
        QCOMPARE(f.board(), band.Image());
        QTest::mouseMove(f.image(), QPoint(120, 150));
        // Moving back to the press point must leave the board exactly as before, so the earlier
        // band is fully undone and a zero-size band leaves no mark.
        QTest::mouseMove(f.image(), QPoint(40, 20)); // back to where it began: no band at all
        QCOMPARE(f.board(), before);

        QTest::mouseMove(f.image(), QPoint(150, 200));
        QTest::mouseRelease(f.image(), Qt::RightButton, {}, QPoint(150, 200));
        // The final board must equal the earlier board with only the recorded action painted on
        // it, so no trace of the bands drawn at (200, 240) or (120, 150) remains.
        TBoardCanvas finalBoard(264, 265);
        finalBoard.SetImage(before);
        const TDrawAction last = *f.page.PendingActions().back();
        last.Paint(finalBoard);
        QCOMPARE(f.board(), finalBoard.Image());
        QCOMPARE(last.Kind, kind);
        // The recorded end point is the release point, (150, 200), and not any earlier move.
        QCOMPARE(QPoint(last.X2, last.Y2), QPoint(150, 200));
    }

    // The window system moves the mouse to where a button changes before it tells of the change,
    // but the handlers do not rely on it: a band shown elsewhere goes before the final shape, and
    // before a second button starts the drag again.
    void strayBands_leaveNothing()
    {
        BoardFixture f;
        f.click("RectangleButton");
        // The handlers are called directly so that the last move, to (200, 200), differs from the
        // release point, (100, 60). Only the rectangle to (100, 60) may remain, so the band at
        // (200, 200) has to be removed first.
        f.page.ImageMouseDown(Qt::LeftButton, {20, 20});
        f.page.ImageMouseMove({200, 200});
        f.page.ImageMouseUp(Qt::LeftButton, {100, 60});
        QCOMPARE(f.board(), Expected({Shape(dtRectangle, {20, 20}, {100, 60})}));

        f.click("BitBtn5");
        f.page.ImageMouseDown(Qt::LeftButton, {20, 20});
        f.page.ImageMouseMove({200, 200});
        // A second button pressed during a drag starts the drag again: the left-button band is
        // removed, the right-button rectangle from (50, 50) is recorded, and the later left
        // release adds nothing.
        f.page.ImageMouseDown(Qt::RightButton, {50, 50});
        f.page.ImageMouseMove({60, 80});
        f.page.ImageMouseUp(Qt::RightButton, {60, 80});
        f.page.ImageMouseUp(Qt::LeftButton, {60, 80});
        QCOMPARE(f.board(), Expected({Shape(dtRectangle, {50, 50}, {60, 80})}));
        QCOMPARE(f.pending(), QList<QByteArray>{"1$$$50$$$50$$$60$$$80$$$0$$$0$$$1$$$0$$$16777215"});
    }

    void release_outsideTheBoard_recordsTheOutsidePoint()
    {
        BoardFixture f;
        f.click("RectangleButton");
        // The end points stay as released, outside the 264 by 265 board and negative included, and
        // are not clamped.
        f.drag({30, 40}, {-10, 300});
        f.drag({200, 10}, {300, -7});
        QCOMPARE(f.pending(), (QList<QByteArray>{"1$$$30$$$40$$$-10$$$300$$$0$$$0$$$1$$$0$$$16777215",
                                                 "1$$$200$$$10$$$300$$$-7$$$0$$$0$$$1$$$0$$$16777215"}));
    }

    // A drag up-left and one down-right over the same two corners must paint the same board.
    void roundRect_recordsBothDragDirectionsAndDrawsThemAlike()
    {
        BoardFixture f;
        f.click("RoundRectButton");
        f.drag({100, 100}, {20, 40});
        const QImage upLeft = f.board().copy();
        f.click("BitBtn5");
        f.drag({20, 40}, {100, 100});
        QCOMPARE(f.board(), upLeft);
        // The action keeps the points in the order they were dragged: (20, 40) first, then (100,
        // 100).
        QCOMPARE(f.pending(), QList<QByteArray>{"3$$$20$$$40$$$100$$$100$$$0$$$0$$$1$$$0$$$16777215"});
        const TDrawAction& action = *f.page.PendingActions().back();
        // The corner size is half of first minus second, taken on each axis. For (20, 40) to (100,
        // 100) that is ((20 - 100) / 2, (40 - 100) / 2) = (-40, -30), and the reverse order gives
        // (40, 30); the board comes out the same either way.
        QCOMPARE(RoundRectCorner({action.X1, action.Y1}, {action.X2, action.Y2}), QSize(-40, -30));
        QCOMPARE(RoundRectCorner({100, 100}, {20, 40}), QSize(40, 30));
        QCOMPARE(upLeft, Expected({Shape(dtRoundRect, {100, 100}, {20, 40})}));
    }

    // Clear gives the canvas its defaults while the buttons keep showing the earlier choice; the
    // next click on a style button, or change of the width, sets the canvas again.
    void clear_resetsTheCanvasNotTheButtons()
    {
        BoardFixture f;
        // Dotted pen, clear brush and width 4 change three fields of the recorded line from their
        // defaults.
        f.click("DotPen");
        f.click("ClearBrush");
        f.control<QSpinBox>("PenWidth")->setValue(4);
        f.drag({10, 10}, {100, 10});
        QCOMPARE(f.pending(), QList<QByteArray>{"0$$$10$$$10$$$100$$$10$$$2$$$0$$$4$$$1$$$16777215"});
        f.click("BitBtn5");
        QVERIFY(f.pending().isEmpty());
        QCOMPARE(f.board(), Expected({}));
        // After Clear the next line records the default fields, even though the buttons and the
        // width box still show the earlier choices.
        f.drag({10, 50}, {100, 50});
        QCOMPARE(f.pending(), QList<QByteArray>{"0$$$10$$$50$$$100$$$50$$$0$$$0$$$1$$$0$$$16777215"});
        QCOMPARE(f.board(), Expected({Shape(dtLine, {10, 50}, {100, 50})}));
        QVERIFY(f.control<QAbstractButton>("DotPen")->isChecked());
        QCOMPARE(f.control<QSpinBox>("PenWidth")->value(), 4);
        // Clicking the dotted pen, which is already down, sets the pen style again, and the new
        // width 5 sets the width. The brush button is not clicked, so the brush field stays at its
        // default.
        f.click("DotPen");
        f.control<QSpinBox>("PenWidth")->setValue(5);
        f.drag({10, 90}, {100, 90});
        QCOMPARE(f.pending().back(), QByteArray("0$$$10$$$90$$$100$$$90$$$2$$$0$$$5$$$0$$$16777215"));
    }

    void back_showsOnlyWhatWasSentAndKeepsTheStyles()
    {
        BoardFixture f;
        ScriptedPeer server;
        f.lesson.ConnectTo(server);
        // The line is sent first, so it is the only action in the sent list.
        f.drag({10, 20}, {110, 70});
        f.click("BitBtn6");
        f.click("DotPen");
        f.control<QSpinBox>("PenWidth")->setValue(6);
        f.click("RectangleButton");
        f.drag({5, 100}, {200, 200});
        // Back repaints only the sent list: the unsent rectangle leaves the board but stays
        // pending, and the canvas keeps the dotted pen and width 6.
        f.click("BitBtn7");
        QCOMPARE(f.board(), Expected({Shape(dtLine, {10, 20}, {110, 70})}));
        QCOMPARE(f.pending().size(), 1);
        QCOMPARE(int(f.page.Board().Pen.Style), int(psDot));
        QCOMPARE(f.page.Board().Pen.Width, 6);
        // Sent now, the rectangle is shown by the next Back.
        f.click("BitBtn6");
        // Two lines have arrived by now: the first Send and this one.
        QVERIFY(server.WaitForLines(2));
        f.click("BitBtn7");
        // The replayed rectangle keeps the dotted pen and width 6 it was drawn with.
        QCOMPARE(f.board(), Expected({Shape(dtLine, {10, 20}, {110, 70}),
                                      Shape(dtRectangle, {5, 100}, {200, 200}, psDot, 6)}));
    }

    void text_askedAtMouseUpAndPlacedThere_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<QByteArray>>("pending");
        using L = QList<QByteArray>;
        QTest::newRow("typed") << u"Hi"_s << true << L{"4$$$50$$$60$$$Hi"};
        QTest::newRow("blanks are text") << u" "_s << true << L{"4$$$50$$$60$$$ "};
        // An empty answer and a cancelled box both record nothing. A single blank is still text.
        QTest::newRow("empty: nothing") << QString() << true << L{};
        QTest::newRow("cancelled: nothing") << u"Hi"_s << false << L{};
        // Each of CR and LF becomes a blank, so "a\r\nb" is recorded as "a  b", with two blanks.
        QTest::newRow("a line end stays off the wire") << u"a\r\nb"_s << true << L{"4$$$50$$$60$$$a  b"};
    }
    void text_askedAtMouseUpAndPlacedThere()
    {
        QFETCH(QString, answer);
        QFETCH(bool, ok);
        QFETCH(QList<QByteArray>, pending);
        BoardFixture f;
        f.click("SpeedButton6");
        f.boxes.Then(AnswerText(answer, ok));
        // The press is at (10, 10) but the release at (50, 60), and the text goes where the button
        // is released.
        QTest::mousePress(f.image(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(f.image(), QPoint(50, 60));
        QCOMPARE(f.board(), Expected({})); // the text tool shows no band
        QTest::mouseRelease(f.image(), Qt::LeftButton, {}, QPoint(50, 60));
        // Exactly one box is shown for the whole press, move and release.
        QCOMPARE(f.boxes.SeenBoxes().size(), 1);
        QCOMPARE(f.pending(), pending);
        TBoardCanvas expected(264, 265);
        if (!pending.isEmpty())
            expected.TextOut({50, 60}, f.page.PendingActions().back()->Text);
        QCOMPARE(f.board(), expected.Image());
        // A release with no drag in progress asks nothing.
        QTest::mouseRelease(f.image(), Qt::LeftButton, {}, QPoint(50, 60));
        QCOMPARE(f.boxes.SeenBoxes().size(), 1);
    }

    // Back replays a text with the brush the action before it left: after a clear-brush shape the
    // text that had a box when it was typed has none.
    void back_textAfterClearBrushShape_hasNoBox()
    {
        BoardFixture f;
        ScriptedPeer server;
        f.lesson.ConnectTo(server);
        // A 60-wide black line drawn with the clear brush across row 60 lies under the text area,
        // so the text box would show as white pixels on black.
        f.click("ClearBrush");
        f.control<QSpinBox>("PenWidth")->setValue(60);
        f.drag({0, 60}, {263, 60});
        f.click("SolidBrush");
        f.click("SpeedButton6");
        f.boxes.Then(AnswerText(u"Hi there"_s));
        // A drag of zero length at (20, 50) puts the typed text there.
        f.drag({20, 50}, {20, 50});
        // The font is measured against the board image, so the area matches what the canvas
        // actually drew.
        const QFontMetrics metrics(f.page.Board().Font, &f.board());
        const QRect textArea(20, 50, metrics.horizontalAdvance(u"Hi there"_s), metrics.height());
        // This counts the white pixels inside the text area, re-reading the live board on each
        // call.
        const auto white = [&f, &textArea] {
            int count = 0;
            for (int y = textArea.top(); y <= textArea.bottom(); ++y)
                for (int x = textArea.left(); x <= textArea.right(); ++x)
                    count += f.board().pixel(x, y) == White;
            return count;
        };
        // When the text is first typed, more than half of its area is white, because it was drawn
        // with the solid brush's box over the black line.
        QVERIFY(white() > textArea.width() * textArea.height() / 2); // typed with a box
        f.click("BitBtn6");
        QVERIFY(server.WaitForLines(1));
        // After Send and Back the replayed text shows no white at all. The pixel at (5, 60), left
        // of the text, is still black, so the wide line was replayed as well.
        f.click("BitBtn7");
        QCOMPARE(white(), 0);
        QCOMPARE(f.board().pixel(5, 60), Black);
    }

    void status_originAndCurrent_hoverWritesOnlyTheFourthPanel()
    {
        BoardFixture f;
        QTest::mouseMove(f.image(), QPoint(7, 8));
        QTest::mouseMove(f.image(), QPoint(9, 10));
        // Hovering writes only panel 3, once for each move, and neither draws nor records
        // anything.
        QCOMPARE(f.lesson.StatusWrites, (QStringList{u"3: Current: (7, 8)"_s, u"3: Current: (9, 10)"_s}));
        QCOMPARE(f.board(), Expected({}));
        QVERIFY(f.pending().isEmpty());
        f.lesson.StatusWrites.clear();
        QTest::mousePress(f.image(), Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(f.image(), QPoint(-4, 300));
        QTest::mouseRelease(f.image(), Qt::LeftButton, {}, QPoint(-4, 300));
        // A press writes only the origin, to panel 2. The move and release of this drag add only
        // the one current point, (-4, 300), which is outside the board.
        QCOMPARE(f.lesson.StatusWrites, (QStringList{u"2: Origin: (10, 20)"_s, u"3: Current: (-4, 300)"_s}));
    }

    void undoRedo_ofAShapeAndOfAClear_restoreTheBoard()
    {
        BoardFixture f;
        f.drag({10, 20}, {110, 70});
        const QImage one = f.board().copy();
        f.click("EllipseButton");
        f.click("DotPen");
        f.drag({30, 30}, {200, 200});
        const QImage two = f.board().copy();
        // The ellipse must actually change the board, or the undo and redo checks below would
        // prove nothing.
        QVERIFY(two != one);

        f.click("BitBtn_Undo");
        QCOMPARE(f.board(), one);
        QCOMPARE(f.pending().size(), 1);
        QCOMPARE(int(f.page.Board().Pen.Style), int(psDot)); // the tools stay as chosen
        f.page.Action_RedoDrawingExecute();
        QCOMPARE(f.board(), two);
        QCOMPARE(f.pending().size(), 2);

        // Clear empties the board and the pending list; undo brings back both figures, and redo
        // clears them again.
        f.click("BitBtn5");
        QCOMPARE(f.board(), Expected({}));
        f.click("BitBtn_Undo");
        QCOMPARE(f.board(), two);
        QCOMPARE(f.pending().size(), 2);
        f.page.Action_RedoDrawingExecute();
        QCOMPARE(f.board(), Expected({}));
        QVERIFY(f.pending().isEmpty());
        // The history is line, ellipse, clear: the three undos take back the clear, then the
        // ellipse, then the line, which leaves nothing to undo, so the button is disabled.
        f.click("BitBtn_Undo");
        f.click("BitBtn_Undo");
        f.click("BitBtn_Undo");
        QCOMPARE(f.board(), Expected({}));
        QVERIFY(f.pending().isEmpty());
        QVERIFY(!f.control<QAbstractButton>("BitBtn_Undo")->isEnabled());
    }

    // Undo and Redo while the button is down would repaint the board under the inverted band;
    // they are ignored until the release, and the drag ends as if they had not been pressed.
    void undoRedo_duringADrag_ignored_bandLeavesNothing()
    {
        // Each case gets its own fixture. In the redo case the line is undone first, so that there
        // is something to redo.
        for (const bool redo : {false, true}) {
            BoardFixture f;
            f.drag({10, 20}, {110, 70});
            if (redo)
                f.click("BitBtn_Undo");
            const QList<QByteArray> pendingBefore = f.pending();
            f.click("RectangleButton");
            f.page.ImageMouseDown(Qt::LeftButton, {20, 20});
            f.page.ImageMouseMove({150, 150});
            if (redo)
                f.page.Action_RedoDrawingExecute();
            else
                f.page.Action_UndoDrawingExecute();
            // The pending list is unchanged, so the undo or redo pressed during the drag was
            // ignored.
            QCOMPARE(f.pending(), pendingBefore);
            f.page.ImageMouseMove({100, 60});
            f.page.ImageMouseUp(Qt::LeftButton, {100, 60});
            const TDrawAction rectangle = Shape(dtRectangle, {20, 20}, {100, 60});
            // In the redo case the line stays undone, because the ignored redo is not carried out
            // later. In the undo case the line stays on the board.
            QCOMPARE(f.board(), redo ? Expected({rectangle})
                                     : Expected({Shape(dtLine, {10, 20}, {110, 70}), rectangle}));
            QCOMPARE(f.pending().size(), pendingBefore.size() + 1);
        }
    }

    void undoRedo_shortcutsOnTheBoard()
    {
        BoardFixture f;
        f.drag({10, 20}, {110, 70});
        // The window must be active, with the board focused, for the key shortcuts to reach the
        // page.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.image()->setFocus();
        // Ctrl+Z undoes the line, and Ctrl+Shift+Z brings it back.
        QTest::keyClick(f.image(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.pending().isEmpty());
        QCOMPARE(f.board(), Expected({}));
        QTest::keyClick(f.image(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.pending().size(), 1);
        QCOMPARE(f.board(), Expected({Shape(dtLine, {10, 20}, {110, 70})}));
    }
};

// QTEST_MAIN creates a full application object, which the widgets need.
QTEST_MAIN(TestWhiteBoardPage)
#include "test_whiteboardpage.moc"
