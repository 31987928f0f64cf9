#pragma once

#include "common/core/studentlist.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>

namespace Brivane {

// Layout of the classroom picture, in pixels.
namespace ClassroomLayout {
inline constexpr int LeftMargin = 60;
inline constexpr int ColumnPitch = 120;
inline constexpr int FirstRowY = 120;
inline constexpr int RowPitch = 80;
inline constexpr int LabelBelowIcon = 40;
inline constexpr int TeacherIconY = 40;
inline constexpr int TeacherLabelY = 80;
inline constexpr int IconSize = 32;
inline constexpr int FontPointSize = 8;
} // namespace ClassroomLayout

// Students per row for a panel of this width: (width - 60) div 120, at least one.
int ClassroomColumns(int panelWidth);
// The height the whole class takes in a panel of this width: the teacher, then every row.
int ClassroomHeight(int panelWidth, int students);

// The classroom picture and its canvas. Every Draw repaints the picture whole; the only thing
// kept from one drawing to the next is the canvas's text colour, which the teacher's label is
// drawn in (black at first, afterwards the colour of the last name of the previous drawing).
class TClassroomPainter
{
public:
    TClassroomPainter();

    // A fresh white picture of this size (pixels at 96 dpi, so the font's point size is stable).
    // Its pixels are allocated when it is first drawn or looked at: a program starting up does
    // not pay for megabytes of picture before the class is joined.
    void SetSize(int width, int height);
    QSize Size() const { return FSize; }
    const QImage& Picture() const;

    // The columns follow the panel's width, not the picture's. The picture shows the class from
    // `top` down: a class taller than the picture is scrolled through, only what shows is drawn.
    void Draw(int panelWidth, const Quillon::TStudent& teacher, const QByteArray& course,
              const Quillon::TStudentList& roster, int top = 0);

    // How many times the picture has been drawn.
    int DrawCount() const { return FDrawCount; }
    // The colour the next teacher label is drawn in.

    // DejaVu Sans, 8 points, drawn without anti-aliasing so names show in their exact colour.
    static QFont PictureFont();

private:
    void Allocate() const;

    QSize FSize;
    mutable QImage FPicture;
    QColor FTextColor = Qt::black;
    int FDrawCount = 0;
};

} // namespace Brivane
