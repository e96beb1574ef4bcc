/*
 * Scrolls a long C file in a shown window by keys, go to line, find and typing, and checks that
 * the minimap's box and the syntax colours follow. The fixture opens the file and waits for the
 * minimap's samples. For each way of scrolling the test goes back to the top, scrolls, and
 * compares the state's viewport with the scroll bar, looks for colours on the middle line and
 * reads pixels of the drawn strip.
 */
#include "ViewReading.h"

#include "app/AppTestSupport.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "editor/SyntaxHighlighter.h"
#include "look/Theme.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"
#include "ui/window/ContentView.h"
#include "ui/window/MinimapGeometry.h"
#include "ui/window/MinimapView.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>

using namespace AppTestSupport;

namespace {

// A C file longer than the length coloured whole, so that only the part
// around the visible lines is coloured.
QString longCText()
{
    QString text;
    for (int line = 1; text.size() <= 600'000; ++line)
        text += QStringLiteral("int value_%1 = %1; /* line %1 */\n").arg(line, 5, 10, QLatin1Char('0'));
    return text;
}

// The members are public because the scroll actions reach them through an EditorScrollingTest
// reference, which protected access would not allow from a test's derived class.
class EditorScrollingTest : public testing::Test
{
public:
    EditorScrollingTest()
    {
        AppState::Thresholds thresholds = smallThresholds();
        // Far above the file's 600,012 bytes, so it is neither loaded in the background nor
        // read-only, and the typing case can edit it. The cast comes before the shift, as 1 << 40
        // does not fit an int.
        thresholds.backgroundBytes = qint64(1) << 40;
        thresholds.readOnlyBytes = qint64(1) << 40;
        state = makeState(thresholds);
        state->openFile(FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/long.c"),
                                                longCText().toUtf8()));
        view = std::make_unique<ContentView>(*state);
        view->resize(960, 640);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        EXPECT_TRUE(TestEnvironment::waitUntil([&] { return !state->minimapSamples().isEmpty(); }));
        EXPECT_EQ(state->syntaxLanguage(), Language::c);
        // If the text were short enough to be coloured whole, the colour check below would hold
        // without any scrolling.
        EXPECT_GT(text()->length(), SyntaxHighlighter::Limits {}.wholeTextLength);
    }

    PlainTextView *text() const { return view->editor()->textView(); }
    MinimapView *minimap() const { return view->findChild<MinimapView *>(); }

    // The visible part as the text view itself shows it.
    double shownStart() const
    {
        // A scroll bar's maximum is the last position the top can take, so the whole length is
        // maximum + pageStep. With maximum 900, page 100 and value 450 the view starts at 0.45 and
        // shows 0.1 of the text.
        const QScrollBar *bar = text()->verticalScrollBar();
        return double(bar->value()) / double(bar->maximum() + bar->pageStep());
    }
    double shownFraction() const
    {
        const QScrollBar *bar = text()->verticalScrollBar();
        return double(bar->pageStep()) / double(bar->maximum() + bar->pageStep());
    }

    // Whether the line in the middle of the viewport carries colours.
    bool middleLineColoured() const
    {
        // The highlighter's colours are kept in the block's layout, apart from the document's own
        // character formats, so an empty list means a line not coloured yet.
        const QTextBlock middle = text()->cursorForPosition(text()->viewport()->rect().center()).block();
        return !middle.layout()->formats().isEmpty();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<ContentView> view;
};

TEST_F(EditorScrollingTest, EveryKindOfScrollMovesTheMinimapBoxAndColoursTheLinesShown)
{
    using Action = std::function<void(EditorScrollingTest &)>;
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Captures by value, because the action runs long after key() has returned.
        return [=](EditorScrollingTest &t) { QTest::keyClick(t.text(), key, modifiers); };
    };
    const struct
    {
        const char *name;
        Action scroll;
    } cases[] = {
        {"PageDown", key(Qt::Key_PageDown)},
        {"Ctrl+End", key(Qt::Key_End, Qt::ControlModifier)},
        {"PageUp after Ctrl+End",
         [&](EditorScrollingTest &t) {
             QTest::keyClick(t.text(), Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(t.text(), Qt::Key_PageUp);
         }},
        {"go to line", [](EditorScrollingTest &t) { t.state->goToLine(9000); }},
        {"a find step",
         [](EditorScrollingTest &t) {
             FindModel &find = t.state->findModel();
             find.show(false);
             find.setQuery(QStringLiteral("line 12345 "));
             // Searches now instead of after the typing pause, so that step() has a match to go
             // to.
             find.recomputeNow();
             find.step(+1);
         }},
        {"lines typed at the bottom",
         [](EditorScrollingTest &t) {
             const QScrollBar *bar = t.text()->verticalScrollBar();
             t.text()->setTextCursor(t.text()->cursorForPosition(QPoint(40, t.text()->viewport()->height() - 12)));
             // Return is pressed on the last visible line until the view gives way, four times at
             // most.
             for (int typed = 0; typed < 4 && bar->value() == 0; ++typed)
                 QTest::keyClick(t.text(), Qt::Key_Return);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the top for each case, the cursor first and the scroll bar after it, as moving
        // the cursor can scroll the view.
        text()->selectRange(0, 0);
        text()->verticalScrollBar()->setValue(0);
        ASSERT_EQ(state->viewportStart(), 0);

        c.scroll(*this);
        ASSERT_GT(text()->verticalScrollBar()->value(), 0) << "the view scrolled";
        EXPECT_NEAR(state->viewportStart(), shownStart(), 1e-9);
        EXPECT_NEAR(state->viewportFraction(), shownFraction(), 1e-9);

        EXPECT_TRUE(TestEnvironment::waitUntil([&] { return middleLineColoured(); })) << "the lines shown are coloured";

        const QImage strip = Screenshots::save(*minimap(), QStringLiteral("minimap-after-") + QString::fromLatin1(c.name).replace(u' ', u'-'));
        // Worked out from the text view's own scroll position, so the pixels are compared with
        // where the box should be and not with the state's numbers.
        const MinimapGeometry geometry(state->minimapSamples().size(), minimap()->height(), ContentView::minimapRowHeight);
        const int boxTop = int(std::ceil(geometry.boxTop(shownStart())));
        const QColor well = Theme::inputWell.resolved();
        // At the right edge the box lies over nothing but the strip's well.
        const int x = MinimapView::stripWidth - 2;
        EXPECT_FALSE(ViewReading::near(strip.pixelColor(x, boxTop + 2), well, 0)) << "the box is drawn at " << boxTop;
        // Near the top there is no row three pixels above the box. One PageDown in 14,286 lines
        // hardly moves it, so that case may skip this check.
        if (boxTop >= 3) {
            EXPECT_TRUE(ViewReading::near(strip.pixelColor(x, boxTop - 3), well, 0)) << "and not above it";
        }
    }
}

} // namespace
