#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Single-line inputs whose text goes into a field of a line: a line break pasted into one would
// end the line on the wire, so it becomes a blank as it arrives.
namespace Quillon {

// The text with each CR and each LF turned into a blank.
QString OneLine(QString text);

// The edit keeps its text on one line, whether typed, pasted or set; a validator it already has
// still decides after that.
void KeepOnOneLine(QLineEdit* edit);
// KeepOnOneLine for every plain text edit in the page (not the edits inside spin boxes and date
// editors, which parse their own text).
void KeepEditsOnOneLine(QWidget* page);

} // namespace Quillon
