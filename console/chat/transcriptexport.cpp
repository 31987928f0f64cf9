/*
 * Turns the transcript document into the file a save writes: the text of each block, either joined
 * as UTF-8 plain text or set in an HTML page with every line escaped. The format follows the
 * path's suffix, and every format is written through SaveRtfFile.
 */
#include "console/chat/transcriptexport.h"

#include "console/chat/rtfwriter.h"
#include "console/chat/transcriptfile.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace Brivane {

QStringList TranscriptBlockTexts(const QTextDocument& document)
{
    QStringList lines;
    // A QTextDocument always holds at least one block, so an empty one would otherwise give one
    // empty line. Here it gives none: an empty text file, or a page with no paragraphs.
    if (document.isEmpty())
        return lines;
    lines.reserve(document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.text();
    return lines;
}

QByteArray TranscriptText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    return text.toUtf8();
}

QByteArray TranscriptHtml(const QString& title, const QStringList& lines)
{
    QString html = u"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"_s +
                   title.toHtmlEscaped() + u"</title>\n</head>\n<body>\n"_s;
    for (const QString& line : lines)
        html += u"<p>"_s + line.toHtmlEscaped() + u"</p>\n"_s;
    html += u"</body>\n</html>\n"_s;
    return html.toUtf8();
}

void SaveTranscriptFile(const QTextDocument& document, const QString& path)
{
    // The suffix is compared lower-cased, so "Class.HTML" is saved as HTML. A path with no suffix
    // falls through to RTF.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"html"_s || suffix == u"htm"_s)
        SaveRtfFile(TranscriptHtml(u"Chat transcript"_s, TranscriptBlockTexts(document)), path);
    else if (suffix == u"txt"_s)
        SaveRtfFile(TranscriptText(TranscriptBlockTexts(document)), path);
    else
        SaveRtfFile(document, path);
}

} // namespace Brivane
