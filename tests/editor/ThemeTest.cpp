#include "look/Theme.h"

#include "ViewTestSupport.h"
#include "support/Screenshots.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// `wash` laid over the opaque `under` by its alpha.
QColor over(const QColor &under, const QColor &wash)
{
    const auto channel = [&](float below, float above) {
        return int(std::lround((below * (1 - wash.alphaF()) + above * wash.alphaF()) * 255));
    };
    return QColor(channel(under.redF(), wash.redF()), channel(under.greenF(), wash.greenF()),
                  channel(under.blueF(), wash.blueF()));
}

// The selection is a wash of the accent through which the editor's
// background shows, in the colours of whichever appearance is in effect: a
// colour resolved for the wrong appearance, or without its alpha, shows here.
TEST(Theme, TheSelectionOnScreenIsATranslucentWashOfTheAppearancesColours)
{
    const QPalette original = QGuiApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    auto view = ViewTestSupport::makeView(QStringLiteral("Hello"));
    view->selectRange(0, 5);
    const struct
    {
        const char *name;
        QPalette palette;
        bool dark;
    } cases[] = {
        {"light", original, false},
        {"dark", dark, true},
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
        const QRect first = ViewTestSupport::cellOf(*view, 0);
        const QColor selected = image.pixelColor(origin + first.topLeft() + QPoint(1, 1));
        EXPECT_NE(selected.rgb(), wash.rgb()) << "the background shows through";
        const QColor expected = over(background, wash);
        EXPECT_NEAR(selected.red(), expected.red(), 2);
        EXPECT_NEAR(selected.green(), expected.green(), 2);
        EXPECT_NEAR(selected.blue(), expected.blue(), 2);
    }
    QApplication::setPalette(original);
}

} // namespace
