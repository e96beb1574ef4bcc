/*
 * Checks which highlights a PlainTextView paints for matches, the current match and invisible
 * characters, which the view finds by itself. Tests hand the matches to applyHighlights and then
 * look at the result in one of two ways: `painted` reads the list of extra selections, while
 * `backgroundAt` samples a screenshot and so also sees blending and misplaced marks. Positions are
 * logical offsets throughout and are converted where Qt's document positions come in.
 */
#include "ViewTestSupport.h"
#include "editor/SyntaxHighlighter.h"
#include "look/Fonts.h"
#include "look/Theme.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

using namespace ViewTestSupport;

namespace {

struct Painted
{
    TextRange range;
    QColor color;
};

// Gives the marks in the order the view holds them, which tests rely on when they compare by
// index. Both ends are converted to logical offsets before the length is taken, since a long line
// can span several blocks and document positions then run ahead.
QList<Painted> painted(const PlainTextView &view)
{
    QList<Painted> marks;
    for (const QTextEdit::ExtraSelection &s : view.extraSelections()) {
        const qsizetype start = view.logicalText().toLogical(s.cursor.selectionStart());
        marks.append({{start, view.logicalText().toLogical(s.cursor.selectionEnd()) - start}, s.format.background().color()});
    }
    return marks;
}

// The colour `color` gives over `background`.
QColor over(const QColor &background, const QColor &color)
{
    // Mixes each channel by the alpha of `color`. The red of systemRed at 0.3 over white leaves
    // red at 255 and brings green to 255 * 0.7 + 59 * 0.3, about 196.
    const double a = color.alphaF();
    return QColor::fromRgbF(float(background.redF() * (1 - a) + color.redF() * a),
                            float(background.greenF() * (1 - a) + color.greenF() * a),
                            float(background.blueF() * (1 - a) + color.blueF() * a));
}

// Compares channel by channel. Two levels of 255 absorb the rounding of a blend and still tell a
// marked cell from a plain one.
bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The cell of the character at logical `position`, in the view's image.
QRect imageCellOf(const PlainTextView &view, qsizetype position)
{
    // cellOf counts from the viewport's corner but the screenshot shows the whole view, so the
    // cell is moved by the viewport's place in it.
    return cellOf(view, position).translated(view.viewport()->mapTo(&view, QPoint(0, 0)));
}

// The colour just under the top of a character's cell: above the ink of
// letters without ascenders, so only the background shows there.
QColor backgroundAt(const QImage &image, const PlainTextView &view, qsizetype position)
{
    const QRect cell = imageCellOf(view, position);
    return image.pixelColor(cell.center().x(), cell.top() + 2);
}

// The colour expected for an invisible character. The constructor ignores alpha and gives an
// opaque colour, so the 0.3 has to be set separately.
QColor systemRed()
{
    QColor red(0xFF3B30);
    red.setAlphaF(0.3);
    return red;
}

TEST(Highlights, OnlyTheVisibleMatchesUpToTheCapArePaintedAndTheCurrentOneAlways)
{
    QList<TextRange> matches;
    for (qsizetype i = 0; i < 6000; ++i)
        matches.append({i * 3, 2});
    auto view = makeView(QStringLiteral("ab\n").repeated(6000));
    // Match 5500 is current but lies far below the first screen, so the marks read next must all
    // have the ordinary colour.
    view->applyHighlights(matches, 5500);
    const QList<Painted> top = painted(*view);
    ASSERT_FALSE(top.isEmpty());
    EXPECT_LT(top.size(), 100) << "only the visible part";
    for (const Painted &mark : top)
        EXPECT_EQ(mark.color, Theme::matchHighlight.resolved());

    // The neighbours of match 5500 are past the cap and stay plain. The current match is painted
    // whatever its index, so exactly one mark is left on this screen.
    view->scrollRangeToVisible(5500 * 3, 2);
    const QList<Painted> beyond = painted(*view);
    ASSERT_EQ(beyond.size(), 1) << "matches past the 5,000th stay unpainted";
    EXPECT_EQ(beyond.first().range, (TextRange {5500 * 3, 2}));
    EXPECT_EQ(beyond.first().color, Theme::currentMatchHighlight.resolved());

    view->scrollRangeToVisible(4999 * 3, 2);
    const QList<Painted> edge = painted(*view);
    // Indices start at 0, so 4999 is the 5,000th match and the last to be painted, and 5000 is the
    // first left out. Both are on this screen.
    EXPECT_TRUE(std::any_of(edge.cbegin(), edge.cend(), [](const Painted &p) { return p.range.location == 4999 * 3; }));
    EXPECT_FALSE(std::any_of(edge.cbegin(), edge.cend(), [](const Painted &p) { return p.range.location == 5000 * 3; }));

    view->applyHighlights(matches, 6000);
    EXPECT_TRUE(std::none_of(painted(*view).cbegin(), painted(*view).cend(), [](const Painted &p) {
        return p.color == Theme::currentMatchHighlight.resolved();
    })) << "an index outside the matches is ignored";
}

TEST(Highlights, AnomaliesArePaintedUnderMatchesAndClearedWithThem)
{
    auto view = makeView(QStringLiteral("a\u00A0b\u200Bc\u00ADd\uFEFFe\u200Cf"));
    // Letters and invisible characters alternate, which puts the latter at the odd offsets.
    EXPECT_EQ(view->anomalyRanges(), (QList<TextRange> {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}}));
    view->applyHighlights({{0, 3}, {4, 3}}, 0);
    // Where they overlap, only the colour painted last shows: the current
    // match over the first anomaly, the other match over the third.
    const QList<Painted> marks = painted(*view);
    ASSERT_EQ(marks.size(), 5);
    const QColor current = Theme::currentMatchHighlight.resolved();
    const QColor match = Theme::matchHighlight.resolved();
    // Sorted by position across the layers. Matches 0..3 and 4..7 swallow the anomalies at 1 and
    // 5; the one at 7 only touches the end of a match and keeps its mark.
    const QList<TextRange> ranges {{0, 3}, {3, 1}, {4, 3}, {7, 1}, {9, 1}};
    for (qsizetype i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marks.at(i).range, ranges.at(i));
        if (i == 0)
            EXPECT_EQ(marks.at(i).color, current);
        else if (i == 2)
            EXPECT_EQ(marks.at(i).color, match);
        else
            EXPECT_NEAR(marks.at(i).color.alphaF(), 0.3, 1e-3);
    }

    view->setDocumentText(QStringLiteral("plain"));
    view->applyHighlights({}, std::nullopt);
    EXPECT_TRUE(view->extraSelections().isEmpty());
}

