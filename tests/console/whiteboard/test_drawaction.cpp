// Draw actions without any window: their text form, the number conversions and their fall-backs,
// the line Send writes, and what the canvas paints, pixel by pixel.
#include "console/whiteboard/boardcanvas.h"
#include "console/whiteboard/drawaction.h"
#include "tests/console/whiteboard/figures.h"

#include <QFontMetrics>
#include <QTest>

#include <limits>

using namespace Brivane;

// Lets TDrawAction be used as a QTest data column.
Q_DECLARE_METATYPE(Brivane::TDrawAction)

namespace {

// The canvas size used for every board in this file.
constexpr int Width = 264;
constexpr int Height = 265;
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

// Builds a text action. Fields it does not set keep the TDrawAction defaults, which is why the
// unknown-kind rows show zeros.
TDrawAction Text(QPoint at, const QByteArray& text)
{
    TDrawAction action;
    action.Kind = dtText;
    action.X1 = at.x();
    action.Y1 = at.y();
    action.Text = text;
    return action;
}

// Counts pixels of exactly that colour. The bottom and right edges of a QRect are inclusive, hence
// the <= bounds.
int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// How many pixels went from one colour to the other.
int Turned(const QImage& before, const QImage& after, QRgb from, QRgb to)
{
    // Expects both images to be the same size. It counts positions that held from before and hold
    // to after.
    int count = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            count += before.pixel(x, y) == from && after.pixel(x, y) == to;
    return count;
}

// A board that is not blank, so that a figure drawn over it shows what it does to both colours.
TBoardCanvas BusyBoard()
{
    // Draws a 60-wide black band across the middle and a dotted ellipse with diagonal
    // cross-hatching.
    TBoardCanvas canvas(Width, Height);
    Shape(dtLine, {0, 130}, {263, 130}, psSolid, 60).Paint(canvas);
    Shape(dtEllipse, {30, 20}, {200, 240}, psDot, 1, bsDiagCross).Paint(canvas);
    // Resets the pen and brush to a fresh canvas's state. Figures drawn later then start from the
    // defaults, not from the ellipse's dotted, hatched settings.
    canvas.SetState(TBoardCanvas(1, 1).State());
    return canvas;
}

} // namespace

class TestDrawAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asText_data()
    {
        QTest::addColumn<TDrawAction>("action");
        QTest::addColumn<QByteArray>("text");
        // A shape has ten fields: kind, both points, pen style, pen colour, pen width, brush
        // style, and a last field that Shape sets to 16777215.
        QTest::newRow("rectangle example") << Shape(dtRectangle, {10, 20}, {110, 70})
                                           << QByteArray("1$$$10$$$20$$$110$$$70$$$0$$$0$$$1$$$0$$$16777215");
        // Text has four fields: kind 4, the point, and the text.
        QTest::newRow("text example") << Text({5, 6}, "Hi") << QByteArray("4$$$5$$$6$$$Hi");
        QTest::newRow("line") << Shape(dtLine, {1, 2}, {3, 4})
                              << QByteArray("0$$$1$$$2$$$3$$$4$$$0$$$0$$$1$$$0$$$16777215");
        QTest::newRow("ellipse, dotted, clear brush")
            << Shape(dtEllipse, {1, 2}, {3, 4}, psDot, 7, bsClear)
            << QByteArray("2$$$1$$$2$$$3$$$4$$$2$$$0$$$7$$$1$$$16777215");
        // Negative coordinates keep their minus sign. psSolid is written as 0 and bsDiagCross as
        // 7.
        QTest::newRow("round rectangle, negative coordinates")
            << Shape(dtRoundRect, {-5, 0}, {-264, -1}, psSolid, 0, bsDiagCross)
            << QByteArray("3$$$-5$$$0$$$-264$$$-1$$$0$$$0$$$0$$$7$$$16777215");
        // -0 is plain 0. The pen colour is written as a signed number.
        TDrawAction extremes = Shape(dtLine, {Min32, Max32}, {0, -0});
        extremes.PenColor = -2147483633;
        QTest::newRow("32-bit extremes and a system colour")
            << extremes
            << QByteArray("0$$$-2147483648$$$2147483647$$$0$$$0$$$0$$$-2147483633$$$1$$$0$$$16777215");
        // X2 and PenWidth are set here only to show that the text form leaves them out.
        TDrawAction textWithFields = Text({-3, -4}, "a$$$b c");
        textWithFields.X2 = 9;
        textWithFields.PenWidth = 9;
        QTest::newRow("text: four fields only, carried unescaped")
            << textWithFields << QByteArray("4$$$-3$$$-4$$$a$$$b c");
        // Empty text still leaves a trailing empty field.
        QTest::newRow("empty text") << Text({0, 0}, {}) << QByteArray("4$$$0$$$0$$$");
        // The text form goes by the stored number; an unknown kind is a shape of ten fields.
        TDrawAction unknown = Text({1, 1}, "lost");
        // Kind 9 is written as a ten-field shape, and the text "lost" is dropped. The action came
        // from Text, so its unset fields, the last one included, are 0.
        unknown.Kind = 9;
        QTest::newRow("kind 9") << unknown << QByteArray("9$$$1$$$1$$$0$$$0$$$0$$$0$$$0$$$0$$$0");
        unknown.Kind = -4;
        QTest::newRow("kind -4") << unknown << QByteArray("-4$$$1$$$1$$$0$$$0$$$0$$$0$$$0$$$0$$$0");
    }
    void asText()
    {
        QFETCH(TDrawAction, action);
        QFETCH(QByteArray, text);
        QCOMPARE(action.AsText(), text);
    }

    void conversions_data()
    {
        // The same number goes through the three converters. An out-of-range value falls back to
        // psSolid for pens, bsClear for brushes and dtLine for tools. The valid ranges are 0..6,
        // 0..7 and 0..4.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("brush");
        QTest::addColumn<int>("tool");
        QTest::newRow("0") << 0 << int(psSolid) << int(bsSolid) << int(dtLine);
        QTest::newRow("1") << 1 << int(psDash) << int(bsClear) << int(dtRectangle);
        QTest::newRow("2") << 2 << int(psDot) << int(bsHorizontal) << int(dtEllipse);
        QTest::newRow("4: last tool") << 4 << int(psDashDotDot) << int(bsFDiagonal) << int(dtText);
        QTest::newRow("5: first past the tools") << 5 << int(psClear) << int(bsBDiagonal) << int(dtLine);
        QTest::newRow("6: last pen") << 6 << int(psInsideFrame) << int(bsCross) << int(dtLine);
        QTest::newRow("7: first past the pens, last brush")
            << 7 << int(psSolid) << int(bsDiagCross) << int(dtLine);
        QTest::newRow("8: past everything") << 8 << int(psSolid) << int(bsClear) << int(dtLine);
        QTest::newRow("-1") << -1 << int(psSolid) << int(bsClear) << int(dtLine);
        QTest::newRow("min") << Min32 << int(psSolid) << int(bsClear) << int(dtLine);
        QTest::newRow("max") << Max32 << int(psSolid) << int(bsClear) << int(dtLine);
        // Reading only the low byte would give 0, which means psSolid, bsSolid and dtLine. bsClear
        // shows that the whole number was range-checked.
        QTest::newRow("256: a byte away from 0") << 256 << int(psSolid) << int(bsClear) << int(dtLine);
    }
    void conversions()
    {
        QFETCH(int, value);
        QFETCH(int, pen);
        QFETCH(int, brush);
        QFETCH(int, tool);
        QCOMPARE(int(ToPenStyle(value)), pen);
        QCOMPARE(int(ToBrushStyle(value)), brush);
        QCOMPARE(int(ToDrawingTool(value)), tool);
    }

    void payloadLine_isCodeThreeAndEveryActionOldestFirst()
    {
        TDrawActionList actions;
        // An empty list gives only the leading bytes and code 3.
        QCOMPARE(DrawingPayloadLine(actions), QByteArray("\xC2\xC3\xC4$$$3"));
        actions.push_back(std::make_unique<TDrawAction>(Shape(dtLine, {1, 2}, {-3, 4})));
        actions.push_back(std::make_unique<TDrawAction>(Text({5, 6}, "Hi")));
        actions.push_back(
            std::make_unique<TDrawAction>(Shape(dtRoundRect, {9, 9}, {0, 0}, psDot, 3, bsClear)));
        // Each action's text form is appended with a separator in push order, so the four-field
        // text sits between the two ten-field shapes.
        QCOMPARE(DrawingPayloadLine(actions),
                 QByteArray("\xC2\xC3\xC4$$$3$$$0$$$1$$$2$$$-3$$$4$$$0$$$0$$$1$$$0$$$16777215"
                            "$$$4$$$5$$$6$$$Hi$$$3$$$9$$$9$$$0$$$0$$$2$$$0$$$3$$$1$$$16777215"));
        // The code, then each action's text form, oldest first.
        QByteArray expected("\xC2\xC3\xC4$$$3");
        // Rebuilding the line from AsText ties the payload to the text form for any list.
        for (const auto& action : actions)
            expected += "$$$" + action->AsText();
        QCOMPARE(DrawingPayloadLine(actions), expected);
    }

    void roundRectCorner_data()
    {
        // The expected corner is (first - second) / 2 truncated toward zero. For example,
        // (100-20)/2 = 40, (100-40)/2 = 30, and (0-3)/2 = -1.5, which becomes -1.
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<QSize>("corner");
        QTest::newRow("dragged up and left") << QPoint(100, 100) << QPoint(20, 40) << QSize(40, 30);
        QTest::newRow("dragged down and right") << QPoint(20, 40) << QPoint(100, 100) << QSize(-40, -30);
        QTest::newRow("odd sizes truncate toward zero") << QPoint(0, 0) << QPoint(3, -5) << QSize(-1, 2);
        // Max32 - Min32 is 4294967295, which does not fit in 32 bits. Halved it gives 2147483647,
        // so the difference must be taken without wrapping.
        QTest::newRow("32-bit extremes")
            << QPoint(Max32, Min32) << QPoint(Min32, Max32) << QSize(Max32, -Max32);
    }
    void roundRectCorner()
    {
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(QSize, corner);
        QCOMPARE(RoundRectCorner(first, second), corner);
    }

    // Drawing a figure twice in pmNotXor leaves every pixel as it was, whatever the figure.
    void notXor_twiceRestoresEveryPixel_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<int>("brushStyle");
        QTest::newRow("line") << int(dtLine) << int(psSolid) << 1 << int(bsSolid);
        QTest::newRow("wide dotted line") << int(dtLine) << int(psDot) << 9 << int(bsSolid);
        QTest::newRow("rectangle") << int(dtRectangle) << int(psSolid) << 1 << int(bsSolid);
        QTest::newRow("wide rectangle, cross-hatched")
            << int(dtRectangle) << int(psSolid) << 12 << int(bsDiagCross);
        QTest::newRow("ellipse, clear brush") << int(dtEllipse) << int(psDot) << 1 << int(bsClear);
        QTest::newRow("round rectangle, width 0") << int(dtRoundRect) << int(psSolid) << 0 << int(bsSolid);
    }
    void notXor_twiceRestoresEveryPixel()
    {
        QFETCH(int, tool);
        QFETCH(int, penStyle);
        QFETCH(int, penWidth);
        QFETCH(int, brushStyle);
        // The busy board makes both black and white pixels lie under the figure.
        TBoardCanvas canvas = BusyBoard();
        // A separate image, so the painting below cannot change before.
        const QImage before = canvas.Image().copy();
        canvas.Pen.Style = TPenStyle(penStyle);
        canvas.Pen.Width = penWidth;
        canvas.Brush.Style = TBrushStyle(brushStyle);
        canvas.Pen.Mode = pmNotXor;
        // The figure is dragged from bottom right to top left, across both the band and the
        // ellipse.
        DrawFigure(canvas, TDrawingTool(tool), {240, 250}, {15, 10});
        // The black pen inverts: the band is dark over white and light over black.
        QVERIFY(Turned(before, canvas.Image(), qRgb(0, 0, 0), qRgb(255, 255, 255)) > 0);
        QVERIFY(Turned(before, canvas.Image(), qRgb(255, 255, 255), qRgb(0, 0, 0)) > 0);
        // In pmNotXor the second drawing must cancel the first exactly.
        DrawFigure(canvas, TDrawingTool(tool), {240, 250}, {15, 10});
        QCOMPARE(canvas.Image(), before);
    }

    void paint_setsItsOwnStylesInCopyMode()
    {
        // A fresh canvas in pmNotXor, to show that Paint switches to pmCopy.
        TBoardCanvas canvas(Width, Height);
        canvas.Pen.Mode = pmNotXor;
        // Kind 12, pen style 9 and brush style -3 are all out of range. Paint converts them with
        // the fallbacks from conversions: a line, psSolid and bsClear.
        TDrawAction odd = Shape(12, {10, 10}, {100, 10}, 9, 3, -3);
        odd.PenColor = 255;
        odd.Paint(canvas);
        QCOMPARE(int(canvas.Pen.Style), int(psSolid));
        QCOMPARE(int(canvas.Brush.Style), int(bsClear));
        QCOMPARE(canvas.Pen.Width, 3);
        QCOMPARE(canvas.Pen.Color, 255);
        QCOMPARE(int(canvas.Pen.Mode), int(pmCopy));
        // Kind 12 falls back to a line, drawn in pure red over the white.
        QCOMPARE(canvas.Image().pixel(50, 10), qRgb(255, 0, 0));
        // Twenty pixels below a 3-wide line, the board stays white.
        QCOMPARE(canvas.Image().pixel(50, 30), qRgb(255, 255, 255));
    }

    void clearPenAndClearBrush_drawNothingOfTheirs_data()
    {
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<int>("brushStyle");
        QTest::addColumn<QRgb>("outline");
        QTest::addColumn<QRgb>("inside");
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        QTest::newRow("solid pen, solid brush") << int(psSolid) << int(bsSolid) << black << white;
        QTest::newRow("clear pen") << int(psClear) << int(bsSolid) << white << white;
        QTest::newRow("clear brush") << int(psSolid) << int(bsClear) << black << black;
    }
    void clearPenAndClearBrush_drawNothingOfTheirs()
    {
        QFETCH(int, penStyle);
        QFETCH(int, brushStyle);
        QFETCH(QRgb, outline);
        QFETCH(QRgb, inside);
        // A black band under the middle of the rectangle, a white margin around its outline.
        TBoardCanvas canvas(Width, Height);
        // The 40-wide band covers roughly rows 80 to 120. The outline pixel (50, 60) lies above it
        // on white, and the centre (100, 100) lies on black.
        Shape(dtLine, {0, 100}, {263, 100}, psSolid, 40).Paint(canvas);
        // A clear pen leaves the outline white. A clear brush leaves the band black inside.
        Shape(dtRectangle, {50, 50}, {150, 150}, penStyle, 1, brushStyle).Paint(canvas);
        QCOMPARE(canvas.Image().pixel(50, 60), outline);
        QCOMPARE(canvas.Image().pixel(100, 100), inside);
    }

    void roundRect_negativeCornersDrawnByTheirSize()
    {
        TBoardCanvas upLeft(Width, Height), downRight(Width, Height), plain(Width, Height);
        // The same rectangle given in both corner orders gets corners (40, 30) and (-40, -30). The
        // images must still be equal.
        Shape(dtRoundRect, {100, 100}, {20, 40}).Paint(upLeft);
        Shape(dtRoundRect, {20, 40}, {100, 100}).Paint(downRight);
        Shape(dtRectangle, {20, 40}, {100, 100}).Paint(plain);
        QCOMPARE(upLeft.Image(), downRight.Image());
        // The plain rectangle's corner pixel is black, unlike the rounded one's.
        QCOMPARE(plain.Image().pixel(20, 40), qRgb(0, 0, 0));
        QCOMPARE(upLeft.Image().pixel(20, 40), qRgb(255, 255, 255)); // the corner is rounded off
        // The middle of the top edge is black on both.
        QCOMPARE(upLeft.Image().pixel(60, 40), qRgb(0, 0, 0));
    }

    // A text has no brush of its own: the action before it decides whether it gets a box.
    void text_backgroundBoxFollowsTheBrushBeforeIt_data()
    {
        // The brush style is set on the line drawn before the text. Only bsSolid gives a box, and
        // 42 falls back to clear.
        QTest::addColumn<int>("brushBefore");
        QTest::addColumn<bool>("box");
        QTest::newRow("solid") << int(bsSolid) << true;
        QTest::newRow("clear") << int(bsClear) << false;
        QTest::newRow("cross-hatched") << int(bsDiagCross) << false;
        QTest::newRow("out of range: clear") << 42 << false;
    }
    void text_backgroundBoxFollowsTheBrushBeforeIt()
    {
        QFETCH(int, brushBefore);
        QFETCH(bool, box);
        TBoardCanvas canvas(Width, Height);
        // A wide black line under the text: a box shows white on it, bare text is black on black.
        Shape(dtLine, {0, 60}, {263, 60}, psSolid, 60, brushBefore).Paint(canvas);
        Text({20, 50}, "Hi there").Paint(canvas);
        const QFontMetrics metrics(canvas.Font, &canvas.Image());
        // The area the text occupies, measured with the canvas font on its own image.
        const QRect textArea(20, 50, metrics.horizontalAdvance(QStringLiteral("Hi there")), metrics.height());
        const int white = CountPixels(canvas.Image(), textArea, qRgb(255, 255, 255));
        // A box must make more than half the area white. Bare text must leave no white at all.
        QCOMPARE(white > textArea.width() * textArea.height() / 2, box);
        QCOMPARE(white == 0, !box);
    }

    void text_keepsTheCanvasStylesAndIgnoresThePenMode()
    {
        // The same text is drawn on a copy-mode canvas and on a pmNotXor one.
        TBoardCanvas copy(Width, Height), notXor(Width, Height);
        notXor.Pen.Mode = pmNotXor;
        Text({10, 10}, "Board").Paint(copy);
        Text({10, 10}, "Board").Paint(notXor);
        QCOMPARE(notXor.Image(), copy.Image());
        // The text must have changed a blank board, or the equality above would prove nothing.
        QVERIFY(copy.Image() != TBoardCanvas(Width, Height).Image());
        // Unlike shapes, painting text leaves the canvas pen mode as it was.
        QCOMPARE(int(notXor.Pen.Mode), int(pmNotXor));
    }
};

// QTEST_MAIN creates a GUI application, which QFontMetrics and font drawing need.
QTEST_MAIN(TestDrawAction)
#include "test_drawaction.moc"
