#include "common/core/wire.h"

#include "common/core/error.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace Quillon {

namespace {

constexpr char QuoteChar = ' ';

bool IsControlOrBlank(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// The blanks in the line when it goes quoted (it holds a control character, a blank or the line
// delimiter), -1 when it goes as it is.
qsizetype QuotedBlanks(QByteArrayView line)
{
    bool needsQuotes = false;
    qsizetype blanks = 0;
    for (const char c : line) {
        blanks += c == QuoteChar;
        needsQuotes |= IsControlOrBlank(c) || c == LineDelimiter;
    }
    return needsQuotes ? blanks : -1;
}

// Writes the line quoted at out (one blank in front, one behind, every blank inside doubled) and
// returns where it ends.
char* WriteQuoted(char* out, QByteArrayView line)
{
    *out++ = QuoteChar;
    for (const char c : line) {
        *out++ = c;
        if (c == QuoteChar)
            *out++ = QuoteChar;
    }
    *out++ = QuoteChar;
    return out;
}

// Where the text ends once the characters of code 32 or below at its end are left off.
qsizetype EndOfSignificant(QByteArrayView text)
{
    qsizetype end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return end;
}

// Where the text's first and last characters above code 32 begin and end.
std::pair<qsizetype, qsizetype> SignificantSpan(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return {begin, end};
}

} // namespace

void NextField(QByteArray& S, QByteArrayView Sep, QByteArray& Field)
{
    const qsizetype p = Sep.isEmpty() ? -1 : S.indexOf(Sep);
    if (p < 0) {
        Field = std::move(S);
        S = QByteArray();
        return;
    }
    Field = S.left(p);
    S.remove(0, p + Sep.size());
}

QByteArray NextField(QByteArray& S, QByteArrayView Sep)
{
    QByteArray field;
    NextField(S, Sep, field);
    return field;
}

QByteArray BuildPacket(QByteArrayView Payload)
{
    // A line break inside a field would end the line there and send the rest as a line of its
    // own; refused before anything is written.
    if (Payload.contains('\r') || Payload.contains('\n'))
        throw Error(u"A text to send holds a line break; nothing was sent."_s);
    QByteArray packet;
    packet.reserve(PacketHeader.size() + FieldSeparator.size() + Payload.size());
    packet.append(PacketHeader).append(FieldSeparator).append(Payload);
    return packet;
}

QByteArray JoinFields(const QList<QByteArray>& fields)
{
    return fields.join(FieldSeparator);
}

QByteArray JoinLines(const QList<QByteArray>& Lines)
{
    if (Lines.size() == 1 && Lines.front().isEmpty())
        return QByteArray(2, QuoteChar);
    if (Lines.isEmpty())
        return QByteArray();
    // The exact size first, so the field is written into one allocation.
    QVarLengthArray<qsizetype, 256> blanks(Lines.size());
    qsizetype size = Lines.size() - 1;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        blanks[i] = QuotedBlanks(Lines[i]);
        size += Lines[i].size() + (blanks[i] < 0 ? 0 : blanks[i] + 2);
    }
    QByteArray result(size, Qt::Uninitialized);
    char* out = result.data();
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (i > 0)
            *out++ = LineDelimiter;
        const QByteArray& line = Lines[i];
        if (blanks[i] < 0) {
            std::memcpy(out, line.constData(), static_cast<std::size_t>(line.size()));
            out += line.size();
        } else {
            out = WriteQuoted(out, line);
        }
    }
    return result;
}

QList<QByteArray> ReadLines(QByteArray& rest)
{
    return ReadLines(rest, std::numeric_limits<qsizetype>::max()).pieces;
}

TLinesRead ReadLines(QByteArray& rest, qsizetype maxPieces)
{
    // One walk over the line. The rest is only controls once a cut has passed the last
    // significant character, which is found once from the end instead of searched for per piece.
    // Pieces are copied straight out of the line into a list sized once; those past maxPieces
    // are only counted.
    TLinesRead read;
    const qsizetype significant = EndOfSignificant(rest);
    if (significant == 0)
        return read;
    const char* data = rest.constData();
    // A delimiter before the last significant character starts one more piece.
    const qsizetype total = 1 + std::count(data, data + significant - 1, LineDelimiter);
    const qsizetype kept = std::min(total, maxPieces);
    read.pieces.reserve(kept);
    read.piecesLeft = total - kept;
    qsizetype from = 0;
    while (read.pieces.size() < kept) {
        const char* at =
            static_cast<const char*>(std::memchr(data + from, LineDelimiter, rest.size() - from));
        if (at == nullptr) {
            // The last piece: the whole rest, shared instead of copied when nothing was cut.
            read.pieces.append(from == 0 ? rest : rest.sliced(from));
            rest.clear();
            return read;
        }
        const QByteArrayView piece(data + from, at - (data + from));
        if (!read.pieces.isEmpty() && read.pieces.back() == piece) {
            // A piece like the one before (a run of empty or blank lines) shares its bytes.
            const QByteArray same = read.pieces.back();
            read.pieces.append(same);
        } else {
            read.pieces.append(piece.toByteArray());
        }
        from = at - data + 1;
    }
    if (read.piecesLeft > 0) {
        // The last piece holds the last significant character and ends at the delimiter after it.
        const char* at = static_cast<const char*>(
            std::memchr(data + significant - 1, LineDelimiter, rest.size() - (significant - 1)));
        if (at == nullptr) {
            rest.clear();
            return read;
        }
        from = at - data + 1;
    }
    rest.remove(0, from);
    return read;
}

QByteArray UnquoteLine(const QByteArray& piece)
{
    constexpr char Quote = ' ';
    if (piece.size() < 2 || piece.front() != Quote || piece.back() != Quote)
        return piece;
    QByteArray text;
    text.reserve(piece.size() - 2);
    const qsizetype end = piece.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        if (piece[i] == Quote) {
            // Inside the quotes a blank only comes doubled; a single one means the piece was not
            // written by the encoding, and is shown as received.
            if (i + 1 >= end || piece[i + 1] != Quote)
                return piece;
            ++i;
        }
        text.append(piece[i]);
    }
    return text;
}

bool CheckHeader(QByteArray& line)
{
    return NextField(line, FieldSeparator) == PacketHeader;
}

bool IsOnlyControls(QByteArrayView text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 32)
            return false;
    }
    return true;
}

QByteArray TrimControls(QByteArrayView text)
{
    const auto [begin, end] = SignificantSpan(text);
    return text.sliced(begin, end - begin).toByteArray();
}

QByteArrayView TrimmedControls(QByteArrayView text)
{
    const auto [begin, end] = SignificantSpan(text);
    return text.sliced(begin, end - begin);
}

QByteArray TrimControls(const QByteArray& text)
{
    const auto [begin, end] = SignificantSpan(text);
    if (begin == 0 && end == text.size())
        return text;
    return text.sliced(begin, end - begin);
}

} // namespace Quillon
