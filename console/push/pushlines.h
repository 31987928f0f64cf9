#pragma once

#include <QByteArray>

// The push's lines of the communication-server connection. Widget-free.
namespace Brivane::CommServer {

inline constexpr int icPush = 1;
inline constexpr int ocPush = 1;

// 1: the three addresses and a boolean that is always "0".
QByteArray PushLine(const QByteArray& mainPage, const QByteArray& audio, const QByteArray& video);

// 1: the three addresses; anything after them stays unread in `rest`.
struct TPushedContent
{
    QByteArray mainPage;
    QByteArray audio;
    QByteArray video;
};
TPushedContent ReadPush(QByteArray& rest);

} // namespace Brivane::CommServer
