#include "AppState_p.h"

#include "DocumentReader.h"

#include "platform/SystemLog.h"

#include <QFileInfo>
#include <QtConcurrent>

void AppState::loadCurrent()
{
    d->m_loadTask.reset();
    d->m_documentIdentity.reset();
    d->m_documentUnread = false;
    setLoading(false);
    const EditorTab *tab = activeTab();
    if (!tab) {
        setReadOnly(ReadOnlyReason::none);
        apply(DocumentReader::emptyResult());
        return;
    }
    const TabSource source = tab->source();
    QString path;
    qint64 size = 0;
    // The size and the bytes must be those of the last text written: a
    // background write still under way would leave both stale. Waiting also
    // lets the store record that write's size for a note.
    if (const auto file = source.fileURL()) {
        path = *file;
        d->m_writeChain.waitFor(path);
        size = DocumentReader::sizeOf(path).value_or(0);
    } else {
        if (const auto note = m_store->note(*source.noteID()))
            d->m_writeChain.waitFor(note->url);
        const auto note = m_store->note(*source.noteID());
        if (!note) {
            apply(DocumentReader::emptyResult());
            return;
        }
        path = note->url;
        size = note->byteSize;
    }
    if (isTooLargeToOpen(size)) {
        // Nothing is read, watched or ever written over it.
        d->m_activeFileWatcher.reset();
        apply(DocumentReader::emptyResult());
        d->m_documentUnread = true;
        setReadOnly(ReadOnlyReason::tooLargeToOpen);
        refuseTooLargeToOpen(path);
        return;
    }
    setReadOnly(size > d->m_thresholds.readOnlyBytes ? ReadOnlyReason::large : ReadOnlyReason::none);
    setSyntaxLanguage(tab->languageOverride().value_or(Languages::detect(path)));
    d->m_activeFileWatcher.reset();
    if (source.kind() == TabSource::Kind::file)
        watchActiveFile(path);
    if (size >= d->m_thresholds.backgroundBytes) {
        startBackgroundLoad(path);
        return;
    }
    applyLoaded(DocumentReader::load(path), path);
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
    // Every background write enqueued before the load reaches the disk
    // before the file is read. The worker waits for them itself: a
    // continuation attached with then() to a future that finishes meanwhile
    // can crash in Qt 6.4 as it starts.
    const QFuture<void> writes = d->m_writeChain.last();
    const QFuture<DocumentReader::Loaded> future = QtConcurrent::run([writes, path] {
        QFuture<void>(writes).waitForFinished();
        return DocumentReader::load(path);
    });
    d->m_loadTask = std::make_unique<QFutureWatcher<DocumentReader::Loaded>>();
    QFutureWatcher<DocumentReader::Loaded> *watcher = d->m_loadTask.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, tabID, path] {
        if (m_activeTabID != tabID || watcher->isCanceled() || watcher->future().resultCount() == 0)
            return;
        const DocumentReader::Loaded loaded = watcher->result();
        // The watcher is still delivering this signal: it goes once control
        // is back in the event loop, never from inside its own emission.
        d->m_loadTask.release()->deleteLater();
        applyLoaded(loaded, path);
    });
    watcher->setFuture(future);
}

void AppState::applyLoaded(const DocumentReader::Loaded &loaded, const QString &path)
{
    d->m_documentIdentity = loaded.identity;
    d->m_documentUnread = loaded.failure.has_value();
    apply(loaded.result);
    if (loaded.failure) {
        // Read-only until it is read again: an edit of the empty view must
        // never replace the text nobody could read.
        setReadOnly(ReadOnlyReason::unreadable);
        showNotice(tr("Не удалось прочитать «%1»: %2").arg(QFileInfo(path).fileName(), *loaded.failure));
    }
}

bool AppState::isTooLargeToOpen(qint64 size) const
{
    return size > d->m_thresholds.openBytes;
}

void AppState::refuseTooLargeToOpen(const QString &path)
{
    SystemLog::write(u"Mossvane: not opened, larger than " + QString::number(d->m_thresholds.openBytes) +
                     u" bytes: " + path);
    showNotice(tr("«%1» не открыт: файлы больше %2 МБ слишком велики, чтобы их открыть")
                   .arg(QFileInfo(path).fileName())
                   .arg(d->m_thresholds.openBytes / (1024 * 1024)));
}

void AppState::apply(const TextFileReader::Result &result)
{
    setCurrentText(result.text);
    setEncodingName(result.encodingName);
    assignLineEndings(result.lineEndings);
    setDirty(false);
    setLoading(false);
    setCursorLine(1);
    setCursorColumn(1);
    incrementLoadGeneration();
    const EditorTab *tab = activeTab();
    if (!tab || !tab->languageOverride())
        sniffIfPlain(result.text);
    scheduleStats(true);
    // The editor took the text with the new generation, and the pass above
    // holds it until it is counted: the state's copy is not needed.
    if (d->m_textHeldByEditor)
        m_currentText = QString();
}

void AppState::watchActiveFile(const QString &path)
{
    QPointer<AppState> weak(this);
    d->m_activeFileWatcher = FSWatcher::create(path, FSWatcher::Write | FSWatcher::Delete | FSWatcher::Rename, [weak] {
        if (weak)
            weak->scheduleExternalFileCheck();
    });
}
