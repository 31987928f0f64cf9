/*
 * Runs the SMTP sink as a child Python process and reads its state back from the temporary folder
 * the script writes into. Start turns Options into command-line flags, launches the script with
 * the folder path, and learns the listening port from the first line the script prints. Config
 * uses that port, and Connections, MessageCount and Messages read the folder, so all of them need
 * a successful Start first. The destructor ends the server by closing its input, and kills it only
 * when that does not end it in time.
 */
#include "tests/support/smtpsink.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Python = u"/usr/bin/python3"_s;

} // namespace

SmtpSink::~SmtpSink()
{
    if (FServer.state() != QProcess::NotRunning) {
        FServer.closeWriteChannel(); // the server ends when its input ends
        // The server gets five seconds to end on its own; after that it is killed and given up to
        // two more seconds to exit.
        if (!FServer.waitForFinished(5000)) {
            FServer.kill();
            FServer.waitForFinished(2000);
        }
    }
}

bool SmtpSink::Start(const Options& options)
{
    if (!FDir.isValid()) {
        FError = u"no temporary folder"_s;
        return false;
    }
    // The script path and the storage folder come first; each option that is set only appends
    // flags after them.
    QStringList arguments{QStringLiteral(QUILLON_SUPPORT_DIR "/smtp_sink.py"), FDir.path()};
    if (options.RefuseGreeting)
        arguments << u"--refuse-greeting"_s;
    for (const QString& address : options.RefuseRecipients)
        arguments << u"--refuse-rcpt"_s << address;
    if (options.RefuseData)
        arguments << u"--refuse-data"_s;
    if (options.DropInData)
        arguments << u"--drop-in-data"_s;
    for (const QString& address : options.BusyRecipients)
        arguments << u"--busy-rcpt"_s << address;
    if (options.NoAnswerToData)
        arguments << u"--no-answer-to-data"_s;
    if (options.Utf8)
        arguments << u"--smtputf8"_s;
    // Only a positive delay is passed, so the default 0 leaves the flag out.
    if (options.DelaySeconds > 0)
        arguments << u"--delay"_s << QString::number(options.DelaySeconds);
    // The script's errors show up in the test output, while standard output stays free for the
    // port line read below.
    FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FServer.start(Python, arguments);
    if (!FServer.waitForStarted(10000)) {
        FError = FServer.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    QByteArray line;
    // readLine can return part of a line, so pieces are joined until a newline arrives, 20 seconds
    // pass or the process stops.
    while (!line.endsWith('\n') && !deadline.hasExpired() && FServer.state() == QProcess::Running) {
        FServer.waitForReadyRead(100);
        line += FServer.readLine();
    }
    // For example "PORT 2525\n" gives mid(5) "2525\n", which trims to 2525; text that is not a
    // number converts to 0 and Start then returns false.
    if (!line.startsWith("PORT ")) {
        FError = u"the SMTP server did not start (is python3-aiosmtpd installed?)"_s;
        return false;
    }
    FPort = static_cast<quint16>(line.mid(5).trimmed().toUInt());
    return FPort != 0;
}

QByteArray SmtpSink::Config() const
{
    return "[SMTP]\r\nServer=127.0.0.1\r\nPort=" + QByteArray::number(FPort) + "\r\n";
}

int SmtpSink::Connections() const
{
    QFile file(FDir.filePath(u"connections"_s));
    // Returns -1 when the count file cannot be opened, for example before the script has written
    // it.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : -1;
}

int SmtpSink::MessageCount() const
{
    return static_cast<int>(QDir(FDir.path()).entryList({u"*.eml"_s}, QDir::Files).size());
}

bool SmtpSink::WaitForMessages(int count, int timeoutMs) const
{
    // qWaitFor processes events between checks and gives up after timeoutMs.
    return QTest::qWaitFor([&] { return MessageCount() >= count; }, timeoutMs);
}

QJsonArray SmtpSink::Messages() const
{
    QProcess reader;
    reader.start(Python, {QStringLiteral(QUILLON_SUPPORT_DIR "/read_mail.py"), FDir.path()});
    // A timeout or a nonzero exit gives an empty array, and output that is not a JSON array also
    // yields an empty one.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        qWarning() << "read_mail.py failed:" << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}
