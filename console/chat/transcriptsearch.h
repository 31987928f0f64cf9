#pragma once

#include <QList>
#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace Brivane {

// Every place the text occurs in the transcript, in order, each as a cursor selecting it: case
// does not matter, accents are matched as typed. None for an empty text.
QList<QTextCursor> FindInTranscript(const QTextDocument& document, const QString& text);

// The hit a walk from `current` lands on: forward or back, round from the last to the first and
// back; -1 when there is none.
int NextHit(int current, int count, bool backward);

} // namespace Brivane
