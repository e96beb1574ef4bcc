/*
 * Checks symbol drawing by what comes out of it: the listed names have to give a non-null icon and
 * a pixmap with visible ink, a tint has to be the colour of the opaque pixels, and an unknown name
 * has to give nothing. The tests share no state and can run in any order. They judge pixmaps by
 * turning them into images and reading pixels, so a Qt GUI application has to exist before they
 * run.
 */
#include "ui/shared/Symbols.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Counts pixels with an alpha above 0, faint antialiased edges included; a null pixmap has no rows
// and gives 0.
int paintedPixels(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    }
    return painted;
}

TEST(Symbols, EverySymbolOfTheViewsDrawsSomething)
{
    const QStringList symbols = {
        QStringLiteral("info.circle"),   QStringLiteral("xmark"),         QStringLiteral("lock.fill"),
        QStringLiteral("square.and.pencil"), QStringLiteral("doc"),       QStringLiteral("folder"),
        QStringLiteral("plus"),          QStringLiteral("magnifyingglass"), QStringLiteral("slider.horizontal.3"),
        QStringLiteral("command"),       QStringLiteral("chevron.up"),    QStringLiteral("chevron.down"),
        QStringLiteral("paragraphsign"), QStringLiteral("note.text"),     QStringLiteral("bolt"),
        QStringLiteral("list.number"),   QStringLiteral("map"),           QStringLiteral("circle.lefthalf.filled"),
        QStringLiteral("sun.max"),       QStringLiteral("moon"),          QStringLiteral("folder.badge.plus"),
        QStringLiteral("arrow.down.and.line.horizontal.and.arrow.up"), QStringLiteral("rectangle.compress.vertical"),
    };
    for (const QString &symbol : symbols) {
        SCOPED_TRACE(symbol.toStdString());
        EXPECT_FALSE(Symbols::icon(symbol).isNull());
        // A null check alone would let a fully transparent pixmap pass; more than 10 painted
        // pixels rules that out.
        EXPECT_GT(paintedPixels(Symbols::tinted(symbol, 16, Qt::red, 1)), 10);
    }
    EXPECT_FALSE(QIcon::themeName().isEmpty()) << "without a desktop the icon theme is set";
}

TEST(Symbols, ATintedSymbolIsDrawnInTheGivenColourOnly)
{
    const QImage image = Symbols::tinted(QStringLiteral("folder"), 16, QColor(0x12, 0x34, 0x56), 2).toImage();
    // The size is in logical units: 16 at a ratio of 2 gives 32 by 32 real pixels.
    EXPECT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Edge pixels are partly transparent, and their channels can be rounded when alpha is
            // multiplied in and out, so an exact comparison suits opaque pixels alone.
            if (pixel.alpha() == 255) {
                ASSERT_EQ(pixel.rgb(), qRgb(0x12, 0x34, 0x56));
            }
        }
    }
}

TEST(Symbols, AnUnknownNameHasNoIcon)
{
    EXPECT_TRUE(Symbols::icon(QStringLiteral("no.such.symbol")).isNull());
    EXPECT_TRUE(Symbols::themeIconName(QStringLiteral("no.such.symbol")).isEmpty());
}

} // namespace
