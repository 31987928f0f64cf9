#pragma once

#include "common/core/wire.h"

#include <QByteArray>
#include <QList>

#include <optional>

// What every line of the communication-server connection shares: the header, the sender's two
// names on inbound lines, the code field. Each feature builds and reads the rest of its own lines
// beside itself, with BuildLine and ReadField. Widget-free.
//
// Builders return the whole line to write (header, "$$$", payload; no CR LF): hand it to
// TClassLink::Send. Integers and colours go out in signed decimal, booleans as "-1"/"0",
// multi-line texts through JoinLines, texts unchanged.
//
// Readers consume `rest`, the part of an inbound line after its code field, one field per call,
// in the order the message holds them; a field missing at the end reads as empty. A field that
// must convert and does not throws Quillon::ConvertError ("'x' is not a valid integer value"):
// whatever the caller did with the fields read before stays done, and the rest of the message is
// left unhandled. Readers never touch anything but `rest`.
namespace Brivane::CommServer {

// The whole line of this code with these fields after it.
QByteArray BuildLine(int code, QList<QByteArray> fields);

// The start of every inbound line, read by the communication loop.
struct TSender
{
    QByteArray first;
    QByteArray last;
};
// Cuts the header field; false (drop the line) unless it is exactly the packet header.
bool ReadHeader(QByteArray& line);
// The sender's first and last name (empty when missing).
TSender ReadSender(QByteArray& rest);
// The code field as an integer; nullopt when it does not convert (the line is dropped silently).
std::optional<int> ReadCode(QByteArray& rest);
// Cuts the next field of `rest`, unchanged; empty when missing.
QByteArray ReadField(QByteArray& rest);

} // namespace Brivane::CommServer
