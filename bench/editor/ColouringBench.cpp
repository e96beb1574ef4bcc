/*
 * Times a colouring pass after a keystroke in a shown C document, for a text of 524,288 units and
 * one of 20 million. ShownEditor joins a view to a highlighter, and its pass() tells the main
 * thread's share from the whole duration. passAfterAnEdit() types untimed, times the pass, and at
 * the end compares the best whole pass with a plain scan by the same rules.
 */
#include "Baseline.h"
#include "SampleText.h"

#include "editor/PlainTextView.h"
#include "editor/SyntaxHighlighter.h"
#include "editor/SyntaxRules.h"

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
        // Connected before the first pass, which waits for this signal. The lambda holds `this`,
        // so the struct must stay where it was built.
        QObject::connect(&highlighter, &SyntaxHighlighter::colorsApplied, [this] { applied = true; });
        highlighter.setLanguage(Language::c);
        pass();
    }

    // The main thread's share of one pass: starting it, and the event that
    // brings its colours to the view. `lastPassSeconds` is the whole pass,
    // the worker's scan included.
    double pass()
    {
        // Cleared before the start, so that colours applied within rehighlight() itself count as
        // well; the loop below is then skipped.
        applied = false;
        QElapsedTimer whole;
        whole.start();
        QElapsedTimer clock;
        clock.start();
        highlighter.rehighlight();
        double seconds = double(clock.nsecsElapsed()) / 1e9;
        // Turns the event loop without sleeping and adds only the turn that brought the colours. A
        // start of 2 ms, some idle turns and a last turn of 3 ms give 5 ms, however long the
        // worker took.
        while (!applied) {
            clock.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (applied)
                seconds += double(clock.nsecsElapsed()) / 1e9;
        }
        lastPassSeconds = double(whole.nsecsElapsed()) / 1e9;
        return seconds;
    }

    void keystroke()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    PlainTextView view;
    // Built from the view, so it must stay declared after it.
    SyntaxHighlighter highlighter {&view, view.logicalText()};
    bool applied = false;
    double lastPassSeconds = 0;
};

// The same rules run the plain way over the text a pass colours: every
// match of every rule found, nothing kept.
qsizetype plainScan(const QString &text)
{
    qsizetype found = 0;
    for (const SyntaxRules::Rule &rule : SyntaxRules::rules(Language::c)) {
        rule.regex.forEachMatch(text, [&](const Regex::Match &) {
            ++found;
            return true;
        });
    }
    return found;
}

void passAfterAnEdit(benchmark::State &state, qsizetype length)
{
    ShownEditor editor(length);
    editor.view.setFocus();
    editor.view.selectRange(200, 0);
    double passSeconds = 0;
    double wholeSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.keystroke();
        state.ResumeTiming();
        const double seconds = editor.pass();
        // Zero means no pass yet: times of 5, 4 and 6 ms leave 4.
        passSeconds = passSeconds == 0 ? seconds : std::min(passSeconds, seconds);
        wholeSeconds = wholeSeconds == 0 ? editor.lastPassSeconds : std::min(wholeSeconds, editor.lastPassSeconds);
        state.SetIterationTime(seconds);
    }
    // Taken after the last edit and cut to the range the highlighter colours, so that the plain
    // scan reads no more text than a pass does.
    const QString text = editor.view.substring(editor.highlighter.rangeToColour(editor.view.length()));
    const double baseline = bestSeconds([&] { benchmark::DoNotOptimize(plainScan(text)); });
    state.counters["mainThreadMs"] = passSeconds * 1e3;
    state.counters["passMs"] = wholeSeconds * 1e3;
    state.counters["plainScanMs"] = baseline * 1e3;
    // Uses the whole pass, worker included, because the plain scan does all its matching in the
    // measured time.
    state.counters["xBaseline"] = wholeSeconds / baseline;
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

// Manual time makes the table show what SetIterationTime() was given, the main thread's share, and
// not the loop's own duration.
BENCHMARK(BM_ColouringPassAfterAnEditIn524288Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColouringPassAfterAnEditIn20MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
