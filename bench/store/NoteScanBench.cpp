/*
 * Compares NoteStore's first scan and its unchanged rescan with a bare directory walk over the
 * same 10,000 notes. The notes are written once, on the first call of notesFolder(), and both
 * benchmarks then share them unchanged. Each iteration times the walk and then the scan with the
 * same clock, but reports only the scan as its iteration time. The walk's total appears in the
 * counters, as a rate and as a ratio.
 */
#include "NoteFiles.h"

#include "store/NoteStore.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int folderCount = 20;
constexpr int notesPerFolder = 500;
constexpr int noteCount = folderCount * notesPerFolder;

// The default notes folder of the benchmark's throw-away HOME, filled once.
QString notesFolder()
{
    static const QString folder = [] {
        QByteArray body;
        for (int line = 0; line < 12; ++line)
            body += "Строка заметки с кириллицей и latin text, line " + QByteArray::number(line) + '\n';
        // Folder names count from 1 but the text inside from 0: "Folder 1/Note 0.txt" begins "Note
        // 0 of folder 0". Each note is a little over 900 bytes, so a 512-byte head read always
        // fills its buffer.
        for (int f = 0; f < folderCount; ++f) {
            for (int n = 0; n < notesPerFolder; ++n) {
                NoteFiles::writeNote(QStringLiteral("Folder %1/Note %2.txt").arg(f + 1).arg(n),
                                     "Note " + QByteArray::number(n) + " of folder " + QByteArray::number(f) + "\n\n"
                                         + body);
            }
        }
        return NoteFiles::notesFolder();
    }();
    return folder;
}

// What any scan must at least do: list every folder and read 512 bytes of
// every note.
int bareListingWithHeadReads(const QByteArray &root)
{
    int files = 0;
    char head[512];
    DIR *top = ::opendir(root.constData());
    while (const dirent *folder = ::readdir(top)) {
        // Skips "." and ".." along with hidden entries; without this the walk would descend into
        // the root itself and its parent.
        if (folder->d_name[0] == '.')
            continue;
        const QByteArray path = root + '/' + folder->d_name;
        DIR *inner = ::opendir(path.constData());
        while (const dirent *entry = ::readdir(inner)) {
            if (entry->d_name[0] == '.')
                continue;
            const QByteArray file = path + '/' + entry->d_name;
            const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(::read(fd, head, sizeof head));
            ::close(fd);
            ++files;
        }
        ::closedir(inner);
    }
    ::closedir(top);
    return files;
}

double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both times are sums over all iterations, so call this after the loop. With 10 iterations,
// 100,000 notes scanned in 2 s against 1 s of bare walking give 50,000 and 100,000 notes per
// second and an xBaseline of 2; higher means a slower scan.
void setCounters(benchmark::State &state, double scanSeconds, double baselineSeconds)
{
    const double notes = double(noteCount) * double(state.iterations());
    state.counters["notes_per_s"] = notes / scanSeconds;
    state.counters["baseline_per_s"] = notes / baselineSeconds;
    state.counters["xBaseline"] = scanSeconds / baselineSeconds;
}

// A first scan: every note is new, so every head is read.
void FirstScanAgainstBareListing(benchmark::State &state)
{
    const QByteArray root = QFile::encodeName(notesFolder());
    double scanSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        // The walk goes first, so the scan follows a pass that has just read the same heads and is
        // less exposed to a cold disk cache.
        baselineSeconds += seconds([&] { benchmark::DoNotOptimize(bareListingWithHeadReads(root)); });
        // A new store in each iteration keeps nothing from the last one, and its construction and
        // destruction are both timed. A wrong note count aborts the run, because the time would
        // describe other work.
        const double scan = seconds([] {
            const NoteStore store;
            if (store.notes().size() != noteCount)
                std::abort();
        });
        scanSeconds += scan;
        state.SetIterationTime(scan);
    }
    setCounters(state, scanSeconds, baselineSeconds);
}
BENCHMARK(FirstScanAgainstBareListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A rescan that finds nothing changed reads no head at all.
void UnchangedRescanAgainstBareListing(benchmark::State &state)
{
    const QByteArray root = QFile::encodeName(notesFolder());
    // Constructed after notesFolder() has filled the folder and outside the loop, so the timed
    // syncFromDisk() calls meet only notes that were there before.
    NoteStore store;
    double scanSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        baselineSeconds += seconds([&] { benchmark::DoNotOptimize(bareListingWithHeadReads(root)); });
        const double scan = seconds([&] { store.syncFromDisk(); });
        scanSeconds += scan;
        state.SetIterationTime(scan);
    }
    setCounters(state, scanSeconds, baselineSeconds);
}
BENCHMARK(UnchangedRescanAgainstBareListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
