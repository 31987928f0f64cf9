/*
 * Turns whiteboard actions into their "$$$"-separated text form for the class, and paints them on
 * a TBoardCanvas. AppendText writes one action, and DrawingPayloadLine puts every action after the
 * packet header and code 3. Paint copies an action's pen and brush onto the canvas and lets
 * DrawFigure call the matching canvas primitive.
 */
#include "console/whiteboard/drawaction.h"

#include "common/core/wire.h"
#include "console/whiteboard/boardcanvas.h"

#include <charconv>

namespace Brivane {

using namespace Quillon;

TPenStyle ToPenStyle(std::int32_t value)
{
    // Example: 9 lies outside psSolid to psInsideFrame, so it becomes psSolid.
    return value >= psSolid && value <= psInsideFrame ? static_cast<TPenStyle>(value) : psSolid;
}

TBrushStyle ToBrushStyle(std::int32_t value)
{
    // An out-of-range brush falls back to bsClear, so it draws no fill.
    return value >= bsSolid && value <= bsDiagCross ? static_cast<TBrushStyle>(value) : bsClear;
}

TDrawingTool ToDrawingTool(std::int32_t value)
{
    return value >= dtLine && value <= dtText ? static_cast<TDrawingTool>(value) : dtLine;
}

namespace {

// Decimal, "-" when negative, no leading zeros; written straight into the line.
void AppendNumber(QByteArray& out, std::int32_t value)
{
    // Twelve characters hold the longest int32, "-2147483648" (eleven), so to_chars always fits.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

void AppendField(QByteArray& out, std::int32_t value)
{
    out.append(FieldSeparator);
    AppendNumber(out, value);
}

} // namespace

void TDrawAction::AppendText(QByteArray& out) const
{
    AppendNumber(out, Kind);
    AppendField(out, X1);
    AppendField(out, Y1);
    // The raw Kind is compared, so only exactly 4 writes the short text form; the text follows
    // unchanged as the last field.
    if (Kind == dtText) {
        out.append(FieldSeparator).append(Text);
        return;
    }
    // Example: a default action writes "0", then nine more "$$$0" fields.
    for (std::int32_t value : {X2, Y2, PenStyle, PenColor, PenWidth, BrushStyle, BrushColor})
        AppendField(out, value);
}

QByteArray TDrawAction::AsText() const
{
    QByteArray text;
    AppendText(text);
    return text;
}

void TDrawAction::Paint(TBoardCanvas& canvas) const
{
    // A Kind outside the enum is painted as a line.
    const TDrawingTool tool = ToDrawingTool(Kind);
    if (tool == dtText) {
        canvas.TextOut({X1, Y1}, Text);
        return;
    }
    canvas.Pen.Style = ToPenStyle(PenStyle);
    canvas.Pen.Width = PenWidth;
    canvas.Pen.Color = PenColor;
    canvas.Brush.Style = ToBrushStyle(BrushStyle);
    canvas.Brush.Color = BrushColor;
    // The pen mode is forced to pmCopy, so a replayed action never combines with what lies beneath
    // it.
    canvas.Pen.Mode = pmCopy;
    DrawFigure(canvas, tool, {X1, Y1}, {X2, Y2});
}

QSize RoundRectCorner(QPoint first, QPoint second)
{
    // In 64 bits: the difference of two 32-bit coordinates may not fit in 32, its half does.
    const auto half = [](int a, int b) { return static_cast<int>((std::int64_t(a) - b) / 2); };
    return {half(first.x(), second.x()), half(first.y(), second.y())};
}

void DrawFigure(TBoardCanvas& canvas, TDrawingTool tool, QPoint first, QPoint second)
{
    switch (tool) {
    case dtLine:
        canvas.Line(first, second);
        break;
    case dtRectangle:
        canvas.Rectangle(first, second);
        break;
    case dtEllipse:
        canvas.Ellipse(first, second);
        break;
    case dtRoundRect:
        // The corner comes from the same two points, so the corners grow with the box: a 100 by 60
        // drag gives a corner of 50 by 30 in size, that is radii 25 and 15.
        canvas.RoundRect(first, second, RoundRectCorner(first, second));
        break;
    case dtText:
        // Text is drawn by TDrawAction::Paint through TextOut, not here.
        break;
    }
}

QByteArray DrawingPayloadLine(const TDrawActionList& actions)
{
    QByteArray line;
    // A shape takes 30 to 60 bytes: one allocation for most drawings.
    line.reserve(PacketHeader.size() + 8 + qsizetype(actions.size()) * 64);
    line.append(PacketHeader).append(FieldSeparator);
    AppendNumber(line, CommServer::ocDrawing);
    for (const auto& action : actions) {
        // Each action is preceded by a separator, so the line never ends with one.
        line.append(FieldSeparator);
        action->AppendText(line);
    }
    return line;
}

} // namespace Brivane
