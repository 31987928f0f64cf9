/*
 * Builds the chat's texts as wire bytes: the header lines of the transcript, what the transcript
 * shows of a received message and what the voice reads of it, and the teacher's typed text cut
 * into wire lines. The functions share no state. ShownMessage runs each received piece through
 * UnquotePiece before it counts its length.
 */
#include "console/chat/chattext.h"

#include "common/core/ansi.h"
#include "common/core/wire.h"
#include "console/chat/chatlines.h"

#include <QStringList>

namespace Brivane::ChatText {

QByteArray ChatHeader(int code, bool audio, const QByteArray& first, const QByteArray& last)
{
    // Only the private-chat code adds " in private"; any other code shows the last name unchanged.
    const QByteArray shownLast = code == CommServer::icPrivateChat ? last + " in private" : last;
    return (audio ? "[Audio from " : "[") + first + ' ' + shownLast + ']';
}

QByteArray AddressedHeader(bool audio, const QByteArray& first, const QByteArray& last,
                           const QByteArray& recipient)
{
    return (audio ? "[Audio " : "[") + first + ' ' + last + " to " + recipient + " in private]";
}

QByteArray UnquotePiece(const QByteArray& piece)
{
    return Quillon::UnquoteLine(piece);
}

TShownMessage ShownMessage(const QList<QByteArray>& received, qsizetype piecesLeft)
{
    constexpr char Ellipsis = '\x85'; // Windows-1252
    TShownMessage shown;
    // The character budget counts down across all lines, so it caps the whole message and not each
    // line.
    qsizetype charsLeft = ShownMessageChars;
    qsizetype notShown = piecesLeft;
    for (qsizetype i = 0; i < received.size(); ++i) {
        // This is checked before each piece, so once the lines or characters run out every piece
        // still in `received` is added to the count left out. With 600 pieces received and
        // piecesLeft 0, 500 lines are shown and notShown is 100.
        if (shown.lines.size() == ShownMessageLines || charsLeft == 0) {
            notShown += received.size() - i;
            break;
        }
        QByteArray line = UnquotePiece(received[i]);
        // A line longer than the budget is cut to exactly what is left and then gets one ellipsis
        // byte. The budget becomes 0 and the next pass stops. A line that fills the budget exactly
        // also leaves it at 0.
        if (line.size() > charsLeft) {
            line.truncate(charsLeft);
            line.append(Ellipsis);
            charsLeft = 0;
        } else {
            charsLeft -= line.size();
        }
        shown.lines.append(std::move(line));
    }
    // The spoken copy is taken before the note is appended, so the voice never reads the note.
    shown.spoken = shown.lines;
    if (notShown > 0)
        shown.lines.append(QByteArray(1, Ellipsis) + " (" + QByteArray::number(notShown) +
                           (notShown == 1 ? " more line" : " more lines") + " of this message not shown)");
    return shown;
}

QByteArray SpokenText(const QList<QByteArray>& pieces, QByteArrayView separator)
{
    QByteArray spoken;
    // The separator goes before the first piece too, so a non-empty separator also starts the
    // result.
    for (const QByteArray& piece : pieces) {
        spoken += separator;
        spoken += piece;
    }
    return spoken;
}

QList<QByteArray> InputLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // "a\n" splits into "a" and an empty string; the empty one is dropped, giving one line. An
    // empty text splits into a single empty string, which stays because it is the only one, so one
    // empty wire line is sent.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    QList<QByteArray> wire;
    wire.reserve(lines.size());
    for (const QString& line : std::as_const(lines))
        wire << Quillon::Ansi::ToWire(line);
    return wire;
}

} // namespace Brivane::ChatText
