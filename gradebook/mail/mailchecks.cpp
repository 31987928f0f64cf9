/*
 * Holds the checks a mail run makes and the texts it shows. Each check returns an optional
 * message, empty when nothing is wrong, and the page adds its own closing words. ReadAttachment
 * loads the whole attachment into memory together with a stamp of the file's identity, and
 * StampOf(path) lets a run compare that stamp later. FailedSendMessage and RunSummary word how a
 * run ended.
 */
#include "gradebook/mail/mailchecks.h"

#include "common/core/ansi.h"
#include "common/core/readabletext.h"
#include "common/platform/mailtransport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Cortelle {

namespace {

// Anything above 0x7E counts as not ASCII, DEL included; controls below it are left to HasControl.
bool IsAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// Other_Control is Unicode's Cc category: tab, line feed, carriage return, the other C0 codes, DEL
// and the C1 codes.
bool HasControl(QStringView text)
{
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> SettingsProblem(const TMailSettings& settings)
{
    const QString host = Quillon::Ansi::ToDisplay(settings.FSmtpHost);
    // The host must be non-empty, with no control, whitespace, '/', '?', '#' or '@'. For example
    // "user@host" and "host/path" are refused.
    const bool hostFits =
        !host.isEmpty() && !HasControl(host) && !host.contains(QRegularExpression(u"[\\s/?#@]"_s));
    if (!hostFits)
        return u"The mail server \"%1\" set as Server in section [SMTP] of config_teacher.ini is not a host "
               "name."_s.arg(host);
    if (settings.FSmtpPort < 1 || settings.FSmtpPort > 65535)
        return u"The Port %1 in section [SMTP] of config_teacher.ini is not a port number (1 to 65535)."_s
            .arg(settings.FSmtpPort);
    const QString sender = Quillon::Ansi::ToDisplay(settings.FTeacherEmail);
    // An empty sender passes; only controls and angle brackets are refused here.
    if (HasControl(sender) || sender.contains(QLatin1Char('<')) || sender.contains(QLatin1Char('>')))
        return u"The Email in section [Teacher] of config_teacher.ini holds a control character or an angle "
               "bracket, which a mail cannot carry."_s;
    return std::nullopt;
}

std::optional<QString> SubjectProblem(const QString& subject)
{
    if (HasControl(subject))
        return u"The Subject holds a line break or another control character, which a mail cannot carry."_s;
    return std::nullopt;
}

// Splits on commas and drops blank pieces: "a, ,b " gives "a" and "b", and an empty or all-blank
// field gives no address.
QStringList SplitAddresses(const QString& field)
{
    QStringList addresses;
    for (const QString& piece : field.split(QLatin1Char(',')))
        if (const QString address = piece.trimmed(); !address.isEmpty())
            addresses.append(address);
    return addresses;
}

std::optional<QString> AddressProblem(const QString& fullName, const QString& field, bool utf8Allowed)
{
    // The whole field is checked, commas included, so one bad address among several refuses the
    // student. The ASCII test applies only when the server cannot take UTF-8.
    if (HasControl(field) || field.contains(QLatin1Char('<')) || field.contains(QLatin1Char('>')))
        return u"The e-mail address of %1 holds a line break, another control character or an angle "
               "bracket, which a mail cannot carry."_s.arg(fullName);
    if (!utf8Allowed && !IsAscii(field))
        return u"The e-mail address of %1 holds characters other than plain ASCII, and the mail server does "
               "not offer SMTPUTF8 to carry them."_s.arg(fullName);
    return std::nullopt;
}

// True once any character is above space and not a control, so a field of spaces, tabs and line
// breaks names no file.
bool NamesAttachment(const QString& field)
{
    for (QChar c : field) {
        if (c.unicode() > 32 && c.category() != QChar::Other_Control)
            return true;
    }
    return false;
}

namespace {

TFileStamp StampOf(const struct stat& info)
{
    // The modification time becomes nanoseconds, so 2 s and 5 ns give 2000000005.
    return {static_cast<qint64>(info.st_size),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the file at path cannot be attached, or nothing; fills data and stamp when it can.
std::optional<QString> ReadWhole(const QString& path, QByteArray& data, TFileStamp& stamp)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    // stat on the path first tells a missing file apart from other errors, and folders and special
    // files are refused with their own words.
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT ? u"the file does not exist"_s
                               : u"it cannot be read (%1)"_s.arg(ErrnoText(errno));
    if (S_ISDIR(info.st_mode))
        return u"it is a folder, not a file"_s;
    if (!S_ISREG(info.st_mode))
        return u"it is not a regular file (a pipe, a device or a socket)"_s;
    // Without O_NONBLOCK, a pipe put in the file's place meanwhile would hold the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return u"it cannot be read (%1)"_s.arg(ErrnoText(errno));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // The opened descriptor is checked again, since the path may have been replaced between stat
    // and open; size and stamp come from this file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return u"it is not a regular file (a pipe, a device or a socket)"_s;
    // The stated size refuses large files before any read. The running total below still catches
    // files that grow or state a size of zero.
    if (info.st_size > MaxAttachmentBytes)
        return u"it is larger than %1 MB"_s.arg(MaxAttachmentBytes / (1024 * 1024));
    stamp = StampOf(info);
    // Read to its end, not to its stated size: files such as those under /proc state none.
    data.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return u"it cannot be read (%1)"_s.arg(ErrnoText(errno));
        if (n == 0)
            break;
        if (data.size() + n > MaxAttachmentBytes)
            return u"it is larger than %1 MB"_s.arg(MaxAttachmentBytes / (1024 * 1024));
        data.append(buffer, n);
    }
    return std::nullopt;
}

} // namespace

TAttachmentRead ReadAttachment(const QString& path)
{
    TAttachmentRead read;
    QByteArray data;
    // The problem names the full path; the attachment carries only the file name.
    if (const std::optional<QString> reason = ReadWhole(path, data, read.Stamp)) {
        read.Problem = u"The attachment \"%1\" cannot be sent: %2."_s.arg(path, *reason);
        return read;
    }
    read.Attachment = Quillon::TMailAttachment{QFileInfo(path).fileName(), std::move(data)};
    return read;
}

TFileStamp StampOf(const QString& path)
{
    struct stat info = {};
    // A path that cannot be examined gives a default stamp.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return StampOf(info);
}

QString FailedSendMessage(const QString& fullName, const QString& address, const Quillon::MailError& error)
{
    // A refused recipient blames the address, and a cancel reads like a stopped run. Every other
    // failure says the address is not at fault.
    switch (error.Kind()) {
    case Quillon::MailError::TKind::RecipientRefused:
        return u"Email of %1 : %2 is invalid. Please uncheck it and try again!"_s.arg(fullName, address);
    case Quillon::MailError::TKind::Cancelled:
        return RunStoppedMessage;
    default:
        return u"The mail server failed while the letter to %1 was being sent; the address is not at fault.\n%2"_s
            .arg(fullName, Quillon::Readable(error.Reason()));
    }
}

QString RunSummary(const QStringList& sent, const QStringList& notSent)
{
    // Each list shows at most 20 names: 25 sent students give 20 names followed by " and 5 more".
    constexpr qsizetype Shown = 20;
    const auto names = [](const QStringList& all) {
        QString text = all.mid(0, Shown).join(u", "_s);
        if (all.size() > Shown)
            text += u" and %1 more"_s.arg(all.size() - Shown);
        return text;
    };
    QStringList lines;
    lines << (sent.isEmpty() ? u"No student got a letter in this run."_s
                             : u"These students got their letter: %1."_s.arg(names(sent)));
    if (!notSent.isEmpty())
        lines << u"These students got no letter: %1."_s.arg(names(notSent));
    return lines.join(QLatin1Char('\n'));
}

} // namespace Cortelle
