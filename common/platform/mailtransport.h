#pragma once

#include "common/core/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Quillon {

// A file attached to a message, read before the run: every letter carries the same bytes.
struct TMailAttachment
{
    QString FileName; // the name it goes out under, without a folder
    QByteArray Data;
};

// One message as it goes out. Texts are Unicode here and go out as UTF-8; the caller has checked
// that the addresses and the subject hold no control characters.
struct TMailMessage
{
    QString From;    // bare address
    QStringList To;  // bare addresses: one RCPT each, all of them in the To: header
    QString Subject; // may be empty
    QString Text;    // the letter, lines joined by CR LF; goes out quoted-printable
    std::optional<TMailAttachment> Attachment;
};

// A send or a connect that failed. Reason is what the server or the connection said.
class MailError : public Error
{
public:
    enum class TKind {
        Connect,          // no connection, or the server refused the greeting or the introduction
        RecipientRefused, // the server refused a recipient's address for good (5xx to RCPT)
        Cancelled,        // Cancel was called
        Other,            // the server's own fault: sender or DATA refused, 4xx, lost connection, time-out
    };
    MailError(TKind kind, QString reason);
    TKind Kind() const { return FKind; }
    const QString& Reason() const { return FReason; }

private:
    TKind FKind;
    QString FReason;
};

// One connection to an SMTP server, open from Connect to destruction. Every call blocks until the
// server has answered: callers run it away from a window's thread. Used by one thread at a time.
class TMailConnection
{
public:
    // Says goodbye to the server if the connection is still open, then closes it. Never throws.
    virtual ~TMailConnection() = default;
    // Sends one message to its one recipient; throws MailError.
    virtual void Send(const TMailMessage& message) = 0;
    // How many connections have been opened so far: 1 unless the server closed the connection
    // and a later message had to open a new one.
    virtual int Connections() const = 0;
    // Whether the server offered SMTPUTF8, so that addresses need not be ASCII.
    virtual bool OffersUtf8() const = 0;
    // From any thread: the transfer in flight, and every later one, ends with a Cancelled error.
    virtual void Cancel() = 0;
};

// The way to the SMTP server: no authentication, plain SMTP.
class TMailTransport
{
public:
    virtual ~TMailTransport() = default;
    // Opens the connection, reads the greeting and introduces the client; throws MailError.
    virtual std::unique_ptr<TMailConnection> Connect(const QByteArray& host, int port) = 0;
};

// The headers every message carries (From, To, Subject, Date, Message-ID, MIME-Version), each
// without its final CR LF and none longer than 78 characters a line: a long To: is folded between
// addresses, and a subject that is not ASCII or would not fit is RFC 2047-encoded and folded.
QList<QByteArray> MailHeaders(const TMailMessage& message);

} // namespace Quillon
