#include "app/AppState.h"
#include "app/EditorTextView.h"
#include "ui/MinimapView.h"
#include "ui/StatusBarView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype documentLength = 20'000'000;

// Lines of 70 to 90 characters, as in notes and logs.
QString documentText()
{
    const QString words = QStringLiteral("the quick brown fox jumps over a lazy dog while Список дел растёт быстро ");
    QString text;
    text.reserve(documentLength + 100);
    for (int line = 0; text.size() < documentLength; ++line) {
        const qsizetype length = 70 + line % 21;
        for (qsizetype i = 0; i < length; ++i)
            text += words.at((line + i) % words.size());
        text += u'\n';
    }
    text.truncate(documentLength);
    return text;
}

// The live text as the state reads it from the editor; the views measured
// here never look at it.
class DocumentView : public QObject, public EditorTextView
{
public:
    QObject *viewObject() override { return this; }
    QString string() const override { return text; }
    qsizetype length() const override { return text.size(); }
    std::optional<ScrollGeometry> scrollGeometry() const override { return std::nullopt; }
    void scrollToOffset(double) override {}
    TextRange selectedRange() const override { return {}; }
    void selectRange(qsizetype, qsizetype) override {}
    void scrollRangeToVisible(qsizetype, qsizetype) override {}
    void focusView() override {}
    bool isEditable() const override { return true; }
    bool hasWindow() const override { return false; }
    void insertText(const QString &, TextRange) override {}
    void replaceAllText(const QString &) override {}
    void applyHighlights(const QList<TextRange> &, std::optional<qsizetype>) override {}

    QString text = documentText();
};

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
        waitFor([&] { return app.stats().chars == documentLength; });
        app.findModel().setQuery(QStringLiteral("fox"));
        app.findModel().show(false);
        waitFor([&] { return app.findModel().matchFractions().size() == 1000; });
    }

    AppState app;
    DocumentView document;
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// Baseline: one keystroke at the start of the same text in a bare editor,
// from the key event to the end of its repaint.
void BM_Views20MB_baseline(benchmark::State &state)
{
    QPlainTextEdit editor;
    editor.resize(900, 640);
    editor.setPlainText(fixture().document.text);
    editor.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        timer.start();
        QCoreApplication::sendEvent(editor.viewport(), &press);
        editor.viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_Views20MB_baseline)->Name("Views20MB/baseline")->UseManualTime()->Unit(benchmark::kMillisecond);

// From the state's publishing of new counts to the end of the status bar's
// repaint; the counting itself runs on a worker and is not part of it.
void BM_Views20MB_statusBarStatistics(benchmark::State &state)
{
    Fixture &f = fixture();
    QElapsedTimer timer;
    bool published = false;
    // Connected before the bar, so that it runs first; it goes with `scope`.
    QObject scope;
    QObject::connect(&f.app, &AppState::statsChanged, &scope, [&] { timer.start(); });
    StatusBarView bar(f.app);
    bar.resize(900, bar.sizeHint().height());
    bar.show();
    QObject::connect(&f.app, &AppState::statsChanged, &bar, [&] {
        bar.repaint();
        published = true;
    });
    for (auto _ : state) {
        state.PauseTiming();
        f.document.text.append(u'x');
        published = false;
        f.app.scheduleStats(true);
        waitFor([&] { return published; });
        state.ResumeTiming();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    f.document.text.truncate(documentLength);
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
