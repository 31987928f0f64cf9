/*
 * Serves small HTML pages on loopback for browser tests, counting every request. A single route
 * answers any one-segment path with a page whose title and heading are that path, HTML-escaped.
 */
#include "tests/support/pageserver.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

PageServer::PageServer()
{
    FServer.route(QStringLiteral("/<arg>"), [this](const QUrl& path) {
        ++FRequests;
        const QByteArray title = path.path().toHtmlEscaped().toUtf8();
        return QHttpServerResponse(QByteArrayLiteral("text/html"), "<!DOCTYPE html><html><head><title>" +
                                                                       title + "</title></head><body><h1>" +
                                                                       title + "</h1></body></html>");
    });
    // Port 0 lets the system pick a free port, which listen returns.
    FPort = FServer.listen(QHostAddress::LocalHost, 0);
}

QUrl PageServer::Url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(FPort).arg(path));
}
