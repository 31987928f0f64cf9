/*
 * Builds the folder path of a new record from the root, a folder name made from the course, and
 * the start's minute, adding a number when that path is already taken.
 */
#include "console/classrecord/recordfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Brivane {

using namespace Qt::StringLiterals;

namespace {
constexpr int MaxFolderChars = 80;
}

QString DefaultRecordRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u"/Quillon"_s;
}

QString SafeFolderName(const QString& course)
{
    QString name;
    name.reserve(course.size());
    for (const QChar c : course) {
        // Each such character becomes one '_'.
        const bool reserved = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                              u"/\\:*?\"<>|"_s.contains(c);
        name += reserved ? u'_' : c;
    }
    // Whitespace runs fold to one space; the cut to 80 characters can end on a space, hence the
    // second trim.
    name = name.simplified().left(MaxFolderChars).trimmed();
    // For example "..Math" gives "Math", and "..." ends empty and gives "Class".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? u"Class"_s : name;
}

QString NewRecordFolder(const QString& root, const QString& course, const QDateTime& start)
{
    const QString base = root + u'/' + SafeFolderName(course) + u'/' + start.toString(u"yyyy-MM-dd hh-mm"_s);
    QString folder = base;
    // For example, when the minute's folder exists, " (2)" is tried, then " (3)".
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = base + u" (%1)"_s.arg(n);
    return folder;
}

} // namespace Brivane
