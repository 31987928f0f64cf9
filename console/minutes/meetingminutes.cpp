/*
 * Turns the minutes' texts and date into wire bytes and packs them into one code 11 line.
 */
#include "console/minutes/meetingminutes.h"

#include "common/core/ansi.h"
#include "common/core/wire.h"
#include "console/protocol/commserverprotocol.h"

#include <QLocale>
#include <QStringList>

namespace Brivane::MeetingMinutes {

QList<QByteArray> TextLines(const QString& text)
{
    QList<QByteArray> lines;
    if (text.isEmpty())
        return lines;
    QStringList pieces = text.split(u'\n');
    // For example, "a\nb\n" splits into "a", "b" and "". The empty last piece is dropped, which
    // leaves two lines, while "a\n\nb" keeps its empty middle line.
    if (pieces.constLast().isEmpty())
        pieces.removeLast();
    for (const QString& piece : std::as_const(pieces))
        lines << Quillon::Ansi::ToWire(piece);
    return lines;
}

QByteArray MinutesLine(const QString& purpose, const QDate& date, const QString& agenda,
                       const QString& conclusion)
{
    return CommServer::BuildLine(ocMeetingInfo, {Quillon::JoinLines(TextLines(purpose)), ShortDate(date),
                                                 Quillon::JoinLines(TextLines(agenda)),
                                                 Quillon::JoinLines(TextLines(conclusion))});
}

QByteArray ShortDate(const QDate& date)
{
    // The system locale is read on each call, so the same date can come out differently on
    // workstations with other regional settings.
    return Quillon::Ansi::ToWire(QLocale::system().toString(date, QLocale::ShortFormat));
}

} // namespace Brivane::MeetingMinutes
