/*
 * Builds and reads the chat lines of the communication-server connection. Outgoing public and
 * private lines are put together with BuildLine. Incoming fields are taken off the front of rest
 * in the order the line carries them: the recipient first (for 13), then the chat mark, then the
 * message.
 */
#include "console/chat/chatlines.h"

#include "common/core/convert.h"
#include "console/protocol/commserverprotocol.h"

#include <limits>

namespace Brivane::CommServer {

using namespace Quillon;

QByteArray PublicChatLine(std::int32_t colour, bool audio, const QList<QByteArray>& lines)
{
    return BuildLine(ocChat, {IntToStr(colour), BoolToStr(audio), JoinLines(lines)});
}

QByteArray PrivateChatLine(const QByteArray& recipient, std::int32_t colour, bool audio,
                           const QList<QByteArray>& lines)
{
    return BuildLine(ocPrivateChat, {recipient, IntToStr(colour), BoolToStr(audio), JoinLines(lines)});
}

TChatMark ReadChatMark(QByteArray& rest)
{
    TChatMark mark;
    mark.colour = StrToInt(ReadField(rest));
    // Only the audio mark is trimmed before conversion; the colour field goes to StrToInt as read.
    mark.audio = StrToBool(TrimControls(ReadField(rest)));
    return mark;
}

QList<QByteArray> ReadMessageLines(QByteArray& rest)
{
    // The largest qsizetype as the limit lets ReadLines keep every piece.
    return ReadMessageLines(rest, std::numeric_limits<qsizetype>::max()).pieces;
}

TLinesRead ReadMessageLines(QByteArray& rest, qsizetype maxLines)
{
    TLinesRead read = ReadLines(rest, maxLines);
    // Whatever ReadLines leaves, the message stays the last field consumed.
    rest.clear(); // what is left is blanks and control characters only
    return read;
}

QByteArray ReadRecipient(QByteArray& rest)
{
    return ReadField(rest);
}

bool IsFromTeacher(const QByteArray& senderFirst)
{
    return TrimControls(senderFirst) == QByteArrayView("Teacher");
}

} // namespace Brivane::CommServer
