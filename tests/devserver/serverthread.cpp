/*
 * Runs the development server on the thread's own event loop. Begin blocks on the semaphore until
 * run has either read back the two free ports or caught a start error; the destructor stops the
 * loop and waits.
 */
#include "tests/devserver/serverthread.h"

#include "common/core/error.h"

ServerThread::ServerThread(Quillon::DevServer::DevServerOptions options) : FOptions(std::move(options)) {}

ServerThread::~ServerThread()
{
    quit();
    wait();
}

bool ServerThread::Begin()
{
    start();
    FReady.acquire();
    return FError.isEmpty();
}

void ServerThread::run()
{
    Quillon::DevServer::Logger log;
    try {
        Quillon::DevServer::DevServer server(FOptions, log);
        server.Listen(0, 0);
        FNamePort = server.NamePort();
        FCommPort = server.CommPort();
        FReady.release();
        exec();
    } catch (const Quillon::Error& error) {
        FError = error.message();
        FReady.release();
    }
}
