#include "editor/Theme.h"

#include "ViewTestSupport.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Appearance = Theme::Appearance;

QPalette paletteOf(const QColor &window, const QColor &text)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// `wash` laid over the opaque `under` by its alpha.
QColor over(const QColor &under, const QColor &wash)
{
    const auto channel = [&](float below, float above) {
        return int(std::lround((below * (1 - wash.alphaF()) + above * wash.alphaF()) * 255));
    };
    return QColor(channel(under.redF(), wash.redF()), channel(under.greenF(), wash.greenF()),
                  channel(under.blueF(), wash.blueF()));
}

void expectColor(const QColor &color, int red, int green, int blue, double alpha)
{
    EXPECT_EQ(color, color.toRgb()) << "an sRGB colour";
    EXPECT_EQ(color.red(), red);
    EXPECT_EQ(color.green(), green);
    EXPECT_EQ(color.blue(), blue);
    EXPECT_NEAR(color.alphaF(), alpha, 1.0 / 65535); // QColor keeps 16 bits a channel
}

// The selection is a wash of the accent through which the editor's
// background shows, in the colours of whichever appearance is in effect: a
// colour resolved for the wrong appearance, or without its alpha, shows here.
TEST(Theme, TheSelectionOnScreenIsATranslucentWashOfTheAppearancesColours)
{
    const QPalette original = QGuiApplication::palette();
    auto view = ViewTestSupport::makeView(QStringLiteral("Hello"));
    view->selectRange(0, 5);
    const struct
    {
        const char *name;
        QPalette palette;
        bool dark;
    } cases[] = {
        {"light", original, false},
        {"dark", paletteOf(QColor(0x35, 0x35, 0x35), Qt::white), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setPalette(c.palette);
        const QImage image = Screenshots::save(*view, QStringLiteral("theme-selection-") + QLatin1String(c.name));
        const QColor background = Theme::editorBackground.resolved();
        EXPECT_EQ(background.lightnessF() < 0.5, c.dark) << "the appearance's own background";
        const QColor wash = Theme::selection.resolved();
        const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
        EXPECT_EQ(image.pixelColor(origin + QPoint(5, 5)), background);
        QTextCursor start(view->document());
        start.setPosition(int(view->logicalText().toDocument(0)));
        const QRect caret = view->cursorRect(start);
        const QColor selected = image.pixelColor(origin + QPoint(caret.left() + 1, caret.top() + 1));
        EXPECT_NE(selected.rgb(), wash.rgb()) << "the background shows through";
        const QColor expected = over(background, wash);
        EXPECT_NEAR(selected.red(), expected.red(), 2);
        EXPECT_NEAR(selected.green(), expected.green(), 2);
        EXPECT_NEAR(selected.blue(), expected.blue(), 2);
    }
    QApplication::setPalette(original);
}

TEST(Theme, AppearanceFollowsThePaletteLightness)
{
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
    ASSERT_EQ(Theme::appearance(), Appearance::light);
    QSignalSpy spy(Theme::instance(), &Theme::appearanceChanged);

    QApplication::setPalette(paletteOf(QColor(0x35, 0x35, 0x35), Qt::white));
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
