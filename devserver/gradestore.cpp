/*
 * Keeps each course's uploaded grades in one text file per course in the state directory. Store
 * merges new records over what Load reads back, sorts the identifiers and rewrites the whole file
 * atomically. Load checks that the first entry names the same course and returns pairs of
 * identifier and grades. Encode turns course names into file names and keys and values into
 * escaped text, which Load's percent decoding reverses.
 */
#include "devserver/gradestore.h"

#include "common/core/ansi.h"
#include "common/core/error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Quillon::DevServer {

namespace {

constexpr char CourseKey[] = "course";

// Printable ASCII stays readable; '%', '=' and every other byte become %XX.
QByteArray Encode(QByteArrayView bytes, bool forFileName)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // File names keep only letters, digits, '-' and '_', so "Math 101" becomes "Math%20101".
        // Text keeps 0x21 to 0x7E except '%' and '=', so a blank becomes %20 and the first '='
        // always splits key from value.
        const bool keep = forFileName ? ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
                                         (u >= 'a' && u <= 'z') || u == '-' || u == '_')
                                      : (u > 0x20 && u < 0x7F && u != '%' && u != '=');
        if (keep) {
            out.append(c);
        } else {
            out.append('%');
            out.append(Hex[u >> 4]);
            out.append(Hex[u & 0xF]);
        }
    }
    return out;
}

} // namespace

GradeStore::GradeStore(QString directory) : FDirectory(std::move(directory)) {}

QString GradeStore::FileOf(const QByteArray& course) const
{
    // Encoding the course keeps slashes and dots out of the file name.
    return FDirectory + u'/' + QString::fromLatin1(Encode(course, true)) + u".grades"_s;
}

QHash<QByteArray, QByteArray> GradeStore::Load(const QByteArray& course) const
{
    QHash<QByteArray, QByteArray> grades;
    QFile file(FileOf(course));
    // No file yet means no grades, not an error.
    if (!file.exists())
        return grades;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"Cannot read the stored grades %1: %2"_s.arg(file.fileName(), file.errorString()));
    int lineNumber = 0;
    bool courseSeen = false;
    while (!file.atEnd()) {
        ++lineNumber;
        // Trimming cannot cut a value, because encoded keys and values hold no blanks.
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            throw Error(
                u"%1:%2: damaged line, expected identifier=grades"_s.arg(file.fileName()).arg(lineNumber));
        const QByteArray key = QByteArray::fromPercentEncoding(line.left(equals));
        const QByteArray value = QByteArray::fromPercentEncoding(line.mid(equals + 1));
        // The first entry must be course=<the course> byte for byte, so a file holding another
        // course's grades is refused.
        if (!courseSeen) {
            if (key != CourseKey || value != course)
                throw Error(u"%1: the file does not hold the grades of '%2'"_s.arg(file.fileName(),
                                                                                   Ansi::ToDisplay(course)));
            courseSeen = true;
            continue;
        }
        // A repeated identifier keeps its last value.
        grades.insert(key, value);
    }
    if (file.error() != QFileDevice::NoError)
        throw Error(u"Cannot read the stored grades %1: %2"_s.arg(file.fileName(), file.errorString()));
    return grades;
}

void GradeStore::Store(const QByteArray& course, const QList<GradeRecord>& records) const
{
    // A damaged or foreign file throws here, so Store never overwrites one. Otherwise the records
    // replace any stored entry with the same identifier.
    QHash<QByteArray, QByteArray> grades = Load(course);
    for (const GradeRecord& record : records)
        grades.insert(record.id, record.grades);

    QList<QByteArray> ids = grades.keys();
    // Sorting the identifiers makes the same grades always produce the same file.
    std::sort(ids.begin(), ids.end());
    QByteArray text =
        "# Grades uploaded to quillon-devserver: identifier=grades, bytes outside printable ASCII as %XX\n";
    text += CourseKey + QByteArray("=") + Encode(course, false) + '\n';
    for (const QByteArray& id : ids)
        text += Encode(id, false) + '=' + Encode(grades.value(id), false) + '\n';

    if (!QDir().mkpath(FDirectory))
        throw Error(u"Cannot create the state directory %1"_s.arg(FDirectory));
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous grades intact.
    QSaveFile file(FileOf(course));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(u"Cannot write the grades %1: %2"_s.arg(file.fileName(), file.errorString()));
}

} // namespace Quillon::DevServer
