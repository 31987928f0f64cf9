/*
 * Serves the files of the site folder over HTTP on loopback. Every request path goes through
 * FileFor, which resolves it inside the root and returns empty, and so 404, for anything outside
 * it.
 */
#include "devserver/coursesite.h"

#include "common/core/error.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

CourseSite::CourseSite(const QString& dataDirectory) : FRoot(QDir(dataDirectory).filePath(SiteFolder))
{
    FServer.route(u"/<arg>"_s, [this](const QUrl& path) {
        const QString file = FileFor(FRoot, path.path());
        if (file.isEmpty())
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        return QHttpServerResponse::fromFile(file);
    });
    FServer.route(u"/"_s, [this] { return QHttpServerResponse::fromFile(FRoot.filePath(u"index.html"_s)); });
}

void CourseSite::Listen(quint16 port)
{
    // listen returns the bound port, or 0 on failure; asking for port 0 gets a free one.
    FPort = FServer.listen(QHostAddress::LocalHost, port);
    if (FPort == 0)
        throw Error(u"Cannot open the course site on port %1"_s.arg(port));
}

QString CourseSite::Address() const
{
    return u"http://127.0.0.1:%1"_s.arg(FPort);
}

QString CourseSite::FileFor(const QDir& root, const QString& path)
{
    const QString rootPath = QDir::cleanPath(root.absolutePath());
    QString file = QDir::cleanPath(rootPath + u'/' + path);
    // A directory is served through its index.html.
    if (QFileInfo(file).isDir())
        file += u"/index.html"_s;
    const QFileInfo info(file);
    // Canonical paths also resolve symbolic links, so "/../class.ini" or a link pointing out of
    // the folder fails the prefix test and yields empty.
    if (!info.isFile() || !info.canonicalFilePath().startsWith(QDir(rootPath).canonicalPath() + u'/'))
        return {};
    return info.canonicalFilePath();
}

} // namespace Quillon::DevServer
