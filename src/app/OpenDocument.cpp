#include "OpenDocument.h"

#include "DocumentReader.h"
#include "EditorTextView.h"
#include "FindModel.h"
#include "NotifyingAssign.h"

#include "platform/SystemLog.h"
#include "store/EditorTab.h"
#include "store/FSWatcher.h"
#include "store/NoteStore.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

OpenDocument::OpenDocument(Owner &owner, NoteStore &store, const FindModel &findModel, const Thresholds &thresholds,
                           QObject *parent)
    : QObject(parent)
    , m_owner(owner)
    , m_store(store)
    , m_findModel(findModel)
    , m_thresholds(thresholds)
{
    // Every delay is a debounce: restarting a timer cancels its pending run,
    // and a coarse timer could fire a quarter of a second off.
    for (QTimer *timer : {&m_saveTimer, &m_fileCheckTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { flushCore(true); });
    connect(&m_fileCheckTimer, &QTimer::timeout, this, &OpenDocument::externalFileCheck);
}

OpenDocument::~OpenDocument()
{
    // The program's end waits for the work still running in the background.
    if (m_loadWatcher)
        m_loadWatcher->future().cancel();
}

QString OpenDocument::currentText() const
{
    return m_textHeldByEditor ? liveText() : m_currentText;
}

QString OpenDocument::liveText() const
{
    if (const EditorTextView *view = m_findModel.textView())
        return view->string();
    return m_currentText;
}

void OpenDocument::setTextHeldByEditor(bool held)
{
    if (held == m_textHeldByEditor)
        return;
    if (!held)
        m_currentText = liveText();
    m_textHeldByEditor = held;
    // A load lets its copy go once the statistics pass it starts holds the
    // text; a text the editor takes at any other time is dropped at once.
    if (held && !m_publishingLoad)
        m_currentText = QString();
}

void OpenDocument::setCurrentText(const QString &text)
{
    m_textHeldByEditor = false;
    notifyingAssign(*this, m_currentText, text, &OpenDocument::currentTextChanged);
}

void OpenDocument::keepWrittenText(const QString &text)
{
    if (!m_textHeldByEditor)
        setCurrentText(text);
}

void OpenDocument::setEncodingName(const QString &name)
{
    notifyingAssign(*this, m_encodingName, name, &OpenDocument::encodingNameChanged);
}

void OpenDocument::assignLineEndings(const QString &endings)
{
    notifyingAssign(*this, m_lineEndings, endings, &OpenDocument::lineEndingsChanged);
}

void OpenDocument::setReadOnly(ReadOnlyReason reason)
{
    notifyingAssign(*this, m_readOnlyReason, reason, &OpenDocument::isReadOnlyChanged);
}

void OpenDocument::setDirty(bool dirty)
{
    notifyingAssign(*this, m_isDirty, dirty, &OpenDocument::isDirtyChanged);
}

void OpenDocument::setLoading(bool loading)
{
    notifyingAssign(*this, m_isLoading, loading, &OpenDocument::isLoadingChanged);
}

void OpenDocument::incrementLoadGeneration()
{
    ++m_loadGeneration;
    Q_EMIT loadGenerationChanged();
}

// Loading

void OpenDocument::loadCurrent()
{
    m_loadWatcher.reset();
    m_documentIdentity.reset();
    m_documentUnread = false;
    setLoading(false);
    const EditorTab *tab = m_owner.activeTab();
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
        m_writeChain.waitFor(path);
        size = DocumentReader::sizeOf(path).value_or(0);
    } else {
        if (const auto note = m_store.note(*source.noteID()))
            m_writeChain.waitFor(note->url);
        const auto note = m_store.note(*source.noteID());
        if (!note) {
            apply(DocumentReader::emptyResult());
            return;
        }
        path = note->url;
        size = note->byteSize;
    }
    if (isTooLargeToOpen(size)) {
        // Nothing is read, watched or ever written over it.
        m_activeFileWatcher.reset();
        apply(DocumentReader::emptyResult());
        m_documentUnread = true;
        setReadOnly(ReadOnlyReason::tooLargeToOpen);
        refuseTooLargeToOpen(path);
        return;
    }
    setReadOnly(size > m_thresholds.readOnlyBytes ? ReadOnlyReason::large : ReadOnlyReason::none);
    m_owner.setSyntaxLanguage(tab->languageOverride().value_or(Languages::detect(path)));
    m_activeFileWatcher.reset();
    if (source.kind() == TabSource::Kind::file)
        watchActiveFile(path);
    if (size >= m_thresholds.backgroundBytes) {
        startBackgroundLoad(path);
        return;
    }
    applyLoaded(DocumentReader::load(path), path);
}

