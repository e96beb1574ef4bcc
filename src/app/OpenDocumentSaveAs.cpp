#include "OpenDocument.h"

#include "SaveAsFormat.h"

#include "platform/FilePath.h"
#include "store/AtomicWriter.h"
#include "store/EditorTab.h"
#include "store/NoteStore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

void OpenDocument::saveAsPanel()
{
    EditorTab *tab = m_owner.activeTab();
    if (!tab || !m_owner.canShowSavePanel())
        return;
    // A document still loading shows an empty view: that is not its text.
    if (m_isLoading) {
        m_owner.showNotice(tr("Не удалось сохранить: ") + tr("документ ещё загружается"));
        return;
    }
    const QUuid tabID = tab->id();
    flushCore(false);

    const QString ext = SaveAsFormat::suggestedExtension(m_owner.syntaxLanguage());
    SavePanelRequest request;
    request.selectedExt = ext;
    if (const auto file = tab->source().fileURL()) {
        const QFileInfo info(*file);
        request.directory = info.absolutePath();
        request.fileName = SaveAsFormat::renamed(info.fileName(), ext);
    } else {
        request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        request.fileName = NoteStore::sanitizeFilename(tab->title()) + u'.' + ext;
    }

    QPointer<OpenDocument> alive(this);
    const std::optional<QString> chosen = m_owner.showSavePanel(request);
    if (!alive || !chosen)
        return;
    // The dialog's event loop let other work run: the tab may be gone or no
    // longer on screen, and a reload may have started.
    tab = m_owner.activeTab();
    if (!tab || tab->id() != tabID)
        return;
    if (m_isLoading) {
        m_owner.showNotice(tr("Не удалось сохранить: ") + tr("документ ещё загружается"));
        return;
    }

    const QString text = liveText();
    keepWrittenText(text);
    AtomicWriter::Versions versions;
    if (const auto failure = AtomicWriter::write(text, *chosen, m_lineEndings == u"CRLF", &versions)) {
        m_owner.showNotice(tr("Не удалось сохранить: ") + *failure);
        return;
    }
    adoptSavedFile(*chosen, tab, versions.written);
}

void OpenDocument::adoptSavedFile(const QString &path, EditorTab *tab, const FileIdentity &written)
{
    // The document is now the file just written, text and version alike.
    m_documentIdentity = written;
    m_documentUnread = false;
    const QString standardized = FilePath::standardized(path);
    tab->setSource(TabSource::file(standardized));
    tab->setTitle(QFileInfo(standardized).fileName());
    tab->setIsDirty(false);
    setDirty(false);
    // What was written is UTF-8, whatever the old file was read in; shown
    // as such, no later write tells of a conversion either.
    setEncodingName(QStringLiteral("UTF-8"));
    // A tab that showed the file written over would show, and later write,
    // a text the file no longer holds. Only the active tab is ever dirty, so
    // the other one's text was on disk, and the dialog asked before
    // replacing it.
    const QList<EditorTab *> tabs = m_owner.tabs();
    for (qsizetype i = tabs.size() - 1; i >= 0; --i) {
        if (tabs.at(i) != tab && documentPath(*tabs.at(i)) == standardized)
            m_owner.removeTabAt(i);
    }
    m_lastFlushAt = QDateTime::currentDateTimeUtc();
    m_owner.setSyntaxLanguage(tab->languageOverride().value_or(Languages::detect(standardized)));
    watchActiveFile(standardized);
    m_owner.persistSession();
    m_owner.showNotice(tr("Сохранено: ") + standardized);
}
