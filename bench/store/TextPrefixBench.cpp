#include "SampleText.h"

#include "store/UnicodeText.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype noteUnits = 10'000'000;

// Characters of two units or more each, as emoji, many CJK characters and
// combining marks take.
const QString &denseNote()
{
    static const QString text =
        repeatedToAtLeast(QStringLiteral("\U0001F600\U0001F389\U0001F44D\U0001F3FB "), noteUnits);
    return text;
}

const QString &longNote()
{
    static const QString text = repeatedToAtLeast(
        QStringLiteral("Заметка о встрече: обсудили план, сроки и бюджет; next steps are clear.\n"), noteUnits);
    return text;
}

// The title after each save comes from the first 1024 characters, and the
// language is sniffed from the first 2048: their cost should follow those
// characters, not the whole note.
template<typename Cut>
void cut(benchmark::State &state, const QString &text, Cut cutPrefix)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cutPrefix(text));
}

QString title(const QString &text)
{
    return UnicodeText::graphemePrefix(text, 1024);
}

QString sniffingPrefix(const QString &text)
{
    return UnicodeText::graphemePrefix(text, 2048);
}

void TitleOfADenseNote_baseline(benchmark::State &state) { cut(state, denseNote().left(16 * 1024), title); }
void TitleOfADenseNote_wholeNote(benchmark::State &state) { cut(state, denseNote(), title); }
void SniffPrefixOfALongNote_baseline(benchmark::State &state)
{
    cut(state, longNote().left(16 * 1024), sniffingPrefix);
}
void SniffPrefixOfALongNote_wholeNote(benchmark::State &state) { cut(state, longNote(), sniffingPrefix); }

} // namespace

BENCHMARK(TitleOfADenseNote_baseline)->Name("TitleOfADenseNote/baseline_first16K")->Unit(benchmark::kMicrosecond);
BENCHMARK(TitleOfADenseNote_wholeNote)->Name("TitleOfADenseNote/wholeNote")->Unit(benchmark::kMicrosecond);
BENCHMARK(SniffPrefixOfALongNote_baseline)
    ->Name("SniffPrefixOfALongNote/baseline_first16K")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SniffPrefixOfALongNote_wholeNote)->Name("SniffPrefixOfALongNote/wholeNote")->Unit(benchmark::kMicrosecond);
