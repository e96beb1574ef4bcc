#include "AppState_p.h"

#include "Appearance.h"
#include "DocumentReader.h"
#include "EditorTextView.h"

#include "platform/UserDefaults.h"
#include "store/UnicodeText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

namespace {

AppState *g_shared = nullptr;

const QString appearanceModeKey = QStringLiteral("appearanceMode");
const QString showLineNumbersKey = QStringLiteral("showLineNumbers");
const QString showMinimapKey = QStringLiteral("showMinimap");

constexpr qsizetype minimumPasteForSniffing = 20;
constexpr qsizetype sniffingPrefix = 2048;

// Characters are grapheme clusters; each takes at least one code unit. A
// text has `count` of them when something is left after the first count - 1.
bool hasAtLeastCharacters(const QString &text, qsizetype count)
{
    if (text.size() < count)
        return false;
    return count <= 0 || UnicodeText::graphemePrefix(text, count - 1).size() < text.size();
}

// The line containing `index`, its line break included, as the platform's
// text system delimits lines.
std::pair<qsizetype, qsizetype> lineRange(const QString &text, qsizetype index)
{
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

AppState::AppState(const Thresholds &thresholds, QObject *parent)
    : QObject(parent)
    , m_store(std::make_unique<NoteStore>(thresholds.store))
    , m_findModel(std::make_unique<FindModel>(thresholds.find))
    , m_palette(std::make_unique<PaletteModel>())
    , m_settings(std::make_unique<EditorSettings>())
    , d(std::make_unique<AppStatePrivate>(thresholds))
{
    g_shared = this;
    // Every delay is a debounce: restarting a timer cancels its pending run,
    // and a coarse timer could fire a quarter of a second off.
    for (QTimer *timer : {&d->m_saveTask, &d->m_statsDelay, &d->m_noticeTask, &d->m_fileCheckTask}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&d->m_saveTask, &QTimer::timeout, this, [this] { flushCore(true); });
    connect(&d->m_statsDelay, &QTimer::timeout, this, [this] { startStatsPass(liveText()); });
    connect(&d->m_noticeTask, &QTimer::timeout, this, [this] { setNotice(std::nullopt); });
    connect(&d->m_fileCheckTask, &QTimer::timeout, this, &AppState::externalFileCheck);
    connect(d->m_desktopColorScheme.get(), &DesktopColorScheme::changed, this, [this] {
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
            weak->d->m_writeChain.waitFor(path);
    };
    connect(m_store.get(), &NoteStore::notesChanged, this, &AppState::rememberActiveNote);
    connect(this, &AppState::activeTabIDChanged, this, &AppState::rememberActiveNote);
    restoreSession();
    if (m_tabs.isEmpty()) {
        const Note note = m_store->notes().isEmpty() ? m_store->createNote(std::nullopt) : m_store->notes().first();
        EditorTab *tab = makeTab(TabSource::note(note.id), note.title);
        setTabs({tab});
        setActiveTabID(tab->id());
    }
    loadCurrent();
}

AppState::~AppState()
{
    if (g_shared == this)
        g_shared = nullptr;
    m_store->onExternalChanges = nullptr;
    m_store->awaitWrites = nullptr;
    // The program's end waits for the work still running in the background:
    // what nobody will see stops now; only queued writes are waited for.
    cancelStats();
    if (d->m_loadTask)
        d->m_loadTask->future().cancel();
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

void AppState::readViewSettings()
{
    if (const auto stored = UserDefaults::string(appearanceModeKey)) {
        if (const auto mode = AppearanceModes::fromRawValue(*stored))
            setAppearanceMode(*mode);
    }
    if (UserDefaults::object(showLineNumbersKey))
        setShowLineNumbers(UserDefaults::boolean(showLineNumbersKey));
    if (UserDefaults::object(showMinimapKey))
        setShowMinimap(UserDefaults::boolean(showMinimapKey));
}

void AppState::setAppearanceMode(AppearanceMode mode)
{
    const bool differs = m_appearanceMode != mode;
    m_appearanceMode = mode;
    if (differs)
        Q_EMIT appearanceModeChanged();
    applyAppearance();
    UserDefaults::set(appearanceModeKey, AppearanceModes::rawValue(mode));
}

void AppState::setShowLineNumbers(bool show)
{
    assign(m_showLineNumbers, show, &AppState::showLineNumbersChanged);
    UserDefaults::set(showLineNumbersKey, show);
}

void AppState::setShowMinimap(bool show)
{
    assign(m_showMinimap, show, &AppState::showMinimapChanged);
    UserDefaults::set(showMinimapKey, show);
}

void AppState::setMinimapSamples(const QList<float> &samples)
{
    assign(m_minimapSamples, samples, &AppState::minimapSamplesChanged);
}

void AppState::setViewportStart(double start)
{
    assign(m_viewportStart, start, &AppState::viewportStartChanged);
}

void AppState::setViewportFraction(double fraction)
{
    assign(m_viewportFraction, fraction, &AppState::viewportFractionChanged);
}

void AppState::setGoToLineVisible(bool visible)
{
    assign(m_goToLineVisible, visible, &AppState::goToLineVisibleChanged);
}

void AppState::setSyntaxLanguage(Language language)
{
    assign(m_syntaxLanguage, language, &AppState::syntaxLanguageChanged);
}

void AppState::setShowInvisibles(bool show)
{
    assign(m_showInvisibles, show, &AppState::showInvisiblesChanged);
}

void AppState::setCursorLine(qint64 line)
{
    assign(m_cursorLine, line, &AppState::cursorLineChanged);
}

void AppState::setCursorColumn(qint64 column)
{
    assign(m_cursorColumn, column, &AppState::cursorColumnChanged);
}

void AppState::setCurrentText(const QString &text)
{
    d->m_textHeldByEditor = false;
    assign(m_currentText, text, &AppState::currentTextChanged);
}

QString AppState::currentText() const
{
    return d->m_textHeldByEditor ? liveText() : m_currentText;
}

void AppState::setTextHeldByEditor(bool held)
{
    if (held == d->m_textHeldByEditor)
        return;
    if (!held)
        m_currentText = liveText();
    // The copy goes at the end of the load that published it.
    d->m_textHeldByEditor = held;
}

void AppState::setEncodingName(const QString &name)
{
    assign(m_encodingName, name, &AppState::encodingNameChanged);
}

void AppState::assignLineEndings(const QString &endings)
{
    assign(m_lineEndings, endings, &AppState::lineEndingsChanged);
}

void AppState::setReadOnly(bool readOnly)
{
    assign(m_isReadOnly, readOnly, &AppState::isReadOnlyChanged);
}

void AppState::setDirty(bool dirty)
{
    assign(m_isDirty, dirty, &AppState::isDirtyChanged);
}

void AppState::setStats(const TextStats &stats)
{
    m_stats = stats;
    Q_EMIT statsChanged();
}

void AppState::setLoading(bool loading)
{
    assign(m_isLoading, loading, &AppState::isLoadingChanged);
}

void AppState::setNotice(const std::optional<QString> &notice)
{
    assign(m_notice, notice, &AppState::noticeChanged);
}

void AppState::incrementLoadGeneration()
{
    ++m_loadGeneration;
    Q_EMIT loadGenerationChanged();
}

EditorTab *AppState::activeTab() const
{
    const qsizetype position = m_activeTabID ? positionOf(*m_activeTabID) : -1;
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

QString AppState::liveText() const
{
    if (const EditorTextView *view = m_findModel->textView())
        return view->string();
    return m_currentText;
}

void AppState::applyAppearance()
{
    Appearance::apply(m_appearanceMode);
}

// Language sniffing

void AppState::sniffIfPlain(const QString &text)
{
    if (m_syntaxLanguage != Language::plain)
        return;
    const Language sniffed = Languages::sniff(UnicodeText::graphemePrefix(text, sniffingPrefix));
    if (sniffed != Language::plain)
        setSyntaxLanguage(sniffed);
}

// Statistics

void AppState::scheduleStats(bool immediate)
{
    cancelStats();
    // The one immediate pass follows a load: the view has just taken the
    // text the state holds, and copying it back out would be a third copy.
    if (immediate)
        startStatsPass(m_currentText);
    else
        d->m_statsDelay.start(d->m_thresholds.statsDelay);
}

void AppState::cancelStats()
{
    d->m_statsDelay.stop();
    d->m_statsTask.cancel();
    d->m_statsWatcher.reset();
}

void AppState::startStatsPass(const QString &text)
{
    d->m_statsTask = QtConcurrent::run([](QPromise<TextStatistics::Result> &promise, const QString &text) {
        if (auto result = TextStatistics::compute(text, [&promise] { return promise.isCanceled(); }))
            promise.addResult(std::move(*result));
    }, text);
    d->m_statsWatcher = std::make_unique<QFutureWatcher<TextStatistics::Result>>();
    QFutureWatcher<TextStatistics::Result> *watcher = d->m_statsWatcher.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        if (watcher->isCanceled() || watcher->future().resultCount() == 0)
            return;
        const TextStatistics::Result result = watcher->result();
        setStats(result.stats);
        setMinimapSamples(result.minimapSamples);
    });
    watcher->setFuture(d->m_statsTask);
}

// Notices

void AppState::showNotice(const QString &text)
{
    setNotice(text);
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
    if (!geometry || geometry->visibleHeight >= geometry->documentHeight)
        return;
    const double d = geometry->documentHeight;
    const double v = geometry->visibleHeight;
    view->scrollToOffset(std::max(std::min(fraction * d - 0.5 * v, d - v), 0.0));
}

void AppState::goToLine(qint64 line)
{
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
    if (const EditorTab *tab = activeTab(); tab && tab->languageOverride())
        return;
    if (hasAtLeastCharacters(text, minimumPasteForSniffing))
        sniffIfPlain(text);
}
