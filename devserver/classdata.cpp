/*
 * Reads a UTF-8 class file into ClassData, and offers lookups plus a roster built from a course's
 * students. LoadClassData checks the bytes and drops carriage returns, then Parser walks the text
 * line by line. A section header finishes and checks the previous record and opens a new one; each
 * key = value goes, by the current section, to a handler that fills the newest record, with every
 * value first checked to fit on the wire. At the end the last record is checked, and every course
 * a teacher names must exist. Any fault throws Error with the file name and a line number.
 */
#include "devserver/classdata.h"

#include "common/core/ansi.h"
#include "common/core/convert.h"
#include "common/core/error.h"
#include "common/core/wire.h"

#include <QFile>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

namespace {

// ASCII letters only; any byte from 0x80 up compares exactly.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-blind ASCII comparison, with control characters trimmed from the typed side only: "smith"
// matches a stored "Smith", but a stored name is used as it is.
bool SameName(QByteArrayView typed, QByteArrayView stored)
{
    const QByteArray a = TrimControls(typed);
    if (a.size() != stored.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(stored[i]))
            return false;
    }
    return true;
}

// None holds until the first section header.
enum class Section { None, Teacher, Course, Chatter };

// Reads the class file line by line: "[section]" starts a new record, "key = value" fills it.
class Parser
{
public:
    explicit Parser(QString fileName) : FFileName(std::move(fileName)) {}

    ClassData Parse(const QString& text);

private:
    // Prefixes the file name and the current line, e.g. "class.txt:12: empty column title".
    [[noreturn]] void Fail(const QString& message) const
    {
        throw Error(u"%1:%2: %3"_s.arg(FFileName).arg(FLineNumber).arg(message));
    }

    QByteArray Wire(const QString& text) const;
    QList<QByteArray> List(const QString& value) const;
    void Entry(const QString& key, const QString& value);
    void TeacherEntry(const QString& key, const QString& value);
    void CourseEntry(const QString& key, const QString& value);
    void ChatterEntry(const QString& key, const QString& value);
    void Student(const QString& value);
    void CheckGroup(const QByteArray& group) const;
    void FinishRecord();
    void CheckCourses();

    QString FFileName;
    int FLineNumber = 0;
    Section FSection = Section::None;
    // The header line of the record being read, quoted when FinishRecord rejects it.
    int FRecordLine = 0;
    ClassData FData;
    QList<int> FTeacherLines; // where each teacher starts, for faults found at the end
    // Cleared at each [course], so an identifier may repeat across courses but not within one.
    QSet<QByteArray> FStudentIds;
};

