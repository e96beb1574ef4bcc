#include "AppState_p.h"

#include "platform/SystemLog.h"
#include "store/AtomicWriter.h"
#include "store/UnicodeText.h"

#include <QPointer>

#include <algorithm>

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

void AppState::editorTextDidChange()
{
    setDirty(true);
    if (EditorTab *tab = activeTab())
        tab->setIsDirty(true);
    scheduleSave();
    scheduleStats(false);
    if (m_findModel->isVisible())
        m_findModel->scheduleRecompute(m_findModel->limits().editDelay);
}

void AppState::scheduleSave()
{
    d->m_saveTask.start(d->m_thresholds.autosaveDelay);
}

std::optional<QString> AppState::documentPath(const EditorTab &tab) const
{
    const TabSource source = tab.source();
    if (const auto file = source.fileURL())
        return file;
    if (const auto note = m_store->note(*source.noteID()))
        return note->url;
    return std::nullopt;
}

bool AppState::flushCore(bool background)
{
    d->m_saveTask.stop();
    EditorTab *tab = activeTab();
    const std::optional<QString> path = tab ? documentPath(*tab) : std::nullopt;
    // Whatever follows a synchronous flush (another tab, Save As, quitting)
    // must find the file as last written; a background write that failed on
    // its way makes the document dirty again, and this flush retries it.
    if (!background && path)
        d->m_writeChain.waitFor(*path);
    if (!m_isDirty || !tab)
        return true;
    // A large document that is still loading shows an empty view: that is
    // not the user's text and must never replace the file.
    if (m_isLoading)
        return true;
    if (!path)
        return true;
    const QString text = liveText();
    setCurrentText(text);
    const bool crlf = m_lineEndings == u"CRLF";
    if (background && hasUtf8Bytes(text, d->m_thresholds.backgroundBytes)) {
        enqueueWrite(text, *path, crlf);
    } else {
        // The file must end with the newest text: background writes of it
        // enqueued earlier land first.
        d->m_writeChain.waitFor(*path);
        if (const auto failure = AtomicWriter::write(text, *path, crlf)) {
            SystemLog::write(QStringLiteral("Kaldry: save failed: ") + *failure);
            d->m_lastFlushFailure = *failure;
            return false;
        }
        recordWrite(tab->id(), tab->source(), true, text, crlf, QDateTime::currentDateTimeUtc());
    }
    setDirty(false);
    tab->setIsDirty(false);
    if (!tab->languageOverride())
        sniffIfPlain(text);
    return true;
}

// Another document is about to take the editor's place. The text of one
// whose write just failed lives only on screen: keep it there, and say why.
bool AppState::flushBeforeLeaving()
{
    if (flushCore(false))
        return true;
    showNotice(tr("Не удалось сохранить: ") + d->m_lastFlushFailure);
    return false;
}

void AppState::enqueueWrite(const QString &text, const QString &path, bool crlf)
{
    const EditorTab *tab = activeTab();
    const QUuid tabID = tab->id();
    const TabSource source = tab->source();
    const qint64 generation = m_loadGeneration;
    const QPointer<AppState> weak(this);
    d->m_writeChain.enqueue(text, path, crlf, [=](const WriteChain::Outcome &outcome) {
        if (weak)
            weak->backgroundWriteFinished(tabID, source, generation, text, crlf, outcome.failure, outcome.completedAt);
    });
}

void AppState::backgroundWriteFinished(const QUuid &tabID, const TabSource &source, qint64 generation,
                                       const QString &text, bool crlf, const std::optional<QString> &failure,
                                       const QDateTime &completedAt)
{
    // The document the write came from is still the one on screen, not
    // reloaded since.
    const bool stillShown = m_activeTabID == tabID && m_loadGeneration == generation;
    if (failure) {
        SystemLog::write(QStringLiteral("Kaldry: background save failed: ") + *failure);
        showNotice(tr("Не удалось сохранить: ") + *failure);
        if (EditorTab *tab = activeTab(); tab && stillShown) {
            setDirty(true);
            tab->setIsDirty(true);
        }
        return;
    }
    recordWrite(tabID, source, stillShown, text, crlf, completedAt);
}

// What a write that reached the disk changes: the moment of the state's own
// write, the one-time encoding notice, and the note's record.
void AppState::recordWrite(const QUuid &tabID, const TabSource &source, bool stillShown, const QString &text,
                           bool crlf, const QDateTime &writtenAt)
{
    d->m_lastFlushAt = std::max(d->m_lastFlushAt, writtenAt);
    const qsizetype position = positionOf(tabID);
    EditorTab *tab = position < 0 ? nullptr : m_tabs.at(position);
    if (tab && stillShown && !m_encodingName.startsWith(u"UTF")) {
        if (!tab->encodingNoticeShown()) {
            tab->setEncodingNoticeShown(true);
            showNotice(tr("Файл был в %1 — пересохранён в UTF-8").arg(m_encodingName));
        }
        setEncodingName(QStringLiteral("UTF-8"));
    }
    if (const auto noteID = source.noteID()) {
        m_store->refreshMetadata(*noteID, text, crlf);
        if (const auto note = m_store->note(*noteID); note && tab)
            tab->setTitle(note->title);
    }
}

void AppState::setLineEndings(const QString &value)
{
    if (value == m_lineEndings)
        return;
    if (value != u"LF" && value != u"CRLF")
        return;
    // The load that is running decides the line endings of what it shows,
    // and a read-only document is never rewritten: that would write a file
    // the user cannot edit, or put U+FFFD for good in place of bytes that
    // did not decode.
    if (m_isLoading || m_isReadOnly)
        return;
    assignLineEndings(value);
    setDirty(true);
    if (EditorTab *tab = activeTab())
        tab->setIsDirty(true);
    scheduleSave();
    showNotice(tr("Переносы строк: %1 — файл будет пересохранён").arg(value));
}
