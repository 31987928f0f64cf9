#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace Brivane {

// Whether a message names the teacher: the teacher's first or last name as a word of its own
// (ASCII letters folded) in one of its lines.
bool NamesTeacher(const QList<QByteArray>& lines, QByteArrayView first, QByteArrayView last);

} // namespace Brivane
