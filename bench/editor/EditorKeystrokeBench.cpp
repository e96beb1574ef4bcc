#include "SampleText.h"

#include "app/AppState.h"
#include "editor/EditorView.h"
#include "editor/LineNumberRulerView.h"
#include "editor/PlainTextView.h"
#include "editor/SyntaxHighlighter.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype fiveMB = 5 << 20;
const QSize windowSize(900, 700);

// One key, to the end of the paint that shows it.
void keystroke(QWidget *view, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void typeInto(benchmark::State &run, PlainTextView &view)
{
    view.setFocus();
    view.selectRange(200, 0);
    QCoreApplication::processEvents();
    // A letter, then Backspace: the line keeps its length, so every key costs
    // the same.
    bool typed = false;
    for (auto _ : run) {
        if (typed)
            keystroke(&view, Qt::Key_Backspace, QString());
        else
            keystroke(&view, Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
    }
}

// A text view on its own, holding the sample.
struct BareView
{
    BareView()
    {
        view.applyPlainConfiguration();
        view.resize(windowSize);
        view.show();
        view.setDocumentText(cSource(fiveMB));
    }

    PlainTextView view;
};

void bareTextView(benchmark::State &run)
{
    BareView bare;
    typeInto(run, bare.view);
}

// The parts of the editor one at a time, to show where a keystroke's cost
// lies.
void withRuler(benchmark::State &run)
{
    BareView bare;
    (new LineNumberRulerView(&bare.view, bare.view.logicalText()))->show();
    typeInto(run, bare.view);
}

void withColouring(benchmark::State &run)
{
    BareView bare;
    SyntaxHighlighter highlighter(&bare.view, bare.view.logicalText());
    highlighter.setLanguage(Language::c);
    QObject::connect(&bare.view, &PlainTextView::textDidChange, &highlighter,
                     [&highlighter] { highlighter.scheduleRehighlight(highlighter.limits().editDelay); });
    typeInto(run, bare.view);
}

// The whole editor on a C++ file tab: gutter, colouring, and the state's
// autosave, statistics and re-search scheduled by every keystroke.
void editorView(benchmark::State &run)
{
    const QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/source.cpp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(cSource(fiveMB).toUtf8());
    file.close();

    AppState state;
    EditorView editor(state);
    editor.resize(windowSize);
    editor.show();
    state.openFile(path);
    while (state.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
    if (state.syntaxLanguage() != Language::c || editor.textView()->length() != fiveMB)
        run.SkipWithError("the file did not load as C++");
    typeInto(run, *editor.textView());
    // Left unwritten: the autosave is scheduled, not run, while typing.
    if (!state.isDirty())
        run.SkipWithError("the typing was not seen as an edit");
}

const bool registered = [] {
    const auto add = [](const char *name, void (*function)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2000);
    };
    add("Keystroke5MB/baseline_PlainTextView", bareTextView);
    add("Keystroke5MB/PlainTextViewWithRuler", withRuler);
    add("Keystroke5MB/PlainTextViewWithColouring", withColouring);
    add("Keystroke5MB/EditorView", editorView);
    return true;
}();

} // namespace
