#pragma once

#include <QString>

namespace Quillon {

// The application object of one program: its title and ending the application from inside.
// A program owns one; while it lives it is the one Application() returns.
class TApplication
{
public:
    explicit TApplication(QString title);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The application of the program that lives now; outside any program a process-wide one.
    static TApplication& Current();

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }

    // Ends the application as soon as the running handler returns: every event loop, nested modal
    // ones included, is told to stop. No close question is asked; the windows' destroy handlers
    // still run when the program unwinds.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Runs the message loop until the main window closes or Terminate is called.
    int Run();

private:
    QString FTitle;
    bool FTerminated = false;
    bool FRunning = false;
    TApplication* FPrevious = nullptr;
};

inline TApplication& Application()
{
    return TApplication::Current();
}

} // namespace Quillon
