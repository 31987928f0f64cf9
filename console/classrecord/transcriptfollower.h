#pragma once

#include <QPointer>
#include <QStringList>
#include <QTextDocument>

namespace Brivane {

// The lines of the chat's transcript not taken yet: each text block is one line, and the chat
// only ever appends blocks. Widget-free.
class TTranscriptFollower
{
public:
    void Follow(const QTextDocument* document);
    bool Following() const { return !FDocument.isNull(); }
    // The lines added since the last call, oldest first.
    QStringList NewLines();
    // The document's RTF as the chat's Save writes it; empty without a document.
    QByteArray Rtf() const;

private:
    QPointer<const QTextDocument> FDocument;
    int FTaken = 0;
};

} // namespace Brivane
