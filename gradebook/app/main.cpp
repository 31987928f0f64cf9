/*
 * Answers the command line first and ends with its exit code when it gives one; otherwise builds
 * the program, shows its main window and runs its application.
 */
#include "common/ui/commandline.h"
#include "gradebook/app/officeprogram.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto exitCode = Quillon::AnswerCommandLine(
            argc, argv,
            {QStringLiteral("cortelle"), QStringLiteral("Cortelle, the teacher's course office.")}))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cortelle"));
    Cortelle::TProgram program;
    program.Form_Main->show();
    return program.App.Run();
}
