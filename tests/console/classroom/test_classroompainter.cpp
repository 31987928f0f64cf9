// The classroom picture read pixel by pixel: where icons and labels land and in which colour.
#include "console/classroom/classroompainter.h"
#include "console/classroom/statusicons.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using Brivane::TClassroomPainter;
using Quillon::TStudent;
using Quillon::TStudentList;

namespace {

// Students with a non-zero status get red names; status 0 gets black.
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// A teacher, course and roster built by hand and passed straight to Draw.
struct Class
{
    TStudent teacher;
    QByteArray course = "Algebra";
    TStudentList roster;

    Class()
    {
        teacher.FFirstName = "Ann";
        teacher.FLastName = "Lee";
    }
    // Appends to the roster; the returned pointer lets the test change that student's status
    // later.
    TStudent* add(const QByteArray& first, const QByteArray& last, int status)
    {
        TStudent* student = roster.Add();
        student->FFirstName = first;
        student->FLastName = last;
        student->SetStatus(status);
        return student;
    }
};

// Every picture made this way is 1280 by 1024, the size the page sets.
TClassroomPainter NewPainter()
{
    TClassroomPainter painter;
    painter.SetSize(1280, 1024);
    return painter;
}

// Metrics are taken against the picture, so text is measured at its resolution.
QFontMetrics Metrics(const QImage& picture)
{
    return QFontMetrics(TClassroomPainter::PictureFont(), &picture);
}

// The text alone, drawn in `colour` with its box's top-left corner at (margin, margin) on white.
QImage Reference(const QImage& picture, const QString& text, const QColor& colour, int margin)
{
    const QFontMetrics metrics = Metrics(picture);
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_RGB32);
    // The reference takes the picture's resolution, so the font renders at the same pixel size.
    image.setDotsPerMeterX(picture.dotsPerMeterX());
    image.setDotsPerMeterY(picture.dotsPerMeterY());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(TClassroomPainter::PictureFont());
    painter.setPen(colour);
    // drawText takes the baseline, so adding the ascent puts the top of the text box at margin.
    painter.drawText(margin, margin + metrics.ascent(), text);
    return image;
}

// The label's box (top-left at x, y) and a few pixels round it hold exactly this text in this
// colour and nothing else.
bool LabelAt(const QImage& picture, const QString& text, int x, int y, const QColor& colour)
{
    // Four pixels of white round the text are compared too, so stray marks next to a label fail
    // the check.
    constexpr int margin = 4;
    const QImage expected = Reference(picture, text, colour, margin);
    const QImage actual = picture.copy(x - margin, y - margin, expected.width(), expected.height());
    if (actual != expected) {
        qWarning().noquote() << "label" << text << "not found at" << x << y;
        return false;
    }
    return true;
}

bool IconAt(const QImage& picture, int x, int y, int status)
{
    const QImage expected = Brivane::StatusIconImage(status).convertToFormat(QImage::Format_RGB32);
    if (picture.copy(x, y, 32, 32) != expected) {
        qWarning() << "icon" << status << "not found at" << x << y;
        return false;
    }
    return true;
}

int LabelX(const QImage& picture, int centre, const QString& text)
{
    // Labels are centred on `centre` by half their advance, rounded down: a 50-pixel name centred
    // on 76 starts at x 51.
    return centre - Metrics(picture).horizontalAdvance(text) / 2;
}

