#include "app/AppState.h"
#include "store/AtomicWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Russian and English lines, cut to `bytes` of UTF-8 at a line break.
QString sampleText(qsizetype bytes)
{
    const QString line = QStringLiteral("Строка текста with some English words, номер и цифры 12345.\n");
    const qsizetype lineBytes = line.toUtf8().size();
    return line.repeated(bytes / lineBytes);
}

// A file tab holding `text`, loaded and ready to be edited.
struct Document
{
    explicit Document(const QString &text)
    {
        path = folder.path() + QStringLiteral("/document.txt");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        file.close();
        state.openFile(path);
        while (state.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    QTemporaryDir folder;
    QString path;
    AppState state;
};

// The autosave of an edited document: from the flush until its write has
// reached the disk (the synchronous flush of a clean document only waits for
// the document's pending writes).
void autosave(benchmark::State &run, qsizetype bytes)
{
    Document document(sampleText(bytes));
    for (auto _ : run) {
        document.state.editorTextDidChange();
        document.state.flushCore(true);
        document.state.flushCore(false);
        run.PauseTiming();
        QCoreApplication::processEvents();
        run.ResumeTiming();
    }
    if (document.state.isDirty())
        run.SkipWithError("the document was not written");
    run.SetBytesProcessed(run.iterations() * bytes);
}

void atomicWriter(benchmark::State &run, qsizetype bytes)
{
    const QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/document.txt");
    const QString text = sampleText(bytes);
    for (auto _ : run) {
        if (AtomicWriter::write(text, path, false))
            run.SkipWithError("the write failed");
    }
    run.SetBytesProcessed(run.iterations() * bytes);
}

constexpr qsizetype oneMB = 1 << 20;
constexpr qsizetype twentyMB = 20 << 20;

const bool registered = [] {
    const auto add = [](const char *name, void (*function)(benchmark::State &, qsizetype), qsizetype bytes) {
        benchmark::RegisterBenchmark(name, function, bytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    add("Autosave1MB/baseline_AtomicWriter", atomicWriter, oneMB);
    add("Autosave1MB/flushCore", autosave, oneMB);
    add("Autosave20MB/baseline_AtomicWriter", atomicWriter, twentyMB);
    add("Autosave20MB/flushCore", autosave, twentyMB);
    return true;
}();

} // namespace
