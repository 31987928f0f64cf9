#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <thread>

// A scripted server on a loopback port, driven by the test: it sends exact bytes and records the
// exact bytes the client writes. It runs on the test's thread and is served by its event loop.
class ScriptedPeer : public QObject
{
    Q_OBJECT

public:
    ScriptedPeer();
    quint16 Port() const { return FServer.serverPort(); }

    bool HasClient() const { return FClient != nullptr; }
    bool WaitForClient(int timeoutMs = 5000);
    // Sends raw bytes; SendLine appends CR LF.
    void Send(const QByteArray& bytes);
    void SendLine(const QByteArray& line);
    void CloseClient();
    // Hands the client's connection to a thread of its own, which reads `bytes` more bytes (with a
    // small receive buffer, so the system does not take much more for it) and then resets the
    // connection. For a test whose thread is blocked in the client's write meanwhile.
    void ResetAfterReading(qint64 bytes);
    // Stops accepting: a later connection attempt is refused.
    void StopListening() { FServer.close(); }

    // Everything the client wrote so far, and the same split into CR LF lines.
    const QByteArray& Received() const { return FReceived; }
    QList<QByteArray> ReceivedLines() const;
    // Waits until at least `count` complete CR LF lines have arrived.
    bool WaitForLines(int count, int timeoutMs = 5000);
    int ConnectionCount() const { return FConnections; }

private:
    QTcpServer FServer;
    QPointer<QTcpSocket> FClient;
    QByteArray FReceived;
    int FConnections = 0;
    std::jthread FResetter;
};

// Header, then "$$$" before every field: one protocol line without its line end.
QByteArray Packet(const QList<QByteArray>& fields);
