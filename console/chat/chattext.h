#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The texts of the chat as wire bytes: the header lines of the transcript, the pieces shown and
// spoken, and the teacher's input cut into lines. Widget-free.
namespace Brivane::ChatText {

// Codes 2 and 12: "[Jane Doe]", "[Audio from Jane Doe in private]" (12 adds " in private").
QByteArray ChatHeader(int code, bool audio, const QByteArray& first, const QByteArray& last);
// Code 13: "[Teacher Roe to Jane Doe in private]", "[Audio Teacher Roe to Jane Doe in private]".
QByteArray AddressedHeader(bool audio, const QByteArray& first, const QByteArray& last,
                           const QByteArray& recipient);

// A received piece as it was typed. The line encoding quotes a line holding a blank or a control
// character: one blank in front, one behind, every blank inside doubled. Such a piece is given
// back unquoted; any other piece as it is.
QByteArray UnquotePiece(const QByteArray& piece);

// How much of one message the transcript shows: a person reads no further, and laying out
// millions of lines would keep the window from answering for seconds.
inline constexpr qsizetype ShownMessageLines = 500;
inline constexpr qsizetype ShownMessageChars = 50000;

// What the transcript shows of a message whose first pieces are `received` and which had
// `piecesLeft` more: the pieces unquoted, up to ShownMessageLines lines and ShownMessageChars
// characters (a line cut short ends in an ellipsis), then, when lines were left out, a line
// saying how many.
struct TShownMessage
{
    QList<QByteArray> lines;
    QList<QByteArray> spoken; // the message lines without the note
};
TShownMessage ShownMessage(const QList<QByteArray>& received, qsizetype piecesLeft);

// What the voice reads: the separator before every piece (a blank for 2 and 12, none for 13).
QByteArray SpokenText(const QList<QByteArray>& pieces, QByteArrayView separator);

// The teacher's input as wire lines; a line break at the very end starts no line.
QList<QByteArray> InputLines(const QString& text);

} // namespace Brivane::ChatText
