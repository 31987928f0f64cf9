/*
 * Turns protocol traffic and events into readable stderr lines. Readable escapes control bytes,
 * and Describe cuts a protocol line into its fields after the header. Message shortens long lines
 * unless verbose and can add a hex dump. Write stamps the time and source and writes the whole
 * line under the mutex, so lines from different threads do not interleave.
 */
#include "devserver/logger.h"

#include "common/core/ansi.h"
#include "common/core/wire.h"

#include <QMutexLocker>
#include <QTime>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

namespace {

// The limit counts characters of the described text, not bytes of the raw line.
constexpr qsizetype ShortLine = 400; // characters shown without --verbose

} // namespace

QString Logger::Readable(QByteArrayView bytes)
{
    QString out;
    qsizetype start = 0;
    // Each run of bytes between control bytes goes to Ansi::ToDisplay as one slice.
    auto flush = [&](qsizetype end) {
        if (end > start)
            out += Ansi::ToDisplay(bytes.sliced(start, end - start));
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto u = static_cast<unsigned char>(bytes[i]);
        // Each escaped byte is written as two zero-padded hex digits, so 0x07 becomes "\x07".
        if (u == static_cast<unsigned char>(LineDelimiter) || u < 0x20 || u == 0x7F) {
            flush(i);
            out += u == static_cast<unsigned char>(LineDelimiter)
                       ? u"⏎"_s
                       : u"\\x%1"_s.arg(uint(u), 2, 16, QChar(u'0'));
            start = i + 1;
        }
    }
    flush(bytes.size());
    return out;
}

QString Logger::Describe(QByteArrayView line)
{
    // A line made of the header alone is shown as an acknowledgement.
    if (line == PacketHeader)
        return u"(acknowledgement)"_s;
    const QByteArray prefix = PacketHeader + FieldSeparator;
    if (!line.startsWith(prefix))
        return u"(no header) "_s + Readable(line);
    QByteArray rest = line.sliced(prefix.size()).toByteArray();
    QString out;
    bool first = true;
    // NextField takes the fields off rest one by one; the do-while shows at least one field, even
    // when nothing follows the prefix.
    do {
        if (!first)
            out += u" | "_s;
        out += Readable(NextField(rest, FieldSeparator));
        first = false;
    } while (!rest.isEmpty());
    return out;
}

void Logger::Info(const QString& source, const QString& text)
{
    Write(source, text);
}

void Logger::Detail(const QString& source, const QString& text)
{
    if (FVerbose)
        Write(source, text);
}

void Logger::Message(const QString& source, bool incoming, const QByteArray& line)
{
    QString text = Describe(line);
    // A described text of 1000 characters keeps its first 400, followed by the byte size of the
    // raw line.
    if (!FVerbose && text.size() > ShortLine)
        text = text.left(ShortLine) + u" … (%1 bytes)"_s.arg(line.size());
    Write(source, (incoming ? u"<- "_s : u"-> "_s) + text);
    // Verbose output adds the first 256 raw bytes in hex.
    if (FVerbose)
        Write(source, u"   bytes: "_s + QString::fromLatin1(line.left(256).toHex(' ')) +
                          (line.size() > 256 ? u" …"_s : QString()));
}

void Logger::Write(const QString& source, const QString& text)
{
    // The text is built before the lock is taken, so the mutex only guards the write and the
    // flush.
    const QByteArray out =
        (QTime::currentTime().toString(u"HH:mm:ss.zzz"_s) + u' ' + source + u' ' + text + u'\n').toUtf8();
    QMutexLocker lock(&FMutex);
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stderr);
    // The flush makes each line appear at once, even when stderr is buffered.
    std::fflush(stderr);
}

} // namespace Quillon::DevServer
