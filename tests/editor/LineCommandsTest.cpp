/*
 * Runs line and case commands on small marked texts and compares the outcome with a second marked
 * text. A command only describes its change as a range to replace, the replacement and the new
 * selection, so the test carries out the replacement itself before comparing. A command that would
 * change nothing has to return no edit at all, and a selection reaching past the text has to be
 * cut down to it.
 */
#include "MarkedText.h"
#include "editor/LineCommands.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using Command = std::optional<LineCommands::Edit> (*)(const QString &, TextRange);

// One row of the table: a command, and the text with its selection before and after it.
struct CommandCase
{
    const char *name;
    Command command;
    // A bar marks the caret and a pair of brackets the selection; parsed() separates these marks
    // from the text, so positions count without them.
    const char16_t *before;
    const char16_t *after; // nullptr: the command changes nothing
};

TEST(LineCommands, EachCommandGivesTheTextAndSelectionAfterIt)
{
    using namespace LineCommands;
    // With a bare caret, sorting, removing duplicates, trimming, collapsing and changing case work
    // on the whole text and leave it selected. With a selection, sorting widens it to whole lines,
    // while the case commands keep to the selected characters. Duplicating leaves the caret in the
    // lower copy: "a|b\nc" has it at 1 and the result "ab\na|b\nc" at 4.
    const CommandCase cases[] = {
        {"move up: the first line stays", moveLineUp, u"a|b\nc", nullptr},
        {"move up: a middle line", moveLineUp, u"a\nb|c\nd", u"b|c\na\nd"},
        {"move up: the last line keeps having no line feed", moveLineUp, u"a\nb|", u"b|\na"},
        {"move up: the empty line after a final line feed stays", moveLineUp, u"a\nb\n|", nullptr},
        {"move up: three lines as a block", moveLineUp, u"x\n[a\nb\nc]\ny", u"[a\nb\nc]\nx\ny"},
        {"move up: surrogate pairs", moveLineUp, u"\U0001F600\n|\U00010428x", u"|\U00010428x\n\U0001F600"},
        {"move down: the last line stays", moveLineDown, u"a\nb|", nullptr},
        {"move down: the last line before a final line feed stays", moveLineDown, u"a\nb|\n", nullptr},
        {"move down: a middle line", moveLineDown, u"a|\nb\nc", u"b\na|\nc"},
        {"move down: onto the last line without a line feed", moveLineDown, u"при|вет\nмир", u"мир\nпри|вет"},
        {"move down: over an empty line", moveLineDown, u"a|\n\n", u"\na|\n"},
        {"move down: two lines with a selection in them", moveLineDown, u"[a\nb]\nc\n", u"c\n[a\nb]\n"},
        {"duplicate: the last line without a line feed", duplicateLine, u"a\nb|c", u"a\nbc\nb|c"},
        {"duplicate: a line with its line feed", duplicateLine, u"a|b\nc", u"ab\na|b\nc"},
        {"duplicate: a block", duplicateLine, u"[a\nb]\nc", u"a\nb\n[a\nb]\nc"},
        {"duplicate: the empty text", duplicateLine, u"|", u"\n|"},
        {"delete: the only line", deleteLine, u"a|b", u"|"},
        {"delete: the last line takes the line feed before it", deleteLine, u"a\nb|c", u"a|"},
        {"delete: a middle line", deleteLine, u"a\nb|\nc", u"a\n|c"},
        {"delete: the empty line after a final line feed", deleteLine, u"a\n|", u"a|"},
        {"delete: a block", deleteLine, u"x\n[a\nb]\ny", u"x\n|y"},
        {"delete: the empty text", deleteLine, u"|", nullptr},
        {"sort: numbers by value, case not deciding", sortLines, u"file10\nfile2\nFile1|", u"[File1\nfile2\nfile10]"},
        {"sort: equal lines keep their order", sortLines, u"b\na\nA\nB|", u"[a\nA\nb\nB]"},
        {"sort: the final line feed stays", sortLines, u"b\na\n|", u"[a\nb\n]"},
        {"sort: a selection sorts its whole lines", sortLines, u"zz\nb[b\na]a\nc", u"zz\n[aa\nbb\n]c"},
        {"sort: Cyrillic", sortLines, u"яблоко\nарбуз\nЁж|", u"[арбуз\nЁж\nяблоко]"},
        {"sort: sorted lines stay", sortLines, u"a\nb\nc|", nullptr},
        {"sort: the empty text", sortLines, u"|", nullptr},
        {"remove duplicates: later copies go", removeDuplicateLines, u"a\nb\na\nc\nb|", u"[a\nb\nc]"},
        {"remove duplicates: a trailing blank makes another line", removeDuplicateLines, u"a\na \na|", u"[a\na ]"},
        {"remove duplicates: composed and decomposed spellings", removeDuplicateLines, u"\u00E9\ne\u0301|", u"[\u00E9]"},
        {"remove duplicates: none there", removeDuplicateLines, u"a\nb|", nullptr},
        {"trim: spaces and tabs only", trimTrailingWhitespace, u"a \t\n  \nb\u00A0 |", u"[a\n\nb\u00A0]"},
        {"trim: nothing to trim", trimTrailingWhitespace, u"a\n b|", nullptr},
        {"collapse: a run keeps its first blank line", collapseBlankLines, u"x\n\n \t\n\ny|", u"[x\n\ny]"},
        {"collapse: the kept line keeps its blanks", collapseBlankLines, u"x\n \n\ny|", u"[x\n \ny]"},
        {"collapse: single blank lines stay", collapseBlankLines, u"x\n\ny\n|", nullptr},
        {"upper case: the whole text, growing", uppercaseSelection, u"stra\u00DFe|", u"[STRASSE]"},
        {"upper case: only the selected characters", uppercaseSelection, u"ab[cd\nef]gh", u"ab[CD\nEF]gh"},
        {"upper case: Cyrillic and surrogate pairs", uppercaseSelection, u"[привет \U00010428]", u"[ПРИВЕТ \U00010400]"},
        {"upper case: already upper", uppercaseSelection, u"ABC|", nullptr},
        {"lower case: a final sigma", lowercaseSelection, u"\u03A3\u0391\u03A3|", u"[\u03C3\u03B1\u03C2]"},
        {"lower case: dotted capital I grows", lowercaseSelection, u"[\u0130]", u"[i\u0307]"},
        {"lower case: Cyrillic selection", lowercaseSelection, u"[ПРИВЕТ] МИР", u"[привет] МИР"},
        {"lower case: the empty text", lowercaseSelection, u"|", nullptr},
    };
    for (const CommandCase &c : cases) {
        // Adds the row's name to a failure message, as all rows share the same assertions.
        SCOPED_TRACE(c.name);
        const Marked before = parsed(c.before);
        const std::optional<LineCommands::Edit> edit = c.command(before.text, before.selection);
        // No edit differs from an edit that puts back the same text: the latter would fail here
        // even though the text stays equal.
        if (!c.after) {
            EXPECT_EQ(edit, std::nullopt);
            continue;
        }
        // The optional is dereferenced below, so a missing edit ends the test at this row instead
        // of going on.
        ASSERT_TRUE(edit.has_value());
        QString text = before.text;
        // The range refers to the text before the command. For the last line of "a\nbc", replacing
        // {1, 3} with nothing removes the line feed as well and leaves "a".
        text.replace(edit->replaced.location, edit->replaced.length, edit->replacement);
        const Marked after = parsed(c.after);
        EXPECT_EQ(text, after.text);
        // The selection is given in positions of the new text, so it is compared only with the
        // marks of the expected result.
        EXPECT_EQ(edit->selection, after.selection)
            << "selection " << edit->selection.location << "+" << edit->selection.length;
    }
}

TEST(LineCommands, ASelectionBeyondTheTextIsHeldToIt)
{
    const QString text = QStringLiteral("b\na");
    // The text has three units, so {1, 50} becomes {1, 2}, which holds the line feed and the "a".
    EXPECT_EQ(LineCommands::uppercaseSelection(text, {1, 50}),
              (LineCommands::Edit{{1, 2}, QStringLiteral("\nA"), {1, 2}}));
    // A caret at 40 is held to 3, the end of the last line. Deleting that line takes the line feed
    // before it, hence {1, 2}, and the caret ends at 1.
    EXPECT_EQ(LineCommands::deleteLine(text, {40, 0}), (LineCommands::Edit{{1, 2}, QString(), {1, 0}}));
}

} // namespace
