#include "FindModel.h"

#include "EditorTextView.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent>

#include <algorithm>

// Every match of at least one unit: empty matches (a lone "^" gives one) are
// never published.
FindModel::Search FindModel::nonEmptyMatches(const Regex &regex, const QString &text,
                                             const Regex::StopCheck &shouldStop)
{
    Search search;
    search.completed = regex.forEachMatch(text, [&](const Regex::Match &match) {
        if (match.length > 0)
            search.matches.append(match);
        return true;
    }, 0, -1, shouldStop);
    return search;
}

// The background search: a function of its arguments only, run on a copy of
// the text with the compiled pattern, which threads may share. A cancelled
// search gives nothing.
void FindModel::computeRanges(QPromise<Search> &promise, const Regex &regex, const QString &text)
{
    Search search = nonEmptyMatches(regex, text, [&promise] { return promise.isCanceled(); });
    if (!promise.isCanceled())
        promise.addResult(std::move(search));
}

namespace {

// The match of `regex` that starts at `range` in the live text, when it is
// still exactly that range.
std::optional<Regex::Match> matchStillAt(const Regex &regex, const QString &text, TextRange range,
                                         const Regex::StopCheck &shouldStop)
{
    // An edit may have shortened the text since the range was found.
    if (range.end() > text.size())
        return std::nullopt;
    // The whole text is searched from an offset, not a substring, so positions compare directly
    // with `range`. The first match decides: if "cat" at 4 has become "cats", the pattern \w+ now
    // finds length 4 instead of 3, and nothing is returned.
    std::optional<Regex::Match> found;
    regex.forEachMatch(text, [&](const Regex::Match &match) {
        found = match;
        return false;
    }, range.location, -1, shouldStop);
    if (found && found->start == range.location && found->length == range.length)
        return found;
    return std::nullopt;
}

} // namespace

FindModel::FindModel(QObject *parent)
    : FindModel(Limits {}, parent)
{
}

FindModel::FindModel(const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
{
    m_recomputeTask.setSingleShot(true);
    // Coarse timers, Qt's default, may be off by about 5 percent.
    m_recomputeTask.setTimerType(Qt::PreciseTimer);
    connect(&m_recomputeTask, &QTimer::timeout, this, &FindModel::recomputeNow);
    refreshCounterText();
}

FindModel::~FindModel()
{
    // The background search works on its own copies; it only has to stop.
    m_searchFuture.cancel();
}

EditorTextView *FindModel::textView() const
{
    // The QPointer turns null when the view's object is destroyed, while the raw interface pointer
    // would keep its stale value. It must therefore be read through here.
    return m_textViewObject ? m_textView : nullptr;
}

void FindModel::setTextView(EditorTextView *view)
{
    m_textView = view;
    m_textViewObject = view ? view->viewObject() : nullptr;
}

QString FindModel::counterText() const
{
    return m_counterText;
}

void FindModel::refreshCounterText()
{
    // With seven matches the text is "7" while none is current, and "3 из 7" at index 2.
    QString text;
    if (m_query.isEmpty() || m_isInvalid)
        text = QString();
    else if (m_matchRanges.isEmpty())
        text = QStringLiteral("0");
    else if (m_currentIndex < 0)
        text = QString::number(m_matchRanges.size());
    else
        text = tr("%1 из %2").arg(m_currentIndex + 1).arg(m_matchRanges.size());
    if (text == m_counterText)
        return;
    m_counterText = text;
    Q_EMIT counterTextChanged();
}

namespace {

// The field is written before the signal, so slots read the new value; an equal value emits
// nothing.
template<typename T, typename Signal>
void assign(FindModel *model, T &field, const T &value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*changed)();
}

} // namespace

void FindModel::setIsVisible(bool visible)
{
    assign(this, m_isVisible, visible, &FindModel::isVisibleChanged);
}

void FindModel::setShowReplace(bool show)
{
    assign(this, m_showReplace, show, &FindModel::showReplaceChanged);
}

void FindModel::setQuery(const QString &query)
{
    assign(this, m_query, query, &FindModel::queryChanged);
    refreshCounterText();
}

void FindModel::setReplacement(const QString &replacement)
{
    assign(this, m_replacement, replacement, &FindModel::replacementChanged);
}

void FindModel::setCaseSensitive(bool on)
{
    assign(this, m_caseSensitive, on, &FindModel::caseSensitiveChanged);
}

void FindModel::setUseRegex(bool on)
{
    assign(this, m_useRegex, on, &FindModel::useRegexChanged);
}

void FindModel::setWholeWord(bool on)
{
    assign(this, m_wholeWord, on, &FindModel::wholeWordChanged);
}

