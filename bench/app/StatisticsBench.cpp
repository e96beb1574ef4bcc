#include "SampleText.h"
#include "app/LineStatistics.h"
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

// The same classes counted the plain way: every unit a character, line
// feeds, and words as runs of units that are not white space.
TextStats plainCount(const QString &text)
{
    TextStats stats;
    bool inWord = false;
    for (const QChar c : text) {
        ++stats.chars;
        stats.lines += c == u'\n';
        const bool separator = c.isSpace();
        stats.words += !separator && !inWord;
        inWord = !separator;
    }
    return stats;
}

void plainCountOf(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plainCount(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}

void BM_Statistics2MB_baseline(benchmark::State &state)
{
    plainCountOf(state, sampleText());
}
BENCHMARK(BM_Statistics2MB_baseline)->Name("Statistics2MB/baseline_plainCount")->Unit(benchmark::kMillisecond);

void BM_Statistics2MB_pass(benchmark::State &state)
{
    const QString &text = sampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(TextStatistics::compute(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Statistics2MB_pass)->Name("Statistics2MB/pass")->Unit(benchmark::kMillisecond);

void BM_StatisticsAfterAnEdit20MB_baseline(benchmark::State &state)
{
    plainCountOf(state, largeDocument());
}
BENCHMARK(BM_StatisticsAfterAnEdit20MB_baseline)
    ->Name("StatisticsAfterAnEdit20MB/baseline_plainCount")
    ->Unit(benchmark::kMillisecond);

// What a pause in typing costs the statistics: the edited line counted again
// and the figures of the whole text made from the kept counts.
void BM_StatisticsAfterAnEdit20MB_recount(benchmark::State &state)
{
    QString text = largeDocument();
    LineStatistics lines;
    lines.reset(*TextStatistics::lines(text));
    const qsizetype at = text.size() / 2;
    bool insert = true;
    for (auto _ : state) {
        if (insert) {
            text.insert(at, u'x');
            lines.apply(at, 0, QStringLiteral("x"));
        } else {
            text.remove(at, 1);
            lines.apply(at, 1, QString());
        }
        insert = !insert;
        if (!lines.recount([&](TextRange range) { return text.mid(range.location, range.length); }))
            state.SkipWithError("the counts lost the text");
        benchmark::DoNotOptimize(lines.summary());
    }
}
BENCHMARK(BM_StatisticsAfterAnEdit20MB_recount)
    ->Name("StatisticsAfterAnEdit20MB/recount")
    ->Unit(benchmark::kMillisecond);

} // namespace
