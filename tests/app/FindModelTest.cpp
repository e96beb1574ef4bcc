/*
 * Checks the find bar's model against a TestTextView, which records highlights, selection and
 * edits. Most tests set up a query with search, then step or replace, and compare the model's
 * ranges and counter with what reached the view. Short texts are searched before recomputeNow
 * returns. Long ones, and searches that exceed the main thread's time bound, finish in the
 * background, so those tests wait with waitUntil. The last tests go through show, hide and typing,
 * some of them with a whole AppState around the model.
 */
#include "AppTestSupport.h"

#include "app/FindModel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using TestEnvironment::waitUntil;

namespace {

// Filled by position in the tests: {true} is case, {false, true} is the regular expression,
// {false, false, true} is whole word. Whatever is left out stays off.
struct Switches
{
    bool caseSensitive = false;
    bool useRegex = false;
    bool wholeWord = false;
};

// A visible find bar over `view`, searched once for `query`.
void search(FindModel &model, TestTextView &view, const QString &query, Switches switches = {})
{
    model.setTextView(&view);
    model.setIsVisible(true);
    model.setQuery(query);
    model.setCaseSensitive(switches.caseSensitive);
    model.setUseRegex(switches.useRegex);
    model.setWholeWord(switches.wholeWord);
    // Searches now, with the query and all three switches in place, so that a test can look at the
    // result on its next line.
    model.recomputeNow();
}

// The pairs are location and length, not start and end: {8, 6} covers the units 8 to 13.
QList<TextRange> ranges(std::initializer_list<std::pair<qsizetype, qsizetype>> pairs)
{
    QList<TextRange> result;
    for (const auto &[location, length] : pairs)
        result.append(TextRange {location, length});
    return result;
}

// A function because a braced pair cannot be written inside EXPECT_EQ: the macro would split it at
// the comma.
std::pair<qsizetype, qsizetype> selection(qsizetype start, qsizetype length)
{
    return {start, length};
}

// A text of exactly `length` units: filler, then `tail`.
QString textOfLength(qsizetype length, const QString &tail)
{
    // The length must not be smaller than the tail. For 2,000,000 and a tail of 5 units this gives
    // 1,999,995 full stops.
    return QString(length - tail.size(), u'.') + tail;
}

FindModel::Limits smallLimits()
{
    FindModel::Limits limits;
    // The texts used with these limits have 61 and 51 units, so their searches go to the
    // background.
    limits.synchronousLength = 40;
    return limits;
}

} // namespace

