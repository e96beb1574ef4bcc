/*
 * Renders the view and its line-number gutter to images and compares pixels with the theme's
 * colours, and checks gutter widths and repaint counts directly. Cell rectangles are in viewport
 * or ruler coordinates while the images cover the whole view, so the helpers map points before
 * they read pixels. Gutter tests start from a RulerFixture and usually let it settle first,
 * because its width and painting follow the text through the event loop. Event counters are
 * installed after that, so start-up painting and resizing are not counted.
 */
#include "ViewTestSupport.h"
#include "editor/LineNumberRulerView.h"
#include "look/Theme.h"
#include "support/Screenshots.h"

#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace {

// The pixels of `rect` (viewport coordinates) that are not the background.
int inkIn(const QImage &image, const PlainTextView &view, QRect rect)
{
    // The comparison is exact, so any glyph edge, caret or selection tint counts as ink. The loops
    // include bottom() and right(), which in a QRect are the last row and column inside it.
    const QColor background = Theme::editorBackground.resolved();
    const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(origin + QPoint(x, y)) != background)
                ++ink;
        }
    }
    return ink;
}

// The cell of the character at logical `position`, less a little at its
// sides, and never narrower than a few points.
QRect innerCellOf(const PlainTextView &view, qsizetype position)
{
    const QRect cell = ViewTestSupport::cellOf(view, position);
    // Trimming the sides keeps the edges of neighbouring glyphs out of the count. A cell with
    // columns 20 to 29 gives 22 to 28, while a cell of no width at 20 still gives 22 to 24, enough
    // to find a mark drawn at a line end.
    return QRect(QPoint(cell.left() + 2, cell.top()), QPoint(std::max(cell.left() + 4, cell.right() - 1), cell.bottom()));
}

TEST(ViewRendering, InvisiblesAreDrawnOverBlanksTabsAndLineBreaksOnlyWhenAsked)
{
    const QString line = QStringLiteral("word ").repeated(40);
    const QString text = QStringLiteral("a    \tb\n") + line + QStringLiteral("\nend");
    auto view = makeView(text);
    // A focused view would draw its caret, which inkIn would count as ink.
    view->setFocusPolicy(Qt::NoFocus);
    const QImage plain = Screenshots::save(*view, QStringLiteral("invisibles-off"));
    view->setShowInvisibles(true);
    const QImage marked = Screenshots::save(*view, QStringLiteral("invisibles-on"));

    // The long line starts at 8 and has 200 units, so this is 8 + 200 - 6 = 202, the blank before
    // its last word. The trailing blank is avoided, since it may sit at the very edge of a row.
    const qsizetype wrappedBlank = 8 + line.size() - 6;
    ASSERT_GT(innerCellOf(*view, wrappedBlank).top(), innerCellOf(*view, 8).top()) << "the long line wraps";
    const struct
    {
        const char *name;
        qsizetype position;
    } marks[] = {{"blank", 1}, {"another blank", 4}, {"tab", 5}, {"line break", 7}, {"blank in a wrapped line", wrappedBlank}};
    for (const auto &mark : marks) {
        SCOPED_TRACE(mark.name);
        // The same cell has to be empty with invisibles off and inked with them on, so the ink can
        // come from nothing but the mark.
        EXPECT_EQ(inkIn(plain, *view, innerCellOf(*view, mark.position)), 0);
        EXPECT_GT(inkIn(marked, *view, innerCellOf(*view, mark.position)), 0);
    }
    EXPECT_EQ(inkIn(marked, *view, innerCellOf(*view, text.size())), 0) << "no line break after the last line";
}

