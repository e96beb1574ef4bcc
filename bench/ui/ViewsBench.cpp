#include "BenchFixtures.h"
#include "SampleText.h"
#include "TextOnlyView.h"
#include "app/AppState.h"
#include "editor/PlainTextView.h"
#include "ui/status/StatusBarView.h"
#include "ui/window/MinimapView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 120'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// One state with the 20 MB document, its statistics and 1000 match marks
// published, shared by the measurements.
struct Fixture
{
    Fixture()
    {
        app.findModel().setTextView(&document);
        app.scheduleStats(true);
        waitFor([&] { return app.stats().chars == largeDocument().size(); });
        app.findModel().setQuery(QStringLiteral("строка"));
        app.findModel().show(false);
        waitFor([&] { return app.findModel().matchFractions().size() == 1000; });
    }

    AppState app;
    TextOnlyView document {largeDocument()};
};

Fixture &fixture()
{
    return sharedFixture<Fixture>();
}

// Baseline: one keystroke in the middle of the same text in the editor's
// text view, from the key event to the end of its repaint.
void BM_Views20MB_baseline(benchmark::State &state)
{
    PlainTextView editor;
    editor.applyPlainConfiguration();
    editor.resize(960, 640);
    editor.setDocumentText(largeDocument());
    editor.selectRange(largeDocument().size() / 2, 0);
    editor.ensureCursorVisible();
    editor.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        timer.start();
        QCoreApplication::sendEvent(&editor, &press);
        editor.viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_Views20MB_baseline)->Name("Views20MB/baseline")->UseManualTime()->Unit(benchmark::kMillisecond);

// From the state's publishing of new counts to the end of the status bar's
// repaint; the counting itself runs on a worker and is not part of it, nor
// is the rest of the event loop that delivers the counts.
void BM_Views20MB_statusBarStatistics(benchmark::State &state)
{
    Fixture &f = fixture();
    QElapsedTimer timer;
    qint64 repainted = -1;
    // Connected before the bar, so that it runs first; it goes with `scope`.
    QObject scope;
    QObject::connect(&f.app, &AppState::statsChanged, &scope, [&] { timer.start(); });
    StatusBarView bar(f.app);
    bar.resize(900, bar.sizeHint().height());
    bar.show();
    QObject::connect(&f.app, &AppState::statsChanged, &bar, [&] {
        bar.repaint();
        repainted = timer.nsecsElapsed();
    });
    QString text = largeDocument();
    for (auto _ : state) {
        text.append(u'x');
        f.document.setText(text);
        repainted = -1;
        f.app.scheduleStats(true);
        waitFor([&] { return repainted >= 0; });
        state.SetIterationTime(double(repainted) / 1e9);
    }
    f.document.setText(largeDocument());
}
BENCHMARK(BM_Views20MB_statusBarStatistics)
    ->Name("Views20MB/statusBarStatistics")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One repaint of the minimap after the viewport moved: 400 bars, 1000 marks
// and the box.
void BM_Views20MB_minimapRepaint(benchmark::State &state)
{
    Fixture &f = fixture();
    MinimapView minimap(f.app, 3);
    minimap.resize(MinimapView::stripWidth, 1200);
    minimap.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    bool lower = false;
    for (auto _ : state) {
        timer.start();
        f.app.setViewportStart(lower ? 0.2 : 0.1);
        minimap.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        lower = !lower;
    }
    state.counters["bars"] = double(f.app.minimapSamples().size());
    state.counters["marks"] = double(f.app.findModel().matchFractions().size());
}
BENCHMARK(BM_Views20MB_minimapRepaint)
    ->Name("Views20MB/minimapRepaint")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
