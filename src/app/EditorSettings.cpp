/*
 * Loads the editor preferences through PersistedKeys and hands out a font made from them. The
 * setters all go through one template, assign(), which updates the field, stores the value and
 * then signals. makeFont() uses the name and size held at the moment of the call, so a font
 * returned earlier does not follow later changes.
 */
#include "EditorSettings.h"

#include "look/Fonts.h"

#include <QFontDatabase>
#include <QVariant>

// These initialisers override the defaults in the class: the size is 13 only if PersistedKeys
// yields 13. A stored value that does not convert becomes an empty string, 0 or false.
EditorSettings::EditorSettings(QObject *parent)
    : QObject(parent)
    , m_fontName(PersistedKeys::value(PersistedKey::editorFontName).toString())
    , m_fontSize(PersistedKeys::value(PersistedKey::editorFontSize).toDouble())
    , m_quickNoteHotKeyID(PersistedKeys::value(PersistedKey::quickNoteHotKey).toString())
    , m_cleanupQuotes(PersistedKeys::value(PersistedKey::cleanupQuotes).toBool())
    , m_cleanupDashes(PersistedKeys::value(PersistedKey::cleanupDashes).toBool())
    , m_cleanupTrimTrailing(PersistedKeys::value(PersistedKey::cleanupTrimTrailing).toBool())
    , m_cleanupCollapseBlank(PersistedKeys::value(PersistedKey::cleanupCollapseBlank).toBool())
{
}

template<typename T>
void EditorSettings::assign(T &field, const T &value, PersistedKey key, void (EditorSettings::*changed)())
{
    // Compared before the assignment, because afterwards the two would be equal and no change
    // would be noticed.
    const bool differs = field != value;
    field = value;
    PersistedKeys::write(key, QVariant::fromValue(value));
    // Signalled last, so a directly connected slot already reads the new value from the getter.
    if (differs)
        Q_EMIT(this->*changed)();
}

void EditorSettings::setFontName(const QString &value)
{
    assign(m_fontName, value, PersistedKey::editorFontName, &EditorSettings::fontNameChanged);
}

void EditorSettings::setFontSize(double value)
{
    assign(m_fontSize, value, PersistedKey::editorFontSize, &EditorSettings::fontSizeChanged);
}

void EditorSettings::setQuickNoteHotKeyID(const QString &value)
{
    assign(m_quickNoteHotKeyID, value, PersistedKey::quickNoteHotKey, &EditorSettings::quickNoteHotKeyIDChanged);
}

void EditorSettings::setCleanupQuotes(bool value)
{
    assign(m_cleanupQuotes, value, PersistedKey::cleanupQuotes, &EditorSettings::cleanupQuotesChanged);
}

void EditorSettings::setCleanupDashes(bool value)
{
    assign(m_cleanupDashes, value, PersistedKey::cleanupDashes, &EditorSettings::cleanupDashesChanged);
}

void EditorSettings::setCleanupTrimTrailing(bool value)
{
    assign(m_cleanupTrimTrailing, value, PersistedKey::cleanupTrimTrailing,
           &EditorSettings::cleanupTrimTrailingChanged);
}

void EditorSettings::setCleanupCollapseBlank(bool value)
{
    assign(m_cleanupCollapseBlank, value, PersistedKey::cleanupCollapseBlank,
           &EditorSettings::cleanupCollapseBlankChanged);
}

QFont EditorSettings::makeFont() const
{
    // A missing family leaves m_fontName untouched, so the chosen font is used again once it is
    // installed.
    if (m_fontName.isEmpty() || !QFontDatabase::hasFamily(m_fontName))
        return Fonts::monospacedSystemFont(m_fontSize);
    QFont font(m_fontName);
    font.setPointSizeF(Fonts::pointSizeForScreen(m_fontSize));
    // A plain-text editor shows the characters that are there: no ligatures.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
