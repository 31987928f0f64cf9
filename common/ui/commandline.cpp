/*
 * Decides, before any application object exists, whether a program is to end at once.
 * AnswerCommandLine parses the arguments with Qt's own options registered but hidden, then checks
 * them in order. A parse error gives 2, --help and --version print and give 0, and a platform
 * without a reachable display gives 1; otherwise the program starts. HasDisplay does the display
 * check with XServerAnswers as its probe by default, so a test can pass its own.
 */
#include "common/ui/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include <xcb/xcb.h>

namespace Quillon {

namespace {

// Options Qt's application object reads and removes itself; they are accepted here unseen.
const char* const QtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                      "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                      "display",         "geometry",           "title",         "name",
                                      "style",           "stylesheet",         "qmljsdebugger"};
const char* const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "visual"};

void Print(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s", text.toLocal8Bit().constData());
    // Flushed at once so the line is out before the program returns its exit code.
    std::fflush(stream);
}

QString Environment(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

bool XServerAnswers(const QString& display)
{
    const QByteArray name = display.toLocal8Bit();
    // xcb_connect returns a connection object even when it fails, so the error is read from it and
    // it is disconnected either way.
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool HasDisplay(const QString& platformArgument, const QString& qpaPlatform, const QString& display,
                const QString& waylandDisplay, bool (*xAnswers)(const QString&))
{
    // -platform wins over QT_QPA_PLATFORM.
    const QString platforms = platformArgument.isEmpty() ? qpaPlatform : platformArgument;
    // With no platform named, a set WAYLAND_DISPLAY is enough; otherwise an X server must answer
    // at the display.
    if (platforms.trimmed().isEmpty())
        return !waylandDisplay.isEmpty() || (!display.isEmpty() && xAnswers(display));
    // A list ("wayland;xcb") is tried in order: one that can start is enough.
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        // Only the part before ':' names the plugin: "xcb:foo" is xcb.
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == u"xcb") {
            if (!display.isEmpty() && xAnswers(display))
                return true;
        } else if (name.startsWith(u"wayland")) {
            if (!waylandDisplay.isEmpty())
                return true;
        } else if (!name.isEmpty()) {
            return true; // offscreen, minimal, vnc, eglfs, ...: no desktop display needed
        }
    }
    // Every entry needed a display it lacks, or the list held only separators such as ";".
    return false;
}

std::optional<int> AnswerCommandLine(int argc, char* argv[], const TProgramCommandLine& program)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(program.Description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QStringList arguments;
    // argv[0] is kept, since the parser takes the first argument as the program's name.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!parser.parse(arguments)) {
        Print(stderr, QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(program.Name, parser.errorText()));
        // 2 is the exit code for a command line that cannot be parsed.
        return 2;
    }
    if (parser.isSet(help)) {
        // The usage line names the executable as it was started, which the parser takes from an
        // application object; a core one needs no display.
        QCoreApplication app(argc, argv);
        Print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        Print(stdout, QStringLiteral("%1 %2\n").arg(program.Name, QStringLiteral(QUILLON_VERSION)));
        return 0;
    }
    // -display wins over DISPLAY, and the probe is the default XServerAnswers.
    if (!HasDisplay(parser.value(QStringLiteral("platform")), Environment("QT_QPA_PLATFORM"),
                    parser.isSet(QStringLiteral("display")) ? parser.value(QStringLiteral("display"))
                                                            : Environment("DISPLAY"),
                    Environment("WAYLAND_DISPLAY"))) {
        const QString display = parser.isSet(QStringLiteral("display"))
                                    ? parser.value(QStringLiteral("display"))
                                    : Environment("DISPLAY");
        const QString why = display.isEmpty()
                                ? QStringLiteral("DISPLAY is not set")
                                : QStringLiteral("no X server answers at %1").arg(display.left(80));
        Print(stderr, QStringLiteral("%1: no display to show its windows on (%2); start it on a desktop.\n")
                          .arg(program.Name, why));
        return 1;
    }
    return std::nullopt;
}

} // namespace Quillon
