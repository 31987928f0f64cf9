#include "common/ui/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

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
    std::fflush(stream);
}

QString Environment(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

bool HasDisplay(const QString& platformArgument, const QString& qpaPlatform, const QString& display,
                const QString& waylandDisplay)
{
    const QString platforms = platformArgument.isEmpty() ? qpaPlatform : platformArgument;
    if (platforms.trimmed().isEmpty())
        return !display.isEmpty() || !waylandDisplay.isEmpty();
    // A list ("wayland;xcb") is tried in order: one that can start is enough.
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == u"xcb") {
            if (!display.isEmpty())
                return true;
        } else if (name.startsWith(u"wayland")) {
            if (!waylandDisplay.isEmpty())
                return true;
        } else if (!name.isEmpty()) {
            return true; // offscreen, minimal, vnc, eglfs, ...: no desktop display needed
        }
    }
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
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!parser.parse(arguments)) {
        Print(stderr, QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(program.Name, parser.errorText()));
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
    if (!HasDisplay(parser.value(QStringLiteral("platform")), Environment("QT_QPA_PLATFORM"),
                    parser.isSet(QStringLiteral("display")) ? parser.value(QStringLiteral("display"))
                                                            : Environment("DISPLAY"),
                    Environment("WAYLAND_DISPLAY"))) {
        Print(stderr, QStringLiteral("%1: no display to show its windows on (DISPLAY is not set); start it "
                                     "on a desktop.\n")
                          .arg(program.Name));
        return 1;
    }
    return std::nullopt;
}

} // namespace Quillon