void FindModel::setCurrentIndex(qsizetype index)
{
    assign(this, m_currentIndex, index, &FindModel::currentIndexChanged);
    refreshCounterText();
}

void FindModel::setIsInvalid(bool invalid)
{
    assign(this, m_isInvalid, invalid, &FindModel::isInvalidChanged);
    refreshCounterText();
}

std::optional<Regex> FindModel::buildRegex() const
{
    const Regex::Options options = m_caseSensitive ? Regex::NoOptions : Regex::CaseInsensitive;
    if (!m_useRegex && !m_wholeWord)
        return Regex::literal(m_query, options);
    QString pattern = m_useRegex ? m_query : Regex::escaped(m_query);
    // Wrapped as a group, so that the boundaries hold around every
    // alternative of a pattern.
    if (m_wholeWord)
        pattern = QStringLiteral("\\b(?:") + pattern + QStringLiteral(")\\b");
    return Regex::compile(pattern, options);
}

// Publishes a finished search. `length` is the divisor for the fractions and must be at least 1,
// so callers pass 1 for an empty list and raise an empty text's length to 1.
void FindModel::setResults(const QList<Regex::Match> &matches, qsizetype length)
{
    QList<TextRange> ranges;
    ranges.reserve(matches.size());
    for (const Regex::Match &match : matches)
        ranges.append(TextRange {match.start, match.length});
    QList<double> fractions;
    // Only the first maxFractions matches get a fraction, so this list can be shorter than the
    // ranges. A match at 500 in a text of 2000 units gives 0.25.
    const qsizetype marked = std::min(ranges.size(), m_limits.maxFractions);
    fractions.reserve(marked);
    for (qsizetype i = 0; i < marked; ++i)
        fractions.append(double(ranges.at(i).location) / double(length));

    // Records that the latest search has delivered; replaceCurrent relies on this to know whether
    // it may use the matches.
    m_publishedGeneration = m_searchGeneration;
    m_matchResults = matches;
    assign(this, m_matchRanges, ranges, &FindModel::matchRangesChanged);
    assign(this, m_matchFractions, fractions, &FindModel::matchFractionsChanged);
    setCurrentIndex(-1);
    refreshCounterText();
    if (EditorTextView *view = textView())
        view->applyHighlights(m_matchRanges, std::nullopt);
}

void FindModel::cancelRecompute()
{
    m_recomputeTask.stop();
    // Cancelling only raises a flag, which the worker polls through its stop check; this does not
    // wait for it.
    m_searchFuture.cancel();
}

void FindModel::scheduleRecompute(std::chrono::milliseconds afterMilliseconds)
{
    // Each call restarts the delay, so a burst of edits ends in one search after the last of them.
    cancelRecompute();
    m_recomputeTask.start(afterMilliseconds);
}

void FindModel::recomputeNow()
{
    cancelRecompute();
    ++m_searchGeneration;
    EditorTextView *view = textView();
    if (!view)
        return;
    setIsInvalid(false);
    if (!m_isVisible || m_query.isEmpty()) {
        setResults({}, 1);
        return;
    }
    const std::optional<Regex> regex = buildRegex();
    if (!regex) {
        setIsInvalid(true);
        setResults({}, 1);
        return;
    }
    const qsizetype length = view->length();
    if (length > m_limits.synchronousLength) {
        startBackgroundSearch(*regex, length);
        return;
    }
    const Search search = nonEmptyMatches(*regex, view->string(), Regex::timeLimit(m_limits.mainThreadWork));
    // What the main thread found in the time it can give is only part of
    // the result: the whole is searched in the background, as a long text's.
    if (!search.completed) {
        startBackgroundSearch(*regex, length);
        return;
    }
    setResults(search.matches, std::max<qsizetype>(length, 1));
}

void FindModel::startBackgroundSearch(const Regex &regex, qsizetype length)
{
    // The previous matches stay published until this search ends.
    const qint64 generation = m_searchGeneration;
    m_searchFuture = QtConcurrent::run(computeRanges, regex, textView()->string());
    auto *watcher = new QFutureWatcher<Search>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, length] {
        watcher->deleteLater();
        const QFuture<Search> future = watcher->future();
        if (future.isCanceled() || future.resultCount() == 0 || generation != m_searchGeneration)
            return;
        const Search search = future.result();
        // The engine gave up on this pattern over this text (its backtracking
        // stack ran out): no count it could give would be the truth.
        if (!search.completed) {
            setIsInvalid(true);
            setResults({}, 1);
            return;
        }
        setResults(search.matches, std::max<qsizetype>(length, 1));
    });
    watcher->setFuture(m_searchFuture);
}

