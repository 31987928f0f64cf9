/*
 * Builds outbound lines from a code and its fields, and reads the fields that every inbound line
 * shares, each reader cutting one field off the front of rest.
 */
#include "console/protocol/commserverprotocol.h"

#include "common/core/convert.h"

namespace Brivane::CommServer {

using namespace Quillon;

QByteArray BuildLine(int code, QList<QByteArray> fields)
{
    // The fields are taken by value, so prepending the decimal code leaves the caller's list
    // untouched.
    fields.prepend(IntToStr(code));
    return BuildPacket(JoinFields(fields));
}

bool ReadHeader(QByteArray& line)
{
    return CheckHeader(line);
}

TSender ReadSender(QByteArray& rest)
{
    TSender sender;
    sender.first = ReadField(rest);
    sender.last = ReadField(rest);
    return sender;
}

std::optional<int> ReadCode(QByteArray& rest)
{
    return TryStrToInt(ReadField(rest));
}

QByteArray ReadField(QByteArray& rest)
{
    return NextField(rest, FieldSeparator);
}

} // namespace Brivane::CommServer
