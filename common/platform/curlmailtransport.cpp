#include "common/platform/curlmailtransport.h"

#include <curl/curl.h>

#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace Quillon {

namespace {

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// The easy handle's string lists, freed with their owner.
struct SList
{
    curl_slist* list = nullptr;
    SList() = default;
    SList(const SList&) = delete;
    SList& operator=(const SList&) = delete;
    ~SList() { curl_slist_free_all(list); }
    void Append(const QByteArray& line)
    {
        curl_slist* grown = curl_slist_append(list, line.constData());
        if (grown == nullptr)
            throw MailError(MailError::TKind::Other, u"Out of memory for a mail header."_s);
        list = grown;
    }
};

struct Mime
{
    curl_mime* mime = nullptr;
    Mime() = default;
    Mime(const Mime&) = delete;
    Mime& operator=(const Mime&) = delete;
    ~Mime() { curl_mime_free(mime); }
};

class TCurlMailConnection final : public TMailConnection
{
public:
    TCurlMailConnection(const QByteArray& host, int port, int stallSeconds)
    {
        FCurl = curl_easy_init();
        if (FCurl == nullptr)
            throw MailError(MailError::TKind::Connect, u"libcurl could not start a mail session."_s);
        FUrl = "smtp://" + host + ":" + QByteArray::number(port);
        curl_easy_setopt(FCurl, CURLOPT_URL, FUrl.constData());
        curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FError);
        // A server that stops answering or taking data ends the transfer; so does Cancel.
        const long stall = stallSeconds;
        curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT, stall);
        curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall);
        curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, stall);
        curl_easy_setopt(FCurl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(FCurl, CURLOPT_XFERINFOFUNCTION, &TCurlMailConnection::Progress);
        curl_easy_setopt(FCurl, CURLOPT_XFERINFODATA, this);
        // The debug hook is the only place libcurl shows the server's own replies.
        curl_easy_setopt(FCurl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(FCurl, CURLOPT_DEBUGFUNCTION, &TCurlMailConnection::Debug);
        curl_easy_setopt(FCurl, CURLOPT_DEBUGDATA, this);

        // Greeting and EHLO now, before any message: a NOOP with no recipients.
        curl_easy_setopt(FCurl, CURLOPT_CUSTOMREQUEST, "NOOP");
        curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L);
        const CURLcode code = Perform();
        curl_easy_setopt(FCurl, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
        curl_easy_setopt(FCurl, CURLOPT_NOBODY, 0L);
        if (code != CURLE_OK) {
            const QString reason = Reason(code);
            curl_easy_cleanup(FCurl);
            throw MailError(MailError::TKind::Connect, reason);
        }
    }

    ~TCurlMailConnection() override
    {
        // A server that stopped answering would hold the goodbye as long again: its connection
        // is closed without one.
        if (FCancelled || FStalled) {
            curl_socket_t socket = CURL_SOCKET_BAD;
            if (curl_easy_getinfo(FCurl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
                socket != CURL_SOCKET_BAD)
                ::shutdown(socket, SHUT_RDWR);
        }
        curl_easy_cleanup(FCurl); // says QUIT on a connection still open
    }

    void Send(const TMailMessage& message) override
    {
        if (FCancelled)
            throw MailError(MailError::TKind::Cancelled, u"The mail run was cancelled."_s);
        const QByteArray from = "<" + message.From.toUtf8() + ">";
        SList recipients;
        for (const QString& to : message.To)
            recipients.Append("<" + to.toUtf8() + ">");
        SList headers;
        for (const QByteArray& line : MailHeaders(message))
            headers.Append(line);
        const QByteArray text = message.Text.toUtf8();

        // The letter is quoted-printable, so that no line of it is longer than SMTP allows.
        SList partHeaders;
        Mime mime;
        mime.mime = curl_mime_init(FCurl);
        curl_mimepart* letter = curl_mime_addpart(mime.mime);
        curl_mime_data(letter, text.constData(), static_cast<size_t>(text.size()));
        curl_mime_type(letter, "text/plain; charset=UTF-8");
        curl_mime_encoder(letter, "quoted-printable");
        if (message.Attachment) {
            const TMailAttachment& attachment = *message.Attachment;
            curl_mimepart* file = curl_mime_addpart(mime.mime);
            curl_mime_data(file, attachment.Data.constData(), static_cast<size_t>(attachment.Data.size()));
            curl_mime_type(file, "application/octet-stream");
            // libcurl would put a name that is not ASCII into the header raw; RFC 2231 carries it.
            const QByteArray name = attachment.FileName.toUtf8();
            if (IsAscii(attachment.FileName) && !name.contains('"') && !name.contains('\\')) {
                curl_mime_filename(file, name.constData());
            } else {
                partHeaders.Append("Content-Disposition: attachment; filename*=UTF-8''" +
                                   QUrl::toPercentEncoding(attachment.FileName));
                curl_mime_headers(file, partHeaders.list, 0);
            }
            curl_mime_encoder(file, "base64");
        }
        curl_easy_setopt(FCurl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(FCurl, CURLOPT_HTTPHEADER, headers.list);
        curl_easy_setopt(FCurl, CURLOPT_MIMEPOST, mime.mime);
        curl_easy_setopt(FCurl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(FCurl, CURLOPT_MAIL_RCPT, recipients.list);

        const CURLcode code = Perform();
        long connects = 0;
        curl_easy_getinfo(FCurl, CURLINFO_NUM_CONNECTS, &connects);
        FConnections += static_cast<int>(connects);
        // Nothing of this message may be read by a later transfer.
        curl_easy_setopt(FCurl, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
        curl_easy_setopt(FCurl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        curl_easy_setopt(FCurl, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
        if (code == CURLE_OK)
            return;
        if (code == CURLE_OPERATION_TIMEDOUT)
            FStalled = true;
        if (code == CURLE_ABORTED_BY_CALLBACK)
            throw MailError(MailError::TKind::Cancelled, u"The mail run was cancelled."_s);
        // Only a lasting refusal of the address is the recipient's; a 421 or any 4xx is the server's.
        const bool refusedRecipient =
            std::strncmp(FError, "RCPT failed", 11) == 0 && FLastRefusal.startsWith('5');
        throw MailError(refusedRecipient ? MailError::TKind::RecipientRefused : MailError::TKind::Other,
                        Reason(code));
    }

    int Connections() const override { return FConnections; }
    bool OffersUtf8() const override { return FOffersUtf8; }
    void Cancel() override { FCancelled = true; }

private:
    CURLcode Perform()
    {
        FError[0] = '\0';
        FLastRefusal.clear();
        return curl_easy_perform(FCurl);
    }

    // libcurl's account of the failure, and the server's last refusal where there was one.
    QString Reason(CURLcode code) const
    {
        QString reason = QString::fromUtf8(FError[0] != '\0' ? FError : curl_easy_strerror(code));
        if (!FLastRefusal.isEmpty())
            reason += u" (the server said: %1)"_s.arg(QString::fromUtf8(FLastRefusal));
        return reason;
    }

    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<TCurlMailConnection*>(self)->FCancelled ? 1 : 0;
    }

    static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        // The EHLO answer's extensions, one line each: "250-SMTPUTF8" or "250 SMTPUTF8".
        if (type == CURLINFO_HEADER_IN && size >= 12 && std::strncmp(data, "250", 3) == 0 &&
            QByteArray(data + 4, static_cast<qsizetype>(size) - 4).trimmed().toUpper() == "SMTPUTF8")
            static_cast<TCurlMailConnection*>(self)->FOffersUtf8 = true;
        // Only refusals: a failed transfer may still end with the server's goodbye.
        if (type == CURLINFO_HEADER_IN && size > 0 && (data[0] == '4' || data[0] == '5')) {
            auto* connection = static_cast<TCurlMailConnection*>(self);
            connection->FLastRefusal = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
        }
        return 0;
    }

    CURL* FCurl = nullptr;
    QByteArray FUrl;
    char FError[CURL_ERROR_SIZE] = {};
    QByteArray FLastRefusal;
    int FConnections = 1;
    bool FOffersUtf8 = false;
    bool FStalled = false;
    std::atomic<bool> FCancelled = false;
};

} // namespace

TCurlMailTransport::TCurlMailTransport(int stallSeconds) : FStallSeconds(stallSeconds)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<TMailConnection> TCurlMailTransport::Connect(const QByteArray& host, int port)
{
    return std::make_unique<TCurlMailConnection>(host, port, FStallSeconds);
}

} // namespace Quillon