TEST(ViewRendering, TheTextUsesTheThemesColoursAndInsets)
{
    auto view = makeView(QStringLiteral("Hello"));
    view->selectRange(0, 5);
    const QImage image = Screenshots::save(*view, QStringLiteral("selection"));
    const QColor background = Theme::editorBackground.resolved();
    const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
    // This point lies in the margin beside and above the text, where the selection must not reach.
    EXPECT_EQ(image.pixelColor(origin + QPoint(5, 5)), background);
    const QRect first = innerCellOf(*view, 0);
    EXPECT_NEAR(first.left(), 20, 2) << "20 points to the left of the text";
    EXPECT_GE(first.top(), 16) << "16 points above the first line box";
    // One pixel below the top of the cell is above the ink of the "H", so the pixel shows the
    // selection's colour and not the glyph's.
    const QColor selected = image.pixelColor(origin + QPoint(first.left(), first.top() + 1));
    EXPECT_NE(selected, background);
    EXPECT_GT(selected.red(), selected.blue()) << "the accent-tinted selection";
}

TEST(ViewRendering, TheCaretHasTheAccentColour)
{
    auto view = makeView(QStringLiteral("text"));
    view->activateWindow();
    view->setFocus();
    // A text widget paints its caret only with the focus in an active window, so the image must
    // not be taken earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    putCaret(*view, 2);
    const QImage image = Screenshots::save(*view, QStringLiteral("caret"));
    const QRect caretRect = view->cursorRect();
    const QPoint origin = view->viewport()->mapTo(view.get(), QPoint(0, 0));
    EXPECT_EQ(image.pixelColor(origin + QPoint(caretRect.left(), caretRect.center().y())), Theme::accent.resolved());
}

struct RulerFixture
{
    // The view is declared before the ruler because the ruler is built from it and from its
    // logical text. The ruler is a child widget of the view, which therefore deletes it; the raw
    // pointer below owns nothing.
    explicit RulerFixture(const QString &text)
        : view(makeView(text))
        , ruler(new LineNumberRulerView(view.get(), view->logicalText()))
    {
        ruler->show();
        view->update();
    }

    // Runs the event loop, paints the view and runs the loop again, so that width changes queued
    // by an edit or by the paint are in effect before the thickness is read.
    int settledThickness()
    {
        QTest::qWait(0);
        QCoreApplication::processEvents();
        Screenshots::save(*view, QStringLiteral("scratch"));
        QCoreApplication::processEvents();
        return ruler->thickness();
    }

    std::unique_ptr<PlainTextView> view;
    LineNumberRulerView *ruler;
};

// There is no line feed after the last number, so the text has exactly `count` lines; a final one
// would add an empty line and spoil the width checks at 99 and 100.
QString linesOf(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QString::number(i));
    return lines.join(u'\n');
}

TEST(LineNumberRuler, WidthFollowsTheDigitsOfTheLineCount)
{
    // The pairs sit on both sides of the steps: 99 lines need no more than the minimum of 30, and
    // the hundredth widens the gutter to 44. Later digits add 7, except the sixth, which adds 14.
    const struct
    {
        qsizetype lines;
        int width;
    } widths[] = {{1, 30}, {99, 30}, {100, 44}, {999, 44}, {1000, 51}, {9999, 51}, {10'000, 58}, {100'000, 72},
                  {1'000'000, 79}};
    for (const auto &w : widths)
        EXPECT_EQ(LineNumberRulerView::thicknessFor(w.lines), w.width) << w.lines;

    RulerFixture small(linesOf(99));
    // The thickness is read before any event has run, so it is still the starting value; the next
    // line lets it follow the text.
    EXPECT_EQ(small.ruler->thickness(), LineNumberRulerView::initialThickness);
    EXPECT_EQ(small.settledThickness(), 30);
    EXPECT_EQ(small.view->viewport()->geometry().left() - small.view->contentsRect().left(), 30);
    small.view->selectRange(small.view->length(), 0);
    press(small.view.get(), Qt::Key_Return);
    EXPECT_EQ(small.settledThickness(), 44);
    press(small.view.get(), Qt::Key_Backspace);
    EXPECT_EQ(small.settledThickness(), 30);

    // A load has the width of its text before it is first shown.
    small.view->setDocumentText(linesOf(100));
    // The thickness is read without settling, so the load itself has to have set it by the time it
    // returns.
    EXPECT_EQ(small.ruler->thickness(), 44);
    small.view->setDocumentText(linesOf(99));
    EXPECT_EQ(small.ruler->thickness(), 30);

    RulerFixture large(linesOf(9999));
    EXPECT_EQ(large.settledThickness(), 51);
    large.view->selectRange(large.view->length(), 0);
    press(large.view.get(), Qt::Key_Return);
    EXPECT_EQ(large.settledThickness(), 58);
    Screenshots::save(*large.view, QStringLiteral("ruler-10000-lines"));

    small.ruler->hide();
    // A hidden ruler must give its margin back, leaving the viewport flush with the contents.
    EXPECT_EQ(small.view->viewport()->geometry().left(), small.view->contentsRect().left());
}

