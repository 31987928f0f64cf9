/*
 * Paints an image kept elsewhere, redrawing only the part of the widget that was damaged.
 */
#include "console/classroom/pictureview.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>

namespace Brivane {

void TPictureView::ShowPicture(const QImage* picture)
{
    FPicture = picture;
    update();
}

void TPictureView::paintEvent(QPaintEvent* event)
{
    if (FPicture == nullptr || FPicture->isNull())
        return;
    QPainter painter(this);
    // Only the damaged area that lies inside the image is drawn; the rest of a larger widget is
    // left unpainted.
    const QRect area = event->rect() & FPicture->rect();
    painter.drawImage(area.topLeft(), *FPicture, area);
}

} // namespace Brivane
