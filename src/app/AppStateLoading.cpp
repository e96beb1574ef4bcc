#include "AppState.h"

#include "DocumentReader.h"

#include <QFileInfo>
#include <QtConcurrent>

void AppState::loadCurrent()
{
    m_loadTask.reset();
    setLoading(false);
    const EditorTab *tab = activeTab();
    if (!tab) {
        setReadOnly(false);
        apply(DocumentReader::emptyResult());
        return;
    }
    const TabSource source = tab->source();
    QString path;
    qint64 size = 0;
    if (const auto file = source.fileURL()) {
        path = *file;
        // The file's size and bytes must be those of the last text written:
        // a background write still under way would leave both stale.
        m_writeChain.waitForFinished();
        size = DocumentReader::sizeOf(path).value_or(0);
    } else {
        const auto note = m_store->note(*source.noteID());
        if (!note) {
            apply(DocumentReader::emptyResult());
            return;
        }
        path = note->url;
        size = note->byteSize;
    }
    setReadOnly(size > m_thresholds.readOnlyBytes);
    setSyntaxLanguage(tab->languageOverride().value_or(Languages::detect(path)));
    m_activeFileWatcher.reset();
    if (source.kind() == TabSource::Kind::file)
        watchActiveFile(path);
    if (size >= m_thresholds.backgroundBytes) {
        startBackgroundLoad(path);
        return;
    }
    apply(DocumentReader::load(path));
}

void AppState::startBackgroundLoad(const QString &path)
{
    setLoading(true);
    setCurrentText(QString());
    incrementLoadGeneration();
    // A pass over the previous document must not put its counts over the
    // loading state.
    cancelStats();
    setStats(TextStats());

    const QUuid tabID = *m_activeTabID;
    const auto read = [path] { return DocumentReader::load(path); };
    // Every background write enqueued before the load reaches the disk
    // before the file is read.
    const QFuture<TextFileReader::Result> future =
        m_writeChain.isValid() && !m_writeChain.isFinished()
            ? m_writeChain.then(QThreadPool::globalInstance(), read)
            : QtConcurrent::run(read);
    m_loadTask = std::make_unique<QFutureWatcher<TextFileReader::Result>>();
    QFutureWatcher<TextFileReader::Result> *watcher = m_loadTask.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, tabID] {
        if (m_activeTabID != tabID || watcher->future().resultCount() == 0)
            return;
        const TextFileReader::Result result = watcher->result();
        m_loadTask.reset();
        apply(result);
    });
    watcher->setFuture(future);
}

void AppState::apply(const TextFileReader::Result &result)
{
    setCurrentText(result.text);
    setEncodingName(result.encodingName);
    setLineEndings(result.lineEndings);
    setDirty(false);
    setLoading(false);
    setCursorLine(1);
    setCursorColumn(1);
    incrementLoadGeneration();
    const EditorTab *tab = activeTab();
    if (!tab || !tab->languageOverride())
        sniffIfPlain(result.text);
    scheduleStats(true);
}

void AppState::watchActiveFile(const QString &path)
{
    QPointer<AppState> weak(this);
    m_activeFileWatcher = FSWatcher::create(path, FSWatcher::Write | FSWatcher::Delete | FSWatcher::Rename, [weak] {
        if (weak)
            weak->scheduleExternalFileCheck();
    });
}

void AppState::scheduleExternalFileCheck()
{
    m_fileCheckTask.setSingleShot(true);
    m_fileCheckTask.setTimerType(Qt::PreciseTimer);
    m_fileCheckTask.start(m_thresholds.fileCheckDelay);
}

void AppState::externalFileCheck()
{
    EditorTab *tab = activeTab();
    if (!tab)
        return;
    const auto path = tab->source().fileURL();
    if (!path)
        return;
    if (m_lastFlushAt.msecsTo(QDateTime::currentDateTimeUtc()) <= m_thresholds.ownWriteWindow.count())
        return;
    if (!QFileInfo::exists(*path)) {
        showNotice(tr("Файл удалён или перемещён — текст в памяти, сохранится при следующей правке"));
        setDirty(true);
        tab->setIsDirty(true);
        return;
    }
    if (m_isDirty) {
        showNotice(tr("Файл изменён снаружи — ваша версия будет сохранена поверх"));
        return;
    }
    loadCurrent();
}

void AppState::handleExternalChanges(const QList<QUuid> &changed, const QList<QUuid> &removed)
{
    // The old folder's notes vanish from the store when the state itself
    // changes the folder; that is no outside change.
    if (m_changingFolder)
        return;
    if (const auto noteID = selectedNoteID()) {
        if (removed.contains(*noteID)) {
            setDirty(false);
            m_saveTask.stop();
            closeTab(*m_activeTabID);
            showNotice(tr("Файл заметки удалён снаружи"));
        } else if (changed.contains(*noteID)) {
            if (m_isDirty) {
                if (const auto note = m_store->note(*noteID)) {
                    const auto copy = m_store->saveConflictCopy(liveText(), *note);
                    if (!copy) {
                        // The user's text exists nowhere else: keep it in the
                        // editor; the next write puts it over the outside version.
                        showNotice(tr("Файл изменён снаружи — ваша версия будет сохранена поверх"));
                        persistSession();
                        return;
                    }
                    showNotice(tr("Заметка изменена снаружи — ваша версия сохранена как «%1»")
                                   .arg(QFileInfo(*copy).completeBaseName()));
                    setDirty(false);
                    if (EditorTab *tab = activeTab())
                        tab->setIsDirty(false);
                    m_saveTask.stop();
                }
            }
            loadCurrent();
        }
    }
    QList<EditorTab *> kept;
    for (EditorTab *tab : m_tabs) {
        const auto noteID = tab->source().noteID();
        if (!noteID || !removed.contains(*noteID) || m_activeTabID == tab->id())
            kept.append(tab);
    }
    setTabs(kept);
    persistSession();
}
