#pragma once

#include <QString>

namespace Quillon {

// The directory config_teacher.ini is read from, ending in '/'. Set once by the program from its
// options, before it makes its windows; only read afterwards.
extern QString AppPath;

inline const QString ConfigFileName = QStringLiteral("config_teacher.ini");

// The directory of the running executable, ending in '/'.
QString ExecutableDirectory();

} // namespace Quillon
