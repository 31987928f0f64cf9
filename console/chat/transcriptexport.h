#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace Brivane {

// The transcript's text, one line per text block.
QStringList TranscriptBlockTexts(const QTextDocument& document);
// The lines as UTF-8 plain text, each ending in a line feed.
QByteArray TranscriptText(const QStringList& lines);
// The lines as an HTML page, UTF-8, one paragraph each under the title; every text escaped, so
// nothing a student typed becomes markup or script.
QByteArray TranscriptHtml(const QString& title, const QStringList& lines);
// Saves the document as the path's suffix asks: ".html" or ".htm" HTML, ".txt" plain text, any
// other the RTF of "Save". Atomic like SaveRtfFile, and throws as it does.
void SaveTranscriptFile(const QTextDocument& document, const QString& path);

} // namespace Brivane
