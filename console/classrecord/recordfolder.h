#pragma once

#include <QDateTime>
#include <QString>

namespace Brivane {

// Where class records go unless the teacher chose another place: <documents>/Quillon.
QString DefaultRecordRoot();
// A course name as one folder name: no separators, no control or reserved characters, no dots
// alone, cut to a readable length; "Class" when nothing is left.
QString SafeFolderName(const QString& course);
// The folder of a class that started at `start`: <root>/<course>/<yyyy-mm-dd hh-mm>, with " (2)",
// " (3)" ... when a record of that minute exists. Not created.
QString NewRecordFolder(const QString& root, const QString& course, const QDateTime& start);

} // namespace Brivane
