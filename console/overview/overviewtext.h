#pragma once

#include <QByteArrayView>
#include <QString>

// How the overview shows what came from the class: names on one short line, times of day in the
// teacher's locale, waits as minutes and seconds.
namespace Brivane {

// Characters of a name shown in the overview's tables and notifications.
inline constexpr qsizetype ShownNameChars = 100;

// A wire text cut to one line of at most maxChars characters, with an ellipsis when cut.
QString OneLine(QByteArrayView wire, qsizetype maxChars);
// The same for a text already converted.
QString OneLineText(const QString& text, qsizetype maxChars);
// A wire name cut to one line of ShownNameChars characters.
QString ShownName(QByteArrayView wire);
// The time of day in the locale's short format; empty for 0 (never).
QString ShownTime(qint64 msecsSinceEpoch);
// ISO 8601 with the offset from UTC, to the second; empty for 0 (never).
QString IsoTime(qint64 msecsSinceEpoch);
// "m:ss", or "h:mm:ss" from an hour on.
QString ShownWait(qint64 ms);

} // namespace Brivane
