#include "BenchFixtures.h"
#include "NoteFiles.h"
#include "SampleText.h"
#include "app/AppState.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "ui/window/ContentView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The main window's content on the 20 MB document, as an editable note:
// what the parts around the editor cost when they come and go, beside a
// keystroke in the editor itself.
struct Fixture
{
    Fixture()
    {
        NoteFiles::writeNote(QStringLiteral("Большой.txt"), largeDocument().toUtf8());
        AppState::Thresholds thresholds;
        thresholds.readOnlyBytes = qint64(1) << 40;
        app = std::make_unique<AppState>(thresholds);
        view = std::make_unique<ContentView>(*app);
        view->resize(960, 640);
        view->show();
        QElapsedTimer timer;
        timer.start();
        while ((app->isLoading() || text()->string().isEmpty()) && timer.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        text()->selectRange(largeDocument().size() / 2, 0);
        text()->ensureCursorVisible();
        QCoreApplication::processEvents();
    }

    PlainTextView *text() const { return view->editor()->textView(); }

    // Lays out and paints the whole content as it is now.
    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view->repaint();
    }

    std::unique_ptr<AppState> app;
    std::unique_ptr<ContentView> view;
};

Fixture &fixture()
{
    return sharedFixture<Fixture>();
}

// Baseline: one keystroke in the middle of the document, to the end of the
// window's repaint.
void BM_Content20MB_baseline(benchmark::State &state)
{
    Fixture &f = fixture();
    QElapsedTimer timer;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        timer.start();
        QCoreApplication::sendEvent(f.text(), &press);
        f.settle();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_Content20MB_baseline)->Name("Content20MB/baseline")->UseManualTime()->Unit(benchmark::kMillisecond);

// A notice appears above the editor and goes again: the editor loses and
// regains the banner's height, twice laid out and painted.
void BM_Content20MB_noticeBanner(benchmark::State &state)
{
    Fixture &f = fixture();
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        f.app->showNotice(QStringLiteral("Сохранено: /tmp/Большой.txt"));
        f.settle();
        f.app->clearNotice();
        f.settle();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_Content20MB_noticeBanner)
    ->Name("Content20MB/noticeBanner")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The palette opens over the document with its dimming and closes again.
void BM_Content20MB_paletteOpenAndClose(benchmark::State &state)
{
    Fixture &f = fixture();
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        f.app->palette().show(*f.app);
        f.settle();
        f.app->palette().hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.settle();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_Content20MB_paletteOpenAndClose)
    ->Name("Content20MB/paletteOpenAndClose")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
