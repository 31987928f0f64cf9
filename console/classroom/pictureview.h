#pragma once

#include <QWidget>

class QImage;

namespace Brivane {

// Shows a picture that lives elsewhere, painted straight from the image: nothing is copied into a
// pixmap, so the next drawing into the image does not have to detach from a shared copy first.
class TPictureView : public QWidget
{
    Q_OBJECT

public:
    explicit TPictureView(QWidget* parent = nullptr) : QWidget(parent) {}

    // The image must outlive the view or be replaced first; nullptr shows nothing.
    void ShowPicture(const QImage* picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* FPicture = nullptr;
};

} // namespace Brivane
