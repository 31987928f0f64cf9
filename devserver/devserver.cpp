/*
 * Sets up the development server. The constructor loads the class data into one shared context,
 * held through a unique_ptr so that sessions keep a stable reference to it. Listen opens the
 * course site first, then the two TCP servers. Each new connection gets its own session parented
 * to this object, and the destructor deletes those sessions while the context still exists.
 */
#include "devserver/devserver.h"

#include "common/core/error.h"
#include "devserver/commsession.h"
#include "devserver/linepeer.h"
#include "devserver/nameserversession.h"

#include <QDir>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

// The context's communication port starts at 0 until Listen learns the real one.
DevServer::DevServer(const DevServerOptions& options, Logger& log, QObject* parent)
    : QObject(parent),
      FContext(std::make_unique<ServerContext>(ServerContext{
          LoadClassData(QDir(options.dataDirectory).filePath(QString::fromUtf16(ClassFileName))),
          options.students, GradeStore(options.stateDirectory), SignInRegistry(), log, Host, 0,
          options.simulation})),
      FSite(options.dataDirectory)
{
    connect(&FNameServer, &QTcpServer::newConnection, this, &DevServer::AcceptNameServerClients);
    connect(&FCommServer, &QTcpServer::newConnection, this, &DevServer::AcceptCommServerClients);
}

DevServer::~DevServer()
{
    // Sessions refer to the context: end them before it goes.
    FNameServer.close();
    FCommServer.close();
    // Members are destroyed only after this body runs, so the sessions, as direct children, must
    // be deleted here while FContext still exists; the servers are closed first.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
}

void DevServer::Listen(quint16 namePort, quint16 commPort, quint16 webPort)
{
    FSite.Listen(webPort);
    const QByteArray site = FSite.Address().toLatin1();
    for (Course& course : FContext->data.courses) {
        for (QByteArray& address : course.material)
            address.replace("{site}", site);
    }
    if (!FCommServer.listen(QHostAddress::LocalHost, commPort))
        throw Error(u"Cannot open the communication server on port %1: %2"_s.arg(commPort).arg(
            FCommServer.errorString()));
    if (!FNameServer.listen(QHostAddress::LocalHost, namePort))
        throw Error(
            u"Cannot open the name server on port %1: %2"_s.arg(namePort).arg(FNameServer.errorString()));
    // Stored only after listening, since a requested port of 0 makes the actual port known only
    // now.
    FContext->commPort = FCommServer.serverPort();
    FContext->log.Info(
        u"server"_s,
        u"name server on %1:%2, communication server on %1:%3, course site on %1:%4, grades kept in %5"_s
            .arg(QString::fromLatin1(Host))
            .arg(NamePort())
            .arg(CommPort())
            .arg(WebPort())
            .arg(FContext->store.Directory()));
}

void DevServer::AcceptNameServerClients()
{
    // The loop takes every connection pending at this signal, not just one.
    while (QTcpSocket* socket = FNameServer.nextPendingConnection()) {
        // One counter serves both servers, so names read name#1, comm#2 and so on in order of
        // arrival.
        const QString name = u"name#%1"_s.arg(++FConnections);
        FContext->log.Info(name, u"connected from port %1"_s.arg(socket->peerPort()));
        auto* session = new NameServerSession(new LinePeer(socket, name, FContext->log), *FContext, this);
        session->Start();
    }
}

void DevServer::AcceptCommServerClients()
{
    while (QTcpSocket* socket = FCommServer.nextPendingConnection()) {
        const QString name = u"comm#%1"_s.arg(++FConnections);
        FContext->log.Info(name, u"connected from port %1"_s.arg(socket->peerPort()));
        auto* session = new CommSession(new LinePeer(socket, name, FContext->log), *FContext, this);
        session->Start();
    }
}

} // namespace Quillon::DevServer
