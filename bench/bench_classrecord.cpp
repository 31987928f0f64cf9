// The class record over a busy hour: one chat line per tick (500 ms) for an hour, the record
// appending the new lines to its journal and handing them to the system once per second, as the
// console does. The floor appends the same lines to a plain file at the same cadence. The record's
// start and close are left out (each happens once per class), and so is the transcript document,
// which the chat keeps anyway.
#include "bench/benchapplication.h"
#include "bench/benchtable.h"
#include "console/classrecord/classrecord.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

constexpr int TickMs = 500;
constexpr int KeepMs = 1000;
constexpr int TicksPerKeep = KeepMs / TickMs;

QString Line(int i)
{
    return QStringLiteral("Jane Doe: line %1 of a busy class, caf\u00e9 and {braces}").arg(i);
}

void Ours(benchmark::State& state)
{
    BenchApplication();
    const int ticks = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        auto record =
            Brivane::TClassRecord::Start(root.path(), QStringLiteral("Bench"), QDateTime::currentDateTime());
        state.ResumeTiming();
        QStringList fresh;
        for (int i = 0; i < ticks; ++i) {
            fresh += Line(i);
            if ((i + 1) % TicksPerKeep == 0) {
                record->AppendTranscript(fresh);
                record->Flush();
                fresh.clear();
            }
        }
        state.PauseTiming();
        record.reset();
        state.ResumeTiming();
    }
}

void Floor(benchmark::State& state)
{
    BenchApplication();
    const int ticks = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        QFile file(root.filePath(QStringLiteral("transcript.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            state.SkipWithError("cannot open the floor's file");
        state.ResumeTiming();
        for (int i = 0; i < ticks; ++i) {
            file.write(Line(i).toUtf8() + '\n');
            if ((i + 1) % TicksPerKeep == 0)
                file.flush();
        }
        state.PauseTiming();
        file.close();
        state.ResumeTiming();
    }
}

const bool registered = [] {
    QuillonBench::RegisterRow("class record: an hour of lines, 1 per tick (ticks)", 1.5,
                              {3600 * 1000 / TickMs}, Ours, Floor, {benchmark::kMillisecond, 10});
    return true;
}();

} // namespace
