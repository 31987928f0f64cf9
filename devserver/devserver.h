#pragma once

#include "devserver/coursesite.h"
#include "devserver/servercontext.h"

#include <QObject>
#include <QString>
#include <QTcpServer>

#include <memory>

namespace Quillon::DevServer {

struct DevServerOptions
{
    QString dataDirectory;  // holds class.ini
    QString stateDirectory; // where uploaded grades are kept
    quint16 namePort = 0;   // 0: any free port
    quint16 commPort = 0;
    quint16 webPort = 0;
    int students = -1; // negative: the sample rosters as they are
    SimulationSettings simulation;
};

// The name server and the communication server on loopback, in one event-driven process.
class DevServer : public QObject
{
    Q_OBJECT

public:
    static inline const QByteArray Host = "127.0.0.1";

    // Reads the class; throws Quillon::Error when it cannot.
    DevServer(const DevServerOptions& options, Logger& log, QObject* parent = nullptr);
    ~DevServer() override;

    // Opens both servers' ports and the course site's; throws Quillon::Error when one cannot be
    // opened. Course material naming {site} then points at the course site.
    void Listen(quint16 namePort, quint16 commPort, quint16 webPort = 0);
    quint16 NamePort() const { return FNameServer.serverPort(); }
    quint16 CommPort() const { return FCommServer.serverPort(); }
    quint16 WebPort() const { return FSite.Port(); }
    const ClassData& Data() const { return FContext->data; }

private:
    void AcceptNameServerClients();
    void AcceptCommServerClients();

    std::unique_ptr<ServerContext> FContext;
    QTcpServer FNameServer;
    QTcpServer FCommServer;
    CourseSite FSite;
    int FConnections = 0;
};

} // namespace Quillon::DevServer
