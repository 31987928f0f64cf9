/*
 * Builds the communication server's lines for push permission and for the two class switches. Each
 * line is the opcode with its fields, and every boolean is written by BoolToStr.
 */
#include "console/permission/permissionlines.h"

#include "common/core/convert.h"
#include "console/protocol/commserverprotocol.h"

namespace Brivane::CommServer {

using namespace Quillon;

QByteArray PushPermissionLine(const QByteArray& first, const QByteArray& last, bool granted)
{
    return BuildLine(ocPushPermission, {first, last, BoolToStr(granted)});
}

QByteArray OnlyPushToTeacherLine(bool checked)
{
    return BuildLine(ocOnlyPushToTeacher, {BoolToStr(checked)});
}

QByteArray DisablePrivateTalkingLine(bool checked)
{
    return BuildLine(ocDisablePrivateTalking, {BoolToStr(checked)});
}

} // namespace Brivane::CommServer
