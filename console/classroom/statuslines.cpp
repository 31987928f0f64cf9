#include "console/classroom/statuslines.h"

#include "common/core/convert.h"
#include "common/core/wire.h"
#include "console/protocol/commserverprotocol.h"

namespace Brivane::CommServer {

using namespace Quillon;

QByteArray ExpressionLine(int expression)
{
    return BuildLine(ocExpression, {IntToStr(expression)});
}

int ReadStatus(QByteArray& rest)
{
    return StrToInt(ReadField(rest));
}

std::optional<TStatusGroup> NextStatusGroup(QByteArray& rest)
{
    if (IsOnlyControls(rest)) // a check, not a trimmed copy of the whole rest per group
        return std::nullopt;
    TStatusGroup group;
    group.first = ReadField(rest);
    group.last = ReadField(rest);
    group.status = ReadStatus(rest);
    return group;
}

} // namespace Brivane::CommServer
