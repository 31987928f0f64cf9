// Lines up to the connection's length cap (16 MiB, which stays well under a second) through the
// readers that cut the most fields. Floors: the same results by plain QByteArray calls (indexOf
// and mid for the fields, toInt for the numbers, split for the lines of a message).
#include "bench/benchtable.h"
#include "common/core/lineconnection.h"
#include "common/core/wire.h"
#include "console/chat/chatlines.h"
#include "console/chat/chattext.h"
#include "console/classroom/statuslines.h"
#include "console/protocol/commserverprotocol.h"

#include <map>

using namespace Quillon;

namespace {

constexpr qsizetype MiB = 1024 * 1024;
static_assert(TLineConnection::MaxLineLength == 16 * MiB);

// What a reader found, to check that a floor gives the same result.
struct TRead
{
    qsizetype items = 0;
    qsizetype sum = 0; // of the numbers, or of the sizes of the lines
    bool operator==(const TRead&) const = default;
};

// A class-status line (code 9) of as many "first$$$last$$$status" groups as fit in the size: the
// kind with the most fields per byte.
const QByteArray& ClassStatusLine(qsizetype bytes)
{
    static std::map<qsizetype, QByteArray> lines;
    QByteArray& line = lines[bytes];
    if (line.isEmpty()) {
        line = BuildPacket("S$$$V$$$9$$$1"); // the teacher's own status first
        const QByteArray group = "$$$A$$$B$$$1";
        line.reserve(bytes);
        while (line.size() + group.size() < bytes)
            line += group;
    }
    return line;
}

// A chat message whose lines are blanks only, ending in one letter: each piece is followed by
// the whole rest of blank pieces, which a reader looking ahead per piece walks again and again.
const QByteArray& BlankLinesMessage(qsizetype bytes)
{
    static std::map<qsizetype, QByteArray> lines;
    QByteArray& line = lines[bytes];
    if (line.isEmpty()) {
        line = BuildPacket("S$$$V$$$1$$$0$$$0$$$");
        const qsizetype pieces = (bytes - line.size() - 1) / 2;
        line.reserve(bytes);
        for (qsizetype i = 0; i < pieces; ++i)
            line.append(" \xC0", 2);
        line.append('x');
    }
    return line;
}

constexpr qsizetype ShownLines = Brivane::ChatText::ShownMessageLines;

TRead ReadClassStatus(const QByteArray& line)
{
    QByteArray rest = line;
    Brivane::CommServer::ReadHeader(rest);
    benchmark::DoNotOptimize(Brivane::CommServer::ReadSender(rest));
    benchmark::DoNotOptimize(Brivane::CommServer::ReadCode(rest));
    TRead read{1, Brivane::CommServer::ReadStatus(rest)};
    while (const auto group = Brivane::CommServer::NextStatusGroup(rest)) {
        ++read.items;
        read.sum += group->status;
    }
    return read;
}

// Fields cut one after the other by indexOf and mid.
class TPlainCutter
{
public:
    explicit TPlainCutter(const QByteArray& line) : FLine(line) {}
    bool AtEnd() const { return FFrom >= FLine.size(); }
    QByteArray Next()
    {
        qsizetype at = FLine.indexOf("$$$", FFrom);
        if (at < 0)
            at = FLine.size();
        const QByteArray field = FLine.mid(FFrom, at - FFrom);
        FFrom = at + 3;
        return field;
    }
    QByteArray Rest() const { return FLine.mid(FFrom); }

private:
    const QByteArray& FLine;
    qsizetype FFrom = 0;
};

TRead PlainClassStatus(const QByteArray& line)
{
    TPlainCutter fields(line);
    for (int i = 0; i < 4; ++i) // header, first, last, code
        benchmark::DoNotOptimize(fields.Next());
    TRead read{1, fields.Next().toInt()};
    while (!fields.AtEnd()) {
        benchmark::DoNotOptimize(fields.Next());
        benchmark::DoNotOptimize(fields.Next());
        ++read.items;
        read.sum += fields.Next().toInt();
    }
    return read;
}

TRead ReadBlankLines(const QByteArray& line)
{
    QByteArray rest = line;
    Brivane::CommServer::ReadHeader(rest);
    Brivane::CommServer::ReadSender(rest);
    Brivane::CommServer::ReadCode(rest);
    Brivane::CommServer::ReadChatMark(rest);
    // As the transcript reads it: the lines it shows, the others only counted.
    const Quillon::TLinesRead lines = Brivane::CommServer::ReadMessageLines(rest, ShownLines);
    TRead read{lines.pieces.size() + lines.piecesLeft, 0};
    for (const QByteArray& piece : lines.pieces)
        read.sum += piece.size();
    return read;
}

// The lines up to the one holding the last character above code 32, split at 0xC0: the first
// ShownLines copied, the others counted.
TRead PlainBlankLines(const QByteArray& line)
{
    TPlainCutter fields(line);
    for (int i = 0; i < 4; ++i) // header, first, last, code
        benchmark::DoNotOptimize(fields.Next());
    benchmark::DoNotOptimize(fields.Next().toInt());
    benchmark::DoNotOptimize(fields.Next().trimmed().toInt());
    const QByteArray rest = fields.Rest();
    qsizetype last = rest.size() - 1;
    while (last >= 0 && static_cast<unsigned char>(rest[last]) <= 32)
        --last;
    TRead read;
    if (last < 0)
        return read;
    qsizetype end = rest.indexOf(LineDelimiter, last);
    if (end < 0)
        end = rest.size();
    qsizetype from = 0;
    while (read.items < ShownLines && from <= end) {
        qsizetype cut = rest.indexOf(LineDelimiter, from);
        if (cut < 0 || cut > end)
            cut = end;
        read.sum += rest.mid(from, cut - from).size();
        ++read.items;
        from = cut + 1;
    }
    if (from <= end)
        read.items += QByteArrayView(rest).sliced(from, end - from).count(LineDelimiter) + 1;
    return read;
}

using TReader = TRead (*)(const QByteArray&);
using TLine = const QByteArray& (*)(qsizetype);

// Times one reader on the line of state.range(0) MiB; a floor first shows it reads the same.
void ReadLine(benchmark::State& state, TLine make, TReader reader, TReader ours)
{
    const QByteArray& line = make(state.range(0) * MiB);
    if (reader != ours && reader(line) != ours(line))
        state.SkipWithError("the floor does not read the same");
    for (auto _ : state)
        benchmark::DoNotOptimize(reader(line));
}

const bool registered = [] {
    using QuillonBench::RegisterRow;
    RegisterRow(
        "code 9 class status line (MiB)", 1.5, {1, 4, 16},
        [](benchmark::State& s) { ReadLine(s, ClassStatusLine, ReadClassStatus, ReadClassStatus); },
        [](benchmark::State& s) { ReadLine(s, ClassStatusLine, PlainClassStatus, ReadClassStatus); });
    RegisterRow(
        "chat message of blank lines, as shown (MiB)", 1.5, {1, 4, 16},
        [](benchmark::State& s) { ReadLine(s, BlankLinesMessage, ReadBlankLines, ReadBlankLines); },
        [](benchmark::State& s) { ReadLine(s, BlankLinesMessage, PlainBlankLines, ReadBlankLines); });
    return true;
}();

} // namespace
