/*
 * Runs single settings lines through the guard and checks that a refused one loses its whole entry
 * and is reported by key, while an accepted one leaves the text identical byte for byte.
 */
#include "platform/SettingsFileGuard.h"

#include <gtest/gtest.h>

TEST(SettingsFileGuard, TakesOutEveryValueTheReaderWouldDecodeAsAnObjectAndNothingElse)
{
    // Raw strings hold the backslashes as the file would. An @ may be spelled \x40 or \100 (both
    // 64), and such spellings are refused like the plain one.
    const struct
    {
        const char *line;
        bool refused;
    } cases[] = {
        {R"x(plain=text)x", false},
        {R"x(number=1.5)x", false},
        {R"x(escapedAt=@@Variant(x))x", false},
        {R"x(bytes=@ByteArray({\"tabs\":[]}\x1\xff))x", false},
        {R"x(quoted="tab\there, comma \"q\" @at")x", false},
        {R"x(list=a, b)x", false},
        {R"x(tab=\tleading)x", false},
        {R"x(comment=plain ; @Variant(\0\0\0\t))x", false},
        {R"x(variant=@Variant(\0\0\0\t\0\x7f\xff\xff\xff))x", true},
        {R"x(inQuotes="@Variant(\0\0\0\t)")x", true},
        {R"x(spaced=  "" @Variant(\0))x", true},
        {R"x(hexAt=\x40Variant(\0))x", true},
        {R"x(octalAt=\100Variant(\0))x", true},
        {R"x(vanishing=\q@Variant(\0))x", true},
        {R"x(inList=a, @Variant(\0))x", true},
        {R"x(rect=@Rect(0 0 1 1))x", true},
        {R"x(spelled=@\x42yteArray(x))x", true},
        {"continued=\\\n@Variant(\\0)", true},
        {"openQuote=\"a\n,b\", @Variant(\\0)", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // Neighbours on both sides show that a removal stops at the entry's own end, even when its
        // value runs over a line break.
        const QByteArray ini = QByteArray("[General]\nbefore=1\n") + c.line + "\nafter=2\n";
        const SettingsFileGuard::Result result = SettingsFileGuard::withoutForeignValues(ini);
        if (!c.refused) {
            EXPECT_EQ(result.text, ini);
            EXPECT_TRUE(result.refusedKeys.isEmpty());
            continue;
        }
        // The expected key is whatever precedes the first equals sign.
        const QByteArray key = QByteArray(c.line).left(QByteArray(c.line).indexOf('='));
        EXPECT_EQ(result.refusedKeys, QList<QByteArray> {key});
        // The newline that ends the entry stays, so one blank line is left where it was.
        EXPECT_EQ(result.text, "[General]\nbefore=1\n\nafter=2\n");
    }
}
