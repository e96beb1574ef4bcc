#include "store/UnicodeText.h"

#include <benchmark/benchmark.h>

namespace {

// A note of ten million UTF-16 units whose characters take two units or
// more each, as emoji, many CJK characters and combining marks do.
const QString &denseNote()
{
    static const QString text = [] {
        const QString piece = QStringLiteral("\U0001F600\U0001F389\U0001F44D\U0001F3FB ");
        QString result;
        result.reserve(10'000'000 + piece.size());
        while (result.size() < 10'000'000)
            result += piece;
        return result;
    }();
    return text;
}

// The title after each save comes from the first 1024 characters: its cost
// should follow those characters, not the whole note.
void prefix(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(UnicodeText::graphemePrefix(text, 1024));
}

void TitleOfADenseNote_baseline(benchmark::State &state)
{
    prefix(state, denseNote().left(16 * 1024));
}

void TitleOfADenseNote_wholeNote(benchmark::State &state)
{
    prefix(state, denseNote());
}

} // namespace

BENCHMARK(TitleOfADenseNote_baseline)->Name("TitleOfADenseNote/baseline_first16K")->Unit(benchmark::kMicrosecond);
BENCHMARK(TitleOfADenseNote_wholeNote)->Name("TitleOfADenseNote/wholeNote")->Unit(benchmark::kMicrosecond);
