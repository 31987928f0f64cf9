/*
 * Counts the blocks of the followed chat document already taken, so NewLines returns only the
 * blocks after them.
 */
#include "console/classrecord/transcriptfollower.h"

#include "console/chat/rtfwriter.h"

#include <QTextBlock>

namespace Brivane {

void TTranscriptFollower::Follow(const QTextDocument* document)
{
    FDocument = document;
    FTaken = 0;
}

QStringList TTranscriptFollower::NewLines()
{
    QStringList lines;
    // An empty document gives no lines and leaves the count as it is.
    if (!FDocument || FDocument->isEmpty())
        return lines;
    // The walk starts at block number FTaken; when that is past the end, the block is invalid and
    // no lines are taken.
    for (QTextBlock block = FDocument->findBlockByNumber(FTaken); block.isValid(); block = block.next())
        lines += block.text();
    FTaken += static_cast<int>(lines.size());
    return lines;
}

QByteArray TTranscriptFollower::Rtf() const
{
    return FDocument ? WriteRtf(*FDocument) : QByteArray();
}

} // namespace Brivane
