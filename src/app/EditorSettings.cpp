/*
 * Keeps the editor preferences in memory and mirrors them in the user defaults. One table gives
 * each preference its key, its reading rule and its fallback; the constructor fills the members
 * through it, and the setters share one helper that stores, persists and then notifies. The font
 * functions turn the chosen family and size into a QFont corrected for the screen's resolution.
 */
#include "EditorSettings.h"

#include "platform/UserDefaults.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

namespace {

enum class ReadBack {
    text,     // the stored string (a stored number reads as its text), else the fallback
    fontSize, // a stored number from 9 to 24 inclusive, else the fallback
    boolean,  // the user defaults' Boolean reading; absent reads as false
};

// The values index the table in preference(), so a new field needs its row at the same position.
enum Field { FontName, FontSize, HotKey, Quotes, Dashes, TrimTrailing, CollapseBlank };

struct Preference
{
    // The name the value is stored under; after a rename, values saved under the old key are no
    // longer found.
    QString key;
    ReadBack rule;
    QVariant fallback;
};

// Every persisted editor preference, in field order.
const Preference &preference(Field field)
{
    static const Preference table[] = {
        {QStringLiteral("editor.fontName"), ReadBack::text, QString()},
        {QStringLiteral("editor.fontSize"), ReadBack::fontSize, 13.0},
        {QStringLiteral("quickNote.hotKey"), ReadBack::text, QStringLiteral("ctrl-opt-cmd-n")},
        {QStringLiteral("cleanup.quotes"), ReadBack::boolean, false},
        {QStringLiteral("cleanup.dashes"), ReadBack::boolean, false},
        {QStringLiteral("cleanup.trimTrailing"), ReadBack::boolean, false},
        {QStringLiteral("cleanup.collapseBlank"), ReadBack::boolean, false},
    };
    return table[field];
}

constexpr double smallestFontSize = 9;
constexpr double largestFontSize = 24;

QVariant readBack(Field field)
{
    const Preference &p = preference(field);
    switch (p.rule) {
    case ReadBack::text:
        if (const auto stored = UserDefaults::string(p.key))
            return *stored;
        return p.fallback;
    case ReadBack::fontSize: {
        // Out-of-range sizes are not clamped: a stored 30 gives the fallback 13, not 24. NaN fails
        // both comparisons and falls back as well.
        const double stored = UserDefaults::number(p.key);
        if (stored >= smallestFontSize && stored <= largestFontSize)
            return stored;
        return p.fallback;
    }
    case ReadBack::boolean:
        // The table's fallback is not consulted under this rule, so changing it there has no
        // effect on a Boolean.
        return UserDefaults::boolean(p.key);
    }
    return p.fallback;
}

const QString &keyOf(Field field)
{
    return preference(field).key;
}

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

// Fills the members directly: no signal is emitted, and a fallback that was used is not written to
// the user defaults.
EditorSettings::EditorSettings(QObject *parent)
    : QObject(parent)
    , m_fontName(readBack(FontName).toString())
    , m_fontSize(readBack(FontSize).toDouble())
    , m_quickNoteHotKeyID(readBack(HotKey).toString())
    , m_cleanupQuotes(readBack(Quotes).toBool())
    , m_cleanupDashes(readBack(Dashes).toBool())
    , m_cleanupTrimTrailing(readBack(TrimTrailing).toBool())
    , m_cleanupCollapseBlank(readBack(CollapseBlank).toBool())
{
}

template<typename T>
void EditorSettings::assign(T &field, const T &value, const QString &key, void (EditorSettings::*changed)())
{
    // Compared before the assignment, after which the two would be equal. The signal comes last,
    // so a slot that reads the property or the user defaults meets the new value.
    const bool differs = field != value;
    field = value;
    UserDefaults::set(key, QVariant::fromValue(value));
    if (differs)
        Q_EMIT(this->*changed)();
}

void EditorSettings::setFontName(const QString &value)
{
    assign(m_fontName, value, keyOf(FontName), &EditorSettings::fontNameChanged);
}

void EditorSettings::setFontSize(double value)
{
    assign(m_fontSize, value, keyOf(FontSize), &EditorSettings::fontSizeChanged);
}

void EditorSettings::setQuickNoteHotKeyID(const QString &value)
{
    assign(m_quickNoteHotKeyID, value, keyOf(HotKey), &EditorSettings::quickNoteHotKeyIDChanged);
}

void EditorSettings::setCleanupQuotes(bool value)
{
    assign(m_cleanupQuotes, value, keyOf(Quotes), &EditorSettings::cleanupQuotesChanged);
}

void EditorSettings::setCleanupDashes(bool value)
{
    assign(m_cleanupDashes, value, keyOf(Dashes), &EditorSettings::cleanupDashesChanged);
}

void EditorSettings::setCleanupTrimTrailing(bool value)
{
    assign(m_cleanupTrimTrailing, value, keyOf(TrimTrailing), &EditorSettings::cleanupTrimTrailingChanged);
}

void EditorSettings::setCleanupCollapseBlank(bool value)
{
    assign(m_cleanupCollapseBlank, value, keyOf(CollapseBlank), &EditorSettings::cleanupCollapseBlankChanged);
}

QFont EditorSettings::makeFont() const
{
    // Checked explicitly because Qt would otherwise substitute some other family for a missing
    // one, which need not be monospaced.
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

// Cancels Qt's own scaling of points to pixels by dpi / 72, so that `points` comes out as that
// many logical pixels. At 96 dpi, 13 becomes 13 * 72 / 96 = 9.75 points, which Qt draws at 13
// pixels.
double EditorSettings::pointSizeForScreen(double points)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, 72 makes the factor 1 and leaves the size as it is.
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
