/*
 * Turns wire bytes, texts and epoch times into what the overview shows. OneLine and OneLineText
 * pass through Quillon's readable conversion, limited to one line and maxChars, and then
 * EndAtReturn cuts at the first carriage return; ShownName is OneLine at ShownNameChars. Both time
 * formats give an empty string for 0.
 */
#include "console/overview/overviewtext.h"

#include "common/core/readabletext.h"

#include <QDateTime>
#include <QLocale>

namespace Brivane {

namespace {

// Readable ends the line at LF; a CR would still break it in a cell or a notification.
QString EndAtReturn(QString shown)
{
    // Everything from the first CR on is dropped and Quillon::Ellipsis appended, so "ab\rcd" shows
    // as "ab" followed by the ellipsis.
    const qsizetype lineEnd = shown.indexOf(u'\r');
    if (lineEnd >= 0) {
        shown.truncate(lineEnd);
        shown += Quillon::Ellipsis;
    }
    return shown;
}

} // namespace

QString OneLine(QByteArrayView wire, qsizetype maxChars)
{
    return EndAtReturn(Quillon::ReadableWire(wire, maxChars, 1));
}

QString OneLineText(const QString& text, qsizetype maxChars)
{
    return EndAtReturn(Quillon::Readable(text, maxChars, 1));
}

QString ShownName(QByteArrayView wire)
{
    return OneLine(wire, ShownNameChars);
}

QString ShownTime(qint64 msecsSinceEpoch)
{
    if (msecsSinceEpoch == 0)
        return {};
    // Only the local time of day is shown; the date is dropped.
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).time(), QLocale::ShortFormat);
}

QString IsoTime(qint64 msecsSinceEpoch)
{
    if (msecsSinceEpoch == 0)
        return {};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    // Fixed to the offset in force at that moment, so the ISO text carries that offset.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QString ShownWait(qint64 ms)
{
    // A negative wait counts as 0. For example, 65000 ms is 65 s and shows "1:05"; 3725000 ms is
    // 3725 s and shows "1:02:05".
    const qint64 seconds = qMax<qint64>(ms, 0) / 1000;
    const QChar zero(u'0');
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

} // namespace Brivane