ClassData Parser::Parse(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    for (const QString& raw : lines) {
        ++FLineNumber;
        // Trimmed first, so indented comments, headers and entries all count.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                Fail(u"a section header must end in ']'"_s);
            // Runs while FSection still names the old section, so the record just ended is the one
            // checked. A second [chatter] adds no record; its entries join the one Chatter.
            FinishRecord();
            // "[ Teacher ]" gives "teacher".
            const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
            FRecordLine = FLineNumber;
            if (name == u"teacher") {
                FSection = Section::Teacher;
                FData.teachers.append(Teacher());
                FTeacherLines.append(FLineNumber);
            } else if (name == u"course") {
                FSection = Section::Course;
                FData.courses.append(Course());
                FStudentIds.clear();
            } else if (name == u"chatter") {
                FSection = Section::Chatter;
            } else {
                Fail(u"unknown section [%1]; expected [teacher], [course] or [chatter]"_s.arg(name));
            }
            continue;
        }
        // The first '=' splits, so the value may hold more of them; keys are lowercased, while
        // values keep their case.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            Fail(u"expected 'key = value' or a [section]"_s);
        Entry(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    // End-of-file faults report the line after the last one counted.
    ++FLineNumber;
    FinishRecord();
    CheckCourses();
    return FData;
}

QByteArray Parser::Wire(const QString& text) const
{
    const QByteArray wire = Ansi::ToWire(text);
    // A value that does not come back unchanged from the wire encoding is refused.
    if (Ansi::ToDisplay(wire) != text)
        Fail(u"'%1' holds a character that Windows-1252 cannot carry"_s.arg(text));
    if (wire.contains(FieldSeparator))
        Fail(u"'%1' holds \"$$$\", which would split the field on the wire"_s.arg(text));
    // Values are trimmed, so a tab or other byte below 0x20 can only sit inside one, and it fails.
    for (const char c : wire) {
        if (static_cast<unsigned char>(c) < 0x20)
            Fail(u"'%1' holds a control character"_s.arg(text));
    }
    return wire;
}

QList<QByteArray> Parser::List(const QString& value) const
{
    QList<QByteArray> items;
    // An empty value gives no items rather than one empty item; "a; ;b" still yields an empty
    // middle item.
    if (value.isEmpty())
        return items;
    for (const QString& item : value.split(u';'))
        items.append(Wire(item.trimmed()));
    return items;
}

void Parser::Entry(const QString& key, const QString& value)
{
    switch (FSection) {
    case Section::Teacher:
        return TeacherEntry(key, value);
    case Section::Course:
        return CourseEntry(key, value);
    case Section::Chatter:
        return ChatterEntry(key, value);
    case Section::None:
        break;
    }
    // Reached only before the first header.
    Fail(u"'%1' before any [section]"_s.arg(key));
}

void Parser::TeacherEntry(const QString& key, const QString& value)
{
    Teacher& teacher = FData.teachers.back();
    // A repeated key overwrites, except course, which adds one more.
    if (key == u"first")
        teacher.first = Wire(value);
    else if (key == u"last")
        teacher.last = Wire(value);
    else if (key == u"password")
        teacher.password = Wire(value);
    else if (key == u"course")
        teacher.courses.append(Wire(value));
    else
        Fail(u"unknown teacher key '%1'; expected first, last, password or course"_s.arg(key));
}

void Parser::CourseEntry(const QString& key, const QString& value)
{
    Course& course = FData.courses.back();
    if (key == u"name") {
        course.name = Wire(value);
    } else if (key == u"columns") {
        // A second columns line replaces the list.
        course.columns = List(value);
        for (const QByteArray& title : course.columns) {
            if (title.isEmpty())
                Fail(u"empty column title"_s);
        }
    } else if (key == u"groups") {
        // Checked against the columns known so far, hence columns must come first.
        course.groups = List(value);
        for (const QByteArray& group : course.groups)
            CheckGroup(group);
    } else if (key == u"material") {
        course.material.append(Wire(value));
    } else if (key == u"student") {
        Student(value);
    } else {
        Fail(u"unknown course key '%1'; expected name, columns, groups, material or student"_s.arg(key));
    }
}

void Parser::ChatterEntry(const QString& key, const QString& value)
{
    Phrase phrase;
    // Splits on the two characters backslash and n, not on a line end: "Hello\n  class" becomes
    // the phrase "Hello", "class".
    for (const QString& line : value.split(u"\\n"_s))
        phrase.append(Wire(line.trimmed()));
    Chatter& chatter = FData.chatter;
    if (key == u"public")
        chatter.publicChat.append(phrase);
    else if (key == u"private")
        chatter.privateChat.append(phrase);
    else if (key == u"answer")
        chatter.answers.append(phrase);
    else if (key == u"notice")
        chatter.notices.append(phrase);
    else
        Fail(u"unknown chatter key '%1'; expected public, private, answer or notice"_s.arg(key));
}

void Parser::Student(const QString& value)
{
    const QStringList parts = value.split(u'|');
    // Four fields, or five with grades; the e-mail may be empty.
    if (parts.size() < 4 || parts.size() > 5)
        Fail(u"a student is 'id | first | last | e-mail | grades'"_s);
    SampleStudent student;
    student.id = Wire(parts[0].trimmed());
    student.first = Wire(parts[1].trimmed());
    student.last = Wire(parts[2].trimmed());
    student.email = Wire(parts[3].trimmed());
    if (parts.size() == 5)
        student.grades = Wire(parts[4].trimmed());
    if (student.id.isEmpty() || student.first.isEmpty() || student.last.isEmpty())
        Fail(u"a student needs an identifier, a first name and a last name"_s);
    if (FStudentIds.contains(student.id))
        Fail(u"student identifier '%1' used twice in this course"_s.arg(Ansi::ToDisplay(student.id)));
    FStudentIds.insert(student.id);
    Course& course = FData.courses.back();
    // Grades count as semicolons plus one: "A;B;C" is 3 values and needs at least 3 columns. Fewer
    // values than columns pass.
    const qsizetype values = student.grades.isEmpty() ? 0 : student.grades.count(';') + 1;
    if (values > course.columns.size())
        Fail(u"%1 grade values but the course has %2 columns (give 'columns' before the students)"_s
                 .arg(values)
                 .arg(course.columns.size()));
    course.students.append(student);
}

void Parser::CheckGroup(const QByteArray& group) const
{
    QByteArray rest = group;
    // Three fields cut by PairSeparator, with nothing left over.
    const QByteArray name = NextField(rest, PairSeparator);
    const auto first = TryStrToInt(NextField(rest, PairSeparator));
    const auto last = TryStrToInt(NextField(rest, PairSeparator));
    // Grade columns start at 3, so 4 titles make 6 the last. First 3 with last 6 passes, while
    // last 7 fails, as does a first above the last.
    const qsizetype lastColumn = FData.courses.back().columns.size() + 2;
    if (name.isEmpty() || !first || !last || !rest.isEmpty())
        Fail(u"group title '%1' is not name:first:last"_s.arg(Ansi::ToDisplay(group)));
    if (*first < 3 || *first > *last || *last > lastColumn)
        Fail(u"group title '%1' must cover columns between 3 and %2 (grade columns count from 3; "
             "give 'columns' first)"_s.arg(Ansi::ToDisplay(group))
                 .arg(lastColumn));
}

void Parser::FinishRecord()
{
    if (FSection == Section::Teacher) {
        const Teacher& teacher = FData.teachers.back();
        if (teacher.first.isEmpty() || teacher.last.isEmpty() || teacher.password.isEmpty())
            Fail(u"the [teacher] from line %1 needs first, last and password"_s.arg(FRecordLine));
    } else if (FSection == Section::Course) {
        const Course& course = FData.courses.back();
        if (course.name.isEmpty())
            Fail(u"the [course] from line %1 needs a name"_s.arg(FRecordLine));
        // Stops before the last course, the one just finished, so it is compared only with earlier
        // ones.
        for (qsizetype i = 0; i + 1 < FData.courses.size(); ++i) {
            if (FData.courses[i].name == course.name)
                Fail(u"course '%1' defined twice"_s.arg(Ansi::ToDisplay(course.name)));
        }
    }
}

void Parser::CheckCourses()
{
    for (qsizetype t = 0; t < FData.teachers.size(); ++t) {
        for (const QByteArray& name : FData.teachers[t].courses) {
            if (FData.FindCourse(name) == nullptr) {
                // Points the error at that teacher's header.
                FLineNumber = FTeacherLines[t];
                Fail(u"the teacher teaches '%1', which no [course] defines"_s.arg(Ansi::ToDisplay(name)));
            }
        }
    }
    // With no teachers the loop above does nothing. The reported line becomes 0, since the fault
    // belongs to the whole file.
    if (FData.teachers.isEmpty()) {
        FLineNumber = 0;
        Fail(u"no [teacher] defined"_s);
    }
}

} // namespace

