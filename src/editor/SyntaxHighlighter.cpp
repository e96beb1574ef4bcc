/*
 * Colours the text by language on a worker thread and puts the result onto the document's blocks.
 * A pass starts in rehighlight, directly or through the single-shot timer: it copies the range to
 * colour, colourLines turns the copy into formats per line, and the finished handler hands them to
 * apply. Two counters decide whether a result may still land: m_passGeneration moves when a pass
 * is superseded, m_revision when the text is edited or loaded. The range coloured last is kept so
 * that the next apply can clear what lies outside the new one.
 */
#include "SyntaxHighlighter.h"

#include "LogicalText.h"
#include "PlainTextView.h"
#include "SyntaxRules.h"
#include "look/Theme.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QTextBlock>
#include <QTextDocument>
#include <QtConcurrent>

#include <algorithm>
#include <utility>

namespace {

using Formats = std::array<QTextCharFormat, SyntaxRules::roleCount>;

// The colours of `text`, cut into its lines: a span across a line break
// (a block comment) gives a piece on each line.
void colourLines(QPromise<SyntaxHighlighter::LineColours> &promise, Language language, const QString &text,
                 const Formats &formats, std::chrono::milliseconds work)
{
    // Cancellation and the time limit both stop the scan, but only cancellation ends without a
    // result: whatever spans came back when time ran out are still delivered.
    const Regex::StopCheck outOfTime = Regex::timeLimit(work);
    const QList<SyntaxRules::Span> spans =
        SyntaxRules::spans(language, text, [&] { return promise.isCanceled() || outOfTime(); });
    if (promise.isCanceled())
        return;

    // Both lists share the line index. For "a", a line break and "bc", starts is 0 and 2, and
    // lineEnd gives 1 and 4: the break belongs to no line.
    SyntaxHighlighter::LineColours colours;
    colours.starts.append(0);
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
        colours.starts.append(i + 1);
    colours.formats.resize(colours.starts.size());
    const auto lineEnd = [&](qsizetype line) {
        return line + 1 < colours.starts.size() ? colours.starts.at(line + 1) - 1 : text.size();
    };
    for (const SyntaxRules::Span &span : spans) {
        qsizetype line = std::upper_bound(colours.starts.cbegin(), colours.starts.cend(), span.start)
            - colours.starts.cbegin() - 1;
        for (qsizetype at = span.start; at < span.start + span.length; ++line) {
            const qsizetype start = colours.starts.at(line);
            const qsizetype end = std::min(lineEnd(line), span.start + span.length);
            // An empty line inside a span, or a span that begins on a break, gives no piece there.
            if (end > at)
                colours.formats[line].append({int(at - start), int(end - at), formats.at(int(span.role))});
            at = lineEnd(line) + 1;
        }
    }
    promise.addResult(std::move(colours));
}

// The formats of `line` (starting at logical `lineStart`) that fall into the
// block's logical run [blockStart, blockEnd), relative to the block.
QList<QTextLayout::FormatRange> clipped(const QList<QTextLayout::FormatRange> &line, qsizetype lineStart,
                                        qsizetype blockStart, qsizetype blockEnd)
{
    QList<QTextLayout::FormatRange> result;
    for (const QTextLayout::FormatRange &range : line) {
        // A format {2, 5} on a line starting at 10 covers 12 to 17; in a block running from 14 to
        // 20 it becomes {0, 3}.
        const qsizetype start = std::max(lineStart + range.start, blockStart);
        const qsizetype end = std::min(lineStart + range.start + range.length, blockEnd);
        if (end > start)
            result.append({int(start - blockStart), int(end - start), range.format});
    }
    return result;
}

} // namespace

SyntaxHighlighter::SyntaxHighlighter(PlainTextView *textView, const LogicalText &text, QObject *parent)
    : SyntaxHighlighter(textView, text, Limits {}, parent)
{
}

