/*
 * Checks which background marks a text view paints for search matches and for unusual invisible
 * characters. The tests fill a view, hand it matches, and read back its extra selections as
 * logical ranges with colours, or ask it for its anomaly ranges. Scrolling alone has to change the
 * painted set, since the view is moved without applying the matches again.
 */
#include "ViewTestSupport.h"
#include "editor/Theme.h"

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace {

struct Painted
{
    TextRange range;
    QColor color;
};

QList<Painted> painted(const PlainTextView &view)
{
    QList<Painted> marks;
    for (const QTextEdit::ExtraSelection &s : view.extraSelections()) {
        // The cursor counts document positions, so both ends are mapped first and the length is
        // their difference in the logical text.
        const qsizetype start = view.toLogicalPosition(s.cursor.selectionStart());
        marks.append({{start, view.toLogicalPosition(s.cursor.selectionEnd()) - start}, s.format.background().color()});
    }
    return marks;
}

TEST(Highlights, OnlyTheVisibleMatchesUpToTheCapArePaintedAndTheCurrentOneAlways)
{
    QList<TextRange> matches;
    for (qsizetype i = 0; i < 6000; ++i)
        matches.append({i * 3, 2});
    auto view = makeView(QStringLiteral("ab\n").repeated(6000));
    view->applyHighlights(matches, 5500);
    const QList<Painted> top = painted(*view);
    ASSERT_FALSE(top.isEmpty());
    EXPECT_LT(top.size(), 100) << "only the visible part";
    for (const Painted &mark : top)
        EXPECT_EQ(mark.color, Theme::matchHighlight.resolved());

    // Match 5500 is the current one and its neighbours all lie past the cap, so exactly one mark
    // is left here.
    view->scrollRangeToVisible(5500 * 3, 2);
    const QList<Painted> beyond = painted(*view);
    ASSERT_EQ(beyond.size(), 1) << "matches past the 5,000th stay unpainted";
    EXPECT_EQ(beyond.first().range, (TextRange {5500 * 3, 2}));
    EXPECT_EQ(beyond.first().color, Theme::currentMatchHighlight.resolved());

    // Indexes count from zero: 4999 is the 5,000th match and the last one painted, 5000 the first
    // one left out.
    view->scrollRangeToVisible(4999 * 3, 2);
    const QList<Painted> edge = painted(*view);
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
    EXPECT_EQ(view->anomalyRanges(), (QList<TextRange> {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}}));
    view->applyHighlights({{0, 3}}, 0);
    const QList<Painted> marks = painted(*view);
    // Five anomalies, then the match, then the same match again as the current one, make seven
    // marks in painting order.
    ASSERT_EQ(marks.size(), 7);
    EXPECT_NEAR(marks.at(0).color.alphaF(), 0.3, 1e-3);
    EXPECT_EQ(marks.at(5).color, Theme::matchHighlight.resolved()) << "the match over the anomaly comes later";
    EXPECT_EQ(marks.at(6).color, Theme::currentMatchHighlight.resolved());

    view->setDocumentText(QStringLiteral("plain"));
    view->applyHighlights({}, std::nullopt);
    EXPECT_TRUE(view->extraSelections().isEmpty());
}

TEST(Highlights, AnomaliesAreNotSearchedInTwoMillionUnits)
{
    auto view = makeView();
    EXPECT_TRUE(view->anomalyRanges().isEmpty());
    QString text = QStringLiteral("a").repeated(PlainTextView::anomalyScanLimit - 1);
    text[10] = QChar(0x00A0);
    view->setDocumentText(text);
    EXPECT_EQ(view->anomalyRanges(), (QList<TextRange> {{10, 1}}));
    // One more character brings the length to the limit itself, which already turns the search
    // off.
    view->setDocumentText(text + u'a');
    EXPECT_TRUE(view->anomalyRanges().isEmpty());
}

} // namespace
