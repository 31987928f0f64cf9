#pragma once

#include "common/platform/mailtransport.h"
#include "gradebook/mail/mailsettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Cortelle {

// What goes into a mail header or an SMTP command must not carry a line break or another control
// character: it would add headers or commands of its own. Each check gives the text the teacher
// reads, naming the field, or nothing when the text can go out. The caller says what was sent.
std::optional<QString> SettingsProblem(const TMailSettings& settings);
std::optional<QString> SubjectProblem(const QString& subject);
// The addresses of an e-mail field: cut at commas, blanks trimmed, empty pieces dropped.
QStringList SplitAddresses(const QString& field);
// fullName names the student whose address field it is; an address that is not ASCII can go out
// only where the server offers SMTPUTF8.
std::optional<QString> AddressProblem(const QString& fullName, const QString& field, bool utf8Allowed = true);

// The attachment field names a file when it is not empty after trimming blanks and control
// characters from both ends; the file is the field's whole text.
bool NamesAttachment(const QString& field);

// What tells a file that changed from the one read.
struct TFileStamp
{
    qint64 Size = -1;
    qint64 ModifiedNs = -1;
    quint64 Device = 0;
    quint64 Inode = 0;
    bool operator==(const TFileStamp&) const = default;
};
inline constexpr qint64 MaxAttachmentBytes = 64 * 1024 * 1024;
struct TAttachmentRead
{
    std::optional<Quillon::TMailAttachment> Attachment;
    TFileStamp Stamp;
    QString Problem; // why it cannot be attached, naming it; empty when it can
};
// Reads the whole file once. Only a regular file of at most MaxAttachmentBytes is taken; opening
// never waits (a named pipe or a device is refused, not read). Blocks while the file is read.
TAttachmentRead ReadAttachment(const QString& path);
// The file's stamp as it is now; an unset stamp when it cannot be looked at. Never opens it.
TFileStamp StampOf(const QString& path);

// The message for a send that failed. The recipient's lasting refusal gives the one line naming
// student and address; the server's own faults say that the server failed and what it said; a
// cancelled run says so.
QString FailedSendMessage(const QString& fullName, const QString& address, const Quillon::MailError& error);
// A run that ended before every ticked student got a letter.
inline const QString RunStoppedMessage =
    QStringLiteral("The mail run was stopped before every ticked student got a letter.");
// Who got a letter in this run and who did not, a line each, the names cut after a screenful.
QString RunSummary(const QStringList& sent, const QStringList& notSent);

} // namespace Cortelle