SyntaxHighlighter::SyntaxHighlighter(PlainTextView *textView, const LogicalText &text, const Limits &limits,
                                     QObject *parent)
    : QObject(parent)
    , m_limits(limits)
    , m_textView(textView)
    , m_text(&text)
{
    m_task.setSingleShot(true);
    m_task.setTimerType(Qt::PreciseTimer);
    connect(&m_task, &QTimer::timeout, this, &SyntaxHighlighter::rehighlight);
    connect(&text, &LogicalText::contentsEdited, this, [this] { ++m_revision; });
    // A load in slices reports its edit at the end: a pass over the old text
    // must not colour the new one meanwhile.
    connect(&text, &LogicalText::textWillLoad, this, [this] { ++m_revision; });
    // The pass waited for goes at the next turn: the editor's own settling
    // after a load, when it comes in the same turn, supersedes it instead of
    // starting a second pass over the same text.
    connect(&text, &LogicalText::textDidLoad, this, [this] {
        if (std::exchange(m_waitsForLoad, false))
            scheduleRehighlight(std::chrono::milliseconds(0));
    });
    refreshFormats();
    if (Theme *theme = Theme::instance()) {
        connect(theme, &Theme::appearanceChanged, this, [this] {
            refreshFormats();
            rehighlight();
        });
    }
}

SyntaxHighlighter::~SyntaxHighlighter()
{
    // Cancelling does not wait for the worker, which works on its own copies of the text and
    // formats and reads nothing from this object.
    m_passFuture.cancel();
}

void SyntaxHighlighter::refreshFormats()
{
    // The formats hold resolved colours, so a change of appearance has to rebuild them and run a
    // new pass. Each sits at its role's number, where colourLines looks it up.
    for (const SyntaxRules::Role role : {SyntaxRules::Role::function, SyntaxRules::Role::keyword,
                                         SyntaxRules::Role::number, SyntaxRules::Role::string,
                                         SyntaxRules::Role::comment}) {
        QTextCharFormat format;
        format.setForeground(SyntaxRules::color(role).resolved());
        m_formats[int(role)] = format;
    }
}

void SyntaxHighlighter::setLanguage(Language language)
{
    if (language == m_language)
        return;
    m_language = language;
    rehighlight();
}

void SyntaxHighlighter::scheduleRehighlight(std::chrono::milliseconds afterMilliseconds)
{
    // Starting a running timer restarts it, so a burst of calls ends in one pass, after the delay
    // given last.
    m_task.start(afterMilliseconds);
}

void SyntaxHighlighter::cancelPass()
{
    m_task.stop();
    m_passFuture.cancel();
    // A worker may already have finished with its signal still on the way; the new generation
    // makes the handler drop that result too.
    ++m_passGeneration;
}

TextRange SyntaxHighlighter::rangeToColour(qsizetype length) const
{
    if (length <= m_limits.wholeTextLength)
        return {0, length};
    const TextRange visible = m_textView->visibleRange();
    // windowExtra covers both sides of the visible part. With 100 before and 300 extra, a visible
    // {1000, 200} gives {900, 500}: 100 characters above it and 200 below.
    const qsizetype location = std::max<qsizetype>(visible.location - m_limits.windowBefore, 0);
    return {location, std::min(visible.length + m_limits.windowExtra, length - location)};
}

void SyntaxHighlighter::rehighlight()
{
    cancelPass();
    const LogicalText *text = m_text;
    if (!m_textView || !text)
        return;
    // Only part of the text is in the document yet.
    if (text->isLoading()) {
        m_waitsForLoad = true;
        return;
    }
    const qsizetype length = text->length();
    if (m_language == Language::plain || length == 0) {
        // The empty range takes away the previous pass's colours at once, without a worker.
        apply({}, {});
        return;
    }
    const TextRange range = rangeToColour(length);
    const qint64 generation = m_passGeneration;
    const qint64 revision = m_revision;
    m_passFuture = QtConcurrent::run(colourLines, m_language, text->substring(range), m_formats, m_limits.passWork);
    auto *watcher = new QFutureWatcher<LineColours>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, revision, range] {
        watcher->deleteLater();
        const QFuture<LineColours> future = watcher->future();
        // A cancelled pass also reports that it finished, so the watcher is deleted first in
        // either case, and the result is read only once one is known to exist.
        if (future.isCanceled() || future.resultCount() == 0 || generation != m_passGeneration
            || revision != m_revision || !m_textView || !m_text)
            return;
        apply(range, future.result());
    });
    // Set after the connection, so that a pass that ends quickly is not missed.
    watcher->setFuture(m_passFuture);
}

