// Whether a program may start its windows: the platform it would get and that platform's display.
#include "common/ui/commandline.h"

#include <QTest>

using namespace Quillon;
using namespace Qt::StringLiterals;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The arguments are the -platform argument, the platform variable, the X display and the
    // Wayland display.
    void hasDisplay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("expected");
        const QString none;
        QTest::newRow("nothing set") << none << none << none << none << false;
        QTest::newRow("X display") << none << none << u":0"_s << none << true;
        // With no platform named, an answering X display or a Wayland display is enough.
        QTest::newRow("Wayland display") << none << none << none << u"wayland-0"_s << true;
        // A named platform needs its own display: xcb ignores a Wayland display, and wayland
        // ignores an X one.
        QTest::newRow("xcb without DISPLAY") << none << u"xcb"_s << none << u"wayland-0"_s << false;
        QTest::newRow("wayland without its display") << none << u"wayland"_s << u":0"_s << none << false;
        QTest::newRow("wayland-egl with its display") << none << u"wayland-egl"_s << none << u"w"_s << true;
        QTest::newRow("offscreen needs none") << none << u"offscreen"_s << none << none << true;
        // Anything after the colon is plugin arguments and does not change which platform is
        // checked.
        QTest::newRow("plugin arguments") << none << u"xcb:nograb"_s << u":1"_s << none << true;
        // A semicolon list is tried in order, and it passes if any entry would start.
        QTest::newRow("fallback list, second starts") << none << u"wayland;xcb"_s << u":0"_s << none << true;
        QTest::newRow("fallback list, none starts") << none << u"wayland;xcb"_s << none << none << false;
        QTest::newRow("fallback to offscreen") << none << u"xcb;offscreen"_s << none << none << true;
        QTest::newRow("blank platform is the default") << none << u" "_s << none << none << false;
        // The -platform argument overrides the variable, so xcb without DISPLAY fails even though
        // the variable says offscreen.
        QTest::newRow("-platform wins over the variable")
            << u"xcb"_s << u"offscreen"_s << none << none << false;
        QTest::newRow("-platform offscreen") << u"offscreen"_s << u"xcb"_s << none << none << true;
        // Qt's X platform aborts when nothing answers at DISPLAY.
        QTest::newRow("X display without a server") << none << none << u":9"_s << none << false;
        QTest::newRow("xcb named, no server") << none << u"xcb"_s << u":9"_s << none << false;
        QTest::newRow("no X server, Wayland there") << none << none << u":9"_s << u"wayland-0"_s << true;
        QTest::newRow("no X server, fallback to offscreen")
            << none << u"xcb;offscreen"_s << u":9"_s << none << true;
    }
    void hasDisplay()
    {
        QFETCH(QString, argument);
        QFETCH(QString, qpa);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, expected);
        // Only display :9 has no X server in these cases.
        const auto answers = [](const QString& name) { return name != u":9"; };
        QCOMPARE(HasDisplay(argument, qpa, display, wayland, answers), expected);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
