#include "OpenDocument.h"

#include "platform/PersistedKeys.h"
#include "platform/SystemLog.h"
#include "store/AtomicWriter.h"
#include "store/EditorTab.h"
#include "store/NoteNaming.h"
#include "store/NoteStore.h"
#include "store/UnicodeText.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace {

// Whether the UTF-8 form of `text` has at least `limit` bytes. Each UTF-16
// unit gives one to three bytes, so most texts are decided by their length
// alone.
bool hasUtf8Bytes(QStringView text, qint64 limit)
{
    if (text.size() >= limit)
        return true;
    if (text.size() * 3 < limit)
        return false;
    return UnicodeText::utf8Size(text, limit) >= limit;
}

} // namespace

void OpenDocument::markEdited()
{
    setDirty(true);
    if (EditorTab *tab = m_owner.activeTab())
        tab->setIsDirty(true);
    scheduleSave();
}

void OpenDocument::dropUnsavedEdits()
{
    setDirty(false);
    m_saveTimer.stop();
}

void OpenDocument::awaitWrites(const QString &path)
{
    m_writeChain.waitFor(path);
}

void OpenDocument::scheduleSave()
{
    m_saveTimer.start(m_thresholds.autosaveDelay);
}

// The user types on while the autosave fails, believing the text kept: the
// first failed write of a document is said, the next ones are not until a
// write of it succeeds again.
void OpenDocument::tellFailedWrite(const TabSource &source, const QString &failure)
{
    if (m_failureToldFor == source)
        return;
    m_failureToldFor = source;
    m_owner.showNotice(tr("Не удалось сохранить: ") + failure);
}

std::optional<QString> OpenDocument::documentPath(const EditorTab &tab) const
{
    const TabSource source = tab.source();
    if (const auto file = source.fileURL())
        return file;
    if (const auto note = m_store.note(*source.noteID()))
        return note->url;
    return std::nullopt;
}

bool OpenDocument::flushCore(bool background)
{
    m_saveTimer.stop();
    EditorTab *tab = m_owner.activeTab();
    const std::optional<QString> path = tab ? documentPath(*tab) : std::nullopt;
    // Whatever follows a synchronous flush (another tab, Save As, quitting)
    // must find the file as last written; a background write that failed on
    // its way makes the document dirty again, and this flush retries it.
    if (!background && path)
        m_writeChain.waitFor(*path);
    if (!m_isDirty || !tab)
        return true;
    // A large document that is still loading shows an empty view: that is
    // not the user's text and must never replace the file. Nor is the empty
    // view of a file that could not be read.
    if (m_isLoading || m_documentUnread)
        return true;
    // Kept also when it cannot be written: once the editor is gone, this is
    // the only place the text is.
    const QString text = liveText();
    keepWrittenText(text);
    if (!path)
        return keepTextOfRemovedNote(*tab, text);
    const bool crlf = m_lineEndings == u"CRLF";
    if (background && hasUtf8Bytes(text, m_thresholds.backgroundBytes)) {
        // The check the writer makes just before it replaces the file is made
        // here when the write is queued; with a write of the file still on its
        // way the version on disk is about to be the document's own.
        if (!m_writeChain.isPending(*path)) {
            const std::optional<FileIdentity> onDisk = FileIdentity::of(*path);
            if (onDisk && onDisk != m_documentIdentity)
                return takeOutsideChange(*tab, background);
        }
        enqueueWrite(text, *path, crlf);
    } else {
        // The file must end with the newest text: background writes of it
        // enqueued earlier land first.
        m_writeChain.waitFor(*path);
        AtomicWriter::Versions versions;
        versions.checkBasis = true;
        versions.basis = m_documentIdentity;
        if (const auto failure = AtomicWriter::write(text, *path, crlf, &versions)) {
            if (versions.changedOutside)
                return takeOutsideChange(*tab, background);
            SystemLog::write(QStringLiteral("Kaldry: save failed: ") + *failure);
            m_lastFlushFailure = *failure;
            tellFailedWrite(tab->source(), *failure);
            return false;
        }
        m_documentIdentity = versions.written;
        recordWrite(tab->id(), tab->source(), true, text, crlf, QDateTime::currentDateTimeUtc());
    }
    setDirty(false);
    tab->setIsDirty(false);
    if (!tab->languageOverride())
        m_owner.sniffIfPlain(text);
    return true;
}

