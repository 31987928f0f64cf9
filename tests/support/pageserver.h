#pragma once

// Web pages on loopback for the browser tests, served by Qt HTTP Server.
#include <QByteArray>
#include <QHttpServer>
#include <QString>
#include <QUrl>

class PageServer
{
public:
    PageServer();
    // Every request is answered with a small HTML page titled after its path.
    QUrl Url(const QString& path) const;
    quint16 Port() const { return FPort; }
    qsizetype RequestCount() const { return FRequests; }

private:
    QHttpServer FServer;
    quint16 FPort = 0;
    qsizetype FRequests = 0;
};
