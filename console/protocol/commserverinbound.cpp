// Lines the communication server delivers, read field by field.
#include "console/protocol/commserverprotocol.h"

#include "common/core/convert.h"
#include "common/core/wire.h"

#include <limits>
#include <utility>

namespace Brivane::CommServer {

using namespace Quillon;

namespace {

// Cuts one field, up to FieldSeparator, off the front of rest; every reader below goes through it,
// so each call moves rest on by exactly one field.
QByteArray Next(QByteArray& rest)
{
    return NextField(rest, FieldSeparator);
}

} // namespace

bool ReadHeader(QByteArray& line)
{
    return CheckHeader(line);
}

TSender ReadSender(QByteArray& rest)
{
    TSender sender;
    sender.first = Next(rest);
    sender.last = Next(rest);
    return sender;
}

std::optional<int> ReadCode(QByteArray& rest)
{
    return TryStrToInt(Next(rest));
}

TPushedContent ReadPush(QByteArray& rest)
{
    TPushedContent content;
    content.mainPage = Next(rest);
    content.audio = Next(rest);
    content.video = Next(rest);
    return content;
}

TChatMark ReadChatMark(QByteArray& rest)
{
    TChatMark mark;
    // The colour has to convert to an integer; if it does not, the throw comes before the audio
    // flag is read.
    mark.colour = StrToInt(Next(rest));
    // Control characters are trimmed off before the boolean conversion, so a flag followed by such
    // characters still converts.
    mark.audio = StrToBool(TrimControls(Next(rest)));
    return mark;
}

QList<QByteArray> ReadMessageLines(QByteArray& rest)
{
    // The limit is the largest qsizetype, so no line count is ever reached, and only the pieces
    // are kept.
    return ReadMessageLines(rest, std::numeric_limits<qsizetype>::max()).pieces;
}

TLinesRead ReadMessageLines(QByteArray& rest, qsizetype maxLines)
{
    // ReadLines takes at most maxLines pieces; rest is then emptied so that no later reader sees
    // anything left over.
    TLinesRead read = ReadLines(rest, maxLines);
    rest.clear(); // what is left is blanks and control characters only
    return read;
}

QByteArray ReadRecipient(QByteArray& rest)
{
    return Next(rest);
}

bool IsFromTeacher(const QByteArray& senderFirst)
{
    // The comparison is exact and case-sensitive, but only after control characters are trimmed,
    // so "Teacher" followed by a control character still matches.
    return TrimControls(senderFirst) == QByteArrayView("Teacher");
}

int ReadStatus(QByteArray& rest)
{
    return StrToInt(Next(rest));
}

// Each call yields one group of first name, last name and status until only control characters
// remain, so a caller loops until it gets nullopt. The status goes through StrToInt and can throw.
std::optional<TStatusGroup> NextStatusGroup(QByteArray& rest)
{
    if (IsOnlyControls(rest)) // a check, not a trimmed copy of the whole rest per group
        return std::nullopt;
    TStatusGroup group;
    group.first = Next(rest);
    group.last = Next(rest);
    group.status = ReadStatus(rest);
    return group;
}

QByteArray ReadNotice(QByteArray& rest)
{
    return Next(rest);
}

QByteArray ReadVerdict(QByteArray& rest)
{
    // Takes the whole remainder, separators included, and leaves rest empty.
    return std::exchange(rest, QByteArray());
}

bool IsAuthenticationFailure(const QByteArray& verdict)
{
    return verdict == QByteArrayView("Authentication Failed!");
}

} // namespace Brivane::CommServer
