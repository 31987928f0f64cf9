/*
 * Reads a document's raw characters and turns paragraph, line and frame separators into LF,
 * leaving every other character as it is.
 */
#include "common/ui/typedtext.h"

#include <QTextDocument>

namespace Quillon {

QString TypedText(const QTextDocument& document)
{
    QString text = document.toRawText();
    for (QChar& ch : text) {
        switch (ch.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the marks QTextDocument puts around a frame
        case 0xFDD1:
            ch = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace Quillon
