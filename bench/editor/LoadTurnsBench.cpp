#include "SampleText.h"
#include "app/AppState.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "store/TextFileReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

// A 20 MB file opened in the editor as a person opens it, from the start of
// the load until its whole text is in the view, beside the plain way (read,
// decode and hand the text to a bare text widget in one go). Besides the
// time, each reports the longest turn of the event loop meanwhile: the
// longest the window could not repaint or take a click.
namespace {

const QString &largeFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + QStringLiteral("/large.txt");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(largeDocument().toUtf8());
        return file;
    }();
    return path;
}

// Measures the gaps between turns of the event loop while it runs.
class TurnWatch
{
public:
    TurnWatch()
    {
        m_turn.setInterval(0);
        QObject::connect(&m_turn, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceLast.restart());
            ++m_turns;
        });
        m_sinceLast.start();
        m_turn.start();
    }

    void report(benchmark::State &state) const
    {
        state.counters["longest_turn_ms"] = double(m_longest);
        state.counters["turns"] = double(m_turns);
    }

private:
    QTimer m_turn;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
    qint64 m_turns = 0;
};

void BM_LoadBaseline(benchmark::State &state)
{
    QPlainTextEdit view;
    view.resize(960, 640);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        TurnWatch watch;
        QFile file(largeFile());
        file.open(QIODevice::ReadOnly);
        view.setPlainText(TextFileReader::decode(file.readAll()).text);
        view.viewport()->repaint();
        QApplication::processEvents();
        watch.report(state);
    }
}

void BM_LoadEditor(benchmark::State &state)
{
    AppState app;
    EditorView editor(app);
    editor.resize(960, 640);
    editor.show();
    app.openFile(largeFile());
    const auto loading = [&] { return app.isLoading() || editor.textView()->isLoadingText(); };
    while (loading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    for (auto _ : state) {
        TurnWatch watch;
        app.loadCurrent();
        while (loading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        editor.textView()->viewport()->repaint();
        watch.report(state);
    }
    if (editor.textView()->length() != largeDocument().size())
        state.SkipWithError("the text did not arrive whole");
}

} // namespace

BENCHMARK(BM_LoadBaseline)->Name("EditorLoad20MB/baseline")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadEditor)->Name("EditorLoad20MB/editor")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
