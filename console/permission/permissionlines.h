#pragma once

#include <QByteArray>

// The push permission's lines of the communication-server connection. Widget-free.
namespace Brivane::CommServer {

inline constexpr int ocPushPermission = 5;
inline constexpr int ocOnlyPushToTeacher = 14;
inline constexpr int ocDisablePrivateTalking = 15;

// 5: the student's first and last name, granted "-1" or revoked "0".
QByteArray PushPermissionLine(const QByteArray& first, const QByteArray& last, bool granted);
// 14 and 15: the check box's state after the click.
QByteArray OnlyPushToTeacherLine(bool checked);
QByteArray DisablePrivateTalkingLine(bool checked);

} // namespace Brivane::CommServer
