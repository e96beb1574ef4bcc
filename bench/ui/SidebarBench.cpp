/*
 * Times opening the notes sidebar and typing into its search, with a plain Qt list over the same
 * titles as the yardstick for both. The four benchmarks fetch one shared fixture ahead of their
 * timed loops, so that writing the notes stays out of the numbers. The search query lives in the
 * fixture's store and outlasts a benchmark, so the sidebar runs clear it before they start.
 */
#include "BenchFixtures.h"
#include "NoteFiles.h"

#include "ui/sidebar/SidebarModel.h"
#include "ui/sidebar/SidebarView.h"

#include "app/AppState.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int noteCount = 10'000;
constexpr int folderCount = 20;
const QSize sidebarSize {260, 900};

// 10,000 short notes in the notes folder of the benchmark's home, one in
// four in one of twenty subfolders, and the state over them, made once.
struct Notes
{
    std::unique_ptr<AppState> state;
    QStringList titles;

    Notes()
    {
        for (int folder = 0; folder < folderCount; ++folder)
            QDir().mkpath(NoteFiles::notesFolder() + QStringLiteral("/Папка %1").arg(folder));
        for (int i = 0; i < noteCount; ++i) {
            const QString folder = i % 4 == 0 ? QStringLiteral("Папка %1/").arg(i % folderCount) : QString();
            NoteFiles::writeNote(folder + QStringLiteral("Заметка %1.txt").arg(i),
                                 QStringLiteral("Заметка %1 о встрече\nСписок дел на неделю, meeting notes %1\n")
                                     .arg(i)
                                     .toUtf8());
        }
        // Built after the files are written, because the titles are read from its store right
        // afterwards.
        state = std::make_unique<AppState>();
        for (const Note &note : state->store().notes())
            titles.append(note.title);
    }
};

Notes &notes()
{
    return sharedFixture<Notes>();
}

// The keystroke alternates between two queries, so that every one changes
// what is listed.
QString query(qint64 iteration)
{
    // Of the numbers 0 to 9999, 111 begin with 12 and 11 begin with 123, so the list shrinks and
    // grows in turn.
    return iteration % 2 == 0 ? QStringLiteral("заметка 12") : QStringLiteral("заметка 123");
}

void Open_sidebar(benchmark::State &state)
{
    AppState &app = *notes().state;
    app.store().updateSearch(QString());
    for (auto _ : state) {
        // Made inside the loop, so that building and tearing down the view are timed along with
        // its painting.
        SidebarView sidebar(app);
        sidebar.resize(sidebarSize);
        sidebar.show();
        benchmark::DoNotOptimize(sidebar.grab());
    }
}

void Open_baseline(benchmark::State &state)
{
    const QStringList &titles = notes().titles;
    for (auto _ : state) {
        // Declared before the list, so that it is destroyed after the view that points at it.
        QStringListModel model(titles);
        QListView list;
        list.setModel(&model);
        list.resize(sidebarSize);
        list.show();
        benchmark::DoNotOptimize(list.grab());
    }
}

void Keystroke_sidebar(benchmark::State &state)
{
    AppState &app = *notes().state;
    app.store().updateSearch(QString());
    SidebarView sidebar(app);
    sidebar.resize(sidebarSize);
    sidebar.show();
    auto *model = sidebar.findChild<QListView *>()->model();
    int refreshes = 0;
    // The list must hold a SidebarModel directly: otherwise the cast gives null, nothing is
    // counted and the wait below never ends.
    QObject::connect(qobject_cast<SidebarModel *>(model), &SidebarModel::refreshed, [&] { ++refreshes; });
    qint64 iteration = 0;
    for (auto _ : state) {
        // Read before the query changes, so that a refresh emitted inside updateSearch() also ends
        // the wait.
        const int before = refreshes;
        app.store().updateSearch(query(iteration++));
        while (refreshes == before)
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sidebar.grab());
    }
    app.store().updateSearch(QString());
}

void Keystroke_baseline(benchmark::State &state)
{
    QStringListModel model(notes().titles);
    QSortFilterProxyModel filter;
    filter.setSourceModel(&model);
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QListView list;
    list.setModel(&filter);
    list.resize(sidebarSize);
    list.show();
    qint64 iteration = 0;
    for (auto _ : state) {
        // The proxy filters within this call, so the grab needs no wait for a refresh.
        filter.setFilterFixedString(query(iteration++));
        benchmark::DoNotOptimize(list.grab());
    }
}

} // namespace

BENCHMARK(Open_baseline)->Name("Open/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Open_sidebar)->Name("Open/sidebar")->Unit(benchmark::kMillisecond);
BENCHMARK(Keystroke_baseline)->Name("Keystroke/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Keystroke_sidebar)->Name("Keystroke/sidebar")->Unit(benchmark::kMillisecond);
