#include "common/ui/application.h"

#include <QCoreApplication>

namespace Quillon {

namespace {

TApplication* current = nullptr;

} // namespace

TApplication::TApplication(QString title) : FTitle(std::move(title)), FPrevious(current)
{
    current = this;
}

TApplication::~TApplication()
{
    if (current == this)
        current = FPrevious;
}

TApplication& TApplication::Current()
{
    if (current)
        return *current;
    static TApplication process(QCoreApplication::applicationName());
    return process;
}

void TApplication::Terminate()
{
    FTerminated = true;
    // Outside Run() (a test driving the windows) there is no loop of ours to end, and exit()
    // would make every later modal loop of the process return at once.
    if (FRunning)
        QCoreApplication::exit(0);
}

int TApplication::Run()
{
    if (FTerminated)
        return 0;
    FRunning = true;
    const int result = QCoreApplication::exec();
    FRunning = false;
    return result;
}

} // namespace Quillon
