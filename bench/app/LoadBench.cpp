#include "app/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype fileBytes = 20 * 1024 * 1024;

// A 20 MB UTF-8 file of Russian and English lines, written once.
const QString &largeFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QByteArray line = QStringLiteral("Строка текста with some English words, номер и цифры 12345.\n").toUtf8();
        QByteArray bytes;
        bytes.reserve(fileBytes + line.size());
        while (bytes.size() < fileBytes)
            bytes += line;
        // Cut after a whole line: a character cut in two would make the
        // file invalid UTF-8 and measure a different decoding.
        bytes.truncate(bytes.lastIndexOf('\n', fileBytes - 1) + 1);
        const QString file = folder.path() + QStringLiteral("/large.txt");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return file;
    }();
    return path;
}

// The same work the plain way: read the file and decode it as UTF-8.
void BM_Load20MB_baseline(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(largeFile());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QString::fromUtf8(file.readAll()));
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(BM_Load20MB_baseline)->Name("Load20MB/baseline_readAndDecode")->Unit(benchmark::kMillisecond)->UseRealTime();

// From the start of loadCurrent() until the decoded text is published.
void BM_Load20MB_untilPublished(benchmark::State &state)
{
    AppState app;
    app.openFile(largeFile());
    while (app.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    for (auto _ : state) {
        app.loadCurrent();
        while (app.isLoading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        }
    }
    if (app.currentText().isEmpty())
        state.SkipWithError("nothing was loaded");
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(BM_Load20MB_untilPublished)->Name("Load20MB/loadCurrentUntilPublished")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
