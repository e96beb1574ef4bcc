/*
 * Builds the fixed-pitch font of the text at a size corrected for the screen's logical density,
 * and filters a fixed list of family names down to those the font database knows.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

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

namespace Fonts {

QFont monospacedSystemFont(double points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSizeForScreen(points));
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

double pointSizeForScreen(double points)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Cancels Qt's own scaling by dpi / 72: at 96 dpi, 12 becomes 9, which Qt draws 12 logical
    // pixels high. Without a screen, 72 leaves the size as given.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 72;
    return dpi > 0 ? points * 72 / dpi : points;
}

QStringList availableMonoFonts()
{
    QStringList installed;
    for (const QString &candidate : monoFontCandidates()) {
        if (QFontDatabase::hasFamily(candidate))
            installed.append(candidate);
    }
    return installed;
}

} // namespace Fonts
