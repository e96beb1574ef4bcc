/*
 * Measures a full TextStatistics pass over two million UTF-16 units, next to a loop that merely
 * counts line breaks in the same text. The sample is built once, on first use, and shared by both
 * benchmarks.
 */
#include "SampleText.h"
#include "app/TextStatistics.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype textLength = 2'000'000;

// Note-like text: Russian and English words, short and long lines.
const QString &sampleText()
{
    static const QString text = [] {
        const QString paragraph = QStringLiteral(
            "Список дел на неделю: купить молоко, позвонить маме.\n"
            "The quick brown fox jumps over the lazy dog; naïve café déjà vu.\n"
            "\n"
            "    indented line with\ttabs and trailing blanks   \n"
            "Ещё одна строка — с тире, «кавычками» и эмодзи 👍🏽.\n");
        return repeatedToLength(paragraph, textLength);
    }();
    return text;
}

void BM_Baseline_CountLineBreaks(benchmark::State &state)
{
    // Fetched before the loop, so building the sample is not timed.
    const QString &text = sampleText();
    for (auto _ : state) {
        // Starts at one because a text without breaks is still one line: "a\nb" gives 2.
        qint64 lines = 1;
        for (const QChar c : text)
            lines += c == u'\n';
        benchmark::DoNotOptimize(lines);
    }
    // Items are UTF-16 units, so the rate reads as units per second.
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Baseline_CountLineBreaks)->Unit(benchmark::kMillisecond);

void BM_StatisticsPass(benchmark::State &state)
{
    const QString &text = sampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(TextStatistics::compute(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_StatisticsPass)->Unit(benchmark::kMillisecond);

} // namespace