void FindModel::show(bool replace)
{
    setShowReplace(replace);
    setIsVisible(true);
    if (EditorTextView *view = textView()) {
        const TextRange selection = view->selectedRange();
        if (selection.length >= 1 && selection.length <= m_limits.maxSelectionQuery)
            setQuery(view->string().mid(selection.location, selection.length));
    }
    // A counter instead of a flag, so that asking again while the bar is already open still
    // signals a change.
    ++m_focusRequest;
    Q_EMIT focusRequestChanged();
    // Must follow setIsVisible(true), since recomputeNow publishes no matches while the bar is
    // hidden.
    recomputeNow();
}

void FindModel::hide()
{
    if (!m_isVisible)
        return;
    setIsVisible(false);
    // With visibility already off, this stops pending work and clears the matches and their
    // highlights.
    recomputeNow();
    if (EditorTextView *view = textView(); view && view->hasWindow())
        view->focusView();
}

// Needs a live view and an index within m_matchRanges; the callers check both.
void FindModel::makeCurrent(qsizetype index)
{
    EditorTextView *view = textView();
    setCurrentIndex(index);
    const TextRange range = m_matchRanges.at(index);
    // Matches may describe the text before the last edit until the next
    // search; a range past the end of the text is never selected.
    if (range.end() <= view->length()) {
        view->selectRange(range.location, range.length);
        view->scrollRangeToVisible(range.location, range.length);
    }
    view->applyHighlights(m_matchRanges, index);
}

void FindModel::step(int delta)
{
    if (m_matchRanges.isEmpty() || !textView())
        return;
    const qsizetype count = m_matchRanges.size();
    // With five matches and none current, forward starts at 0 and backward at 4. The extra + count
    // is needed because % keeps the sign in C++: from 0 with delta -1, (-1 % 5 + 5) % 5 gives 4.
    const qsizetype index = m_currentIndex < 0 ? (delta >= 1 ? 0 : count - 1)
                                               : ((m_currentIndex + delta) % count + count) % count;
    makeCurrent(index);
}

void FindModel::replaceCurrent()
{
    EditorTextView *view = textView();
    if (!view || !view->isEditable())
        return;
    // With no current match, the first one is selected and then replaced in this same call.
    if (m_currentIndex < 0)
        step(+1);
    if (m_currentIndex < 0 || m_currentIndex >= m_matchRanges.size())
        return;
    // Copied, because recomputeNow resets the current index and may replace the list.
    const qsizetype k = m_currentIndex;
    const TextRange range = m_matchRanges.at(k);
    const std::optional<Regex> regex = buildRegex();
    if (!regex)
        return;
    // The published matches may be older than the last edit: only a range
    // that still matches is replaced. Otherwise search again and make the
    // first match from that place on current, replacing nothing.
    const QString text = view->string();
    const std::optional<Regex::Match> match =
        matchStillAt(*regex, text, range, Regex::timeLimit(m_limits.mainThreadWork));
    if (!match) {
        recomputeNow();
        if (m_matchRanges.isEmpty() || m_publishedGeneration != m_searchGeneration)
            return;
        const auto next = std::find_if(m_matchRanges.cbegin(), m_matchRanges.cend(),
                                       [&](const TextRange &r) { return r.location >= range.location; });
        // When no match lies at or after the old place, wraps to the first.
        makeCurrent(next == m_matchRanges.cend() ? 0 : next - m_matchRanges.cbegin());
        return;
    }
    // Only regex mode expands the replacement as a template, using the groups of the fresh match;
    // otherwise it goes in literally.
    view->insertText(m_useRegex ? Regex::expandTemplate(m_replacement, text, *match) : m_replacement, range);
    recomputeNow();
    // A background search publishes its matches later; until then nothing
    // is made current.
    if (m_matchRanges.isEmpty() || m_publishedGeneration != m_searchGeneration)
        return;
    // If the new text does not match, the following match has moved into position k. After
    // replacing the last of five, k is 4 and four remain, so index 3 becomes current.
    makeCurrent(std::min(k, m_matchRanges.size() - 1));
}

void FindModel::replaceAll()
{
    EditorTextView *view = textView();
    if (!view || !view->isEditable() || m_query.isEmpty())
        return;
    const std::optional<Regex> regex = buildRegex();
    if (!regex)
        return;
    const QString templateText = m_useRegex ? m_replacement : Regex::escapedTemplate(m_replacement);
    const QString text = view->string();
    const Regex::Replaced replaced =
        regex->replaceAll(text, templateText, Regex::timeLimit(m_limits.mainThreadWork));
    // Replacing only the matches found in time would leave the others with
    // no word of it.
    if (!replaced.completed) {
        Q_EMIT notice(tr("Ничего не заменено: поиск по этому выражению не успел закончиться"));
        return;
    }
    if (replaced.text == text)
        return;
    view->replaceAllText(replaced.text);
    recomputeNow();
}