const Teacher* ClassData::FindTeacher(QByteArrayView first, QByteArrayView last) const
{
    // The first match in file order wins.
    for (const Teacher& teacher : teachers) {
        if (SameName(first, teacher.first) && SameName(last, teacher.last))
            return &teacher;
    }
    return nullptr;
}

const Course* ClassData::FindCourse(QByteArrayView name) const
{
    for (const Course& course : courses) {
        // Exact bytes, unlike the case-blind teacher names.
        if (course.name == name)
            return &course;
    }
    return nullptr;
}

ClassData LoadClassData(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"Cannot read the class file %1: %2"_s.arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 are replaced in decoding, so the text no longer encodes back
    // to them.
    if (text.toUtf8() != bytes)
        throw Error(u"%1 is not UTF-8 text"_s.arg(fileName));
    // Removes every carriage return, so CRLF files parse like LF ones.
    text.remove(u'\r');
    return Parser(fileName).Parse(text);
}

QList<SampleStudent> ClassRoster(const Course& course, int count)
{
    const QList<SampleStudent>& sample = course.students;
    // A negative count gives the whole sample; a count not above its size gives its first count
    // students.
    if (count < 0)
        return sample;
    if (count <= sample.size())
        return sample.first(count);

    QList<SampleStudent> roster = sample;
    QSet<QByteArray> ids;
    for (const SampleStudent& student : sample)
        ids.insert(student.id);
    const qsizetype n = sample.size();
    for (int i = static_cast<int>(n); i < count; ++i) {
        SampleStudent extra;
        // "x" plus the position counted from 1, lengthened with 'x' until unused: with a sample id
        // "x4", the fourth student becomes "x4x".
        extra.id = "x" + QByteArray::number(i + 1);
        while (ids.contains(extra.id))
            extra.id.append('x');
        ids.insert(extra.id);
        if (n > 0) {
            // Names mix sample students: with 3 sample students and i = 4, the first name comes
            // from sample[1] and the last from sample[(1 + 12 + 1) % 3] = sample[2].
            extra.first = sample[i % n].first;
            extra.last = sample[(i / n + 3 * i + 1) % n].last;
        } else {
            // With no sample at all, the name is "Student" and the number.
            extra.first = "Student";
            extra.last = QByteArray::number(i + 1);
        }
        extra.email = "student" + QByteArray::number(i + 1) + "@example.org";
        roster.append(extra);
    }
    return roster;
}

} // namespace Quillon::DevServer
