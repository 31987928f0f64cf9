/*
 * Builds the header lines of an outgoing message and gives MailError its constructor. MailHeaders
 * makes each line from the message. The To: line is folded between addresses, and the subject goes
 * out as it is or as RFC 2047 words. The Date comes from the local clock and the Message-ID from a
 * fresh UUID at the sender's domain, so two calls for one message differ in those two lines.
 */
#include "common/platform/mailtransport.h"

#include <QDateTime>
#include <QUuid>

#include <utility>

namespace Quillon {

MailError::MailError(TKind kind, QString reason) : Error(reason), FKind(kind), FReason(std::move(reason)) {}

namespace {

bool IsAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// RFC 2047 encoded words of at most 42 bytes of UTF-8 each (68 characters encoded, so that the
// first fits beside "Subject: " in 78), cut only
// between characters, folded onto continuation lines.
QByteArray EncodedWords(QStringView text)
{
    constexpr qsizetype ChunkBytes = 42;
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // A surrogate pair is measured as one character, so no word cuts it. Example: 41 bytes in
        // the chunk and a 2-byte character make 43, over 42, so the chunk closes and the character
        // starts the next word; an empty chunk is never closed this way.
        if (chunk.size() + bytes.size() > ChunkBytes) {
            words.append(chunk);
            chunk.clear();
        }
        chunk.append(bytes);
        i += length;
    }
    if (!chunk.isEmpty())
        words.append(chunk);
    QByteArray encoded;
    for (const QByteArray& word : words) {
        if (!encoded.isEmpty())
            encoded.append("\r\n ");
        encoded.append("=?UTF-8?B?" + word.toBase64() + "?=");
    }
    return encoded;
}

QByteArray DomainOf(const QString& address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? address.mid(at + 1) : QString();
    // No '@', nothing after the last one, or a non-ASCII domain gives the fixed .invalid domain,
    // which keeps the Message-ID ASCII.
    return domain.isEmpty() || !IsAscii(domain) ? QByteArrayLiteral("quillon.invalid") : domain.toLatin1();
}

constexpr qsizetype LineLimit = 78;

// "To: " and the addresses, a line break before an address that would not fit.
QByteArray ToHeader(const QStringList& addresses)
{
    QByteArray header = "To:";
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const QByteArray address = addresses[i].toUtf8() + (i + 1 < addresses.size() ? "," : "");
        // The current line's length plus a space plus the address: at 70 bytes, a 10-byte address
        // makes 81, over 78, so it moves to a new line that begins with the space. The first
        // address never moves, and one longer than the limit stays whole.
        if (i > 0 && header.size() - lineStart + 1 + address.size() > LineLimit) {
            header += "\r\n";
            lineStart = header.size();
        }
        header += ' ' + address;
    }
    return header;
}

} // namespace

QList<QByteArray> MailHeaders(const TMailMessage& message)
{
    // Counted in UTF-16 units: a 69-character ASCII subject makes 78 and goes out as is, while a
    // 70-character one is encoded.
    const bool fits = message.Subject.size() + 9 <= LineLimit; // "Subject: "
    const QByteArray subject =
        IsAscii(message.Subject) && fits ? message.Subject.toLatin1() : EncodedWords(message.Subject);
    const QByteArray date = QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
    const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return {
        "From: " + message.From.toUtf8(),
        ToHeader(message.To),
        "Subject: " + subject,
        "Date: " + date,
        "Message-ID: <" + id + "@" + DomainOf(message.From) + ">",
        "MIME-Version: 1.0",
    };
}

} // namespace Quillon
