/*
 * Ties the store, the find model and the open document together, restores the session and makes
 * sure a tab is open before the document loads. An edit arrives as editorTextEdited() followed by
 * editorTextDidChange(), which marks the document and restarts a delay. When the delay runs out,
 * the touched lines are recounted on the main thread or the whole text on a worker, and both ways
 * end in publishStats(). Scheduling a pass first cancels the one before it, so that an outdated
 * count is not published over a newer text.
 */
#include "AppState_p.h"

#include "Appearance.h"
#include "EditorTextView.h"

#include "platform/PersistedKeys.h"
#include "store/StaleTemporaries.h"
#include "store/UnicodeText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent>

namespace {

AppState *g_shared = nullptr;

// Both limits count grapheme clusters, not code units: the shortest paste that is sniffed, and how
// much of a text's start the sniffing reads.
constexpr qsizetype minimumPasteForSniffing = 20;
constexpr qsizetype sniffingPrefix = 2048;

// Characters are grapheme clusters; each takes at least one code unit. A
// text has `count` of them when something is left after the first count - 1.
bool hasAtLeastCharacters(const QString &text, qsizetype count)
{
    if (text.size() < count)
        return false;
    // Twenty letters with a combining accent are 40 units: the first 19 clusters take 38, which
    // leaves something, so the answer is yes. With 19 such letters the prefix is the whole text
    // and the answer is no.
    return count <= 0 || UnicodeText::graphemePrefix(text, count - 1).size() < text.size();
}

// The line containing `index`, its line break included: LF, CR, CR LF, NEL,
// LS and PS each end a line.
std::pair<qsizetype, qsizetype> lineRange(const QString &text, qsizetype index)
{
    // In "ab\r\ncd", index 1 gives {0, 4}, with CR LF taken as one break, and index 4 gives {4,
    // 2}. An index equal to the text's size is allowed; after a final break it gives an empty
    // range.
    const auto isBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
    };
    qsizetype start = index;
    while (start > 0 && !isBreak(text.at(start - 1)))
        --start;
    qsizetype end = index;
    while (end < text.size() && !isBreak(text.at(end)))
        ++end;
    if (end < text.size()) {
        const bool crlf = text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n';
        end += crlf ? 2 : 1;
    }
    return {start, end - start};
}

} // namespace

AppState::AppState(QObject *parent)
    : AppState(Thresholds {}, parent)
{
}

