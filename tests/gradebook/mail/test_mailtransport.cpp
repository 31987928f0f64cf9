// The libcurl transport against a real SMTP server (aiosmtpd), read back with Python's email.
#include "common/platform/curlmailtransport.h"
#include "tests/support/smtpsink.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using Quillon::MailError;
using Quillon::TMailMessage;

namespace {

// Builds a letter from a fixed sender to one recipient, with the last member left empty; subject
// and text default to short values so tests only pass what they check.
TMailMessage Letter(const QString& to, const QString& subject = u"Grades"_s,
                    const QString& text = u"Dear X,\r\n"_s)
{
    return {u"teacher@school.test"_s, {to}, subject, text, std::nullopt};
}

// No raw line is longer than 78 characters but libcurl's own multipart header, whose boundary
// makes it 80.
bool OnlyLibcurlsLongLine(const QJsonValue& message)
{
    // Walks every raw line the sink reported as too long: only libcurl's multipart Content-Type
    // line of at most 100 characters is allowed. Any other line logs its first 120 characters and
    // fails. An empty or missing list passes.
    for (const QJsonValue& line : message[u"long_lines"_s].toArray()) {
        if (!line.toString().startsWith(u"Content-Type: multipart/mixed; boundary="_s) ||
            line.toString().size() > 100) {
            qWarning() << "long line:" << line.toString().left(120);
            return false;
        }
    }
    return true;
}

} // namespace

