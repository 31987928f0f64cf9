/*
 * Uses a self-pipe to bring SIGINT and SIGTERM onto the event loop. The constructor creates a
 * non-blocking pipe, watches its read end with a QSocketNotifier and installs OnSignal, keeping
 * the previous actions in globals. ReadPipe drains the pipe and emits Signalled once per byte. The
 * destructor restores the old handlers before closing the pipe, so OnSignal never writes to a
 * closed descriptor.
 */
#include "devserver/signalwatcher.h"

#include "common/core/error.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_oldInt;
struct sigaction g_oldTerm;

void OnSignal(int signalNumber)
{
    // errno is saved because write may change it under the code that the signal interrupted.
    const int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    // With O_NONBLOCK, a full pipe makes the write fail instead of blocking inside the handler;
    // that signal is lost, but the bytes already queued still wake the notifier.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent)
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Error(u"Cannot create the signal pipe: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
    FNotifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &SignalWatcher::ReadPipe);

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &g_oldInt);
    ::sigaction(SIGTERM, &action, &g_oldTerm);
}

SignalWatcher::~SignalWatcher()
{
    ::sigaction(SIGINT, &g_oldInt, nullptr);
    ::sigaction(SIGTERM, &g_oldTerm, nullptr);
    // The notifier goes before the descriptor it watches is closed.
    delete FNotifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SignalWatcher::ReadPipe()
{
    char byte = 0;
    // The loop reads until the non-blocking pipe is empty, so several signals that arrive together
    // are all emitted.
    while (::read(g_pipe[0], &byte, 1) == 1)
        Q_EMIT Signalled(static_cast<unsigned char>(byte));
}

} // namespace Quillon::DevServer
