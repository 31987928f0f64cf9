/*
 * Builds the lines a program sends to the name server and parses the lines it receives. Outgoing
 * lines come from BuildPacket, or from PacketHeader and FieldSeparator joined by hand. An incoming
 * line first passes ReadCode, which checks the header and takes the code field. The reader chosen
 * for that code then consumes the rest field by field with NextField until it is empty.
 */
#include "common/core/nameserverprotocol.h"

#include "common/core/convert.h"
#include "common/core/wire.h"

namespace Quillon::NameServer {

QByteArray EffectivePassword(const QByteArray& typed)
{
    // A password that is empty once control characters are trimmed is sent as
    // BlankPasswordReplacement; any other is sent exactly as typed, untrimmed.
    return TrimControls(typed).isEmpty() ? BlankPasswordReplacement : typed;
}

QByteArray CredentialsLine(const QByteArray& code, const QByteArray& first, const QByteArray& last,
                           const QByteArray& password)
{
    return BuildPacket(JoinFields({code, first, last, password}));
}

QByteArray CourseChoiceLine(const QByteArray& course)
{
    return BuildPacket(course);
}

QByteArray AcknowledgementLine()
{
    // An acknowledgement is the bare header with no fields after it.
    return PacketHeader;
}

QByteArray GradeUploadLine(const QByteArray& course, const QByteArray& gradesText)
{
    QByteArray line;
    // Reserved once because the grades text holds every student's record and can be long.
    line.reserve(PacketHeader.size() + 2 * FieldSeparator.size() + course.size() + gradesText.size());
    line.append(PacketHeader).append(FieldSeparator).append(course).append(FieldSeparator).append(gradesText);
    return line;
}

std::optional<int> ReadCode(QByteArray& line)
{
    if (!CheckHeader(line))
        return std::nullopt;
    // A code field that does not convert gives nullopt, and the line counts as having no code.
    return TryStrToInt(NextField(line, FieldSeparator));
}

void ReadCourseList(QByteArray& rest, QList<QByteArray>& courses)
{
    while (!rest.isEmpty())
        courses.append(NextField(rest, FieldSeparator));
}

CommServerAddress ReadCommServer(QByteArray& rest)
{
    CommServerAddress address;
    address.host = TrimControls(NextField(rest, FieldSeparator));
    address.port = StrToInt(TrimControls(NextField(rest, FieldSeparator)));
    return address;
}

void ReadConsoleRoster(QByteArray& rest, TStudentList& roster)
{
    // Each roster line replaces the whole roster. Every student starts offline, with
    // FPushPermission set.
    roster.Clear();
    while (!rest.isEmpty()) {
        TStudent* student = roster.Add();
        student->FFirstName = NextField(rest, FieldSeparator);
        student->FLastName = NextField(rest, FieldSeparator);
        student->FStatus = ssOffline;
        student->FPushPermission = true;
    }
}

void ReadOfficeRoster(QByteArray& rest, TStudentList& roster)
{
    roster.Clear();
    while (!rest.isEmpty()) {
        TStudent* student = roster.Add();
        student->FStudentID = NextField(rest, FieldSeparator);
        student->FFirstName = NextField(rest, FieldSeparator);
        student->FLastName = NextField(rest, FieldSeparator);
        student->FEmail = NextField(rest, FieldSeparator);
        student->FGrades = NextField(rest, FieldSeparator);
    }
}

void ReadTitles(QByteArray& rest, QList<QByteArray>& columnTitles, QList<QByteArray>& groupTitleTexts)
{
    // Two fields, each a list split by ListSeparator. A field holding only control characters
    // trims to empty and adds no titles.
    QByteArray columns = TrimControls(NextField(rest, FieldSeparator));
    while (!columns.isEmpty())
        columnTitles.append(NextField(columns, ListSeparator));
    QByteArray groups = TrimControls(NextField(rest, FieldSeparator));
    while (!groups.isEmpty())
        groupTitleTexts.append(NextField(groups, ListSeparator));
}

} // namespace Quillon::NameServer