void SyntaxHighlighter::apply(TextRange range, const LineColours &colours)
{
    PlainTextView *view = m_textView;
    const qsizetype length = m_text->length();
    // The previous range, as far as the text still reaches.
    const qsizetype lastStart = std::min(length, m_lastRange.location);
    // If {100, 50} was coloured and the text now has 120 characters, {100, 20} is left; with 80
    // characters it is {80, 0} and nothing is cleared.
    const TextRange last {lastStart, std::min(length - lastStart, m_lastRange.length)};
    const auto inRange = [&](qsizetype blockStart, qsizetype blockEnd) {
        return blockEnd > range.location && blockStart < range.end();
    };

    // Only the blocks of the two ranges are visited: the blocks between two
    // distant windows of a long text have no colours to lose, and asking a
    // block for its formats gives it a layout object of its own.
    const auto clearOutside = [&](qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        forEachBlock({from, to - from}, [&](const QTextBlock &block, qsizetype blockStart, qsizetype blockEnd) {
            // A block at the edge can reach into the new range; it is left to the loop below,
            // which replaces its formats in one step.
            if (!inRange(blockStart, blockEnd) && !block.layout()->formats().isEmpty())
                view->setDisplayFormats(block, {});
        });
    };
    if (range.length == 0) {
        clearOutside(last.location, last.end());
    } else {
        // With 100 to 500 coloured before and 300 to 700 now, this clears 100 to 300 and the next
        // call finds nothing.
        clearOutside(last.location, std::min(last.end(), range.location));
        clearOutside(std::max(last.location, range.end()), last.end());
    }

    qsizetype line = 0;
    forEachBlock(range, [&](const QTextBlock &block, qsizetype blockStart, qsizetype blockEnd) {
        QList<QTextLayout::FormatRange> formats;
        if (inRange(blockStart, blockEnd)) {
            // The starts count from the beginning of the range, so a block that begins above it is
            // looked up at 0. Blocks come in text order, so `line` only moves forward.
            const qsizetype inRangeStart = std::max(blockStart, range.location) - range.location;
            while (line + 1 < colours.starts.size() && colours.starts.at(line + 1) <= inRangeStart)
                ++line;
            const qsizetype lineStart = range.location + colours.starts.at(line);
            const qsizetype lineEnd = line + 1 < colours.starts.size()
                ? range.location + colours.starts.at(line + 1) - 1
                : range.end();
            // Offsets in the line fit the block only when both have the same bounds. If the range
            // starts at 105 inside a block at 100, a piece {2, 4} has to become {7, 4}.
            formats = lineStart == blockStart && lineEnd == blockEnd
                ? colours.formats.at(line)
                : clipped(colours.formats.at(line), lineStart, blockStart, blockEnd);
        }
        if (block.layout()->formats() != formats)
            view->setDisplayFormats(block, formats);
    });
    m_lastRange = range;
    Q_EMIT colorsApplied();
}

void SyntaxHighlighter::forEachBlock(TextRange span,
                                     const std::function<void(const QTextBlock &, qsizetype, qsizetype)> &visit) const
{
    if (span.length <= 0)
        return;
    const LogicalText *text = m_text;
    for (QTextBlock block = text->document()->findBlock(int(text->toDocument(span.location))); block.isValid();
         block = block.next()) {
        const qsizetype blockStart = text->toLogical(block.position());
        if (blockStart >= span.end())
            break;
        // The block's length counts its separator, which is left out: "abc" at 10 has length 4 and
        // is visited as 10 to 13. The first block may begin before the span.
        visit(block, blockStart, blockStart + block.length() - 1);
    }
}
