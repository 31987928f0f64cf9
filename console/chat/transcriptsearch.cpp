/*
 * Finds every match of a text in the transcript, and steps a current-hit index round the list of
 * matches, wrapping at both ends.
 */
#include "console/chat/transcriptsearch.h"

#include <QTextDocument>

namespace Brivane {

QList<QTextCursor> FindInTranscript(const QTextDocument& document, const QString& text)
{
    QList<QTextCursor> hits;
    if (text.isEmpty())
        return hits;
    // Each search starts from the previous hit, after its selection, so matches never overlap. The
    // loop ends when find returns a null cursor.
    for (QTextCursor hit = document.find(text, 0); !hit.isNull(); hit = document.find(text, hit))
        hits += hit;
    return hits;
}

int NextHit(int current, int count, bool backward)
{
    if (count <= 0)
        return -1;
    // An index outside the list, such as -1 before any hit is chosen, lands on the first hit going
    // forward or the last going back.
    if (current < 0 || current >= count)
        return backward ? count - 1 : 0;
    // With count 3: back from 0 gives (0+2)%3 = 2, and forward from 2 gives 0.
    return backward ? (current + count - 1) % count : (current + 1) % count;
}

} // namespace Brivane