// Members are built in the order the header declares them, so the store and the find model exist
// when the document takes references to them. `d` comes after the document, whose constructor must
// therefore not call back into anything here that uses `d`. The fallback appearance has to be a
// valid raw value, since value() throws on an empty optional.
AppState::AppState(const Thresholds &thresholds, QObject *parent)
    : QObject(parent)
    , m_store(std::make_unique<NoteStore>(thresholds.store))
    , m_findModel(std::make_unique<FindModel>(thresholds.find))
    , m_palette(std::make_unique<PaletteModel>())
    , m_settings(std::make_unique<EditorSettings>())
    , m_appearanceMode(AppearanceModes::fromRawValue(PersistedKeys::fallback(PersistedKey::appearanceMode).toString())
                           .value())
    , m_showLineNumbers(PersistedKeys::fallback(PersistedKey::showLineNumbers).toBool())
    , m_showMinimap(PersistedKeys::fallback(PersistedKey::showMinimap).toBool())
    , m_document(std::make_unique<OpenDocument>(static_cast<OpenDocument::Owner &>(*this), *m_store, *m_findModel,
                                                 thresholds))
    , d(std::make_unique<AppStatePrivate>(thresholds))
{
    g_shared = this;
    // Every delay is a debounce: restarting a timer cancels its pending run,
    // and a coarse timer could fire a quarter of a second off.
    for (QTimer *timer : {&d->m_statsDelay, &d->m_noticeTask}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&d->m_statsDelay, &QTimer::timeout, this, &AppState::startStatsPass);
    connect(&d->m_noticeTask, &QTimer::timeout, this, [this] { setNotice(std::nullopt); });
    connect(m_findModel.get(), &FindModel::notice, this, &AppState::showNotice);
    connect(d->m_desktopColorScheme.get(), &DesktopColorScheme::changed, this, [this] {
        // An explicitly chosen appearance does not follow the desktop.
        if (m_appearanceMode == AppearanceMode::system)
            applyAppearance();
    });

    readViewSettings();
    QPointer<AppState> weak(this);
    m_store->onExternalChanges = [weak](const QList<QUuid> &changed, const QList<QUuid> &removed) {
        if (weak)
            weak->handleExternalChanges(changed, removed);
    };
    m_store->awaitWrites = [weak](const QString &path) {
        if (weak)
            weak->m_document->awaitWrites(path);
    };
    // Connected before the session is restored, so that the tab made active by restoring is
    // noticed too.
    connect(m_store.get(), &NoteStore::notesChanged, m_document.get(), &OpenDocument::rememberActiveNote);
    connect(this, &AppState::activeTabIDChanged, m_document.get(), &OpenDocument::rememberActiveNote);
    // The text a run kept here as it ended may have been cut off by a kill.
    StaleTemporaries::removeIn(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    restoreSession();
    if (m_tabs.isEmpty()) {
        // With nothing restored, the store's first note is opened, or a new one when the store is
        // empty, so a tab exists from here on.
        const Note note = m_store->notes().isEmpty() ? m_store->createNote(std::nullopt) : m_store->notes().first();
        EditorTab *tab = makeTab(TabSource::note(note.id), note.title);
        // The tab joins the list before its id becomes active, because activeTab() looks the id up
        // in that list.
        setTabs({tab});
        setActiveTabID(tab->id());
    }
    m_document->loadCurrent();
    m_document->tellTextKeptAtTheEnd();
}

AppState::~AppState()
{
    // A newer state may have taken the pointer over: with A made and then B, destroying A must
    // leave B in place.
    if (g_shared == this)
        g_shared = nullptr;
    // The weak pointers in these callbacks are cleared only by ~QObject, which runs after the
    // members are gone. Without this, the store, which outlives the document, could still call
    // into it while it is being destroyed.
    m_store->onExternalChanges = nullptr;
    m_store->awaitWrites = nullptr;
    // The program's end waits for the work still running in the background:
    // what nobody will see stops now; only queued writes are waited for.
    cancelStats();
    m_store->updateSearch(QString());
}

AppState *AppState::shared()
{
    return g_shared;
}

void AppState::setOpenPanel(OpenPanel panel)
{
    d->m_openPanel = std::move(panel);
}

void AppState::setSavePanel(SavePanel panel)
{
    d->m_savePanel = std::move(panel);
}

bool AppState::canShowSavePanel() const
{
    // False until a panel is set, and while one is open: its nested event loop could otherwise
    // lead to a second panel on top of the first.
    return d->m_savePanel && !d->m_panelOpen;
}

std::optional<QString> AppState::showSavePanel(const SavePanelRequest &request)
{
    // The state may be destroyed inside the panel's event loop. After that no member may be
    // touched, and the caller gets the same answer as for a cancelled panel. Call this only when
    // canShowSavePanel() holds, as calling an empty std::function throws.
    QPointer<AppState> alive(this);
    d->m_panelOpen = true;
    const std::optional<QString> chosen = d->m_savePanel(request);
    if (!alive)
        return std::nullopt;
    d->m_panelOpen = false;
    return chosen;
}

void AppState::readViewSettings()
{
    // Only what is stored goes through the setters, which write it back; an
    // absent key keeps its default unwritten.
    if (const auto stored = PersistedKeys::stored(PersistedKey::appearanceMode)) {
        // A stored value that names no known mode is ignored, and the default stays.
        if (const auto mode = AppearanceModes::fromRawValue(stored->toString()))
            setAppearanceMode(*mode);
    }
    if (const auto stored = PersistedKeys::stored(PersistedKey::showLineNumbers))
        setShowLineNumbers(stored->toBool());
    if (const auto stored = PersistedKeys::stored(PersistedKey::showMinimap))
        setShowMinimap(stored->toBool());
}

void AppState::setAppearanceMode(AppearanceMode mode)
{
    // Only the signal depends on a difference. The appearance is applied even for an equal mode,
    // which readViewSettings() needs when the stored mode is the default one.
    const bool differs = m_appearanceMode != mode;
    m_appearanceMode = mode;
    if (differs)
        Q_EMIT appearanceModeChanged();
    applyAppearance();
    PersistedKeys::write(PersistedKey::appearanceMode, AppearanceModes::rawValue(mode));
}

void AppState::setShowLineNumbers(bool show)
{
    notifyingAssign(*this, m_showLineNumbers, show, &AppState::showLineNumbersChanged);
    PersistedKeys::write(PersistedKey::showLineNumbers, show);
}

void AppState::setShowMinimap(bool show)
{
    notifyingAssign(*this, m_showMinimap, show, &AppState::showMinimapChanged);
    PersistedKeys::write(PersistedKey::showMinimap, show);
}

void AppState::setMinimapSamples(const QList<float> &samples)
{
    notifyingAssign(*this, m_minimapSamples, samples, &AppState::minimapSamplesChanged);
}

void AppState::setViewportStart(double start)
{
    notifyingAssign(*this, m_viewportStart, start, &AppState::viewportStartChanged);
}

void AppState::setViewportFraction(double fraction)
{
    notifyingAssign(*this, m_viewportFraction, fraction, &AppState::viewportFractionChanged);
}

void AppState::setGoToLineVisible(bool visible)
{
    notifyingAssign(*this, m_goToLineVisible, visible, &AppState::goToLineVisibleChanged);
}

void AppState::setSyntaxLanguage(Language language)
{
    notifyingAssign(*this, m_syntaxLanguage, language, &AppState::syntaxLanguageChanged);
}

void AppState::setShowInvisibles(bool show)
{
    notifyingAssign(*this, m_showInvisibles, show, &AppState::showInvisiblesChanged);
}

void AppState::setCursorLine(qint64 line)
{
    notifyingAssign(*this, m_cursorLine, line, &AppState::cursorLineChanged);
}

void AppState::setCursorColumn(qint64 column)
{
    notifyingAssign(*this, m_cursorColumn, column, &AppState::cursorColumnChanged);
}

void AppState::caretToStart()
{
    // Lines and columns count from 1.
    setCursorLine(1);
    setCursorColumn(1);
}

void AppState::setStats(const TextStats &stats)
{
    m_stats = stats;
    Q_EMIT statsChanged();
}

void AppState::setNotice(const std::optional<QString> &notice)
{
    notifyingAssign(*this, m_notice, notice, &AppState::noticeChanged);
}

EditorTab *AppState::activeTab() const
{
    return m_activeTabID ? tabWithID(*m_activeTabID) : nullptr;
}

EditorTab *AppState::tabWithID(const QUuid &tabID) const
{
    const qsizetype position = positionOf(tabID);
    return position < 0 ? nullptr : m_tabs.at(position);
}

std::optional<QUuid> AppState::selectedNoteID() const
{
    const EditorTab *tab = activeTab();
    return tab ? tab->source().noteID() : std::nullopt;
}

QList<EditorTab *> AppState::fileTabs() const
{
    QList<EditorTab *> result;
    for (EditorTab *tab : m_tabs) {
        if (tab->source().kind() == TabSource::Kind::file)
            result.append(tab);
    }
    return result;
}

void AppState::applyAppearance()
{
    Appearance::apply(m_appearanceMode);
}

// Language sniffing

void AppState::sniffIfPlain(const QString &text)
{
    // A language already set is never replaced by a guess, and a guess of plain changes nothing.
    if (m_syntaxLanguage != Language::plain)
        return;
    const Language sniffed = Languages::sniff(UnicodeText::graphemePrefix(text, sniffingPrefix));
    if (sniffed != Language::plain)
        setSyntaxLanguage(sniffed);
}

// Statistics

void AppState::scheduleStats(bool immediate)
{
    // Cancelled on both paths, so that at most one pass, waiting or running, belongs to the state.
    cancelStats();
    // The one immediate pass follows a load: the view has just taken the
    // text the document holds, and copying it back out would be a third copy.
    if (immediate) {
        d->m_lineStatistics.invalidate();
        startFullStatsPass(m_document->heldText());
    } else {
        // With the default 300 ms, changes at 0, 100 and 200 ms lead to a single pass at 500 ms.
        d->m_statsDelay.start(d->m_thresholds.statsDelay);
    }
}

void AppState::cancelStats()
{
    // The timer covers a pass not yet started, the cancelled future lets a running worker stop at
    // its next check, and dropping the watcher keeps a pass that has finished, but whose signal is
    // still to be delivered, from publishing.
    d->m_statsDelay.stop();
    d->m_statsTask.cancel();
    d->m_statsWatcher.reset();
}

void AppState::clearStats()
{
    // A pass left running would publish its counts over the zeros.
    cancelStats();
    setStats(TextStats());
}

void AppState::startStatsPass()
{
    // After edits only their lines are counted; a load, an edit that was not
    // described or a large one has the whole text counted.
    LineStatistics &lines = d->m_lineStatistics;
    const EditorTextView *view = m_findModel->textView();
    // Differing lengths mean that the kept lines do not describe the view's text. recount() stands
    // last because it does the work, reading the touched lines from the view; when it returns
    // false, the whole text is counted below.
    if (view && lines.isValid() && lines.length() == view->length()
        && lines.pendingUnits() <= d->m_thresholds.statsRecountUnits
        && lines.recount([view](TextRange range) { return view->substring(range); })) {
        publishStats(lines.summary());
        return;
    }
    // Edits made while the worker counts must not be applied to old lines; the lines become valid
    // again when its result arrives.
    lines.invalidate();
    startFullStatsPass(m_document->liveText());
}

void AppState::startFullStatsPass(const QString &text)
{
    using FullCount = AppStatePrivate::FullCount;
    // The worker holds its own QString. The data is implicitly shared, so nothing is copied up
    // front, and a later edit detaches instead of changing the text being counted.
    d->m_statsTask = QtConcurrent::run([](QPromise<FullCount> &promise, const QString &text) {
        std::optional<QList<TextStatistics::Line>> lines =
            TextStatistics::lines(text, [&promise] { return promise.isCanceled(); });
        // Cancelled midway: the promise ends without a result, which the handler below checks for.
        if (!lines)
            return;
        FullCount count {std::move(*lines), {}};
        count.result = TextStatistics::summarize(count.lines);
        promise.addResult(std::move(count));
    }, text);
    d->m_statsWatcher = std::make_unique<QFutureWatcher<FullCount>>();
    QFutureWatcher<FullCount> *watcher = d->m_statsWatcher.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // The watcher reports the end of a cancelled pass as well, and taking a result that is not
        // there is not allowed.
        if (watcher->isCanceled() || watcher->future().resultCount() == 0)
            return;
        FullCount count = watcher->future().takeResult();
        // The list of lines is handed over here, so that following edits can be counted by line;
        // the summary was already made from it on the worker.
        d->m_lineStatistics.reset(std::move(count.lines));
        publishStats(count.result);
    });
    // Set after connecting, so that a pass which ends at once is not missed.
    watcher->setFuture(d->m_statsTask);
}