void OpenDocument::startBackgroundLoad(const QString &path)
{
    setLoading(true);
    setCurrentText(QString());
    incrementLoadGeneration();
    // A pass over the previous document must not put its counts over the
    // loading state.
    m_owner.clearStats();

    const QUuid tabID = *m_owner.activeTabID();
    // Every background write enqueued before the load reaches the disk
    // before the file is read. The worker waits for them itself: a
    // continuation attached with then() to a future that finishes meanwhile
    // can crash in Qt 6.4 as it starts.
    const QFuture<void> writes = m_writeChain.last();
    const QFuture<DocumentReader::Loaded> future = QtConcurrent::run([writes, path] {
        QFuture<void>(writes).waitForFinished();
        return DocumentReader::load(path);
    });
    m_loadWatcher = std::make_unique<QFutureWatcher<DocumentReader::Loaded>>();
    QFutureWatcher<DocumentReader::Loaded> *watcher = m_loadWatcher.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, tabID, path] {
        if (m_owner.activeTabID() != tabID || watcher->isCanceled() || watcher->future().resultCount() == 0)
            return;
        const DocumentReader::Loaded loaded = watcher->result();
        // The watcher is still delivering this signal: it goes once control
        // is back in the event loop, never from inside its own emission.
        m_loadWatcher.release()->deleteLater();
        applyLoaded(loaded, path);
    });
    watcher->setFuture(future);
}

void OpenDocument::applyLoaded(const DocumentReader::Loaded &loaded, const QString &path)
{
    m_documentIdentity = loaded.identity;
    m_documentUnread = loaded.failure.has_value();
    apply(loaded.result);
    if (loaded.failure) {
        // Read-only until it is read again: an edit of the empty view must
        // never replace the text nobody could read.
        setReadOnly(ReadOnlyReason::unreadable);
        m_owner.showNotice(tr("Не удалось прочитать «%1»: %2").arg(QFileInfo(path).fileName(), *loaded.failure));
    }
}

bool OpenDocument::isTooLargeToOpen(qint64 size) const
{
    return size > m_thresholds.openBytes;
}

void OpenDocument::refuseTooLargeToOpen(const QString &path)
{
    SystemLog::write(u"Mossvane: not opened, larger than " + QString::number(m_thresholds.openBytes) + u" bytes: " +
                     path);
    m_owner.showNotice(tr("«%1» не открыт: файлы больше %2 МБ слишком велики, чтобы их открыть")
                           .arg(QFileInfo(path).fileName())
                           .arg(m_thresholds.openBytes / (1024 * 1024)));
}

void OpenDocument::apply(const TextFileReader::Result &result)
{
    setCurrentText(result.text);
    setEncodingName(result.encodingName);
    assignLineEndings(result.lineEndings);
    setDirty(false);
    setLoading(false);
    m_owner.caretToStart();
    m_publishingLoad = true;
    incrementLoadGeneration();
    m_publishingLoad = false;
    const EditorTab *tab = m_owner.activeTab();
    if (!tab || !tab->languageOverride())
        m_owner.sniffIfPlain(result.text);
    m_owner.scheduleStats(true);
    // The editor took the text with the new generation, and the pass above
    // holds it until it is counted: the document's copy is not needed.
    if (m_textHeldByEditor)
        m_currentText = QString();
}

void OpenDocument::watchActiveFile(const QString &path)
{
    QPointer<OpenDocument> weak(this);
    m_activeFileWatcher = FSWatcher::create(path, FSWatcher::Write | FSWatcher::Delete | FSWatcher::Rename, [weak] {
        if (weak)
            weak->scheduleExternalFileCheck();
    });
}
