/*
 * Keeps one tab's state and signals its changes; a setter stores the value before it emits, so a
 * slot that reads the tab back sees the new one.
 */
#include "EditorTab.h"

#include "UnicodeText.h"

EditorTab::EditorTab(const TabSource &source, const QString &title, QObject *parent)
    : QObject(parent)
    , m_id(QUuid::createUuid())
    , m_source(source)
    , m_title(title)
{
}

void EditorTab::setSource(const TabSource &source)
{
    const bool changed = !(source == m_source);
    m_source = source;
    if (changed)
        Q_EMIT sourceChanged();
}

void EditorTab::setTitle(const QString &title)
{
    // Canonically equal titles can differ in code units, such as é as one character or as e plus
    // an accent: the new spelling is stored, but no signal goes out.
    const bool changed = !UnicodeText::canonicallyEqual(title, m_title);
    m_title = title;
    if (changed)
        Q_EMIT titleChanged();
}

void EditorTab::setIsDirty(bool isDirty)
{
    if (isDirty == m_isDirty)
        return;
    m_isDirty = isDirty;
    Q_EMIT isDirtyChanged();
}

void EditorTab::setLanguageOverride(std::optional<Language> language)
{
    if (language == m_languageOverride)
        return;
    m_languageOverride = language;
    Q_EMIT languageOverrideChanged();
}

void EditorTab::setEncodingNoticeShown(bool shown)
{
    if (shown == m_encodingNoticeShown)
        return;
    m_encodingNoticeShown = shown;
    Q_EMIT encodingNoticeShownChanged();
}
