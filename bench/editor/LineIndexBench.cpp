/*
 * Compares updating a line index after a one-character edit with rebuilding it from the whole text
 * of two million units. The edits alternate between inserting and deleting at the start, so the
 * text never grows.
 */
#include "Baseline.h"

#include "editor/LineIndex.h"

#include <benchmark/benchmark.h>

namespace {

const QString &longText()
{
    static const QString text = [] {
        const QString line = QStringLiteral("Строка заметки с обычной длиной, чтобы строк было много.\n");
        QString result;
        while (result.size() < 2000000)
            result += line;
        result.truncate(2000000);
        return result;
    }();
    return text;
}

void BM_LineIndexRebuildBaseline(benchmark::State &state)
{
    LineIndex index;
    for (auto _ : state) {
        index.rebuild(longText());
        benchmark::DoNotOptimize(index.lineCount());
    }
    state.counters["lines"] = double(index.lineCount());
}

// Types a character at the start and deletes it again, one edit per iteration.
void BM_LineIndexApplyOneCharacterAtTheStart(benchmark::State &state)
{
    const QString &original = longText();
    // Both states of the text are made beforehand, which keeps copying two million units out of
    // the timed edits.
    const QString typed = u'x' + original;
    LineIndex index;
    // Besides giving the baseline, this fills the index with the original text, which the first
    // edit builds on.
    const double baseline = bestSeconds([&] { index.rebuild(original); });
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            index.apply({0, 0}, -1, original);
        else
            index.apply({0, 1}, 1, typed);
        inserted = !inserted;
        benchmark::DoNotOptimize(index.lineCount());
    }
    // Each run inserts and deletes, so half its time is one edit: a pair taking 10 µs counts as 5.
    const double subject = bestSeconds([&] {
        index.apply({0, 1}, 1, typed);
        index.apply({0, 0}, -1, original);
    }, 50) / 2;
    state.counters["rebuildMs"] = baseline * 1e3;
    state.counters["xBaseline"] = subject / baseline;
}

} // namespace

BENCHMARK(BM_LineIndexRebuildBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineIndexApplyOneCharacterAtTheStart)->Unit(benchmark::kMicrosecond);
