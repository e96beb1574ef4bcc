/*
 * Defines the colour constants as light and dark pairs and tracks which of the two is in effect. A
 * single object, created on first demand as a child of the application, caches the appearance
 * computed from the application palette. An event filter on the application refreshes that cache
 * and signals a change, while resolving a colour without an argument reads it. Colours already
 * resolved do not follow, so their holders must resolve again on the signal.
 */
#include "Theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

const Theme::Color Theme::editorBackground = dynamic(0xFFFDF9, 0x1B1A16, 1);
const Theme::Color Theme::editorText = dynamic(0x171512, 0xE8E4DA, 1);
const Theme::Color Theme::accent = dynamic(0xC2410C, 0xE4571F, 1);
const Theme::Color Theme::chrome = dynamic(0xEFEAE1, 0x232118, 1);
const Theme::Color Theme::panel = dynamic(0xEFEAE1, 0x1F1D16, 1);
const Theme::Color Theme::statusText = dynamic(0x6B655C, 0x7A7466, 1);
const Theme::Color Theme::hairline = dynamic(0xE1DACE, 0x2E2B21, 1);
const Theme::Color Theme::selection = dynamic(0xC2410C, 0xE4571F, 0.25);
const Theme::Color Theme::matchHighlight = dynamic(0xC2410C, 0xE4571F, 0.35);
const Theme::Color Theme::currentMatchHighlight = dynamic(0xC2410C, 0xE4571F, 0.6);
const Theme::Color Theme::savedGreen = dynamic(0x4B7A35, 0x93B36B, 1);
const Theme::Color Theme::gutterText = dynamic(0x9A9284, 0x3E3B31, 1);
const Theme::Color Theme::inputWell = dynamic(0xFFFDF9, 0x16150F, 1);
const Theme::Color Theme::accentWash = dynamic(0xC2410C, 0xE4571F, 0.1);
const Theme::Color Theme::syntaxKeyword = dynamic(0xB0500E, 0xE8A33D, 1);
const Theme::Color Theme::syntaxString = dynamic(0x4B7A35, 0x93B36B, 1);
const Theme::Color Theme::syntaxNumber = dynamic(0x8E4EA6, 0xC792EA, 1);
const Theme::Color Theme::syntaxFunction = dynamic(0x2A6F9E, 0x7FB3D5, 1);
const Theme::Color Theme::syntaxComment = dynamic(0x9A9284, 0x7A7466, 1);

QColor Theme::Color::resolved(Appearance appearance) const
{
    // The alpha comes from the constant, not from the top byte of the number: 0xC2410C with alpha
    // 0.25 gives red 194, green 65, blue 12 at a quarter opacity.
    const quint32 rgb = appearance == Appearance::dark ? dark : light;
    return QColor::fromRgbF(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                            float(rgb & 0xFF) / 255.0f, float(alpha));
}

QColor Theme::Color::resolved() const
{
    return resolved(Theme::appearance());
}

Theme::Appearance Theme::appearance(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF()
        ? Appearance::dark
        : Appearance::light;
}

Theme::Appearance Theme::appearance()
{
    const Theme *theme = instance();
    return theme ? theme->m_appearance : Appearance::light;
}

Theme *Theme::instance()
{
    // The application owns the object; should it ever be replaced, a new
    // object follows the new application.
    static QPointer<Theme> theme;
    if (!theme && qGuiApp)
        theme = new Theme(qGuiApp);
    return theme;
}

Theme::Theme(QObject *application)
    : QObject(application)
    , m_appearance(appearance(QGuiApplication::palette()))
{
    // A change of the application palette is sent to the application object
    // itself, which only an event filter on it can see.
    application->installEventFilter(this);
}

bool Theme::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == parent()) {
        const Appearance now = appearance(QGuiApplication::palette());
        if (now != m_appearance) {
            // Stored before the signal, so that a slot calling resolved() already gets the new
            // colours; a palette change that stays on the same side emits nothing.
            m_appearance = now;
            Q_EMIT appearanceChanged(now);
        }
    }
    // The event is passed on, not consumed: the base filter returns false, so the application
    // still handles it.
    return QObject::eventFilter(watched, event);
}
