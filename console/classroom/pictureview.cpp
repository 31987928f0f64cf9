#include "console/classroom/pictureview.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>

namespace Brivane {

void TPictureView::ShowPicture(const QImage* picture)
{
    m_picture = picture;
    update();
}

void TPictureView::paintEvent(QPaintEvent* event)
{
    if (m_picture == nullptr || m_picture->isNull())
        return;
    QPainter painter(this);
    const QRect area = event->rect() & m_picture->rect();
    painter.drawImage(area.topLeft(), *m_picture, area);
}

} // namespace Brivane
