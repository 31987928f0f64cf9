#pragma once

#include <QByteArray>

// The lines of joining the class and the server's own words, which the host handles. Widget-free.
namespace Brivane::CommServer {

inline constexpr int icIdentify = 0;
inline constexpr int icNotice = 8;
inline constexpr int icVerdict = 10;
inline constexpr int ocIdentification = 2; // shares its code with the public chat

// 2: the answer to icIdentify: names as typed at login and the course chosen at sign-in.
QByteArray IdentificationLine(const QByteArray& first, const QByteArray& last, const QByteArray& course);

// 8: the one field to show; anything after it stays unread.
QByteArray ReadNotice(QByteArray& rest);
// 10: the whole rest, separators included. Empties `rest`.
QByteArray ReadVerdict(QByteArray& rest);
// The verdict that ends the console: "Authentication Failed!" exactly.
bool IsAuthenticationFailure(const QByteArray& verdict);

} // namespace Brivane::CommServer
