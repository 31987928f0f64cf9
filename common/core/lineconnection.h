#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTcpSocket;

namespace Quillon {

// A blocking line-oriented TCP client: the connection both programs use for the name server
// and the communication server. Lines end in LF when read (one CR before it is dropped) and
// are written with CR LF appended. Errors throw ConnectionError.
class TLineConnection
{
public:
    static constexpr int ConnectTimeoutMs = 5000;
    static constexpr int WriteTimeoutMs = 5000;
    static constexpr qsizetype MaxLineLength = 16 * 1024 * 1024;

    TLineConnection();
    ~TLineConnection();
    TLineConnection(const TLineConnection&) = delete;
    TLineConnection& operator=(const TLineConnection&) = delete;

    void SetHost(const QString& host) { FHost = host; }
    void SetPort(int port) { FPort = port; }
    const QString& Host() const { return FHost; }
    int Port() const { return FPort; }

    // Blocks until connected or ConnectTimeoutMs passed; throws on failure.
    void Connect();
    bool Connected() const;
    // One complete line, or empty when none arrived within the wait (a wait of 0 still takes in
    // what the system has received). Throws when the peer has
    // closed or broken the connection (after the complete lines already received), or when not
    // connected; afterwards Connected() is false. A line longer than MaxLineLength is dropped
    // whole and reading resumes after its LF.
    QByteArray ReadLn(int timeoutMs = 5);
    // Writes the line and CR LF, whole; throws on a dead connection (never raises SIGPIPE). When
    // the peer takes nothing for the write time-out it throws too, but keeps the connection and
    // the unwritten bytes, which go out in order once the peer reads.
    void WriteLn(QByteArrayView line);
    void SetWriteTimeout(int ms) { FWriteTimeoutMs = ms; }
    // Waits until the peer has acknowledged every byte written so far. Throws, and closes the
    // connection, when it is lost meanwhile or nothing more is acknowledged for the write time-out:
    // a long line the system has taken may still be cut short on its way.
    void WaitDelivered();
    void Disconnect();

private:
    bool takeLine(QByteArray& line);
    void pullAvailable();
    [[noreturn]] void fail(const QString& message);

    QString FHost;
    int FPort = 0;
    int FWriteTimeoutMs = WriteTimeoutMs;
    std::unique_ptr<QTcpSocket> FSocket;
    QByteArray FBuffer; // received bytes; those before FStart are returned lines
    qsizetype FStart = 0;
    bool FDiscarding = false; // inside an over-long line, dropping up to its LF
};

} // namespace Quillon
