/*
 * Turns a symbol name into an icon and, on request, into a one-colour pixmap. The name is looked
 * up in a fixed table, which leads either to an icon of the current theme or to an SVG in the
 * resources. Two one-time steps, choosing a usable icon theme and registering the resources, run
 * just before the first lookup that depends on them.
 */
#include "Symbols.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>

#include <cmath>

namespace {

// The symbols of the window's views, the palette's commands and the menus.
// A name without a theme icon is drawn from ":/symbols/<name>.svg".
const QHash<QString, QString> &themeNames()
{
    // An empty value marks a symbol drawn from the resources, which differs from a name that is
    // absent. A new entry with an empty value therefore needs an SVG of the same name there.
    static const QHash<QString, QString> names = {
        {QStringLiteral("arrow.2.squarepath"), QStringLiteral("edit-find-replace-symbolic")},
        {QStringLiteral("arrow.down.and.line.horizontal.and.arrow.up"), QString()},
        {QStringLiteral("arrow.left.to.line"), QStringLiteral("go-first-symbolic")},
        {QStringLiteral("arrow.right.to.line"), QStringLiteral("go-last-symbolic")},
        {QStringLiteral("arrow.up.arrow.down"), QStringLiteral("view-sort-ascending-symbolic")},
        {QStringLiteral("bolt"), QString()},
        {QStringLiteral("chevron.down"), QStringLiteral("pan-down-symbolic")},
        {QStringLiteral("chevron.up"), QStringLiteral("pan-up-symbolic")},
        {QStringLiteral("circle.lefthalf.filled"), QString()},
        {QStringLiteral("command"), QString()},
        {QStringLiteral("doc"), QStringLiteral("text-x-generic-symbolic")},
        {QStringLiteral("folder"), QStringLiteral("folder-symbolic")},
        {QStringLiteral("folder.badge.gearshape"), QStringLiteral("folder-open-symbolic")},
        {QStringLiteral("folder.badge.plus"), QStringLiteral("folder-new-symbolic")},
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information-symbolic")},
        {QStringLiteral("list.number"), QString()},
        {QStringLiteral("lock.fill"), QStringLiteral("changes-prevent-symbolic")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find-symbolic")},
        {QStringLiteral("map"), QString()},
        {QStringLiteral("moon"), QStringLiteral("weather-clear-night-symbolic")},
        {QStringLiteral("note.text"), QStringLiteral("x-office-document-symbolic")},
        {QStringLiteral("paragraphsign"), QString()},
        {QStringLiteral("plus"), QStringLiteral("list-add-symbolic")},
        {QStringLiteral("rectangle.compress.vertical"), QString()},
        {QStringLiteral("slider.horizontal.3"), QString()},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("document-save-symbolic")},
        {QStringLiteral("square.and.pencil"), QStringLiteral("document-edit-symbolic")},
        {QStringLiteral("sun.max"), QStringLiteral("weather-clear-symbolic")},
        {QStringLiteral("xmark"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("xmark.rectangle"), QStringLiteral("window-close-symbolic")},
    };
    return names;
}

// Without a desktop Qt names no icon theme (offscreen) or only "hicolor",
// the base every theme inherits, which holds no symbols (X11), and offscreen
// it looks for themes only in its own resources: point it at the XDG icon
// folders and at Adwaita.
void ensureIconTheme()
{
    // The initializer of a static local runs once, so the theme is judged at the first themed
    // symbol and not again on later calls.
    static const bool done = [] {
        const QString named = QIcon::themeName();
        if (!named.isEmpty() && named != u"hicolor")
            return true;
        QStringList paths = QIcon::themeSearchPaths();
        // Folders are appended after the existing search paths, which keep their precedence, and
        // in the order the platform ranks them. Missing folders and duplicates are left out.
        for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = data + QStringLiteral("/icons");
            if (!paths.contains(icons) && QFileInfo(icons).isDir())
                paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(done);
}

QString ownDrawing(const QString &symbolName)
{
    return QStringLiteral(":/symbols/") + symbolName + QStringLiteral(".svg");
}

} // namespace

// Outside any namespace, as the resource system requires; the resources of a
// static library are linked only when something asks for them.
static void initSymbolResources()
{
    // Registration is needed before the first ":/symbols/" path is opened, or the file would not
    // be found.
    static const bool done = [] {
        Q_INIT_RESOURCE(symbols);
        return true;
    }();
    Q_UNUSED(done);
}

namespace Symbols {

QString themeIconName(const QString &symbolName)
{
    // A missing key and an empty entry both give an empty string here; icon() tells the two apart.
    return themeNames().value(symbolName);
}

QIcon icon(const QString &symbolName)
{
    // An iterator is used instead of value() because an unknown name must give a null icon, while
    // a known name with an empty entry must give the drawing.
    const auto found = themeNames().constFind(symbolName);
    if (found == themeNames().constEnd())
        return {};
    if (found->isEmpty()) {
        initSymbolResources();
        return QIcon(ownDrawing(symbolName));
    }
    ensureIconTheme();
    return QIcon::fromTheme(*found);
}

QPixmap tinted(const QString &symbolName, qreal points, const QColor &color, qreal devicePixelRatio)
{
    // The side is in device pixels: 11 points at ratio 1.5 make 16.5, rounded to 17. The minimum
    // of 1 keeps the pixmap from being null, which a painter could not draw on.
    const int side = std::max(1, int(std::lround(points * devicePixelRatio)));
    QPixmap result(side, side);
    // A new pixmap has undefined contents, and the tinting below relies on the alpha around the
    // symbol being zero.
    result.fill(Qt::transparent);
    const QIcon source = icon(symbolName);
    // With no icon the result stays fully transparent but keeps its size, so callers can lay it
    // out as usual.
    if (!source.isNull()) {
        QPainter painter(&result);
        source.paint(&painter, QRect(0, 0, side, side));
        // SourceIn keeps the alpha already painted and replaces the colour, so the fill lands on
        // the symbol's shape alone, with its soft edges intact.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), color);
    }
    // Set after painting, so that the drawing above works in plain pixels; set earlier, the
    // painter would scale its coordinates and the side would be applied twice.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

} // namespace Symbols
