#pragma once

#include "SyntaxRules.h"
#include "app/TextRange.h"
#include "store/Language.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>

class LogicalText;
class PlainTextView;

// Colours the text of one editor by the rules of its language. It reads the
// logical text it is bound to; its colours are display-only formats of the
// blocks the text view shows: never an edit, never an undo step, never saved.
// Texts up to `wholeTextLength` are coloured whole, longer ones only in a
// window around the part the view shows.
//
// The rules run off the main thread on a copy of the range to colour (they
// are a pure function of it); their colours reach the view only when the text
// has not changed since the copy was taken, and only the blocks whose colours
// differ are touched, since setting a block's formats lays it out again.
class SyntaxHighlighter : public QObject
{
    Q_OBJECT

public:
    // The sizes and delays that switch behaviour; tests construct smaller ones.
    struct Limits
    {
        qsizetype wholeTextLength = 524'288;
        qsizetype windowBefore = 2000; // the window starts this far before the visible part
        qsizetype windowExtra = 4000;  // and is this much longer than the visible part
        std::chrono::milliseconds editDelay {150};   // re-colouring after an edit
        std::chrono::milliseconds scrollDelay {100}; // re-colouring after a scroll of a long text
        // One pass stops after this long and keeps the colours it found, so
        // that a pathological text (thousands of unclosed comments) costs a
        // bounded amount of work.
        std::chrono::milliseconds passWork {1500};
    };

    // The colours of the logical lines of a coloured range: for each line,
    // its start in the range and its formats, relative to that start.
    struct LineColours
    {
        QList<qsizetype> starts;
        QList<QList<QTextLayout::FormatRange>> formats;
    };

    // Colours `text` as `textView` shows it.
    SyntaxHighlighter(PlainTextView *textView, const LogicalText &text, QObject *parent = nullptr);
    SyntaxHighlighter(PlainTextView *textView, const LogicalText &text, const Limits &limits,
                      QObject *parent = nullptr);
    ~SyntaxHighlighter() override;

    const Limits &limits() const { return m_limits; }

    Language language() const { return m_language; }
    // Another language re-colours at once; the same one does nothing.
    void setLanguage(Language language);

    // Colours now; supersedes a scheduled pass.
    void rehighlight();
    // Colours after a pause, replacing any pending one.
    void scheduleRehighlight(std::chrono::milliseconds afterMilliseconds);
    // What a pass over a text of `length` units colours now: all of it up to
    // `wholeTextLength`, else the window around the part the view shows.
    TextRange rangeToColour(qsizetype length) const;

Q_SIGNALS:
    // After the colours of a pass reached the view.
    void colorsApplied();

private:
    void cancelPass();
    // Gives the blocks of `range` the colours of `colours` and removes the
    // colours of the blocks of the previous range outside it.
    void apply(TextRange range, const LineColours &colours);
    // Visits the blocks that hold the units of `span`, with the logical start
    // and end of each.
    void forEachBlock(TextRange span, const std::function<void(const QTextBlock &, qsizetype, qsizetype)> &visit) const;
    void refreshFormats();

    const Limits m_limits;
    QPointer<PlainTextView> m_textView;
    QPointer<const LogicalText> m_text;
    Language m_language = Language::plain;
    QTimer m_task;
    TextRange m_lastRange;
    // Counts changes of the text, so that a pass computed on an older text
    // is dropped.
    qint64 m_revision = 0;
    qint64 m_passGeneration = 0;
    // A pass was asked for while a load was putting its text in.
    bool m_waitsForLoad = false;
    QFuture<LineColours> m_passFuture;
    std::array<QTextCharFormat, SyntaxRules::roleCount> m_formats;
};
