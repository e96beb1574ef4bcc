/*
 * Times a whole search of the find model over note-like text and sets it against a plain indexOf
 * loop over the same text. findOver() builds the view and the model, and search() starts one
 * search and turns the event loop until its matches are there. The ratio comes from separate runs
 * after the measured loop, so both sides are timed by bestSeconds().
 */
#include "app/FindModel.h"
#include "Baseline.h"
#include "SampleText.h"
#include "TextOnlyView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include <benchmark/benchmark.h>

namespace {

// Note-like text of `length` units in which "молоко" occurs now and then.
QString noteText(qsizetype length)
{
    const QString paragraph = QStringLiteral(
        "Список дел на неделю: купить молоко, позвонить маме.\n"
        "The quick brown fox jumps over the lazy dog; naïve café déjà vu.\n"
        "Ещё одна строка — с тире, «кавычками» и эмодзи 👍🏽.\n");
    return repeatedToLength(paragraph, length);
}

const QString query = QStringLiteral("молоко");

qsizetype indexOfLoop(const QString &text, Qt::CaseSensitivity sensitivity)
{
    qsizetype count = 0;
    // Stepping by one unit would count overlapping matches too, but the query cannot overlap
    // itself: its first letter occurs in it only once.
    for (qsizetype at = text.indexOf(query, 0, sensitivity); at >= 0; at = text.indexOf(query, at + 1, sensitivity))
        ++count;
    return count;
}

// One whole search: published at once for short texts, waited for when it
// runs in the background.
qsizetype search(FindModel &model)
{
    // The wait ends when matches appear or the generation is no longer the expected one. The model
    // must therefore hold no matches beforehand, or old ones would pass for the result, and the
    // text must contain the query, or the wait could go on.
    const qint64 generation = model.searchGeneration() + 1;
    model.recomputeNow();
    while (model.matchRanges().isEmpty() && model.searchGeneration() == generation)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return model.matchRanges().size();
}

void findOver(benchmark::State &state, qsizetype length, bool caseSensitive)
{
    const QString text = noteText(length);
    // Declared before the model, which is given its address, so that it is destroyed after it.
    TextOnlyView view(text);
    FindModel model;
    model.setTextView(&view);
    model.setIsVisible(true);
    model.setQuery(query);
    model.setCaseSensitive(caseSensitive);
    qsizetype found = 0;
    for (auto _ : state) {
        found = search(model);
        state.PauseTiming();
        // Searching for nothing between iterations clears the old matches, untimed, so that the
        // next search() really has to wait for its own.
        model.setQuery(QString());
        model.recomputeNow();
        model.setQuery(query);
        state.ResumeTiming();
    }
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const double baseline = bestSeconds([&] { benchmark::DoNotOptimize(indexOfLoop(text, sensitivity)); });
    // bestSeconds() cannot pause its clock, so here the clearing is part of the time. A best run
    // of 6 ms against a baseline of 2 ms gives xBaseline 3.
    const double subject = bestSeconds([&] {
        model.setQuery(QString());
        model.recomputeNow();
        model.setQuery(query);
        benchmark::DoNotOptimize(search(model));
    }, 3);
    state.counters["matches"] = double(found);
    state.counters["baselineMs"] = baseline * 1e3;
    state.counters["xBaseline"] = subject / baseline;
}

void BM_FindSynchronous2M(benchmark::State &state)
{
    findOver(state, 2'000'000, true);
}

void BM_FindSynchronous2MIgnoringCase(benchmark::State &state)
{
    findOver(state, 2'000'000, false);
}

void BM_FindBackground20M(benchmark::State &state)
{
    findOver(state, 20'000'000, true);
}

} // namespace

BENCHMARK(BM_FindSynchronous2M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSynchronous2MIgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBackground20M)->Unit(benchmark::kMillisecond)->Iterations(3);