// Another program wrote the document's file since it was last read or
// written here, and nothing has handled that yet: as the rescan or the file
// check would. A note's unsaved text goes to a conflict copy and the outside
// version is shown; a file tab is told and written over.
bool OpenDocument::takeOutsideChange(EditorTab &tab, bool background)
{
    if (const auto noteID = tab.source().noteID()) {
        if (const auto note = m_store.note(*noteID); note && setAsideUnsavedText(*note)) {
            loadCurrent();
            return true;
        }
    } else {
        acknowledgeOutsideVersion(*tab.source().fileURL());
    }
    return flushCore(background);
}

// The user was told that their text will be written over the version now on
// disk: that version no longer counts as a change.
void OpenDocument::acknowledgeOutsideVersion(const QString &path)
{
    m_owner.showNotice(tr("Файл изменён снаружи — ваша версия будет сохранена поверх"));
    m_documentIdentity = FileIdentity::of(path);
}

// The store no longer lists the active note: another program removed it or
// its folder. Its unsaved text goes to a conflict copy, in the notes root
// when its folder is gone too, and the tab goes on with the copy. Until a
// copy can be written the text is not safe.
bool OpenDocument::keepTextOfRemovedNote(EditorTab &tab, const QString &text)
{
    const std::optional<Note> removed = m_activeNote;
    const std::optional<QString> copy =
        removed && tab.source().noteID() == removed->id ? m_store.saveConflictCopy(text, *removed) : std::nullopt;
    const std::optional<Note> copied = copy ? m_store.noteAt(*copy) : std::nullopt;
    if (!copied) {
        m_lastFlushFailure = tr("заметка удалена снаружи, а её копию записать не удалось");
        tellFailedWrite(tab.source(), m_lastFlushFailure);
        return false;
    }
    tab.setSource(TabSource::note(copied->id));
    tab.setTitle(copied->title);
    rememberActiveNote();
    m_documentIdentity = FileIdentity::of(copied->url);
    setDirty(false);
    tab.setIsDirty(false);
    m_owner.showNotice(tr("Файл заметки удалён снаружи — ваша версия сохранена как «%1»")
                   .arg(QFileInfo(copied->url).completeBaseName()));
    m_owner.persistSession();
    return true;
}

// Another document is about to take the editor's place. The text of one
// whose write just failed lives only on screen: keep it there, and say why,
// every time the user tries to leave it.
bool OpenDocument::flushBeforeLeaving()
{
    if (flushCore(false))
        return true;
    m_owner.showNotice(tr("Не удалось сохранить: ") + m_lastFlushFailure);
    return false;
}

void OpenDocument::enqueueWrite(const QString &text, const QString &path, bool crlf)
{
    const EditorTab *tab = m_owner.activeTab();
    const QUuid tabID = tab->id();
    const TabSource source = tab->source();
    const qint64 generation = m_loadGeneration;
    const QPointer<OpenDocument> weak(this);
    m_writeChain.enqueue(text, path, crlf, [=](const WriteChain::Outcome &outcome) {
        if (weak)
            weak->backgroundWriteFinished(tabID, source, generation, text, crlf, outcome.failure, outcome.completedAt,
                                          outcome.written);
    });
}

void OpenDocument::backgroundWriteFinished(const QUuid &tabID, const TabSource &source, qint64 generation,
                                       const QString &text, bool crlf, const std::optional<QString> &failure,
                                       const QDateTime &completedAt, const FileIdentity &written)
{
    // The document the write came from is still the one on screen, not
    // reloaded since.
    const bool stillShown = m_owner.activeTabID() == tabID && m_loadGeneration == generation;
    if (!failure && stillShown)
        m_documentIdentity = written;
    if (failure) {
        SystemLog::write(QStringLiteral("Kaldry: background save failed: ") + *failure);
        tellFailedWrite(source, *failure);
        if (EditorTab *tab = m_owner.activeTab(); tab && stillShown) {
            setDirty(true);
            tab->setIsDirty(true);
        }
        return;
    }
    recordWrite(tabID, source, stillShown, text, crlf, completedAt);
}

