#pragma once

#include <QString>

#include <optional>

namespace Quillon {

// What a program says about itself on the terminal.
struct TProgramCommandLine
{
    QString Name;        // the executable's name: "brivane"
    QString Description; // one line under the usage line of --help
};

// Answers the command line before the application object exists: --help and --version print to
// standard output, an unknown option and a missing display are told on standard error in one line.
// Returns the exit code when the program is to end at once, nothing when it is to start.
// Qt's own options (-platform, -style, ...) are let through for the application object.
std::optional<int> AnswerCommandLine(int argc, char* argv[], const TProgramCommandLine& program);

// Whether an X server answers at the display (as DISPLAY names it).
bool XServerAnswers(const QString& display);

// Whether a window can be shown: the platform named by -platform or QT_QPA_PLATFORM, and for a
// desktop platform its display variable; an X display must answer (xAnswers), as Qt's X platform
// aborts the program when it does not. Only a platform that needs a display and has none is
// refused; whether a Wayland display answers is left to Qt.
bool HasDisplay(const QString& platformArgument, const QString& qpaPlatform, const QString& display,
                const QString& waylandDisplay, bool (*xAnswers)(const QString&) = XServerAnswers);

} // namespace Quillon