TEST(Highlights, AnomaliesAreNotSearchedInTwoMillionUnits)
{
    auto view = makeView();
    EXPECT_TRUE(view->anomalyRanges().isEmpty());
    // One unit below the limit is still searched. Adding a single letter brings the length to the
    // limit itself, and the search is off although the character at 10 is still there.
    QString text = QStringLiteral("a").repeated(PlainTextView::anomalyScanLimit - 1);
    text[10] = QChar(0x00A0);
    view->setDocumentText(text);
    EXPECT_EQ(view->anomalyRanges(), (QList<TextRange> {{10, 1}}));
    view->setDocumentText(text + u'a');
    EXPECT_TRUE(view->anomalyRanges().isEmpty());
}

TEST(Highlights, AMarkStaysOnItsCharacterAfterTypingBeforeItAndScrolling)
{
    QString text = QStringLiteral("ooo\n").repeated(60) + QStringLiteral("ao\u00A0oa\n") + QStringLiteral("ooo\n").repeated(60);
    auto view = makeView(text);
    view->applyHighlights({}, std::nullopt);
    putCaret(*view, 0);
    type(view.get(), QStringLiteral("xyz"));
    // The character was at 60 * 4 + 2 = 242 and the three typed letters push it to 245. A mark
    // left at the old offset would show on a letter of the line before.
    const qsizetype nbsp = text.indexOf(QChar(0x00A0)) + 3;
    ASSERT_EQ(view->string().at(nbsp), QChar(0x00A0));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);

    const QImage image = Screenshots::save(*view, QStringLiteral("highlights-mark-after-typing"));
    const QColor background = Theme::editorBackground.resolved();
    EXPECT_TRUE(near(backgroundAt(image, *view, nbsp), over(background, systemRed())))
        << qPrintable(backgroundAt(image, *view, nbsp).name());
    // The two letters on either side must be plain, which catches a mark that is off by one or too
    // wide.
    for (const qsizetype letter : {nbsp - 2, nbsp - 1, nbsp + 1, nbsp + 2})
        EXPECT_TRUE(near(backgroundAt(image, *view, letter), background)) << "no mark at " << letter;

    type(view.get(), QStringLiteral("\u00A0"));
    // The caret was still behind "xyz" and now stands after the new character, so the character is
    // one unit before it.
    const qsizetype typed = view->selectedRange().location - 1;
    EXPECT_TRUE(near(backgroundAt(Screenshots::save(*view, QStringLiteral("highlights-typed-mark")), *view, typed),
                     over(background, systemRed())))
        << "a typed invisible character is marked at once";
}

TEST(Highlights, TheMarksThatFollowedTheTextAreThoseAFreshScanFinds)
{
    const QString text = QStringLiteral("a\u00A0b\nc\u200Bd e\n").repeated(3);
    const struct
    {
        const char *name;
        std::function<void(PlainTextView &)> change;
    } cases[] = {
        {"typing one", [](PlainTextView &view) { putCaret(view, 1); type(&view, QStringLiteral("\u00A0")); }},
        {"deleting one", [](PlainTextView &view) { putCaret(view, 2); press(&view, Qt::Key_Backspace); }},
        {"inserting text that holds some",
         [](PlainTextView &view) { view.insertText(QStringLiteral("\uFEFFq\n\u00AD"), {4, 3}); }},
        {"replacing the whole text", [](PlainTextView &view) { view.replaceAllText(QStringLiteral("\u200Cz\n\u00A0")); }},
        {"a load", [](PlainTextView &view) { view.setDocumentText(QStringLiteral("z\u00A0\u00A0")); }},
        {"a load in slices",
         [](PlainTextView &view) {
             view.setLoadSliceLines(2);
             view.setDocumentText(QStringLiteral("\u00A0z\n").repeated(20));
             // A failed ASSERT inside a lambda leaves only the lambda, so the comparison below
             // would still run.
             ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !view.isLoadingText(); }));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(text);
        // Highlights are applied before the change so that there are marks to carry along, and
        // again after it so that the view shows its present state.
        view->applyHighlights({}, std::nullopt);
        c.change(*view);
        view->applyHighlights({}, std::nullopt);
        auto fresh = makeView(view->string());
        fresh->applyHighlights({}, std::nullopt);
        const QList<Painted> shown = painted(*view);
        const QList<Painted> expected = painted(*fresh);
        // Two empty lists would be equal, so this makes sure there is something to compare.
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(shown.size(), expected.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown.at(i).range, expected.at(i).range);
            EXPECT_EQ(shown.at(i).color, expected.at(i).color);
        }
    }
}

