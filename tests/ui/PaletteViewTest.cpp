/*
 * Drives the command palette through its field, its list and the pointer, and compares what the
 * view shows with the model behind it. The model belongs to the application state, and the view is
 * built on that model once it has been shown. The fixture writes its notes before it opens the
 * palette, and a test that adds notes opens it again on a new state. Typing changes the query,
 * which fills the list anew, while arrows and pointer both move the one highlighted index that the
 * model keeps.
 */
#include "ui/palette/PaletteLayer.h"
#include "ui/palette/PaletteListModel.h"
#include "ui/palette/PaletteView.h"
#include "ui/shared/Divider.h"

#include "UiTestSupport.h"
#include "ViewReading.h"
#include "app/AppTestSupport.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

class PaletteViewTest : public testing::Test
{
protected:
    PaletteViewTest()
    {
        for (int i = 0; i < 25; ++i)
            writeNote(QStringLiteral("Заметка %1.txt").arg(i), QStringLiteral("Заметка %1\n").arg(i).toUtf8(), i);
        open();
    }

    // The old view goes first because it works on the palette model inside the old state;
    // replacing the state before it would leave the view on a destroyed model. Waiting for an
    // active window matters too, as a field has keyboard focus only in one.
    void open()
    {
        view.reset();
        state = makeState();
        palette().show(*state);
        view = std::make_unique<PaletteView>(palette());
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    PaletteModel &palette() { return state->palette(); }
    QListView *list() const { return view->list(); }
    // Skips the first visible text. When nothing is found, the message about it comes before the
    // count, so this is the footer alone only while there are rows.
    QStringList footer() const { return ViewReading::visibleTexts(*view).mid(1); }

    // Takes the index in the results as the row in the list. A missing title records a failure but
    // does not stop the test, so the caller still gets -1 and has to cope with it.
    int rowTitled(const QString &title) const
    {
        const QList<PaletteModel::Item> results = state->palette().results();
        for (int row = 0; row < results.size(); ++row) {
            if (results.at(row).title == title)
                return row;
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return -1;
    }

    // In viewport coordinates, which change as the list scrolls, so the point has to be asked for
    // again after each scroll.
    QPoint centreOfRow(int row) const { return list()->visualRect(list()->model()->index(row, 0)).center(); }

    // The whole row must fit in the viewport; a row cut off at an edge counts as out of view.
    bool rowIsInView(int row) const
    {
        return list()->viewport()->rect().contains(list()->visualRect(list()->model()->index(row, 0)));
    }

    std::unique_ptr<AppState> state;
    // Declared after the state so that it is destroyed before the model it shows.
    std::unique_ptr<PaletteView> view;
};

TEST_F(PaletteViewTest, OpensWithTheFieldFocusedOnTwelveEntriesAndFindsNothingForANonsenseQuery)
{
    EXPECT_TRUE(view->field()->hasFocus());
    EXPECT_EQ(view->field()->text(), QString());
    EXPECT_EQ(list()->model()->rowCount(), 12);
    EXPECT_TRUE(list()->model()->index(0, 0).data(PaletteListModel::SelectedRole).toBool());
    EXPECT_FALSE(list()->model()->index(1, 0).data(PaletteListModel::SelectedRole).toBool());
    EXPECT_EQ(footer(), (QStringList {QStringLiteral("12 результатов"), QStringLiteral("↑↓ выбрать · ⏎ открыть · ⎋ закрыть")}));
    EXPECT_LE(list()->height(), PaletteView::listMaximumHeight);
    EXPECT_EQ(view->width(), PaletteView::cardWidth);
    Screenshots::save(*view, QStringLiteral("palette-open"));

    UiTestSupport::typeText(view->field(), QStringLiteral("щщщ"));
    EXPECT_EQ(palette().query(), QStringLiteral("щщщ"));
    // Asks whether the list itself is hidden within the card, whatever the state of the window.
    EXPECT_FALSE(list()->isVisibleTo(view.get()));
    EXPECT_EQ(ViewReading::visibleTexts(*view).mid(1),
              (QStringList {QStringLiteral("Ничего не найдено"), QStringLiteral("0 результатов"),
                            QStringLiteral("↑↓ выбрать · ⏎ открыть · ⎋ закрыть")}));
    // Return with no row to run still closes the palette.
    QTest::keyClick(view->field(), Qt::Key_Return);
    EXPECT_FALSE(palette().isVisible());
}

TEST_F(PaletteViewTest, NothingFoundIsInsetTwentyPointsAboveAndBelowBetweenTheDividers)
{
    // Over the window, as the main window shows it; the layer takes the card.
    PaletteLayer layer(palette(), view.get());
    // The layer deletes the card as its parent, so the fixture must give up its ownership or the
    // card would be deleted twice. From here on the fixture's view is null, and list() and
    // footer() must not be called.
    PaletteView *card = view.release();
    layer.resize(960, 640);
    layer.show();
    UiTestSupport::typeText(card->field(), QStringLiteral("щщщ"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return card->height() == card->sizeHint().height(); }))
        << "the card shrinks to what it shows";
    const QImage image = Screenshots::save(layer, QStringLiteral("palette-nothing-found"));
    const QList<Divider *> dividers = card->findChildren<Divider *>();
    ASSERT_EQ(dividers.size(), 2);
    // The first pixel row under the upper divider; the one below is the first row of the lower
    // divider, so the space runs from above up to, but not including, below.
    const int above = dividers.at(0)->mapTo(&layer, QPoint(0, dividers.at(0)->height())).y();
    const int below = dividers.at(1)->mapTo(&layer, QPoint(0, 0)).y();
    // The rows between the dividers where the text leaves ink on the card.
    const int left = card->mapTo(&layer, QPoint(0, 0)).x();
    QList<int> inked;
    for (int y = above; y < below; ++y) {
        // Here the name means the card's colour in this pixel row, not the widget. It is sampled
        // 20 in from the left edge, outside the span searched for text, which starts 40 in.
        const QColor card = image.pixelColor(left + 20, y);
        for (int x = left + 40; x < left + PaletteView::cardWidth - 40; ++x) {
            if (!ViewReading::near(image.pixelColor(x, y), card, 16)) {
                inked.append(y);
                break;
            }
        }
    }
    ASSERT_FALSE(inked.isEmpty()) << "«Ничего не найдено» shows between the dividers";
    // With above at 100, below at 160 and ink from 120 to 139, the blank rows are 100 to 119 and
    // 140 to 159, twenty on each side. The 1 in the next check is there because below itself is
    // outside the space.
    EXPECT_GE(inked.constFirst() - above, 20);
    EXPECT_GE(below - 1 - inked.constLast(), 20);
    EXPECT_LE(below - above, 20 + card->fontMetrics().height() * 2 + 20) << "and no more than its line between them";
}

TEST_F(PaletteViewTest, ArrowsWrapAroundAndKeepTheHighlightedRowInView)
{
    UiTestSupport::typeText(view->field(), QStringLiteral("Заметка"));
    const int count = list()->model()->rowCount();
    ASSERT_EQ(count, PaletteModel::matchLimit);
    // The list has to be at its full height with rows to spare, or the checks on scrolling would
    // prove nothing.
    ASSERT_EQ(list()->height(), PaletteView::listMaximumHeight);

    // Up from the first row wraps to the last, which brings the end of the list into view and
    // pushes row 0 out.
    QTest::keyClick(view->field(), Qt::Key_Up);
    EXPECT_EQ(palette().selectedIndex(), count - 1);
    EXPECT_TRUE(rowIsInView(count - 1));
    EXPECT_FALSE(rowIsInView(0));
    QTest::keyClick(view->field(), Qt::Key_Down);
    EXPECT_EQ(palette().selectedIndex(), 0);
    EXPECT_TRUE(rowIsInView(0));
    // The keys move the highlight and never the caret of the field.
    EXPECT_EQ(view->field()->text(), QStringLiteral("Заметка"));

    QTest::keyClick(view->field(), Qt::Key_Escape);
    EXPECT_FALSE(palette().isVisible());
}

TEST_F(PaletteViewTest, ThePointerHighlightsARowAndAClickRunsTheClickedRow)
{
    const int minimap = rowTitled(QStringLiteral("Минимапа"));
    // Row 0 is highlighted on opening, so only another row can show that the pointer moved the
    // highlight.
    ASSERT_GT(minimap, 0);
    QMouseEvent move(QEvent::MouseMove, centreOfRow(minimap), list()->viewport()->mapToGlobal(centreOfRow(minimap)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list()->viewport(), &move);
    EXPECT_EQ(palette().selectedIndex(), minimap);

    const int goToLine = rowTitled(QStringLiteral("Перейти к строке…"));
    // The highlight still rests on the minimap's row when another row is clicked. An unchanged
    // minimap setting shows that the click ran the row under it and not the highlighted one.
    const bool minimapShown = state->showMinimap();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOfRow(goToLine));
    EXPECT_FALSE(palette().isVisible());
    EXPECT_TRUE(state->goToLineVisible());
    EXPECT_EQ(state->showMinimap(), minimapShown);
}

TEST_F(PaletteViewTest, APointerRestingOverTheListLeavesTheArrowsTheirRowsAsTheListScrolls)
{
    // "Заметка 1" then finds 17 notes.
    for (int i = 100; i < 105; ++i)
        writeNote(QStringLiteral("Заметка %1.txt").arg(i), QStringLiteral("Заметка %1\n").arg(i).toUtf8(), i);
    // The fixture's palette was opened before these five notes were written, so it is opened again
    // on a new state.
    open();
    const auto pointerAt = [&](int row) {
        QCursor::setPos(list()->viewport()->mapToGlobal(centreOfRow(row)));
        QCoreApplication::processEvents();
    };
    pointerAt(2);
    ASSERT_EQ(palette().selectedIndex(), 2) << "the pointer moved onto the row";
    // The query starts the highlight again at the top; the pointer stays.
    UiTestSupport::typeText(view->field(), QStringLiteral("Заметка 1"));
    // The notes with a 1 in their number are 1, 10 to 19, 21 and 100 to 104: 1 + 10 + 1 + 5 = 17.
    const int count = list()->model()->rowCount();
    ASSERT_EQ(count, 17);
    ASSERT_EQ(palette().selectedIndex(), 0);
    ASSERT_FALSE(rowIsInView(13)) << "the Downs must scroll the list under the pointer";

    // Thirteen presses from row 0 end on row 13 only if no row sliding under the resting pointer
    // takes the highlight on the way.
    for (int press = 0; press < 13; ++press)
        QTest::keyClick(view->field(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(palette().selectedIndex(), 13);
    EXPECT_TRUE(rowIsInView(13));

    // A pointer that moves picks the row it is over.
    const QModelIndex under = list()->indexAt(list()->viewport()->mapFromGlobal(QCursor::pos()));
    ASSERT_TRUE(under.isValid());
    // The list has scrolled, so the row under the pointer is looked up rather than assumed to be
    // row 2. The neighbour above it is a real move onto another row.
    pointerAt(under.row() - 1);
    EXPECT_EQ(palette().selectedIndex(), under.row() - 1);
    // Leaving the list leaves that row highlighted.
    QCursor::setPos(view->field()->mapToGlobal(view->field()->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(palette().selectedIndex(), under.row() - 1);
}

} // namespace