TEST(LineNumberRuler, NumbersAreGroupedByThinSpaces)
{
    EXPECT_EQ(LineNumberRulerView::formatNumber(999, 3), QStringLiteral("999"));
    EXPECT_EQ(LineNumberRulerView::formatNumber(12345, 3), QStringLiteral("12\u2009345"));
    EXPECT_EQ(LineNumberRulerView::formatNumber(1234567, 3), QStringLiteral("1\u2009234\u2009567"));
    // Groups are counted from the right, so six digits in groups of four give two digits, a thin
    // space and four digits.
    EXPECT_EQ(LineNumberRulerView::formatNumber(123456, 4), QStringLiteral("12\u20093456"));
}

// Whether the gutter shows digits in the line box at viewport height `y`.
bool gutterInkAt(const QImage &image, const RulerFixture &f, int y, int pitch)
{
    const QColor background = Theme::editorBackground.resolved();
    for (int row = y; row < y + pitch; ++row) {
        // Two columns are left out on either side, because the rightmost one holds the hairline,
        // which would otherwise count as ink in every row.
        for (int x = 2; x < f.ruler->thickness() - 2; ++x) {
            if (image.pixelColor(f.ruler->mapTo(f.view.get(), QPoint(x, row))) != background)
                return true;
        }
    }
    return false;
}

TEST(LineNumberRuler, NumbersTheLinesButNotTheirWrappedContinuations)
{
    RulerFixture f(QStringLiteral("short\n") + QStringLiteral("long line ").repeated(60) + QStringLiteral("\nlast\n"));
    f.settledThickness();
    const QImage image = Screenshots::save(*f.view, QStringLiteral("ruler-wrapped"));
    const int pitch = int(f.view->linePitch());
    // The row is measured from the middle of the character's cell, half a line pitch upwards, so a
    // cell lower than the full line box still gives the right row.
    const auto rowTop = [&](qsizetype position) { return cellOf(*f.view, position).center().y() - pitch / 2; };
    EXPECT_EQ(image.pixelColor(f.ruler->mapTo(f.view.get(), QPoint(f.ruler->thickness() - 1, 10))),
              Theme::hairline.resolved());
    EXPECT_TRUE(gutterInkAt(image, f, rowTop(0), pitch)) << "line 1";
    EXPECT_TRUE(gutterInkAt(image, f, rowTop(6), pitch)) << "line 2";
    // The long line starts at 6 and has 600 units, so 306 is halfway through it, on a row that
    // must stay without a number.
    EXPECT_FALSE(gutterInkAt(image, f, rowTop(6 + 300), pitch)) << "its wrapped continuation";
    const qsizetype last = f.view->length();
    EXPECT_TRUE(gutterInkAt(image, f, rowTop(last), pitch)) << "the empty line after the final line feed";
}