TEST(Highlights, WhereTheyOverlapTheColourPaintedLastShowsAlone)
{
    auto view = makeView(QStringLiteral("ao\u00A0oa ao ao"));
    view->applyHighlights({{0, 5}, {6, 2}, {9, 2}}, 1);
    const QImage image = Screenshots::save(*view, QStringLiteral("highlights-overlapping"));
    const QColor background = Theme::editorBackground.resolved();
    // The units are 0..5 for the first match, with the invisible character at 2, then 6..8 for the
    // current match and 9..11 for the last. At 2 the match colour must lie on the bare background;
    // any red mixed in means that both layers were painted.
    const struct
    {
        const char *name;
        qsizetype position;
        QColor color;
    } cells[] = {
        {"a match over an invisible character", 2, over(background, Theme::matchHighlight.resolved())},
        {"a match", 0, over(background, Theme::matchHighlight.resolved())},
        {"the current match", 6, over(background, Theme::currentMatchHighlight.resolved())},
        {"another match", 9, over(background, Theme::matchHighlight.resolved())},
        {"between matches", 5, background},
    };
    for (const auto &cell : cells) {
        SCOPED_TRACE(cell.name);
        const QColor shown = backgroundAt(image, *view, cell.position);
        EXPECT_TRUE(near(shown, cell.color)) << qPrintable(shown.name()) << " instead of " << qPrintable(cell.color.name());
    }
}

TEST(Highlights, MatchesInTheLinesASmallerFontBringsIntoViewArePainted)
{
    const QString text = QStringLiteral("ao ao\n").repeated(200);
    auto view = makeView(text);
    view->setFont(Fonts::monospacedSystemFont(20));
    QList<TextRange> matches;
    for (qsizetype line = 0; line < 200; ++line)
        matches.append({line * 6, 2});
    view->applyHighlights(matches, std::nullopt);

    // Highlights are not applied again after this, so the view itself has to paint the matches in
    // the lines that the smaller font uncovers.
    view->setFont(Fonts::monospacedSystemFont(10));
    const QImage image = Screenshots::save(*view, QStringLiteral("highlights-after-smaller-font"));
    const QTextBlock last = view->cursorForPosition(QPoint(30, view->viewport()->height() - 20)).block();
    ASSERT_GT(last.blockNumber(), 20) << "the smaller font shows more lines";
    // Every line begins with a match, so the first character of a line near the bottom edge must
    // show the match colour.
    EXPECT_TRUE(near(backgroundAt(image, *view, last.position()),
                     over(Theme::editorBackground.resolved(), Theme::matchHighlight.resolved())));
}

TEST(Highlights, SelectedTextKeepsItsSyntaxColours)
{
    auto view = makeView(QStringLiteral("int main return"));
    SyntaxHighlighter highlighter(view.get(), view->logicalText());
    highlighter.setLanguage(Language::c);
    // Colouring runs after setLanguage returns; a screenshot taken earlier would show the keyword
    // in the plain text colour.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !view->document()->firstBlock().layout()->formats().isEmpty(); }));
    view->selectRange(0, view->length());
    const QImage image = Screenshots::save(*view, QStringLiteral("highlights-selected-keyword"));
    const QRect keyword = imageCellOf(*view, 0).united(imageCellOf(*view, 2));
    // Looks for a colour anywhere in the three cells of "int". The tolerance is wide because the
    // edges of glyphs are blended with the background and few pixels have the pure colour.
    const auto shows = [&](const QColor &color) {
        for (int y = keyword.top(); y <= keyword.bottom(); ++y) {
            for (int x = keyword.left(); x <= keyword.right(); ++x) {
                if (near(image.pixelColor(x, y), color, 24))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(shows(Theme::syntaxKeyword.resolved())) << "the keyword keeps its colour";
    EXPECT_FALSE(shows(Theme::editorText.resolved()));
    // Offset 4 is the "m" of "main", a letter without an ascender, so the sampled point shows the
    // selection and no ink.
    EXPECT_TRUE(near(backgroundAt(image, *view, 4), over(Theme::editorBackground.resolved(), Theme::selection.resolved())))
        << "the selection shows as its background";
}

} // namespace
