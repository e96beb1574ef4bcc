#include "EditorSettings.h"


#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

namespace {

const QStringList &monoFontCandidates()
{
    static const QStringList candidates = {
        QStringLiteral("SF Mono"),     QStringLiteral("Menlo"),     QStringLiteral("Monaco"),
        QStringLiteral("Courier New"), QStringLiteral("JetBrains Mono"), QStringLiteral("Fira Code"),
        QStringLiteral("IBM Plex Mono"),
    };
    return candidates;
}

} // namespace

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
    const bool differs = field != value;
    field = value;
    PersistedKeys::write(key, QVariant::fromValue(value));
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
    if (m_fontName.isEmpty() || !QFontDatabase::hasFamily(m_fontName))
        return monospacedSystemFont(m_fontSize);
    QFont font(m_fontName);
    font.setPointSizeF(pointSizeForScreen(m_fontSize));
    // A plain-text editor shows the characters that are there: no ligatures.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont EditorSettings::monospacedSystemFont(double points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSizeForScreen(points));
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

double EditorSettings::pointSizeForScreen(double points)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 72;
    return dpi > 0 ? points * 72 / dpi : points;
}

QStringList EditorSettings::availableMonoFonts()
{
    QStringList installed;
    for (const QString &candidate : monoFontCandidates()) {
        if (QFontDatabase::hasFamily(candidate))
            installed.append(candidate);
    }
    return installed;
}
