/*
 * Paints whiteboard figures and text on the RGB32 bitmap of TBoardCanvas; the public Pen, Brush
 * and Font fields are the canvas state. Every figure goes through DrawWithPenAndBrush, which
 * paints either with a fresh painter or with the painter a TBatch keeps open. In pmNotXor mode it
 * first draws the figure on a white layer and then combines that layer onto the bitmap. Blank and
 * SetImage replace the bitmap and assert that no batch is open. Smoothing is switched off for
 * every painter, so pixels come out exact.
 */
#include "console/whiteboard/boardcanvas.h"

#include "common/core/ansi.h"

#include <QFontMetrics>
#include <QPainter>

#include <limits>

namespace Brivane {

namespace {

QFont DefaultFont()
{
    QFont font;
    // Glyphs are drawn without anti-aliasing, matching NoSmoothing for text.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The rectangle whose outline passes through both points.
QRect Spanned(QPoint first, QPoint second)
{
    // In 64 bits: two far-apart coordinates are further apart than 32 bits hold.
    const auto extent = [](int a, int b) {
        // Example: a = INT_MAX and b = INT_MIN differ by 2^32 - 1, which is clamped to INT_MAX.
        return int(qMin<std::int64_t>(qAbs(std::int64_t(a) - b), std::numeric_limits<int>::max()));
    };
    // The smaller coordinate on each axis is the corner, so a drag in any direction spans the same
    // rectangle.
    return {qMin(first.x(), second.x()), qMin(first.y(), second.y()), extent(first.x(), second.x()),
            extent(first.y(), second.y())};
}

void NoSmoothing(QPainter& painter)
{
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, false);
    // Composition is reset because a batch painter carries its state from one figure to the next.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace

Qt::PenStyle QtPenStyle(TPenStyle style)
{
    switch (style) {
    case psSolid:
    // psInsideFrame is drawn as a plain solid line.
    case psInsideFrame:
        return Qt::SolidLine;
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    }
    // Reached only by a value that names no enumerator.
    return Qt::SolidLine;
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    // A value that names no enumerator gives no fill.
    return Qt::NoBrush;
}

QColor ColorOfValue(std::int32_t value)
{
    return QColor::fromRgb(PlainColorRgb(value));
}

TBoardCanvas::TBoardCanvas(int width, int height)
{
    Blank(width, height);
}

TBoardCanvas::TBoardCanvas(TBoardCanvas&&) noexcept = default;
TBoardCanvas& TBoardCanvas::operator=(TBoardCanvas&&) noexcept = default;
TBoardCanvas::~TBoardCanvas() = default;

void TBoardCanvas::Blank(int width, int height)
{
    Q_ASSERT(!FBatchPainter);
    // A negative size becomes 0, which makes a null image; every primitive then draws nothing.
    FImage = QImage(qMax(width, 0), qMax(height, 0), QImage::Format_RGB32);
    FImage.fill(Qt::white);
    Pen = TPen();
    Brush = TBrush();
    Font = DefaultFont();
}

void TBoardCanvas::SetImage(const QImage& image)
{
    Q_ASSERT(!FBatchPainter);
    // Converted to RGB32 so that the raster operation and exact pixels hold whatever format comes
    // in; the size is kept as given.
    FImage = image.convertToFormat(QImage::Format_RGB32);
}

void TBoardCanvas::SetState(const TState& state)
{
    Pen = state.Pen;
    Brush = state.Brush;
    Font = state.Font;
}

void TBoardCanvas::Prepare(QPainter& painter) const
{
    NoSmoothing(painter);
    // Wide pens end and join round, as the platform's geometric pens do; a negative width is
    // drawn as the thinnest.
    const int width = qMax(Pen.Width, 0);
    // Example: width -3 becomes 0, Qt's one-pixel cosmetic pen, with square caps and miter joins;
    // width 2 ends and joins round.
    painter.setPen(QPen(ColorOfValue(Pen.Color), width, QtPenStyle(Pen.Style),
                        width > 1 ? Qt::RoundCap : Qt::SquareCap, width > 1 ? Qt::RoundJoin : Qt::MiterJoin));
    painter.setBrush(QBrush(ColorOfValue(Brush.Color), QtBrushStyle(Brush.Style)));
    // In transparent mode, the gaps of dashed pens and hatched brushes leave the pixels beneath
    // them as they were.
    painter.setBackgroundMode(Qt::TransparentMode);
}

template <typename Draw> void TBoardCanvas::DrawWithPenAndBrush(Draw&& draw)
{
    // A null bitmap skips drawing in both modes.
    if (FImage.isNull())
        return;
    if (Pen.Mode == pmNotXor) {
        // The figure is drawn on white and that layer combined as a whole: white leaves a pixel as
        // it is, and each pixel of the figure is combined once, however its outline and fill
        // overlap, so a second drawing restores every pixel.
        QImage layer(FImage.size(), QImage::Format_RGB32);
        layer.fill(Qt::white);
        {
            // The layer's painter ends at the closing brace, before the layer is drawn onto the
            // bitmap.
            QPainter painter(&layer);
            Prepare(painter);
            draw(painter);
        }
        const auto combine = [&layer](QPainter& painter) {
            // Each pixel becomes NOT(layer XOR pixel). White is all ones, so a white layer pixel
            // keeps the pixel D as it was. A figure pixel C gives NOT(C XOR D), and a second pass
            // gives NOT(C XOR NOT(C XOR D)) = D.
            painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            painter.drawImage(0, 0, layer);
            // Restored so that a batch painter draws the next action normally.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        };
        if (FBatchPainter) {
            combine(*FBatchPainter);
        } else {
            QPainter painter(&FImage);
            combine(painter);
        }
        return;
    }
    if (FBatchPainter) {
        // Prepare runs for every action, since each action may carry its own pen and brush.
        Prepare(*FBatchPainter);
        draw(*FBatchPainter);
    } else {
        QPainter painter(&FImage);
        Prepare(painter);
        draw(painter);
    }
}

void TBoardCanvas::Line(QPoint from, QPoint to)
{
    if (from == to)
        return;
    DrawWithPenAndBrush([&](QPainter& painter) { painter.drawLine(from, to); });
}

void TBoardCanvas::Rectangle(QPoint first, QPoint second)
{
    if (first == second)
        return;
    DrawWithPenAndBrush([&](QPainter& painter) { painter.drawRect(Spanned(first, second)); });
}

void TBoardCanvas::Ellipse(QPoint first, QPoint second)
{
    if (first == second)
        return;
    DrawWithPenAndBrush([&](QPainter& painter) { painter.drawEllipse(Spanned(first, second)); });
}

void TBoardCanvas::RoundRect(QPoint first, QPoint second, QSize corner)
{
    if (first == second)
        return;
    // Qt takes the radii, half the corner ellipse's width and height.
    const qreal xRadius = qAbs(qreal(corner.width())) / 2;
    const qreal yRadius = qAbs(qreal(corner.height())) / 2;
    DrawWithPenAndBrush([&](QPainter& painter) {
        painter.drawRoundedRect(Spanned(first, second), xRadius, yRadius, Qt::AbsoluteSize);
    });
}

void TBoardCanvas::TextOut(QPoint topLeft, const QByteArray& text)
{
    if (FImage.isNull())
        return;
    const QString shown = Quillon::Ansi::ToDisplay(text);
    const auto draw = [&](QPainter& painter) {
        NoSmoothing(painter);
        painter.setFont(Font);
        // Metrics are taken on the bitmap's paint device, so the measured sizes match the drawn
        // pixels.
        const QFontMetrics metrics(Font, &FImage);
        if (Brush.Style == bsSolid)
            painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(shown), metrics.height())),
                             ColorOfValue(Brush.Color));
        painter.setPen(QPen(Qt::black));
        // drawText places the baseline, so the ascent is added to put the text's top at
        // topLeft.y().
        painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), shown);
    };
    if (FBatchPainter) {
        draw(*FBatchPainter);
    } else {
        QPainter painter(&FImage);
        draw(painter);
    }
}

TBoardCanvas::TBatch::TBatch(TBoardCanvas& canvas) : FCanvas(canvas)
{
    // Only the outermost guard opens a painter, and only on a non-null bitmap; a nested guard
    // opens none and leaves the painter alone when it ends.
    if (!FCanvas.FBatchPainter && !FCanvas.FImage.isNull()) {
        FCanvas.FBatchPainter = std::make_unique<QPainter>(&FCanvas.FImage);
        FOpened = true;
    }
}

TBoardCanvas::TBatch::~TBatch()
{
    if (FOpened)
        FCanvas.FBatchPainter.reset();
}

} // namespace Brivane
