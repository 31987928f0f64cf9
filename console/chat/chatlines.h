#pragma once

#include "common/core/wire.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

// The chat's lines of the communication-server connection. Widget-free.
namespace Brivane::CommServer {

inline constexpr int icPublicChat = 2;
inline constexpr int icPrivateChat = 12;   // a student's private message to the teacher
inline constexpr int icAddressedChat = 13; // a private message with a recipient
inline constexpr int ocChat = 2;
inline constexpr int ocPrivateChat = 13;

// 2: colour (the 32-bit colour value, 0x00BBGGRR), audio mark, the lines joined by JoinLines.
QByteArray PublicChatLine(std::int32_t colour, bool audio, const QList<QByteArray>& lines);
// 13: recipient's display name as chosen in the list, then as PublicChatLine.
QByteArray PrivateChatLine(const QByteArray& recipient, std::int32_t colour, bool audio,
                           const QList<QByteArray>& lines);

// 2, 12 and 13 after its recipient: the colour (integer conversion) and the audio mark (trimmed
// of codes <= 32, then the boolean conversion). Throws on either.
struct TChatMark
{
    std::int32_t colour = 0;
    bool audio = false;
};
TChatMark ReadChatMark(QByteArray& rest);
// The message of 2, 12 and 13, always the last field: the rest cut at 0xC0 while it is not empty
// after trimming; pieces unchanged (quoting blanks kept), "$$$" inside them kept. Empties `rest`.
QList<QByteArray> ReadMessageLines(QByteArray& rest);
// The same, keeping at most maxLines pieces and counting the others.
Quillon::TLinesRead ReadMessageLines(QByteArray& rest, qsizetype maxLines);
// 13: the recipient's display name, read before the chat mark.
QByteArray ReadRecipient(QByteArray& rest);
// 13 is shown only when the sender's first name, trimmed of codes <= 32, is exactly "Teacher".
bool IsFromTeacher(const QByteArray& senderFirst);

} // namespace Brivane::CommServer