void AppState::publishStats(const TextStatistics::Result &result)
{
    setStats(result.stats);
    setMinimapSamples(result.minimapSamples);
}

void AppState::editorTextDidChange()
{
    // A report covers one change and is used up here. A change that comes without its own report
    // makes the kept lines invalid, and the next pass counts everything.
    if (!std::exchange(d->m_editReported, false))
        d->m_lineStatistics.invalidate();
    m_document->markEdited();
    scheduleStats(false);
    if (m_findModel->isVisible())
        m_findModel->scheduleRecompute(m_findModel->limits().editDelay);
}

void AppState::editorTextEdited(TextRange edited, qsizetype delta)
{
    d->m_editReported = true;
    LineStatistics &lines = d->m_lineStatistics;
    const EditorTextView *view = m_findModel->textView();
    // Nothing to adjust, for instance while a full count is running. The editorTextDidChange()
    // that follows cancels that count and schedules another.
    if (!lines.isValid())
        return;
    // A change larger than a recount would take is counted whole anyway.
    if (!view || edited.length > d->m_thresholds.statsRecountUnits) {
        lines.invalidate();
        return;
    }
    // The second argument is the length replaced: "abc" overwritten with "x" has an edited length
    // of 1 and a delta of -2, so 1 - (-2) = 3. The substring is read from the view, which must
    // already hold the new text.
    lines.apply(edited.location, edited.length - delta, view->substring(edited));
}

