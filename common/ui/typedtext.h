#pragma once

#include <QString>

class QTextDocument;

namespace Quillon {

// The text of a multi-line input as typed, lines separated by LF. Unlike toPlainText it keeps a
// no-break space a no-break space (0xA0 on the wire), not a blank.
QString TypedText(const QTextDocument& document);

} // namespace Quillon