TEST(FindModel, FindsWhatTheQueryAndSwitchesSay)
{
    // Offsets count UTF-16 units, so an emoji takes two: in the last case the letters stand at 2
    // and 5, not 1 and 3. In the alternation case the word boundaries must enclose both branches;
    // otherwise the start of the longer first word would match as well.
    const struct
    {
        const char *name;
        const char16_t *text;
        const char16_t *query;
        Switches switches;
        QList<TextRange> expected;
    } cases[] = {
        {"case off finds capitals", u"Привет, ПРИВЕТ!", u"привет", {}, ranges({{0, 6}, {8, 6}})},
        {"case on", u"Привет, ПРИВЕТ, привет", u"привет", {true}, ranges({{16, 6}})},
        {"whole word skips a longer word", u"кот котёнок скот кот.", u"кот", {false, false, true},
         ranges({{0, 3}, {17, 3}})},
        {"whole-word alternation is bounded as a whole", u"котик пёсик пёс", u"кот|пёс", {false, true, true},
         ranges({{12, 3}})},
        {"a literal full stop is no wildcard", u"axb a.b", u"a.b", {}, ranges({{4, 3}})},
        {"a literal parenthesis", u"f(x) (y)", u"(", {}, ranges({{1, 1}, {5, 1}})},
        {"a caret anchors at the text's start only", u"ab\nab", u"^a", {false, true}, ranges({{0, 1}})},
        {"empty matches are not published", u"a😀b", u"z*", {false, true}, {}},
        {"a lone caret gives nothing", u"ab", u"^", {false, true}, {}},
        {"a match after a surrogate pair", u"😀я😀Я", u"я", {}, ranges({{2, 1}, {5, 1}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestTextView view(QString::fromUtf16(c.text));
        FindModel model;
        search(model, view, QString::fromUtf16(c.query), c.switches);
        EXPECT_EQ(model.matchRanges(), c.expected);
        EXPECT_EQ(view.highlights, c.expected);
        EXPECT_FALSE(model.isInvalid());
        // With no current match the counter is the bare count, and a search without results shows
        // 0, not an empty text.
        EXPECT_EQ(model.counterText(), QString::number(c.expected.size()));
    }
}

TEST(FindModel, AnInvalidPatternMarksTheBarAndAnEmptyQueryShowsNothing)
{
    TestTextView view(QStringLiteral("f(x)"));
    FindModel model;
    // As a regular expression this is an unclosed group. Taken literally, further down, the same
    // query finds one parenthesis.
    search(model, view, QStringLiteral("("), {false, true});
    EXPECT_TRUE(model.isInvalid());
    EXPECT_TRUE(model.matchRanges().isEmpty());
    EXPECT_EQ(model.counterText(), QString());

    model.setUseRegex(false);
    model.recomputeNow();
    EXPECT_FALSE(model.isInvalid());
    EXPECT_EQ(model.counterText(), QStringLiteral("1"));

    model.setUseRegex(true);
    // An empty query differs from a query without matches: the counter is empty instead of 0.
    model.setQuery(QString());
    model.recomputeNow();
    EXPECT_FALSE(model.isInvalid());
    EXPECT_EQ(model.counterText(), QString());
    EXPECT_TRUE(view.highlights.isEmpty());
}

TEST(FindModel, StepsWrapAroundAndTheCounterFollows)
{
    TestTextView view(QStringLiteral("да да да да да"));
    FindModel model;
    search(model, view, QStringLiteral("да"));
    EXPECT_EQ(model.counterText(), QStringLiteral("5"));

    const struct
    {
        int delta;
        const char16_t *counter;
        // The five words start at 0, 3, 6, 9 and 12. From no current match, +1 goes to the first
        // one; -1 from there wraps around to the fifth, at 12.
        qsizetype selected;
    } steps[] = {{+1, u"1 из 5", 0}, {-1, u"5 из 5", 12}, {+1, u"1 из 5", 0}, {+1, u"2 из 5", 3}};
    for (const auto &s : steps) {
        model.step(s.delta);
        EXPECT_EQ(model.counterText(), QString::fromUtf16(s.counter));
        EXPECT_EQ(view.selection, selection(s.selected, 2));
        EXPECT_EQ(view.revealed, view.selection);
        EXPECT_EQ(view.currentHighlight, model.currentIndex());
    }

    // A new search forgets the current match, so the counter returns to the bare count.
    model.recomputeNow();
    EXPECT_EQ(model.currentIndex(), -1);
    EXPECT_EQ(model.counterText(), QStringLiteral("5"));
}

TEST(FindModel, TheMinimapGetsAtMostAThousandMarksAndTheCounterAllMatches)
{
    TestTextView view(QString(1500, u'ж'));
    FindModel model;
    search(model, view, QStringLiteral("ж"));
    EXPECT_EQ(model.counterText(), QStringLiteral("1500"));
    ASSERT_EQ(model.matchFractions().size(), 1000);
    EXPECT_DOUBLE_EQ(model.matchFractions().at(0), 0);
    // The marks are the first thousand matches, not a sample spread over the text: the last mark
    // belongs to match 999 of 1500, at about two thirds of the height.
    EXPECT_DOUBLE_EQ(model.matchFractions().at(999), 999.0 / 1500.0);
}

TEST(FindModel, ALiteralReplacementIsInsertedAsTypedByBothReplaceOperations)
{
    TestTextView view(QStringLiteral("кот и кот"));
    FindModel model;
    search(model, view, QStringLiteral("кот"));
    // In a regular expression search this could be read as group references. Here the query is
    // literal, so the four characters go in unchanged.
    model.setReplacement(QStringLiteral("$0\\1"));

    model.replaceCurrent();
    EXPECT_EQ(view.text, QStringLiteral("$0\\1 и кот"));
    EXPECT_EQ(model.counterText(), QStringLiteral("1 из 1"));
    // The next match is selected after the replacement: 4 inserted units and the 3 between the
    // words put it at 7.
    EXPECT_EQ(view.selection, selection(7, 3));

    // Changed without telling the model, whose published range covers one match only. Both words
    // are replaced, so replaceAll must search the current text itself.
    view.text = QStringLiteral("кот и кот");
    model.replaceAll();
    EXPECT_EQ(view.text, QStringLiteral("$0\\1 и $0\\1"));
    EXPECT_EQ(model.counterText(), QStringLiteral("0"));
}

TEST(FindModel, ReplaceAllInsertsAtEveryEmptyMatch)
{
    TestTextView view(QStringLiteral("a😀b"));
    FindModel model;
    search(model, view, QStringLiteral("z*"), {false, true});
    model.setReplacement(QStringLiteral("-"));
    // The counter leaves out empty matches, but replaceAll still acts on them. They lie at 0, 1, 3
    // and 4; there is none at 2, between the two halves of the emoji.
    EXPECT_EQ(model.counterText(), QStringLiteral("0"));
    model.replaceAll();
    EXPECT_EQ(view.text, QStringLiteral("-a-😀-b-"));
}

TEST(FindModel, ReplaceAllThatChangesNothingRecordsNoEdit)
{
    TestTextView view(QStringLiteral("ёж и ёж"));
    FindModel model;
    search(model, view, QStringLiteral("ёж"));
    model.setReplacement(QStringLiteral("ёж"));
    model.replaceAll();
    // The view counts the edits it receives. Replacing a text with itself must not reach it at
    // all.
    EXPECT_EQ(view.edits, 0);
}

TEST(FindModel, ReplacingTheOnlyMatchWithoutACurrentOneReplacesTheFirst)
{
    TestTextView view(QStringLiteral("один раз"));
    FindModel model;
    search(model, view, QStringLiteral("раз"));
    model.setReplacement(QStringLiteral("два"));
    model.replaceCurrent();
    EXPECT_EQ(view.text, QStringLiteral("один два"));
    EXPECT_EQ(model.counterText(), QStringLiteral("0"));
    // The search that follows the replacement finds nothing, so there is no next match to make
    // current.
    EXPECT_EQ(model.currentIndex(), -1);
}

TEST(FindModel, ACurrentMatchThatNoLongerMatchesIsNotReplaced)
{
    TestTextView view(QStringLiteral("кот и кот"));
    FindModel model;
    search(model, view, QStringLiteral("кот"));
    model.setReplacement(QStringLiteral("пёс"));
    model.step(+1);
    // Typed before the re-search that follows an edit: the published range
    // [0, 3) now holds "ько".
    view.text = QStringLiteral("ькот и кот");

    // The first call finds that the current range no longer matches. It leaves the text alone,
    // searches again and selects the word at its new place, 1. Only the second call replaces it.
    model.replaceCurrent();
    EXPECT_EQ(view.text, QStringLiteral("ькот и кот"));
    EXPECT_EQ(model.counterText(), QStringLiteral("1 из 2"));
    EXPECT_EQ(view.selection, selection(1, 3));

    model.replaceCurrent();
    EXPECT_EQ(view.text, QStringLiteral("ьпёс и кот"));
}

TEST(FindModel, AReadOnlyDocumentIsSearchedButNeverChanged)
{
    TestTextView view(QStringLiteral("тут и тут"));
    view.editable = false;
    FindModel model;
    search(model, view, QStringLiteral("тут"));
    model.setReplacement(QStringLiteral("там"));
    EXPECT_EQ(model.counterText(), QStringLiteral("2"));
    // Stepping only selects and reveals, so it works in a read-only document as well.
    model.step(+1);
    EXPECT_EQ(model.counterText(), QStringLiteral("1 из 2"));
    model.replaceCurrent();
    model.replaceAll();
    EXPECT_EQ(view.text, QStringLiteral("тут и тут"));
    EXPECT_EQ(view.edits, 0);
}

TEST(FindModel, TextsUpToTheLimitAreSearchedAtOnceAndLongerOnesInTheBackground)
{
    // One length at the default limit and one a single unit above it, since the limit itself still
    // counts as short.
    for (const qsizetype length : {qsizetype(2'000'000), qsizetype(2'000'001)}) {
        SCOPED_TRACE(length);
        TestTextView view(textOfLength(length, QStringLiteral(" щука")));
        FindModel model;
        search(model, view, QStringLiteral("щука"));
        const QList<TextRange> expected = ranges({{length - 4, 4}});
        // The short text has its result as soon as search returns. For the long one no event loop
        // has run yet, so a background result cannot have been delivered.
        if (length <= model.limits().synchronousLength)
            EXPECT_EQ(model.matchRanges(), expected);
        else
            EXPECT_TRUE(model.matchRanges().isEmpty());
        EXPECT_TRUE(waitUntil([&] { return model.matchRanges() == expected; }, 30'000));
        EXPECT_EQ(view.highlights, expected);
    }
}

TEST(FindModel, ACaptureGroupFillsInTheReplacementInALongText)
{
    // One unit above the synchronous limit, so the matches arrive later and the test has to wait
    // for them before and after a replacement.
    const QString text = textOfLength(2'000'001, QStringLiteral(" имя=Кот цвет=серый"));
    TestTextView view(text);
    FindModel model;
    search(model, view, QStringLiteral("(\\w+)=(\\w+)"), {false, true});
    model.setReplacement(QStringLiteral("$2:$1"));
    ASSERT_TRUE(waitUntil([&] { return model.matchRanges().size() == 2; }, 30'000));

    model.replaceCurrent();
    EXPECT_TRUE(view.text.endsWith(QStringLiteral(" Кот:имя цвет=серый")));
    // The replaced pair now has a colon and no longer matches, so one match is left.
    EXPECT_TRUE(waitUntil([&] { return model.matchRanges().size() == 1; }, 30'000));

    view.text = text;
    model.replaceAll();
    EXPECT_TRUE(view.text.endsWith(QStringLiteral(" Кот:имя серый:цвет")));
    // Swapping the groups around a single separator keeps the length, which shows that the long
    // filler came through whole.
    EXPECT_EQ(view.text.size(), text.size());
}

TEST(FindModel, ALaterSearchWinsOverASlowerEarlierOne)
{
    // Exponential backtracking: the first search would run for ages; it is
    // cancelled, and its result is never published.
    TestTextView view(QString(60, u'x') + u'y');
    FindModel model(smallLimits());
    QList<QList<TextRange>> published;
    // Connected before the first search, so that each published result is recorded, wanted or not.
    QObject::connect(&model, &FindModel::matchRangesChanged, [&] { published.append(model.matchRanges()); });

    search(model, view, QStringLiteral("(x+x+)+z"), {false, true});
    model.setQuery(QStringLiteral("y"));
    model.recomputeNow();

    EXPECT_TRUE(waitUntil([&] { return !published.isEmpty(); }, 30'000));
    // The spin gives a late result of the first search time to arrive. The list must still hold
    // just the second one, with "y" at 60.
    TestEnvironment::spin(100);
    EXPECT_EQ(published, QList<QList<TextRange>> {ranges({{60, 1}})});
}

TEST(FindModel, AResultOvertakenBeforeItArrivesIsDropped)
{
    TestTextView view(QString(50, u'a') + u'b');
    FindModel model(smallLimits());
    QList<QList<TextRange>> published;
    QObject::connect(&model, &FindModel::matchRangesChanged, [&] { published.append(model.matchRanges()); });

    // Unlike a runaway pattern, this search is quick and may be done before the next one begins.
    // Its fifty matches must still be dropped, because a newer query has been set by the time they
    // could be delivered.
    search(model, view, QStringLiteral("a"));
    model.setQuery(QStringLiteral("b"));
    model.recomputeNow();

    EXPECT_TRUE(waitUntil([&] { return !published.isEmpty(); }, 30'000));
    TestEnvironment::spin(100);
    EXPECT_EQ(published, QList<QList<TextRange>> {ranges({{50, 1}})});
}

// Runaway backtracking at every "a": the search outruns the main thread's
// bound long before it reaches the second "x".
QString runawayText()
{
    // The two matches of "x" lie at 0 and 29, on either side of the 28 letters.
    return u'x' + QString(28, u'a') + u'x';
}

// The first branch needs a "c" that is not in the text, so the engine tries the many ways of
// splitting the run into "a" and "aa" before it turns to "x".
const QString runawayPattern = QStringLiteral("(a|aa)+c|x");

FindModel::Limits shortMainThreadWork()
{
    FindModel::Limits limits;
    // Short enough for the runaway pattern to exceed it, though the first "x" is found well within
    // it.
    limits.mainThreadWork = std::chrono::milliseconds(20);
    return limits;
}

TEST(FindModel, ASearchThatOutrunsTheMainThreadsBoundGoesOnInTheBackground)
{
    TestTextView view(runawayText());
    FindModel model(shortMainThreadWork());
    QList<QList<TextRange>> published;
    QObject::connect(&model, &FindModel::matchRangesChanged, [&] { published.append(model.matchRanges()); });
    search(model, view, runawayPattern, {false, true});
    // The match at 0 is known by the time the bound is reached. Publishing it alone would show a
    // count of 1 where the answer is 2.
    EXPECT_TRUE(published.isEmpty()) << "part of the result was published";

    ASSERT_TRUE(waitUntil([&] { return !published.isEmpty(); }, 60'000));
    EXPECT_EQ(published, QList<QList<TextRange>> {ranges({{0, 1}, {29, 1}})});
    EXPECT_EQ(model.counterText(), QStringLiteral("2"));
    EXPECT_EQ(view.highlights, ranges({{0, 1}, {29, 1}}));
}

// Where the engine gives up altogether (its backtracking stack runs out on a
// long run of letters), no count is the truth: the pattern is marked.
TEST(FindModel, APatternTheEngineGivesUpOnIsMarkedWithoutACount)
{
    TestTextView view(QString(1'000'000, u'a'));
    FindModel model;
    search(model, view, QStringLiteral("(a|b)*c"), {false, true});
    // Waits because the failure may be reported only after the search has moved to the background.
    ASSERT_TRUE(waitUntil([&] { return model.isInvalid(); }, 60'000));
    EXPECT_TRUE(model.matchRanges().isEmpty());
    // Empty and not 0, which would claim that the text had been searched to its end.
    EXPECT_EQ(model.counterText(), QString());
}

TEST(FindModel, AReplaceAllThatCannotFinishReplacesNothingAndSaysSo)
{
    AppState::Thresholds thresholds = AppTestSupport::smallThresholds();
    thresholds.find = shortMainThreadWork();
    // The usual 400 ms could run out before the test looks at the notice.
    thresholds.noticeLifetime = std::chrono::seconds(30);
    const auto state = AppTestSupport::makeState(thresholds);
    TestEditor editor(*state);
    editor.type(runawayText());
    FindModel &model = state->findModel();
    // TestEditor keeps its view private, so the test gets it back from the model and casts it to
    // reach the text and the edit count.
    auto *view = dynamic_cast<TestTextView *>(model.textView());
    ASSERT_TRUE(view);
    search(model, *view, runawayPattern, {false, true});
    model.setReplacement(QStringLiteral("y"));

    model.replaceAll();
    // One match was within reach before the bound, so an unchanged text shows that replaceAll
    // works on all matches or none.
    EXPECT_EQ(view->text, runawayText());
    EXPECT_EQ(view->edits, 0);
    EXPECT_EQ(state->notice(), QStringLiteral("Ничего не заменено: поиск по этому выражению не успел закончиться"));
}

TEST(FindModel, ShowTakesAShortSelectionAsTheQueryAndRequestsFocus)
{
    const QString text = QString(200, u'ы');
    const struct
    {
        qsizetype selected;
        // A null query means that the selection becomes the query. 199 units is the longest
        // selection taken; at 200, or with nothing selected, the earlier query stays.
        const char16_t *query;
    } cases[] = {{199, nullptr}, {200, u"прежний"}, {0, u"прежний"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        TestTextView view(text);
        view.selection = {0, c.selected};
        FindModel model;
        model.setTextView(&view);
        model.setQuery(QStringLiteral("прежний"));
        model.show(true);
        EXPECT_EQ(model.query(), c.query ? QString::fromUtf16(c.query) : text.left(199));
        EXPECT_TRUE(model.isVisible());
        EXPECT_TRUE(model.showReplace());
        EXPECT_EQ(model.focusRequest(), 1);
    }
}

TEST(FindModel, ShowAndHideOpenAndCloseTheBar)
{
    TestTextView view(QStringLiteral("ab ab"));
    FindModel model;
    model.setTextView(&view);
    // Hiding a bar that is not open must not pull the focus into the text.
    model.hide();
    EXPECT_FALSE(view.focused);

    model.setQuery(QStringLiteral("ab"));
    model.show(true);
    model.show(false);
    EXPECT_FALSE(model.showReplace());
    // This is a running count: the second show asks for the focus again although the bar is
    // already open, and it also closes the replace part.
    EXPECT_EQ(model.focusRequest(), 2);
    EXPECT_EQ(model.counterText(), QStringLiteral("2"));

    model.hide();
    EXPECT_FALSE(model.isVisible());
    EXPECT_TRUE(view.focused);
    EXPECT_TRUE(model.matchRanges().isEmpty());
    EXPECT_TRUE(model.matchFractions().isEmpty());
    EXPECT_TRUE(view.highlights.isEmpty());
    // The matches were cleared on hiding, so there is nothing to step to and no match becomes
    // current.
    model.step(+1);
    EXPECT_EQ(model.currentIndex(), -1);
}

TEST(FindModel, WithoutATextViewTheBarStillOpensAndCloses)
{
    FindModel model;
    model.setQuery(QStringLiteral("x"));
    model.show(false);
    EXPECT_TRUE(model.isVisible());
    // The search is counted even though there is no text to search.
    EXPECT_EQ(model.searchGeneration(), 1);
    // From here on, each call has to cope with the missing view; the test passes by getting
    // through them.
    model.step(+1);
    model.replaceCurrent();
    model.replaceAll();
    model.hide();
    EXPECT_FALSE(model.isVisible());
}

TEST(FindModel, TypingWhileTheBarIsOpenSearchesAgainAfterAPause)
{
    AppState::Thresholds thresholds = AppTestSupport::smallThresholds();
    thresholds.find.editDelay = std::chrono::milliseconds(30);
    const auto state = AppTestSupport::makeState(thresholds);
    TestEditor editor(*state);
    FindModel &model = state->findModel();
    editor.type(QStringLiteral("мир мир"));
    model.setQuery(QStringLiteral("мир"));
    model.show(false);
    model.step(+1);
    EXPECT_EQ(model.counterText(), QStringLiteral("1 из 2"));

    editor.type(QStringLiteral("мир мир мир"));
    // Right after typing, the counter still shows the old result, because the new search waits for
    // the 30 ms delay set above.
    EXPECT_EQ(model.counterText(), QStringLiteral("1 из 2"));
    // Reads 3 and not "1 из 3", since the new search has also dropped the current match.
    EXPECT_TRUE(waitUntil([&] { return model.counterText() == QStringLiteral("3"); }));

    model.hide();
    const qint64 generation = model.searchGeneration();
    editor.type(QStringLiteral("мир"));
    // More than three times the edit delay, so a search started by typing behind the closed bar
    // would have raised the generation by now.
    TestEnvironment::spin(100);
    EXPECT_EQ(model.searchGeneration(), generation);
}