void AppState::terminate()
{
    // The order matters: the text is written, or kept elsewhere when that fails, before the note
    // is renamed, and the session is stored last so that it reflects the rename.
    if (!m_document->flushCore(false))
        m_document->keepUnsavedTextAtTheEnd();
    renameActiveNoteIfNeeded();
    persistSession();
}

// Notices

void AppState::showNotice(const QString &text)
{
    setNotice(text);
    // A new notice gets its full time: with 8 seconds, one shown at 0 and another at 5 leave the
    // second up until 13.
    d->m_noticeTask.start(d->m_thresholds.noticeLifetime);
}

void AppState::clearNotice()
{
    d->m_noticeTask.stop();
    setNotice(std::nullopt);
}

// Editor services

void AppState::scrollTo(double fraction)
{
    EditorTextView *view = m_findModel->textView();
    if (!view)
        return;
    const auto geometry = view->scrollGeometry();
    // A document that fits in the view has nowhere to scroll.
    if (!geometry || geometry->visibleHeight >= geometry->documentHeight)
        return;
    const double d = geometry->documentHeight;
    const double v = geometry->visibleHeight;
    // Centres the fraction in the view and keeps within the document. For a height of 1000 with
    // 200 visible, 0.5 gives 400, 0.95 gives 850 and is held to 800, and 0.05 gives -50 and is
    // held to 0.
    view->scrollToOffset(std::max(std::min(fraction * d - 0.5 * v, d - v), 0.0));
}

void AppState::goToLine(qint64 line)
{
    // Hidden first, so that it closes even for a line number that leads nowhere.
    setGoToLineVisible(false);
    EditorTextView *view = m_findModel->textView();
    if (line < 1 || !view)
        return;
    const QString text = view->string();
    qsizetype index = 0;
    qint64 current = 1;
    if (!text.isEmpty() && line != 1) {
        do {
            if (text.at(index) == u'\n')
                ++current;
            ++index;
        } while (index < text.size() && current < line);
    }
    index = std::min(index, text.size());
    const auto [start, length] = lineRange(text, index);
    view->selectRange(start, length);
    view->scrollRangeToVisible(start, length);
    view->focusView();
}

void AppState::sniffAfterPaste(const QString &text, const EditorTextView *view)
{
    const EditorTextView *attached = m_findModel->textView();
    if (!attached || view != attached)
        return;
    // A language chosen for the tab wins over sniffing.
    if (const EditorTab *tab = activeTab(); tab && tab->languageOverride())
        return;
    if (hasAtLeastCharacters(text, minimumPasteForSniffing))
        sniffIfPlain(text);
}
