/*
 * A widget that paints the canvas's bitmap at its top-left corner over white and turns mouse
 * presses, moves and releases into signals in widget coordinates.
 */
#include "console/whiteboard/boardimage.h"

#include "console/whiteboard/boardcanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace Brivane {

TBoardImage::TBoardImage(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking makes moves arrive even when no button is down.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus); // the whiteboard's shortcuts follow a click on the board
    setCursor(Qt::CrossCursor);
}

void TBoardImage::ShowCanvas(const TBoardCanvas* canvas)
{
    FCanvas = canvas;
    // Only schedules a repaint, and paintEvent reads the canvas then.
    update();
}

void TBoardImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The white fill covers whatever lies beyond the bitmap, or the whole widget when no canvas is
    // set.
    painter.fillRect(rect(), Qt::white);
    if (FCanvas)
        painter.drawImage(0, 0, FCanvas->Image());
}

void TBoardImage::mousePressEvent(QMouseEvent* event)
{
    // The position is rounded to whole pixels by toPoint.
    Q_EMIT MouseDown(event->button(), event->position().toPoint());
}

void TBoardImage::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT MouseMove(event->position().toPoint());
}

void TBoardImage::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT MouseUp(event->button(), event->position().toPoint());
}

} // namespace Brivane
