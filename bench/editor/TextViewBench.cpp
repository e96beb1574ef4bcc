#include "SampleText.h"
#include "editor/PlainTextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>

// What a person waits for in the text view: a 20 MB load until the first
// paint beside the bare widget's, one keystroke until the end of the next
// paint, in a large text and in long lines, beside one in a short-line text,
// and a step between find matches beside the bare widget's marks.
namespace {

QString shortLines()
{
    return QStringLiteral("a short line of a note, as most are\n").repeated(1000);
}

QString wordsLine(qsizetype length)
{
    return repeatedToLength(QStringLiteral("lorem ipsum dolor sit amet "), length);
}

QString oneWord(qsizetype length)
{
    return repeatedToLength(QStringLiteral("QmFzZTY0IGRhdGEgd2l0aG91dCBicmVha3M"), length);
}

template<typename View>
std::unique_ptr<View> shownView()
{
    auto view = std::make_unique<View>();
    view->resize(960, 640);
    view->show();
    QApplication::processEvents();
    return view;
}

void BM_LoadBaseline(benchmark::State &state)
{
    auto view = shownView<QPlainTextEdit>();
    for (auto _ : state) {
        view->setPlainText(largeDocument());
        view->viewport()->repaint();
    }
}

void BM_LoadView(benchmark::State &state)
{
    auto view = shownView<PlainTextView>();
    view->applyPlainConfiguration();
    for (auto _ : state) {
        view->setDocumentText(largeDocument());
        while (view->isLoadingText())
            QApplication::processEvents();
        view->viewport()->repaint();
    }
}

// Types at `position` of `text` in the text view, one key per iteration.
void keystrokes(benchmark::State &state, const QString &text, double where)
{
    auto view = shownView<PlainTextView>();
    view->applyPlainConfiguration();
    view->setDocumentText(text);
    view->selectRange(qsizetype(where * text.size()), 0);
    view->ensureCursorVisible();
    view->viewport()->repaint();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(view.get(), &press);
        view->viewport()->repaint();
    }
}

void BM_KeystrokeBaseline(benchmark::State &state)
{
    keystrokes(state, shortLines(), 0.5);
}

// Backspace at the end of the widest line of 5 MB of lines, and the letter
// typed back: each Backspace makes the widest line narrower.
void BM_NarrowingTheWidestLine(benchmark::State &state)
{
    const QString lines = largeDocument().left(5'000'000);
    const qsizetype middle = lines.indexOf(u'\n', lines.size() / 2);
    const QString text = lines.left(middle) + QString(40, u'w') + lines.mid(middle);
    auto view = shownView<PlainTextView>();
    view->applyPlainConfiguration();
    view->setDocumentText(text);
    view->selectRange(middle + 40, 0);
    view->ensureCursorVisible();
    view->viewport()->repaint();
    for (auto _ : state) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &backspace);
        view->viewport()->repaint();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
        QApplication::sendEvent(view.get(), &letter);
        view->viewport()->repaint();
    }
}

// Find matches every 200 units of 1.9 M units of text, just under the length
// up to which invisible characters are marked.
const QString &findText()
{
    static const QString text = largeDocument().left(PlainTextView::anomalyScanLimit - 100'000);
    return text;
}

QList<TextRange> findMatches()
{
    QList<TextRange> matches;
    for (qsizetype at = 0; at + 5 <= findText().size(); at += 200)
        matches.append({at, 5});
    return matches;
}

// A step to another find match in the visible part, until the end of the next
// paint, beside the bare widget given the marks of the visible matches.
void BM_FindStepBaseline(benchmark::State &state)
{
    auto view = shownView<QPlainTextEdit>();
    view->setPlainText(findText());
    const QList<TextRange> matches = findMatches();
    qsizetype current = 0;
    for (auto _ : state) {
        QList<QTextEdit::ExtraSelection> selections;
        for (qsizetype i = 0; i < 100; ++i) {
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(view->document());
            selection.cursor.setPosition(int(matches.at(i).location));
            selection.cursor.setPosition(int(matches.at(i).end()), QTextCursor::KeepAnchor);
            selection.format.setBackground(i == current ? Qt::yellow : Qt::lightGray);
            selections.append(selection);
        }
        view->setExtraSelections(selections);
        view->viewport()->repaint();
        current = (current + 1) % 10;
    }
}

void BM_FindStep(benchmark::State &state)
{
    auto view = shownView<PlainTextView>();
    view->applyPlainConfiguration();
    view->setDocumentText(findText());
    while (view->isLoadingText())
        QApplication::processEvents();
    const QList<TextRange> matches = findMatches();
    qsizetype current = 0;
    for (auto _ : state) {
        view->applyHighlights(matches, current);
        view->viewport()->repaint();
        current = (current + 1) % 10;
    }
}

} // namespace

BENCHMARK(BM_LoadBaseline)->Name("TextViewLoad20MB/baseline")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadView)->Name("TextViewLoad20MB/view")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeystrokeBaseline)->Name("TextViewKeystroke/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystrokes, start, largeDocument(), 0.0)->Name("TextViewKeystroke/20MBStart")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystrokes, middle, largeDocument(), 0.5)->Name("TextViewKeystroke/20MBMiddle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystrokes, end, largeDocument(), 1.0)->Name("TextViewKeystroke/20MBEnd")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NarrowingTheWidestLine)->Name("TextViewKeystroke/narrowingTheWidestLine5MBTwoKeys")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystrokes, line100k, wordsLine(100'000), 0.5)
    ->Name("TextViewKeystroke/line100k")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystrokes, line1MNoSpaces, oneWord(1'000'000), 0.5)
    ->Name("TextViewKeystroke/line1MNoSpaces")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindStepBaseline)->Name("TextViewFindStep1900k/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindStep)->Name("TextViewFindStep1900k/view")->Unit(benchmark::kMicrosecond);
