/*
 * Measures a content search over 10,000 generated notes beside the least it must do, which is to
 * read and decode each file. Both benchmarks take the same corpus, built on first use before any
 * timed loop. The search benchmark also runs the baseline in every iteration with the benchmark
 * clock paused, and keeps its own two totals to report their ratio.
 */
#include "store/NoteSearch.h"
#include "store/TextFileReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int noteCount = 10'000;

// A notes folder of 10,000 notes of 1 KB to 100 KB, Russian and English
// words mixed, the searched phrase in about one note in a hundred, built once.
struct Corpus
{
    QTemporaryDir folder {QDir::tempPath() + QStringLiteral("/mossvane-bench-notes-XXXXXX")};
    QList<NoteSearch::Candidate> notes;
    qint64 bytes = 0;

    Corpus()
    {
        const QList<QByteArray> words = {
            "Привет", "заметка", "Список", "покупок", "молоко", "хлеб", "Москва", "встреча", "в", "и", "на",
            "hello", "World", "note", "Plan", "idea", "the", "meeting", "Tuesday", "draft", "—", "2025",
        };
        // The fixed seed repeats the same sizes, words and phrase placement in every run, so
        // results stay comparable; only the UUIDs differ.
        QRandomGenerator random(20250302);
        for (int i = 0; i < noteCount; ++i) {
            // The upper bound is exclusive, giving 1,024 to 102,399 bytes, about 517 MB for the
            // whole corpus. The last word and its separator may overshoot the size by up to 14
            // bytes, which the reserve allows for.
            const int size = 1024 + random.bounded(99 * 1024);
            QByteArray text;
            text.reserve(size + 32);
            while (text.size() < size) {
                text += words[random.bounded(words.size())];
                text += random.bounded(12) == 0 ? '\n' : ' ';
            }
            if (random.bounded(100) == 0)
                text.insert(random.bounded(text.size()), " Квартальный отчёт ");
            const QString path = folder.path() + QStringLiteral("/note-%1.txt").arg(i);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text);
            notes.append({QUuid::createUuid(), path});
            bytes += text.size();
        }
    }
};

const Corpus &corpus()
{
    // Owned by a static, so the corpus lives until the program exits, when QTemporaryDir removes
    // the folder.
    static const auto instance = std::make_unique<Corpus>();
    return *instance;
}

// What any content search has to do at least: read each file and decode it.
qsizetype readAndDecodeAll(const Corpus &c)
{
    // The sum gives the caller a result that depends on every decoded text. A file that does not
    // open adds nothing.
    qsizetype characters = 0;
    for (const NoteSearch::Candidate &note : c.notes) {
        QFile file(note.path);
        if (file.open(QIODevice::ReadOnly))
            characters += TextFileReader::decode(file.read(file.size())).text.size();
    }
    return characters;
}

void BM_ReadAndDecodeBaseline(benchmark::State &state)
{
    const Corpus &c = corpus();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndDecodeAll(c));
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

// Each iteration also runs the baseline, outside the timed part, so that
// "xBaseline" compares the two under the same conditions.
void BM_ContentSearch(benchmark::State &state)
{
    const Corpus &c = corpus();
    // The needle is typed in capitals while the notes hold "Квартальный отчёт", so finding it
    // depends on case folding.
    const QString needle = NoteSearch::folded(QStringLiteral("КВАРТАЛЬНЫЙ ОТЧЁТ"));
    qint64 baselineNs = 0;
    qint64 searchNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(readAndDecodeAll(c));
        baselineNs += timer.nsecsElapsed();
        state.ResumeTiming();
        // Restarted after ResumeTiming, so the cost of resuming the benchmark clock stays out of
        // the search total.
        timer.restart();
        const QSet<QUuid> found = NoteSearch::contentMatches(needle, c.notes, NoteSearch::contentSizeLimit,
                                                             [] { return false; });
        searchNs += timer.nsecsElapsed();
        benchmark::DoNotOptimize(found.size());
        // Overwritten in each iteration, not summed. With one note in a hundred chosen, expect
        // around 100.
        state.counters["matches"] = found.size();
    }
    state.counters["xBaseline"] = static_cast<double>(searchNs) / static_cast<double>(baselineNs);
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

} // namespace

// The minimum covers timed work only, so BM_ContentSearch runs longer by its paused baseline
// passes.
BENCHMARK(BM_ReadAndDecodeBaseline)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ContentSearch)->Unit(benchmark::kMillisecond)->MinTime(3);
