#pragma once

#include <QByteArrayView>
#include <QString>

// Outside texts cut to what a person reads: a box or a label laid out over megabytes of text
// freezes the window for seconds, and nobody reads past the first screen anyway.
namespace Quillon {

// Characters and lines a box shows of a text before cutting it.
inline constexpr qsizetype ReadableChars = 1000;
inline constexpr qsizetype ReadableLines = 20;
// Bytes of a bad field an error text quotes.
inline constexpr qsizetype QuotedFieldBytes = 40;
inline constexpr QChar Ellipsis = QChar(0x2026);

// The text itself when short enough, else its start up to ReadableChars characters or
// ReadableLines lines, whichever comes first, with an ellipsis.
QString Readable(const QString& text, qsizetype maxChars = ReadableChars, qsizetype maxLines = ReadableLines);
// Readable for a Windows-1252 wire text, converting only the start it shows: one byte is one
// character there, so a field of megabytes costs no more than a short one.
QString ReadableWire(QByteArrayView wire, qsizetype maxChars = ReadableChars,
                     qsizetype maxLines = ReadableLines);
bool IsReadable(const QString& text, qsizetype maxChars = ReadableChars, qsizetype maxLines = ReadableLines);

// A name or list entry from the wire, shown on one line: ReadableWire cut at its first line break.
QString ReadableEntry(QByteArrayView wire);

// Characters of a line a text view is given to wrap: a view wraps a line without blanks in a time
// that grows with the square of its length (a megabyte takes minutes), so longer lines are broken.
inline constexpr qsizetype WrappedLineChars = 1000;

// The whole text, with a line break after every maxLineChars characters of a longer line (never
// between the halves of a character): nothing is left out, a view lays it out in time.
QString Wrapped(const QString& text, qsizetype maxLineChars = WrappedLineChars);

// A wire field as an error text quotes it: its first QuotedFieldBytes bytes, with an ellipsis
// when there were more.
QString QuotedField(QByteArrayView field);

} // namespace Quillon
