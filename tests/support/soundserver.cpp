/*
 * Starts a private pulseaudio daemon whose home, runtime and config directories are all one
 * temporary folder, then points this process at it through PULSE_SERVER. Start waits first for the
 * process to launch and then for its unix socket file to appear, and sets PULSE_SERVER only after
 * that. The destructor unsets the variable before stopping the daemon, asking it to terminate and
 * killing it after five seconds.
 */
#include "tests/support/soundserver.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

bool SoundServer::Start()
{
    if (!FRuntime.isValid()) {
        FError = u"no temporary directory"_s;
        return false;
    }
    const QString socket = FRuntime.filePath(u"native"_s);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, FRuntime.path());
    env.insert(u"XDG_RUNTIME_DIR"_s, FRuntime.path());
    env.insert(u"XDG_CONFIG_HOME"_s, FRuntime.path());
    // Removing PULSE_SERVER keeps an inherited value from reaching the child.
    env.remove(u"PULSE_SERVER"_s);
    FPulse.setProcessEnvironment(env);
    FPulse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It quits by itself once idle, should the test be killed before it can stop the server.
    FPulse.start(u"pulseaudio"_s,
                 {u"-n"_s, u"--daemonize=no"_s, u"--use-pid-file=no"_s, u"--exit-idle-time=20"_s,
                  u"--log-target=stderr"_s, u"--log-level=error"_s,
                  u"--load=module-null-sink sink_name=silent"_s,
                  u"--load=module-native-protocol-unix auth-anonymous=1 socket="_s + socket});
    if (!FPulse.waitForStarted(5000)) {
        FError = u"pulseaudio did not start (scripts/setup-deps.sh installs it)"_s;
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socket)) {
        if (deadline.hasExpired() || FPulse.state() == QProcess::NotRunning) {
            FError = u"pulseaudio opened no socket"_s;
            return false;
        }
        // The socket is checked every 20 ms for up to 10 seconds, and a daemon that has exited
        // ends the wait at once.
        QThread::msleep(20);
    }
    qputenv("PULSE_SERVER", (u"unix:"_s + socket).toUtf8());
    return true;
}

SoundServer::~SoundServer()
{
    qunsetenv("PULSE_SERVER");
    if (FPulse.state() == QProcess::NotRunning)
        return;
    FPulse.terminate();
    if (!FPulse.waitForFinished(5000))
        FPulse.kill();
    FPulse.waitForFinished(5000);
}
