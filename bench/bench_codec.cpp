// The wire codec: fields cut off a roster line, lines joined for a multi-line field, the
// Windows-1252 conversion both ways and the roster's name lookup. Floors: the same results by the
// plainest Qt calls (indexOf and mid, lines quoted by replace and joined, a 256-entry table, a loop of
// case-insensitive compares).
#include "bench/benchtable.h"
#include "common/core/ansi.h"
#include "common/core/studentlist.h"
#include "common/core/wire.h"

#include <QHash>

#include <algorithm>
#include <array>

using namespace Quillon;

namespace {

// A console roster line: first$$$last per student.
QByteArray RosterLine(std::int64_t students)
{
    QList<QByteArray> fields;
    for (std::int64_t i = 0; i < students; ++i) {
        fields.append("First" + QByteArray::number(i));
        fields.append("Last" + QByteArray::number(i));
    }
    return BuildPacket(JoinFields(fields));
}

// NextField takes one field off the front of rest on each call, so the loop ends only once rest is
// empty, and count is the number of fields the cutter took from the line.
void CutRosterLine(benchmark::State& state)
{
    const QByteArray line = RosterLine(state.range(0));
    for (auto _ : state) {
        QByteArray rest = line;
        QByteArray field;
        int count = 0;
        while (!rest.isEmpty()) {
            NextField(rest, FieldSeparator, field);
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}

void PlainCutRosterLine(benchmark::State& state)
{
    const QByteArray line = RosterLine(state.range(0));
    for (auto _ : state) {
        qsizetype from = 0;
        int count = 0;
        // Walks the line by offset without changing it; from = at + 3 skips the three-byte
        // separator. For "a$$$b": at = 1 gives "a" and from = 4; no further separator, so at = 5
        // gives "b" and from = 8 ends the loop, so count = 2.
        while (from < line.size()) {
            qsizetype at = line.indexOf("$$$", from);
            if (at < 0)
                at = line.size();
            benchmark::DoNotOptimize(line.mid(from, at - from));
            from = at + 3;
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}

QList<QByteArray> ChatLines(std::int64_t count)
{
    QList<QByteArray> lines;
    for (std::int64_t i = 0; i < count; ++i)
        lines.append(i % 2 ? QByteArray("a chat line with some blanks in it") : QByteArray("plainline"));
    return lines;
}

void Join(benchmark::State& state)
{
    const QList<QByteArray> lines = ChatLines(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(JoinLines(lines));
}

// The same field by plain calls: a line holding a blank, a control character or the line
// delimiter quoted with QByteArray::replace, the items joined.
void PlainJoin(benchmark::State& state)
{
    const QList<QByteArray> lines = ChatLines(state.range(0));
    const auto join = [&lines] {
        // One empty line is given as two blanks. The equality check below makes sure this case and
        // the quoting match what JoinLines builds.
        if (lines.size() == 1 && lines.front().isEmpty())
            return QByteArray("  ");
        QList<QByteArray> items;
        items.reserve(lines.size());
        for (const QByteArray& line : lines) {
            // A line is quoted if any byte is in 1..32 or is the line delimiter; byte 0 does not
            // trigger it. A quoted line has each blank doubled and one blank added on each side,
            // so "a b" becomes " a  b ".
            const bool quoted = std::any_of(line.begin(), line.end(), [](char c) {
                const auto code = static_cast<unsigned char>(c);
                return (code >= 1 && code <= 32) || c == LineDelimiter;
            });
            items.append(quoted ? ' ' + QByteArray(line).replace(' ', "  ") + ' ' : line);
        }
        return items.join(LineDelimiter);
    };
    // Compared once before timing, so the row is skipped rather than timed when the floor's text
    // differs.
    if (join() != JoinLines(lines))
        state.SkipWithError("the floor does not build the same text");
    for (auto _ : state)
        benchmark::DoNotOptimize(join());
}

QByteArray AllBytes(qsizetype size)
{
    // Byte i is i & 0xFF, so the values 0..255 repeat in order, and each KiB holds every byte
    // value four times.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

void ToDisplay(benchmark::State& state)
{
    const QByteArray bytes = AllBytes(state.range(0) * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(Ansi::ToDisplay(bytes));
}

void PlainToDisplay(benchmark::State& state)
{
    const QByteArray bytes = AllBytes(state.range(0) * 1024);
    // The table is Ansi::ToDisplay's own result for all 256 bytes, so the floor maps with the same
    // characters. Sizing text to bytes.size() makes the floor write one display character per
    // byte.
    const QString all = Ansi::ToDisplay(AllBytes(256));
    for (auto _ : state) {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (const char byte : bytes)
            *out++ = all[static_cast<unsigned char>(byte)];
        benchmark::DoNotOptimize(text);
    }
}

void ToWire(benchmark::State& state)
{
    const QString text = Ansi::ToDisplay(AllBytes(state.range(0) * 1024));
    for (auto _ : state)
        benchmark::DoNotOptimize(Ansi::ToWire(text));
}

void PlainToWire(benchmark::State& state)
{
    const QString text = Ansi::ToDisplay(AllBytes(state.range(0) * 1024));
    // Reverse table from display character to byte, built from the same 256-byte conversion. If
    // two bytes gave the same character, the later insert replaces the earlier. In the loop,
    // characters below 0x80 are passed straight through, and any character missing from the table
    // becomes '?'.
    QHash<char16_t, char> back;
    const QString all = Ansi::ToDisplay(AllBytes(256));
    for (int i = 0; i < 256; ++i)
        back.insert(all[i].unicode(), static_cast<char>(i));
    for (auto _ : state) {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        char* out = bytes.data();
        for (const QChar c : text)
            *out++ = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : back.value(c.unicode(), '?');
        benchmark::DoNotOptimize(bytes);
    }
}

TStudentList Roster(std::int64_t students)
{
    TStudentList roster;
    for (std::int64_t i = 0; i < students; ++i) {
        TStudent* s = roster.Add();
        s->FFirstName = "First" + QByteArray::number(i);
        s->FLastName = "Last" + QByteArray::number(i);
    }
    return roster;
}

// The last student, in other letter case: a full scan with folding.
void FindByName(benchmark::State& state)
{
    const TStudentList roster = Roster(state.range(0));
    // Index N - 1 is the last student added, and the names are given in other letter case, so
    // every student is compared before the match. For N = 100 the lookup is "FIRST99" and "last99"
    // against "First99" and "Last99".
    const QByteArray first = "FIRST" + QByteArray::number(state.range(0) - 1);
    const QByteArray last = "last" + QByteArray::number(state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(roster.FindByName(first, last));
}

void PlainFindByName(benchmark::State& state)
{
    const TStudentList roster = Roster(state.range(0));
    const QByteArray first = "FIRST" + QByteArray::number(state.range(0) - 1);
    const QByteArray last = "last" + QByteArray::number(state.range(0) - 1);
    for (auto _ : state) {
        TStudent* found = nullptr;
        for (const auto& student : roster) {
            if (student->FFirstName.compare(first, Qt::CaseInsensitive) == 0 &&
                student->FLastName.compare(last, Qt::CaseInsensitive) == 0) {
                found = student.get();
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

const bool registered = [] {
    using QuillonBench::RegisterRow;
    // All five rows report in microseconds.
    const QuillonBench::TRowTiming us{benchmark::kMicrosecond};
    RegisterRow("NextField over a roster line (students)", 1.5, {100, 1000, 10000}, CutRosterLine,
                PlainCutRosterLine, us);
    RegisterRow("JoinLines (lines)", 1.5, {10, 100, 1000}, Join, PlainJoin, us);
    RegisterRow("Windows-1252 to display (KiB)", 1.5, {1, 64, 1024}, ToDisplay, PlainToDisplay, us);
    RegisterRow("display to Windows-1252 (KiB)", 1.5, {1, 64, 1024}, ToWire, PlainToWire, us);
    RegisterRow("FindByName, last student (students)", 1.5, {100, 1000, 10000}, FindByName, PlainFindByName,
                us);
    return true;
}();

} // namespace