QRect NonWhiteBounds(const QImage& picture)
{
    // Starts null; each non-white pixel is united in, so the result is the smallest rectangle
    // holding them all, or null on an all-white picture.
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        // Reads each scan line as 32-bit pixels, so the image must be in a 32-bit format.
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

// The whole picture made the plain way: every student drawn, whether it lands inside or not, the
// class shown from `top` down.
QImage EveryStudentDrawn(const QImage& blank, int panelWidth, const Class& cls, const QColor& teacherColour,
                         int top = 0)
{
    using namespace Brivane::ClassroomLayout;
    // Copying the painter's picture keeps its size, format and resolution for the comparison.
    QImage image = blank;
    image.fill(Qt::white);
    QPainter painter(&image);
    // Shifting everything up by `top` shows the class scrolled that far; nothing is clipped by
    // hand.
    painter.translate(0, -top);
    painter.setFont(TClassroomPainter::PictureFont());
    painter.setBackground(Qt::white);
    // In opaque mode each piece of text fills its box with the white background, covering whatever
    // lies under a name.
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics = painter.fontMetrics();
    const auto text = [&](int x, int y, const QString& s, const QColor& colour) {
        painter.setPen(colour);
        painter.drawText(x, y + metrics.ascent(), s);
    };
    // The teacher's icon is centred on the panel: 780 / 2 - 16 = 374, at TeacherIconY.
    painter.drawImage(panelWidth / 2 - 16, TeacherIconY, Brivane::StatusIconImage(cls.teacher.FStatus));
    // Name and course are joined with no blank between them, and the bytes are read as Latin-1.
    const QString label = QString::fromLatin1(cls.teacher.FullName() + '(' + cls.course + ')');
    text(panelWidth / 2 - metrics.horizontalAdvance(label) / 2, TeacherLabelY, label, teacherColour);
    const int columns = Brivane::ClassroomColumns(panelWidth);
    for (int i = 0; i < cls.roster.Count(); ++i) {
        const TStudent& student = *cls.roster.Items(i);
        // Each student's grid place: 120 pixels per column from x 60 and 80 per row from y 120;
        // the name is centred under the 32-pixel icon, 40 pixels down.
        const int x = (i % columns) * 120 + 60;
        const int y = (i / columns) * 80 + 120;
        painter.drawImage(x, y, Brivane::StatusIconImage(student.FStatus));
        const QString name = QString::fromLatin1(student.FullName());
        text(x + 16 - metrics.horizontalAdvance(name) / 2, y + 40, name, student.FStatus ? Red : Black);
    }
    return image;
}

} // namespace

class TestClassroomPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columns_followPanelWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // 780, the width the page was designed for, gives six columns.
        QTest::newRow("designed 780") << 780 << 6;
        // 299 and 300 fall on either side of the step from one column to two.
        QTest::newRow("299 is one") << 299 << 1;
        QTest::newRow("300 is two") << 300 << 2;
        // A panel too narrow for any column, even 0 wide, still gets one.
        QTest::newRow("59 gives 0, made 1") << 59 << 1;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1000 truncates") << 1000 << 7;
    }
    void columns_followPanelWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(Brivane::ClassroomColumns(width), columns);
    }

    void sixColumns_gridPositions_redPresentBlackAbsent()
    {
        Class cls;
        // Statuses 0 to 7, one per student, in roster order.
        for (int status = 0; status < 8; ++status)
            cls.add("S" + QByteArray::number(status), "Kid", status);
        cls.teacher.SetStatus(5);
        TClassroomPainter painter = NewPainter();
        painter.Draw(780, cls.teacher, cls.course, cls.roster);
        const QImage& picture = painter.Picture();

        // The teacher's icon is at 780 / 2 - 16 = 374 and the label is centred on 390, 80 pixels
        // down; on a fresh painter the label is black.
        QVERIFY(IconAt(picture, 374, 40, 5));
        QVERIFY(
            LabelAt(picture, u"Ann Lee(Algebra)"_s, LabelX(picture, 390, u"Ann Lee(Algebra)"_s), 80, Black));

        // Six columns at 780, so students 6 and 7 wrap to the second row, 80 pixels lower.
        const QPoint places[] = {{60, 120},  {180, 120}, {300, 120}, {420, 120},
                                 {540, 120}, {660, 120}, {60, 200},  {180, 200}};
        for (int i = 0; i < 8; ++i) {
            const QString name = u"S%1 Kid"_s.arg(i);
            QVERIFY(IconAt(picture, places[i].x(), places[i].y(), i));
            // Only status 0 gives a black name; every other status, 7 included, gives red.
            QVERIFY(LabelAt(picture, name, LabelX(picture, places[i].x() + 16, name), places[i].y() + 40,
                            i == 0 ? Black : Red));
        }
    }

    void narrowPanel_oneStudentPerRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("teacherX");
        // teacherX is width / 2 - 16, rounded down: 299 / 2 = 149, less 16 is 133; 181 / 2 = 90,
        // less 16 is 74.
        QTest::newRow("299") << 299 << 133;
        QTest::newRow("181") << 181 << 74;
    }
    void narrowPanel_oneStudentPerRow()
    {
        QFETCH(int, width);
        QFETCH(int, teacherX);
        Class cls;
        cls.add("Jane", "Doe", 1);
        cls.add("Bo", "Li", 0);
        cls.add("Al", "Ng", 6);
        TClassroomPainter painter = NewPainter();
        // Narrow panels give one column, so the three students stack at x 60 on rows at y 120, 200
        // and 280.
        painter.Draw(width, cls.teacher, cls.course, cls.roster);
        const QImage& picture = painter.Picture();

        QVERIFY(IconAt(picture, teacherX, 40, 0));
        QVERIFY(LabelAt(picture, u"Ann Lee(Algebra)"_s, LabelX(picture, width / 2, u"Ann Lee(Algebra)"_s), 80,
                        Black));
        QVERIFY(IconAt(picture, 60, 120, 1));
        QVERIFY(IconAt(picture, 60, 200, 0));
        QVERIFY(IconAt(picture, 60, 280, 6));
        QVERIFY(LabelAt(picture, u"Bo Li"_s, LabelX(picture, 76, u"Bo Li"_s), 240, Black));
        QVERIFY(LabelAt(picture, u"Al Ng"_s, LabelX(picture, 76, u"Al Ng"_s), 320, Red));
        // The area right of the single column and below the teacher holds no non-white pixel.
        QVERIFY(NonWhiteBounds(picture.copy(150, 110, 400, 400)).isNull()); // no second column
    }

    void teacherLabel_nameAndCourseWithoutBlank_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("course");
        QTest::addColumn<QString>("label");
        // The course follows the last name in parentheses, with no blank before it.
        QTest::newRow("course") << QByteArray("Ann") << QByteArray("Algebra") << u"Ann Lee(Algebra)"_s;
        QTest::newRow("empty course") << QByteArray("Ann") << QByteArray() << u"Ann Lee()"_s;
        // Bytes above 127 each become the character with the same code, as the expected label
        // spells out.
        QTest::newRow("Windows-1252 name")
            << QByteArray("\xC9lise") << QByteArray("G\xE9o") << u"\u00C9lise Lee(G\u00E9o)"_s;
        // An empty first name still leaves the blank before the last name.
        QTest::newRow("unnamed") << QByteArray() << QByteArray() << u" Lee()"_s;
    }
    void teacherLabel_nameAndCourseWithoutBlank()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, course);
        QFETCH(QString, label);
        Class cls;
        cls.teacher.FFirstName = first;
        TClassroomPainter painter = NewPainter();
        // 781 centres on 390, as 780 does, because the half is rounded down.
        painter.Draw(781, cls.teacher, course, cls.roster);
        QVERIFY(LabelAt(painter.Picture(), label, LabelX(painter.Picture(), 390, label), 80, Black));
    }

    // The label takes whatever colour the canvas was left with: black at first, then the colour of
    // the last name of the drawing before.
    void teacherLabel_colourOfPreviousDrawingsLastName()
    {
        Class cls;
        cls.add("Jane", "Doe", 0);
        // Bo is last, so his status decides the colour of the next drawing's teacher label.
        TStudent* last = cls.add("Bo", "Li", 2);
        TClassroomPainter painter = NewPainter();
        const QString label = u"Ann Lee(Algebra)"_s;
        auto labelColour = [&](const QColor& colour) {
            painter.Draw(780, cls.teacher, cls.course, cls.roster);
            return LabelAt(painter.Picture(), label, LabelX(painter.Picture(), 390, label), 80, colour);
        };
        QVERIFY(labelColour(Black));
        // The second drawing's label takes red from Bo's status 2 in the drawing before.
        QVERIFY(labelColour(Red));
        last->SetStatus(0);
        // Bo's name is black now, but the label still shows the red the previous drawing left;
        // only the next drawing turns black.
        QVERIFY(labelColour(Red));
        QVERIFY(labelColour(Black));
        last->SetStatus(4);
        // Bo's name is red again, but the label keeps the black from the drawing before.
        QVERIFY(labelColour(Black));
        cls.roster.Clear();
        // An empty roster draws no names, so the red left by Bo's status 4 stays for every later
        // drawing.
        QVERIFY(labelColour(Red));
        QVERIFY(labelColour(Red));
    }

    void emptyRoster_onlyTheTeacher_earlierDrawingWipedOut()
    {
        Class cls;
        // Twenty red-named students, so the second drawing has to clear a picture full of marks.
        for (int i = 0; i < 20; ++i)
            cls.add("Kid", QByteArray::number(i), 1);
        TClassroomPainter painter = NewPainter();
        painter.Draw(780, cls.teacher, cls.course, cls.roster);
        cls.roster.Clear();
        painter.Draw(780, cls.teacher, cls.course, cls.roster);
        const QImage& picture = painter.Picture();

        const QString label = u"Ann Lee(Algebra)"_s;
        const QFontMetrics metrics = Metrics(picture);
        // The only two things that should remain: the icon at (374, 40) and the label centred on
        // 390.
        const QRect iconBox(374, 40, 32, 32);
        const QRect labelBox(LabelX(picture, 390, label), 80, metrics.horizontalAdvance(label),
                             metrics.height());
        QVERIFY(IconAt(picture, 374, 40, 0));
        // Red, carried over from the last name of the first drawing.
        QVERIFY(LabelAt(picture, label, labelBox.x(), 80, Red));
        const QRect bounds = NonWhiteBounds(picture);
        // Every non-white pixel must lie in the icon or label box, with the label allowed a pixel
        // either side for glyphs that spill past their advance.
        QVERIFY2(
            (iconBox | labelBox.adjusted(-1, 0, 1, 0)).contains(bounds),
            qPrintable(
                u"%1,%2 %3x%4"_s.arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height())));
        // Both Draw calls count, the one with the emptied roster included.
        QCOMPARE(painter.DrawCount(), 2);
    }

    // Students beyond the picture's edges are left out of the drawing, which must not show: the
    // picture stays what drawing every one of them gives, names reaching in from the right
    // included, and the teacher's label still takes the colour of the roster's last name.
    void picture_sameAsDrawingEveryStudent_data()
    {
        // Every row draws into a 400 by 300 picture; panels wider than 400 lay out columns the
        // picture can't show, and `top` scrolls the class.
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("top");
        QTest::newRow("rows below the bottom") << 300 << 40 << 6 << 0;
        // At 1200 the grid has columns well past 400 pixels, and 60-character names reach into the
        // picture from columns further right.
        QTest::newRow("columns beyond the right edge, long names") << 1200 << 60 << 60 << 0;
        QTest::newRow("one column, names wider than the picture") << 100 << 20 << 120 << 0;
        QTest::newRow("scrolled: teacher half out, rows cut at the top") << 300 << 40 << 6 << 70;
        // 600 students scrolled 1500 down: the teacher and most rows lie above the picture.
        QTest::newRow("scrolled to the last rows") << 1200 << 600 << 6 << 1500;
        // 1003 is not a multiple of the 80-pixel row step, so rows at the top and bottom edges are
        // cut part way.
        QTest::newRow("scrolled between two rows") << 100 << 40 << 6 << 1003;
    }
    void picture_sameAsDrawingEveryStudent()
    {
        QFETCH(int, panelWidth);
        QFETCH(int, students);
        QFETCH(int, nameLength);
        QFETCH(int, top);
        Class cls;
        cls.teacher.SetStatus(3);
        for (int i = 0; i < students; ++i)
            cls.add(QByteArray(nameLength, 'W') + QByteArray::number(i), "Kid", i % 8);
        cls.roster.Items(students - 1)->SetStatus(0); // the last name black, the one before it red
        TClassroomPainter painter;
        painter.SetSize(400, 300);
        painter.Draw(panelWidth, cls.teacher, cls.course, cls.roster, top);
        // The first drawing on a new painter gives a black teacher label.
        QCOMPARE(painter.Picture(), EveryStudentDrawn(painter.Picture(), panelWidth, cls, Black, top));
        cls.roster.Items(students - 1)->SetStatus(5);
        painter.Draw(panelWidth, cls.teacher, cls.course, cls.roster, top);
        // Status 5 makes the last name red, but the label takes the black of the previous
        // drawing's last name.
        QCOMPARE(painter.Picture(), EveryStudentDrawn(painter.Picture(), panelWidth, cls, Black, top));
        painter.Draw(panelWidth, cls.teacher, cls.course, cls.roster, top);
        // The third drawing's label is red, taken from the second drawing's last name.
        QCOMPARE(painter.Picture(), EveryStudentDrawn(painter.Picture(), panelWidth, cls, Red, top));
    }

    void studentsBelowThePicture_drawnWithoutHarm()
    {
        Class cls;
        for (int i = 0; i < 20; ++i)
            cls.add("Kid", QByteArray::number(i), 7);
        TClassroomPainter painter;
        // Only 300 high, so with one column the rows at y 120 + 80 × i run past the bottom from
        // the third student on; drawing them must leave the first rows intact.
        painter.SetSize(200, 300);
        painter.Draw(100, cls.teacher, cls.course, cls.roster);
        QVERIFY(IconAt(painter.Picture(), 60, 120, 7));
        QVERIFY(IconAt(painter.Picture(), 60, 200, 7));
    }
};

QTEST_MAIN(TestClassroomPainter)
#include "test_classroompainter.moc"