// Each slot starts its own SmtpSink and transport, so no server state or connection carries over
// between tests.
class TestMailTransport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Subjects that are not ASCII or too long are encoded and folded; the text's lines, long
    // ones included, and its leading dots come through as written, quoted-printable, and no raw
    // line of what we write is longer than 78 characters.
    void message_arrivesAsWritten_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << u"Grades for Algebra"_s << u"Dear Ann Lee,\r\n\r\nQuiz:B;\r\n"_s;
        QTest::newRow("accents and euro") << u"Résultats – 5 €"_s << u"Prix: 5 €\r\nœuvre Š\r\n"_s;
        // Eighty accented letters plus a character outside the BMP cannot fit one encoded word, so
        // the subject must be split into several encoded words and folded over lines.
        QTest::newRow("long, not ASCII, with a character outside the BMP")
            << QString(u"é"_s).repeated(40) + u" 🎓 "_s + QString(u"ü"_s).repeated(40) << u"x\r\n"_s;
        // Lines that begin with dots could end or alter the DATA phase unless the transport
        // dot-stuffs them; they must still arrive exactly as written.
        QTest::newRow("lines of dots") << u"Dots"_s << u".\r\n..\r\n. end\r\n..\r\n"_s;
        // The 27-character phrase repeated 8 times makes a 216-character subject, and the
        // 21-character sentence repeated 57 times makes a 1197-character body line, which
        // quoted-printable must soft-break; the final ".end" line tests a leading dot after a long
        // line.
        QTest::newRow("a paragraph of 1200 characters, a long ASCII subject")
            << QString(u"Grades for the spring term "_s).repeated(8)
            << u"Dear Ann,\r\n"_s + QString(u"Your essay was good. "_s).repeated(57) + u"\r\n.end\r\n"_s;
        // A hundred x's leave no blank to fold at, so the subject header must still be kept within
        // the line limit some other way.
        QTest::newRow("a subject without a blank longer than a line") << QString(100, u'x') << u"x\r\n"_s;
    }
    void message_arrivesAsWritten()
    {
        QFETCH(QString, subject);
        QFETCH(QString, text);
        SmtpSink sink;
        QVERIFY2(sink.Start(), qPrintable(sink.Error()));
        Quillon::TCurlMailTransport transport;
        auto connection = transport.Connect("127.0.0.1", sink.Port());
        connection->Send(Letter(u"ann@school.test"_s, subject, text));
        // Dropping the connection ends the session before the sink is read back.
        connection.reset();
        const QJsonArray messages = sink.Messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][u"subject"_s].toString(), subject);
        // The sink reports the text with LF line ends, so the expected CRLFs are turned into LFs
        // before comparing.
        QCOMPARE(messages[0][u"text"_s].toString(), QString(text).replace(u"\r\n"_s, u"\n"_s));
        QCOMPARE(messages[0][u"envelope"_s][u"rcpt_tos"_s].toArray(), QJsonArray{u"ann@school.test"_s});
        // Every row, the plain ASCII one included, must use quoted-printable for the text.
        QCOMPARE(messages[0][u"text_encoding"_s].toString(), u"quoted-printable"_s);
        QVERIFY(OnlyLibcurlsLongLine(messages[0]));
    }

    // Several addresses: one RCPT each, all of them in a To: header folded between addresses.
    void severalRecipients_eachGetsARcptAndAllAreInTo()
    {
        SmtpSink sink;
        QVERIFY2(sink.Start(), qPrintable(sink.Error()));
        Quillon::TCurlMailTransport transport;
        auto connection = transport.Connect("127.0.0.1", sink.Port());
        // Letter needs one address, so it gets an empty one here, which is cleared before the loop
        // fills the list.
        TMailMessage message = Letter(QString());
        message.To.clear();
        QJsonArray expected;
        for (int i = 0; i < 6; ++i) {
            // Each address is 48 characters, so six of them cannot share one 78-character header
            // line, and the To: header has to fold.
            message.To << u"parent.number.%1@a-rather-long-school-domain.test"_s.arg(i);
            expected << message.To.last();
        }
        connection->Send(message);
        connection.reset();
        const QJsonArray messages = sink.Messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][u"envelope"_s][u"rcpt_tos"_s].toArray(), expected);
        // Removing spaces strips the folding whitespace, so the header must list all six addresses
        // in order, separated by commas.
        QCOMPARE(messages[0][u"to"_s].toString().remove(u' '), message.To.join(u","_s));
        QVERIFY(OnlyLibcurlsLongLine(messages[0]));
    }

    void manyMessages_overOneConnection()
    {
        SmtpSink sink;
        QVERIFY2(sink.Start(), qPrintable(sink.Error()));
        Quillon::TCurlMailTransport transport;
        auto connection = transport.Connect("127.0.0.1", sink.Port());
        for (int i = 0; i < 5; ++i)
            connection->Send(Letter(u"s%1@school.test"_s.arg(i)));
        // Five sends must reuse one session, counted both by the connection and, after it closes,
        // by the sink.
        QCOMPARE(connection->Connections(), 1);
        connection.reset();
        QCOMPARE(sink.MessageCount(), 5);
        QCOMPARE(sink.Connections(), 1);
    }

    void nothingListening_connectFails()
    {
        // Listening on a free port and closing it at once yields a port that very likely has no
        // listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        Quillon::TCurlMailTransport transport;
        try {
            transport.Connect("127.0.0.1", port);
            // Reached only if Connect returns instead of throwing MailError.
            QFAIL("connected to nothing");
        } catch (const MailError& error) {
            QCOMPARE(error.Kind(), MailError::TKind::Connect);
        }
    }

    void refusals_data()
    {
        // 0 greeting, 1 recipient, 2 DATA, 3 dropped inside DATA, 4 421 to RCPT, 5 no answer to the data
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        // The reason column is a text the error's reason must contain. A 421 to RCPT is the
        // server's fault, so it maps to Other, not RecipientRefused.
        QTest::newRow("greeting") << 0 << int(MailError::TKind::Connect) << u"554 5.3.2"_s;
        QTest::newRow("recipient") << 1 << int(MailError::TKind::RecipientRefused) << u"550"_s;
        QTest::newRow("DATA") << 2 << int(MailError::TKind::Other) << u"554 5.7.1"_s;
        QTest::newRow("dropped inside DATA") << 3 << int(MailError::TKind::Other) << QString();
        QTest::newRow("421 to RCPT, the server's fault") << 4 << int(MailError::TKind::Other) << u"421"_s;
        QTest::newRow("no answer to the data") << 5 << int(MailError::TKind::Other) << QString();
    }
    void refusals()
    {
        QFETCH(int, where);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        SmtpSink sink;
        SmtpSink::Options options;
        // Every row refuses bad@ and answers busy@ with 421, but only rows 1 and 4 send to those
        // addresses; the other flags turn on for their own row alone.
        options.RefuseGreeting = where == 0;
        options.RefuseRecipients = {u"bad@school.test"_s};
        options.RefuseData = where == 2;
        options.DropInData = where == 3;
        options.BusyRecipients = {u"busy@school.test"_s};
        options.NoAnswerToData = where == 5;
        QVERIFY2(sink.Start(options), qPrintable(sink.Error()));
        Quillon::TCurlMailTransport transport(2);
        try {
            auto connection = transport.Connect("127.0.0.1", sink.Port());
            connection->Send(Letter(where == 1   ? u"bad@school.test"_s
                                    : where == 4 ? u"busy@school.test"_s
                                                 : u"ann@school.test"_s));
            QFAIL("the server's refusal went unnoticed");
        } catch (const MailError& error) {
            QCOMPARE(int(error.Kind()), kind);
            // An empty reason is contained in any text, so rows 3 and 5 only require that the
            // reason is not empty.
            QVERIFY2(!error.Reason().isEmpty() && error.Reason().contains(reason),
                     qPrintable(error.Reason()));
        }
        // With no answer to the data, the sink may already hold the message, so the count is
        // checked only for the other rows.
        if (where != 5)
            QCOMPARE(sink.MessageCount(), 0);
    }

    // Cancel from another thread ends a transfer that waits for the server, and every later one.
    void cancel_endsTheTransferInFlight()
    {
        SmtpSink sink;
        SmtpSink::Options options;
        options.NoAnswerToData = true;
        QVERIFY2(sink.Start(options), qPrintable(sink.Error()));
        Quillon::TCurlMailTransport transport(60);
        auto connection = transport.Connect("127.0.0.1", sink.Port());
        // Cancel fires after 300 ms while the first Send waits for a reply to the data that never
        // comes. The jthread joins when the test ends.
        std::jthread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            connection->Cancel();
        });
        QElapsedTimer clock;
        clock.start();
        // The second Send must also fail with Cancelled, since cancelling ends every later
        // transfer on the connection.
        for (int i = 0; i < 2; ++i) {
            try {
                connection->Send(Letter(u"ann@school.test"_s));
                QFAIL("sent although cancelled");
            } catch (const MailError& error) {
                QCOMPARE(error.Kind(), MailError::TKind::Cancelled);
            }
        }
        // Both failures must come well before the server could answer, within 5 seconds.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // An attachment goes out as the bytes read, under its name.
    void attachment_bytesAndName()
    {
        SmtpSink sink;
        QVERIFY2(sink.Start(), qPrintable(sink.Error()));
        Quillon::TCurlMailTransport transport;
        auto connection = transport.Connect("127.0.0.1", sink.Port());
        TMailMessage message = Letter(u"ann@school.test"_s);
        // Seven bytes with a NUL, CRLFs and a line holding only a dot, which would corrupt the
        // message if not encoded.
        const QByteArray bytes("\0\r\n.\r\nx", 7);
        // Quotes and a space in the name test that the filename parameter is quoted.
        message.Attachment = Quillon::TMailAttachment{u"notes \"1\".bin"_s, bytes};
        connection->Send(message);
        connection.reset();
        const QJsonArray messages = sink.Messages();
        QCOMPARE(messages.size(), 1);
        const QJsonArray attachments = messages[0][u"attachments"_s].toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments[0][u"filename"_s].toString(), u"notes \"1\".bin"_s);
        // The sink reports the attachment's bytes as hex.
        QCOMPARE(QByteArray::fromHex(attachments[0][u"hex"_s].toString().toLatin1()), bytes);
    }
};

QTEST_MAIN(TestMailTransport)
#include "test_mailtransport.moc"
