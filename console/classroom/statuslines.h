#pragma once

#include <QByteArray>

#include <optional>

// The classroom's lines of the communication-server connection: the expressions the teacher
// sends and the statuses the class reports. Widget-free.
namespace Brivane::CommServer {

inline constexpr int icStudentStatus = 4;
inline constexpr int icTeacherStatus = 7;
inline constexpr int icClassStatus = 9;
inline constexpr int ocExpression = 7;

// 7: the expression number (the button's tag, 1..6).
QByteArray ExpressionLine(int expression);

// 4 and 7: one status (integer conversion; 0..7 meaningful, others for SetStatus to ignore).
int ReadStatus(QByteArray& rest);

// 9: first ReadStatus for the teacher's own status, then NextStatusGroup until it returns
// nullopt, applying each group as it comes:
//     SetOwnStatus(CommServer::ReadStatus(rest));
//     while (auto group = CommServer::NextStatusGroup(rest)) ...
struct TStatusGroup
{
    QByteArray first;
    QByteArray last;
    int status = 0;
};
// nullopt once `rest`, trimmed of codes <= 32, is empty; otherwise cuts three fields. Throws when
// the status does not convert (a group lacking its status reads an empty one and throws).
std::optional<TStatusGroup> NextStatusGroup(QByteArray& rest);

} // namespace Brivane::CommServer
