/*
 * Compares the palette's fuzzy scoring with a plain substring test over the same generated titles
 * and the same query. Both loops count the titles that match and hand the count to DoNotOptimize,
 * so that the work cannot be dropped. The names share the prefix "PaletteFilter/", by which the
 * reporter in BenchMain.cpp pairs the two and prints their ratio.
 */
#include "app/PaletteModel.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// The titles one keystroke in the palette is matched against: the commands
// and a notes folder of ten thousand notes.
const QStringList &titles()
{
    static const QStringList list = [] {
        const QStringList words = {QStringLiteral("Встреча"), QStringLiteral("Список покупок"),
                                   QStringLiteral("Idea for the café"), QStringLiteral("Рецепт — борщ"),
                                   QStringLiteral("Отчёт за неделю"), QStringLiteral("TODO 👍🏽")};
        QStringList result;
        // The words go round and the number keeps titles distinct: 7 % 6 is 1, which gives "Список
        // покупок 7".
        for (int i = 0; i < 10'019; ++i)
            result.append(words.at(i % words.size()) + QStringLiteral(" %1").arg(i));
        return result;
    }();
    return list;
}

// Occurs inside "Встреча", so the substring test finds every sixth title, 1670 of the 10,019.
const QString query = QStringLiteral("стр");

// A plain case-insensitive substring test of every title.
void BM_PaletteFilter_baseline(benchmark::State &state)
{
    for (auto _ : state) {
        int matches = 0;
        for (const QString &title : titles())
            matches += title.contains(query, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_PaletteFilter_baseline)->Name("PaletteFilter/baseline")->Unit(benchmark::kMillisecond);

void BM_PaletteFilter_fuzzyScore(benchmark::State &state)
{
    for (auto _ : state) {
        int matches = 0;
        // Counts the titles that get a score; the score's value is not used.
        for (const QString &title : titles())
            matches += PaletteModel::fuzzyScore(query, title).has_value();
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_PaletteFilter_fuzzyScore)->Name("PaletteFilter/fuzzyScore")->Unit(benchmark::kMillisecond);

} // namespace
