/*
 * Checks how a palette is classed as light or dark, and that switching the application palette
 * emits appearanceChanged only when that class changes. The second test alters the
 * application-wide palette, so it begins by keeping the original and ends by putting it back.
 */
#include "look/Theme.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Appearance = Theme::Appearance;

QPalette paletteOf(const QColor &window, const QColor &text)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

void expectColor(const QColor &color, int red, int green, int blue, double alpha)
{
    // QColor equality also compares the colour spec, so a colour held as HSV fails here even if it
    // looks the same.
    EXPECT_EQ(color, color.toRgb()) << "an sRGB colour";
    EXPECT_EQ(color.red(), red);
    EXPECT_EQ(color.green(), green);
    EXPECT_EQ(color.blue(), blue);
    EXPECT_NEAR(color.alphaF(), alpha, 1.0 / 65535); // QColor keeps 16 bits a channel
}

TEST(Theme, AppearanceFollowsThePaletteLightness)
{
    // Window and text colours decide together: window 0x35 under white text is dark, while equal
    // greys give no direction and count as light.
    const struct
    {
        const char *name;
        QPalette palette;
        Appearance appearance;
    } cases[] = {
        {"light", paletteOf(QColor(0xEF, 0xEF, 0xEF), Qt::black), Appearance::light},
        {"dark", paletteOf(QColor(0x35, 0x35, 0x35), Qt::white), Appearance::dark},
        {"highContrastDark", paletteOf(Qt::black, Qt::white), Appearance::dark},
        {"highContrastLight", paletteOf(Qt::white, Qt::black), Appearance::light},
        {"neither", paletteOf(Qt::gray, Qt::gray), Appearance::light},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Theme::appearance(c.palette), c.appearance) << c.name;
}

TEST(Theme, AChangeOfTheApplicationPaletteIsAnnouncedOnce)
{
    const QPalette original = QGuiApplication::palette();
    // Starting from light is a precondition: from dark, the first switch below would change
    // nothing to announce.
    ASSERT_EQ(Theme::appearance(), Appearance::light);
    QSignalSpy spy(Theme::instance(), &Theme::appearanceChanged);

    QApplication::setPalette(paletteOf(QColor(0x35, 0x35, 0x35), Qt::white));
    // Dark to a darker dark: the palette differs but the appearance does not, so the count stays
    // at 1.
    QApplication::setPalette(paletteOf(QColor(0x20, 0x20, 0x20), Qt::white));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Appearance>(), Appearance::dark);
    EXPECT_EQ(Theme::appearance(), Appearance::dark);
    expectColor(Theme::editorBackground.resolved(), 27, 26, 22, 1);

    QApplication::setPalette(original);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<Appearance>(), Appearance::light);
    expectColor(Theme::editorBackground.resolved(), 255, 253, 249, 1);
}

} // namespace