// What a write that reached the disk changes: the moment of the document's
// own write, the one-time encoding notice, and the note's record.
void OpenDocument::recordWrite(const QUuid &tabID, const TabSource &source, bool stillShown, const QString &text,
                           bool crlf, const QDateTime &writtenAt)
{
    m_lastFlushAt = std::max(m_lastFlushAt, writtenAt);
    if (m_failureToldFor == source)
        m_failureToldFor.reset();
    EditorTab *tab = m_owner.tabWithID(tabID);
    if (tab && stillShown && !m_encodingName.startsWith(u"UTF")) {
        if (!tab->encodingNoticeShown()) {
            tab->setEncodingNoticeShown(true);
            m_owner.showNotice(tr("Файл был в %1 — пересохранён в UTF-8").arg(m_encodingName));
        }
        setEncodingName(QStringLiteral("UTF-8"));
    }
    if (const auto noteID = source.noteID()) {
        m_store.refreshMetadata(*noteID, text, crlf);
        if (const auto note = m_store.note(*noteID); note && tab)
            tab->setTitle(note->title);
    }
}

// The last chance for a text the flush could not write: a conflict copy in
// the notes root, or in the program's data folder when even that fails. A
// log line says where it went.
void OpenDocument::keepUnsavedTextAtTheEnd()
{
    const EditorTab *tab = m_owner.activeTab();
    if (!tab)
        return;
    std::optional<QString> path = documentPath(*tab);
    if (!path && m_activeNote && tab->source().noteID() == m_activeNote->id)
        path = m_activeNote->url;
    const QString base = path ? QFileInfo(*path).completeBaseName() : NoteStore::sanitizeFilename(tab->title());
    const QString text = liveText();
    const Note inRoot {freshNoteID(), m_store.folderURL() + u'/' + base + u".txt", QString(), QString(),
                       QDateTime::currentDateTimeUtc(), 0, std::nullopt};
    std::optional<QString> kept = m_store.saveConflictCopy(text, inRoot);
    if (!kept) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        const QString url = NoteNaming::availableURL(NoteNaming::conflictCopyBaseName(base), folder);
        if (!AtomicWriter::write(text, url, false))
            kept = url;
    }
    if (kept) {
        SystemLog::write(QStringLiteral("Mossvane: unsaved text kept in ") + *kept);
        PersistedKeys::write(PersistedKey::unsavedTextKeptAt, *kept);
    } else {
        SystemLog::write(QStringLiteral("Mossvane: unsaved text could not be kept: ") + m_lastFlushFailure);
    }
}

// Nobody saw the program keep the text as it quit: the next start says
// where it is. A copy among the notes is found in the list by its title.
void OpenDocument::tellTextKeptAtTheEnd()
{
    const std::optional<QVariant> stored = PersistedKeys::stored(PersistedKey::unsavedTextKeptAt);
    if (!stored)
        return;
    const QString kept = stored->toString();
    PersistedKeys::remove(PersistedKey::unsavedTextKeptAt);
    if (const std::optional<Note> note = m_store.noteAt(kept))
        m_owner.showNotice(tr("Текст, не сохранённый при выходе, — в заметке «%1»").arg(note->title));
    else
        m_owner.showNotice(tr("Текст, не сохранённый при выходе, — в файле %1").arg(kept));
}

void OpenDocument::setLineEndings(const QString &value)
{
    if (value == m_lineEndings)
        return;
    if (value != u"LF" && value != u"CRLF")
        return;
    // The load that is running decides the line endings of what it shows,
    // and a read-only document is never rewritten: that would write a file
    // the user cannot edit, or put U+FFFD for good in place of bytes that
    // did not decode.
    if (m_isLoading || isReadOnly())
        return;
    assignLineEndings(value);
    markEdited();
    m_owner.showNotice(tr("Переносы строк: %1 — файл будет пересохранён").arg(value));
}
