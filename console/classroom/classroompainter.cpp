#include "console/classroom/classroompainter.h"

#include "common/core/ansi.h"
#include "common/core/readabletext.h"
#include "console/classroom/statusicons.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace Brivane {

using namespace ClassroomLayout;
using Quillon::TStudent;

namespace {

constexpr int kDotsPerMeter96Dpi = 3780;

// Text drawn with its box's top-left corner at (x, y), the box filled with the canvas's white
// background as a bitmap canvas does.
void TextOut(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

void DrawIcon(QPainter& painter, int x, int y, int status)
{
    painter.drawImage(x, y, StatusIconImage(status));
}

QColor NameColor(const TStudent& student)
{
    return student.FStatus != Quillon::ssOffline ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

} // namespace

int ClassroomColumns(int panelWidth)
{
    const int columns = (panelWidth - LeftMargin) / ColumnPitch;
    return columns < 1 ? 1 : columns;
}

int ClassroomHeight(int panelWidth, int students)
{
    const int columns = ClassroomColumns(panelWidth);
    const qint64 rows = (qint64(std::max(students, 0)) + columns - 1) / columns;
    return int(std::min<qint64>(FirstRowY + rows * RowPitch, std::numeric_limits<int>::max()));
}

TClassroomPainter::TClassroomPainter()
{
    SetSize(0, 0);
}

void TClassroomPainter::SetSize(int width, int height)
{
    FSize = QSize(std::max(width, 0), std::max(height, 0));
    FPicture = QImage();
}

const QImage& TClassroomPainter::Picture() const
{
    Allocate();
    return FPicture;
}

void TClassroomPainter::Allocate() const
{
    if (!FPicture.isNull() || FSize.isEmpty())
        return;
    FPicture = QImage(FSize, QImage::Format_RGB32);
    FPicture.setDotsPerMeterX(kDotsPerMeter96Dpi);
    FPicture.setDotsPerMeterY(kDotsPerMeter96Dpi);
    FPicture.fill(Qt::white);
}

QFont TClassroomPainter::PictureFont()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(FontPointSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void TClassroomPainter::Draw(int panelWidth, const TStudent& teacher, const QByteArray& course,
                             const Quillon::TStudentList& roster, int top)
{
    ++FDrawCount;
    if (FSize.isEmpty())
        return;
    Allocate();
    const int columns = ClassroomColumns(panelWidth);

    QPainter painter(&FPicture);
    painter.fillRect(FPicture.rect(), Qt::white);
    painter.setFont(PictureFont());
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setPen(FTextColor);

    top = std::max(top, 0);
    DrawIcon(painter, panelWidth / 2 - IconSize / 2, TeacherIconY - top, teacher.FStatus);
    const QString label = Quillon::Ansi::ToDisplay(teacher.FullName() + '(' + course + ')');
    TextOut(painter, panelWidth / 2 - painter.fontMetrics().horizontalAdvance(label) / 2, TeacherLabelY - top,
            label);

    // Only students with a pixel inside the picture are drawn: rows above it are skipped, rows
    // grow downwards, so the first row below the picture ends the loop, and a student right of it
    // is drawn only when its name reaches back in. What is kept for the next drawing is the last
    // name's colour all the same.
    const QRect pictureRect = FPicture.rect();
    const QFontMetrics metrics = painter.fontMetrics();
    // A row reaches at most one pitch below its top (icon, then the name under it).
    const int firstRow = std::max(0, (top - FirstRowY) / RowPitch - 1);
    for (qsizetype i = qsizetype(firstRow) * columns; i < roster.Count(); ++i) {
        const TStudent* student = roster.Items(int(i));
        const int x = int(i % columns) * ColumnPitch + LeftMargin;
        const int y = int(i / columns) * RowPitch + FirstRowY - top;
        if (y >= pictureRect.height())
            break;
        // Measuring a name shapes all of it: one of megabytes is measured and drawn by its start.
        const QString name = Quillon::ReadableEntry(student->FullName());
        const int nameWidth = metrics.horizontalAdvance(name);
        const int nameX = x + IconSize / 2 - nameWidth / 2;
        const QRect iconBox(x, y, IconSize, IconSize);
        // A few pixels round the name's box hold its overhang and opaque background.
        const QRect nameBox =
            QRect(nameX, y + LabelBelowIcon, nameWidth, metrics.height()).adjusted(-4, -4, 4, 4);
        if (!iconBox.intersects(pictureRect) && !nameBox.intersects(pictureRect))
            continue;
        painter.setPen(NameColor(*student));
        DrawIcon(painter, x, y, student->FStatus);
        TextOut(painter, nameX, y + LabelBelowIcon, name);
    }
    if (roster.Count() > 0)
        FTextColor = NameColor(*roster.Items(roster.Count() - 1));
}

} // namespace Brivane
