/*
 * Measures how long a recolouring pass after an edit holds the main thread, and sets that against
 * the cost of one keystroke in the same editor. ShownEditor owns a visible view and its
 * highlighter, and runs a first pass while being built, so that the measured passes follow an
 * already coloured document. The benchmarks report the seconds that pass() returns as manual time,
 * which leaves out the waiting between events.
 */
#include "Baseline.h"
#include "SampleText.h"

#include "editor/PlainTextView.h"
#include "editor/SyntaxHighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

struct ShownEditor
{
    explicit ShownEditor(qsizetype length)
    {
        view.applyPlainConfiguration();
        view.resize(900, 700);
        view.show();
        view.setDocumentText(cSource(length));
        // Must be connected before the first pass(), whose loop ends only when this flag is set.
        // The lambda holds `this`, so the object must stay where it was built.
        QObject::connect(&highlighter, &SyntaxHighlighter::colorsApplied, [this] { applied = true; });
        highlighter.setLanguage(Language::c);
        pass();
    }

    // The main thread's share of one pass: starting it, and the event that
    // brings its colours to the view.
    double pass()
    {
        applied = false;
        QElapsedTimer clock;
        clock.start();
        highlighter.rehighlight();
        double seconds = double(clock.nsecsElapsed()) / 1e9;
        // The clock restarts for each round, and only the round that delivers the colours is
        // added. If starting takes 2 ms and the delivering round 3 ms, the result is 5 ms, however
        // long the empty rounds in between lasted.
        while (!applied) {
            clock.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (applied)
                seconds += double(clock.nsecsElapsed()) / 1e9;
        }
        return seconds;
    }

    void keystroke()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    PlainTextView view;
    // Takes a pointer to the view, so it is declared after it and destroyed before it.
    SyntaxHighlighter highlighter {&view};
    bool applied = false;
};

void passAfterAnEdit(benchmark::State &state, qsizetype length)
{
    ShownEditor editor(length);
    editor.view.setFocus();
    editor.view.selectRange(200, 0);
    double passSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Changes the text before every pass, outside the time taken.
        editor.keystroke();
        state.ResumeTiming();
        const double seconds = editor.pass();
        // Zero stands for "no pass yet"; without that test the minimum would stay at zero.
        passSeconds = passSeconds == 0 ? seconds : std::min(passSeconds, seconds);
        state.SetIterationTime(seconds);
    }
    const double keystroke = bestSeconds([&] { editor.keystroke(); }, 20);
    state.counters["passMs"] = passSeconds * 1e3;
    state.counters["keystrokeMs"] = keystroke * 1e3;
    state.counters["xBaseline"] = passSeconds / keystroke;
}

void BM_ColouringPassAfterAnEditIn524288Units(benchmark::State &state)
{
    passAfterAnEdit(state, 524'288);
}

void BM_ColouringPassAfterAnEditIn20MB(benchmark::State &state)
{
    passAfterAnEdit(state, 20'000'000);
}

} // namespace

BENCHMARK(BM_ColouringPassAfterAnEditIn524288Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColouringPassAfterAnEditIn20MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