// The gutter as the screen shows it, after whatever partial repaints the
// edits so far caused.
QImage gutterOnScreen(const RulerFixture &f)
{
    QCoreApplication::processEvents();
    const QPoint origin = f.ruler->mapTo(f.view.get(), QPoint(0, 0));
    // This reads the pixels already on the screen. Grabbing the widget instead would paint it anew
    // and hide a row that an edit failed to repaint.
    return f.view->screen()
        ->grabWindow(f.view->winId(), origin.x(), origin.y(), f.ruler->width(), f.ruler->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage gutterPaintedAfresh(const RulerFixture &f)
{
    // QImage compares formats as well as pixels, so both gutter images are converted to the same
    // one.
    return f.ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The edits build on one another, so the gutter is checked after a chain of partial repaints. The
// Delete at 5, for example, removes the line break that the Return before it put there.
TEST(LineNumberRuler, TheNumbersOnScreenFollowEveryEdit)
{
    RulerFixture f(linesOf(40));
    f.settledThickness();
    const struct
    {
        const char *name;
        qsizetype caret;
        std::function<void(PlainTextView *)> edit;
    } edits[] = {
        {"a letter within a line", 3, [](PlainTextView *v) { type(v, QStringLiteral("x")); }},
        {"a line break in the middle", 5, [](PlainTextView *v) { press(v, Qt::Key_Return); }},
        {"two lines joined", 5, [](PlainTextView *v) { press(v, Qt::Key_Delete); }},
        {"a line break at the end", 40 * 3, [](PlainTextView *v) { press(v, Qt::Key_Return); }},
        {"a line long enough to wrap", 0, [](PlainTextView *v) { type(v, QStringLiteral("word ").repeated(40)); }},
        {"a load of a longer text", 0, [](PlainTextView *v) { v->setDocumentText(linesOf(1000)); }},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        // The clamp puts the fourth edit at the end: its caret is given as 120, but the text has
        // 111 units by then.
        putCaret(*f.view, std::min(e.caret, f.view->length()));
        e.edit(f.view.get());
        EXPECT_EQ(gutterOnScreen(f), gutterPaintedAfresh(f));
    }
    gutterPaintedAfresh(f).save(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/ruler-after-edits.png"));
}

// Counts the events of one type that reach a widget while `when` holds.
struct EventCounter : QObject
{
    EventCounter(QObject *watched, QEvent::Type type, std::function<bool()> when = [] { return true; })
        : type(type)
        , when(std::move(when))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // `when` is asked only for events of the wanted type, at the moment they arrive and before
        // the widget handles them.
        count += event->type() == type && when();
        // Returning false passes the event on, so counting does not change what the widget does.
        return false;
    }
    QEvent::Type type;
    std::function<bool()> when;
    int count = 0;
};

TEST(LineNumberRuler, RecolouringDoesNotRepaintTheGutter)
{
    RulerFixture f(linesOf(20));
    f.settledThickness();
    EventCounter paints(f.ruler, QEvent::Paint);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    for (QTextBlock block = f.view->document()->firstBlock(); block.isValid(); block = block.next())
        f.view->setDisplayFormats(block, {QTextLayout::FormatRange {0, 1, red}});
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    // This is the counterpart to the zero above: it proves that the counter does see the gutter's
    // paints.
    type(f.view.get(), QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0) << "an edit repaints its row";
}

// A narrower viewport has every block of the text laid out again: the
// widening gutter and the scroll bar of a long text come while the document
// is empty.
TEST(LineNumberRuler, LoadingALongTextLeavesTheViewportWidthAlone)
{
    RulerFixture f(QStringLiteral("a"));
    f.settledThickness();
    const int width = f.view->viewport()->width();
    PlainTextView *view = f.view.get();
    // The condition is checked as each resize arrives, so those that come while the document is
    // empty are left out and those with text in it are counted.
    EventCounter resizes(view->viewport(), QEvent::Resize, [view] { return view->length() > 0; });
    f.view->setDocumentText(linesOf(2000));
    EXPECT_EQ(f.settledThickness(), 51);
    EXPECT_TRUE(f.view->verticalScrollBar()->isVisible());
    EXPECT_EQ(resizes.count, 0);
    // The gutter grows from 30 to 51 for a four-digit count, so the viewport loses those 21 pixels
    // and the width of the scroll bar, and nothing more.
    EXPECT_EQ(f.view->viewport()->width(), width - (51 - 30) - f.view->verticalScrollBar()->width());
}

} // namespace
