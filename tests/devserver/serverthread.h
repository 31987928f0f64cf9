#pragma once

#include "devserver/devserver.h"

#include <QSemaphore>
#include <QString>
#include <QThread>

// The development server on its own thread and event loop, so that a test can talk to it with
// blocking sockets. Destroying it stops the server.
class ServerThread : public QThread
{
public:
    explicit ServerThread(Quillon::DevServer::DevServerOptions options);
    ~ServerThread() override;

    // Starts the server on free ports; false (with Error()) when it could not start.
    bool Begin();
    quint16 NamePort() const { return FNamePort; }
    quint16 CommPort() const { return FCommPort; }
    const QString& Error() const { return FError; }

protected:
    void run() override;

private:
    Quillon::DevServer::DevServerOptions FOptions;
    QSemaphore FReady;
    quint16 FNamePort = 0;
    quint16 FCommPort = 0;
    QString FError;
};
