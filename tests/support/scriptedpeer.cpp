#include "tests/support/scriptedpeer.h"

#include <QTest>

ScriptedPeer::ScriptedPeer()
{
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            ++FConnections;
            socket->setParent(this);
            FClient = socket;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { FReceived += socket->readAll(); });
        }
    });
}

bool ScriptedPeer::WaitForClient(int timeoutMs)
{
    return QTest::qWaitFor([this] { return HasClient(); }, timeoutMs);
}

void ScriptedPeer::Send(const QByteArray& bytes)
{
    if (!FClient)
        return;
    FClient->write(bytes);
    FClient->flush();
}

void ScriptedPeer::SendLine(const QByteArray& line)
{
    Send(line + "\r\n");
}

void ScriptedPeer::CloseClient()
{
    if (FClient) {
        FClient->flush();
        FClient->disconnectFromHost();
    }
}

QList<QByteArray> ScriptedPeer::ReceivedLines() const
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = FReceived.indexOf("\r\n"); end >= 0; end = FReceived.indexOf("\r\n", start)) {
        lines << FReceived.mid(start, end - start);
        start = end + 2;
    }
    return lines;
}

bool ScriptedPeer::WaitForLines(int count, int timeoutMs)
{
    return QTest::qWaitFor([this, count] { return ReceivedLines().size() >= count; }, timeoutMs);
}

QByteArray Packet(const QList<QByteArray>& fields)
{
    QByteArray line("\xC2\xC3\xC4", 3);
    for (const QByteArray& field : fields)
        line += "$$$" + field;
    return line;
}
