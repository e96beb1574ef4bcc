/*
 * Runs a live TabBarView on top of an AppState and checks that tabs, buttons, menu and colours
 * follow that state. The fixture builds the state first and the bar on it; tests that need notes
 * write their files before that. Changes then come either through the state or through simulated
 * clicks and menu choices, and the outcome is read back from the bar's items as titles, sizes and
 * positions, or from rendered pixels. Checks that depend on later layout or event handling poll
 * with waitUntil, while others read at once and so require an immediate update.
 */
#include "ui/shared/SymbolButton.h"
#include "ui/tabs/OptionsMenuButton.h"
#include "ui/tabs/TabBarView.h"
#include "ui/tabs/TabItemView.h"

#include "ViewTestSupport.h"
#include "app/AppTestSupport.h"
#include "look/Theme.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using AppTestSupport::writeNote;

// Each test gets its own state and bar, but both pointers stay null until start() runs, so the
// helpers below may be used only after it.
class TabBarViewTest : public testing::Test
{
protected:
    void start()
    {
        state = AppTestSupport::makeState();
        bar = std::make_unique<TabBarView>(*state);
        // The fixed width gives the layout tests a known space: two short tabs fit in it, twelve
        // long ones do not.
        bar->resize(900, 34);
        bar->show();
    }

    // Two note tabs, "Первая" and the active "Вторая".
    void startWithTwoNotes()
    {
        writeNote(QStringLiteral("Вторая.txt"), "Вторая", 100);
        writeNote(QStringLiteral("Первая.txt"), "Первая", 10);
        start();
        // The note written with 10 sorts ahead of the one with 100, so index 1 is "Вторая". The
        // first note already has its tab from start().
        state->openNote(state->store().notes().at(1).id);
        shows({QStringLiteral("Первая"), QStringLiteral("Вторая *")});
    }

    // The tabs as the bar shows them: each item's tab title, the active one
    // starred.
    QStringList shown() const
    {
        QStringList titles;
        for (const TabItemView *item : bar->items())
            titles.append(item->tab()->title() + (item->isActive() ? QStringLiteral(" *") : QString()));
        return titles;
    }

    // Finds the first tab with exactly this title, so titles should differ within a test. Without
    // a match it records a failure and returns null.
    TabItemView *item(const QString &title) const
    {
        for (TabItemView *candidate : bar->items()) {
            if (candidate->tab()->title() == title)
                return candidate;
        }
        ADD_FAILURE() << "no tab " << title.toStdString();
        return nullptr;
    }

    // Polls until the titles match, then compares once more as joined text, such as "Первая|Вторая
    // *", so that a timeout prints both lists. A mismatch fails the test even when the caller
    // drops the result.
    bool shows(const QStringList &expected)
    {
        const bool reached = TestEnvironment::waitUntil([&] { return shown() == expected; });
        EXPECT_EQ(shown().join(u'|').toStdString(), expected.join(u'|').toStdString());
        return reached;
    }

    // The bar is built on a reference to the state. Members are destroyed in reverse order, so
    // declaring the state first makes it outlive the bar.
    std::unique_ptr<AppState> state;
    std::unique_ptr<TabBarView> bar;
};

// Compares red, green and blue exactly and ignores alpha. A blended edge pixel does not match, so
// a shape needs at least one pixel of the pure colour to be found.
bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

TEST_F(TabBarViewTest, TabsFollowOpeningClosingActivatingAndRenaming)
{
    writeNote(QStringLiteral("Вторая.txt"), "Вторая", 100);
    writeNote(QStringLiteral("Первая.txt"), "Первая", 10);
    start();
    // Nothing has been opened by hand yet: the state comes up with the first note in a tab.
    shows({QStringLiteral("Первая *")});

    state->openNote(state->store().notes().at(1).id);
    const QString file = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/журнал.log"), "x");
    state->openFile(file);
    // New tabs join at the right end, and the last one opened is active.
    shows({QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("журнал.log *")});

    QTest::mouseClick(item(QStringLiteral("Первая")), Qt::LeftButton);
    shows({QStringLiteral("Первая *"), QStringLiteral("Вторая"), QStringLiteral("журнал.log")});

    // Closing an inactive tab does not activate it.
    item(QStringLiteral("Вторая"))->closeButton()->click();
    shows({QStringLiteral("Первая *"), QStringLiteral("журнал.log")});

    ViewTestSupport::choose(ViewTestSupport::openContextMenu(item(QStringLiteral("журнал.log")), QPoint(5, 5)),
                            {QStringLiteral("Закрыть вкладку")});
    shows({QStringLiteral("Первая *")});

    // The same item is kept through the title changes below. Its size hint is read with no wait in
    // between, so a new title has to reach the item immediately.
    TabItemView *first = item(QStringLiteral("Первая"));
    const int narrow = first->sizeHint().width();
    state->activeTab()->setTitle(QStringLiteral("Очень длинное название вкладки, которое не поместится целиком"));
    EXPECT_GT(first->sizeHint().width(), narrow) << "the item follows its title";
    state->activeTab()->setTitle(QStringLiteral("Очень длинное название вкладки, которое не поместится целиком, "
                                                "даже если очень постараться"));
    const int capped = first->sizeHint().width();
    // Both titles are past the limit and this one is longer, so equal hints show that the width
    // has stopped growing with the text.
    state->activeTab()->setTitle(QStringLiteral("Очень длинное название вкладки, которое не поместится целиком, "
                                                "даже если очень-очень постараться и ужать шрифт"));
    EXPECT_EQ(first->sizeHint().width(), capped) << "a long title is cut off";

    bar->findChild<QAbstractButton *>(QStringLiteral("newTabButton"))->click();
    // One tab was left after the closings above, so the button brings the count to 2.
    EXPECT_EQ(state->tabs().size(), 2);
    EXPECT_TRUE(bar->items().constLast()->isActive());
}

// Where a person sees `widget`, in the bar's coordinates.
QRect inBar(const QWidget *widget, const QWidget *bar)
{
    // mapTo needs `bar` to be an ancestor of `widget`.
    return QRect(widget->mapTo(bar, QPoint(0, 0)), widget->size());
}

TEST_F(TabBarViewTest, TheStripFollowsEveryTitleChangeAndTheInactiveTabsLieOnTheChrome)
{
    startWithTwoNotes();
    const QWidget *strip = bar->findChild<QWidget *>(QStringLiteral("tabStrip"));
    const QWidget *newTab = bar->findChild<QWidget *>(QStringLiteral("newTabButton"));
    TabItemView *active = item(QStringLiteral("Вторая"));

    // Whether the active tab shows whole, close button included, with the
    // new-tab button right after the strip.
    const auto fitted = [&] {
        const QRect tab = inBar(active, bar.get());
        // QRect::right() is the last column inside, hence the + 1 before the gap of 4: a strip at
        // x 0 and 100 wide has right() 99, and the button belongs at 104. The tab's right edge can
        // equal the strip's only because the active tab is the last one.
        return active->width() == active->sizeHint().width() && inBar(strip, bar.get()).contains(tab)
            && inBar(strip, bar.get()).contains(inBar(active->closeButton(), bar.get()))
            && newTab->x() == inBar(strip, bar.get()).right() + 1 + 4 && tab.right() == inBar(strip, bar.get()).right();
    };
    // One long title and then a short one, so the strip has to shrink as well as grow.
    for (const QString &title : {QStringLiteral("Очень длинное название вкладки"), QStringLiteral("Кратко")}) {
        SCOPED_TRACE(title.toStdString());
        state->activeTab()->setTitle(title);
        EXPECT_TRUE(TestEnvironment::waitUntil(fitted));
    }
    TestEditor editor(*state);
    // The first line repeats the current title, so the extra width comes from the dirty dot and
    // not from a new title.
    editor.type(QStringLiteral("Кратко\nправка"));
    ASSERT_TRUE(state->activeTab()->isDirty());
    EXPECT_TRUE(TestEnvironment::waitUntil(fitted)) << "the dirty dot widens the tab";

    TabItemView *inactive = item(QStringLiteral("Первая"));
    const QImage image = Screenshots::save(*bar, QStringLiteral("tabbar-inactive-on-chrome"));
    const QRect empty = inBar(inactive, bar.get());
    // Samples the background near the item's top right corner, away from the title. Bar
    // coordinates index the image directly, which needs one image pixel per unit.
    EXPECT_EQ(image.pixelColor(empty.right() - 2, empty.top() + 2).rgb(), Theme::chrome.resolved().rgb());
}

TEST_F(TabBarViewTest, ATabThatBecomesActiveOutOfSightIsScrolledIntoView)
{
    for (int i = 0; i < 12; ++i) {
        const QString title = QStringLiteral("Заметка номер %1 с длинным именем").arg(i + 1);
        // The numbers run from 100 down to 89, all different, so the order of the notes is never a
        // tie.
        writeNote(title + QStringLiteral(".txt"), title.toUtf8(), 100 - i);
    }
    start();
    for (const Note &note : state->store().notes())
        state->openNote(note.id);
    // The first note was open already; opening it again must not add a thirteenth tab.
    ASSERT_EQ(bar->items().size(), 12);
    const QScrollArea *strip = bar->findChild<QScrollArea *>(QStringLiteral("tabStrip"));
    // A tab counts as visible only when the viewport holds all of it; a clipped one does not.
    const auto visible = [&](const TabItemView *tab) {
        return strip->viewport()->rect().contains(QRect(tab->mapTo(strip->viewport(), QPoint(0, 0)), tab->size()));
    };
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return visible(bar->items().constLast()); }));
    // If every tab fitted, the scrolling checks below would pass without any scrolling.
    ASSERT_FALSE(visible(bar->items().constFirst())) << "more tabs than fit";

    state->activateTab(bar->items().constFirst()->tab()->id());
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return visible(bar->items().constFirst()); }));
    EXPECT_FALSE(visible(bar->items().constLast()));
    state->newTab();
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return visible(bar->items().constLast()); })) << "a new tab shows at once";
    // Its title growing as its first line is typed keeps it whole in view.
    state->activeTab()->setTitle(QStringLiteral("Новая заметка с длинным первым абзацем текста"));
    // The width is checked along with visibility because layout may lag behind the title: the tab
    // at its old, narrower width could still be in view and end the wait too early.
    EXPECT_TRUE(TestEnvironment::waitUntil([&] {
        return bar->items().constLast()->width() == bar->items().constLast()->sizeHint().width()
            && visible(bar->items().constLast());
    })) << "the active tab grown past the strip's end";
    Screenshots::save(*bar, QStringLiteral("tabbar-scrolled-to-new-tab"));
}

TEST_F(TabBarViewTest, DirtyDotFileSymbolAndCloseButtonFollowTheTab)
{
    startWithTwoNotes();
    TabItemView *inactive = item(QStringLiteral("Первая"));
    TabItemView *active = item(QStringLiteral("Вторая"));

    EXPECT_DOUBLE_EQ(active->closeButton()->opacity(), 0.6);
    EXPECT_DOUBLE_EQ(inactive->closeButton()->opacity(), 0.15);
    // Sending the enter and leave events directly makes hovering independent of the real cursor,
    // and sendEvent returns after delivery, so the opacity can be read at once.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(inactive, &enter);
    EXPECT_DOUBLE_EQ(inactive->closeButton()->opacity(), 0.6);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(inactive, &leave);
    EXPECT_DOUBLE_EQ(inactive->closeButton()->opacity(), 0.15);

    const QColor accent = Theme::accent.resolved();
    // The accent has to be absent before the edit, or finding it afterwards would say nothing
    // about the dot.
    EXPECT_FALSE(hasColour(active->grab().toImage(), accent));
    TestEditor editor(*state);
    editor.type(QStringLiteral("Вторая\nправка"));
    EXPECT_TRUE(hasColour(active->grab().toImage(), accent)) << "an unsaved tab shows the accent dot";
    EXPECT_FALSE(hasColour(inactive->grab().toImage(), accent));

    const int noteWidth = active->sizeHint().width();
    // The file has no extension, so its title stays "Вторая" like the note's and the added width
    // is the symbol's.
    state->activeTab()->setSource(TabSource::file(TestEnvironment::scratch() + QStringLiteral("/Вторая")));
    EXPECT_GT(active->sizeHint().width(), noteWidth) << "a file tab shows the doc symbol";
}

TEST_F(TabBarViewTest, TheOptionsMenuShowsAndChangesTheViewSettings)
{
    start();
    // A known starting value: the minimap entry must begin unchecked for the choice below to
    // switch it on.
    state->setShowMinimap(false);
    auto *options = bar->findChild<OptionsMenuButton *>(QStringLiteral("optionsButton"));
    ASSERT_NE(options, nullptr);
    options->click();
    QMenu *menu = options->menu();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(ViewTestSupport::actionTexts(*menu),
              (QStringList {QStringLiteral("Оформление"), QStringLiteral("Невидимые символы"),
                            QStringLiteral("Номера строк"), QStringLiteral("Минимапа")}));
    QStringList checked;
    for (const QAction *action : menu->actions()) {
        if (action->isChecked())
            checked.append(action->text());
    }
    EXPECT_EQ(checked, QStringList {QStringLiteral("Номера строк")});

    // choose() closes the menu when it is done, so each further choice is preceded by another
    // click on the button.
    ViewTestSupport::choose(menu, {QStringLiteral("Минимапа")});
    EXPECT_TRUE(state->showMinimap());
    options->click();
    ViewTestSupport::choose(menu, {QStringLiteral("Оформление"), AppearanceModes::title(AppearanceMode::dark)});
    EXPECT_EQ(state->appearanceMode(), AppearanceMode::dark);
    options->click();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return menu->isVisible(); }));
    // Appearance is the first entry, as the list of texts above established. The comparison covers
    // both sides: the dark choice is checked and the others are not.
    for (const QAction *choice : menu->actions().constFirst()->menu()->actions())
        EXPECT_EQ(choice->isChecked(), choice->text() == AppearanceModes::title(AppearanceMode::dark));
    menu->close();
}

TEST_F(TabBarViewTest, ThePaletteFieldAsksForThePaletteAndTheBarRendersInLightAndDark)
{
    writeNote(QStringLiteral("Заметка.txt"), "Заметка", 10);
    start();
    // The spy has to be connected before the click, since it records only later signals.
    QSignalSpy requested(bar.get(), &TabBarView::paletteRequested);
    auto *field = bar->findChild<QAbstractButton *>(QStringLiteral("paletteField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->width(), 230);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(requested.count(), 1);

    // Opened last, the file is the active tab and the last item, which the colour checks below
    // rely on.
    state->openFile(FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/notes.md"), "x"));
    TestEditor editor(*state);
    editor.type(QStringLiteral("правка"));
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        state->setAppearanceMode(mode);
        // Lets the events of the appearance change run, so that the picture is taken in the new
        // colours.
        TestEnvironment::spin(20);
        const QImage image = Screenshots::save(*bar, u"tabbar-" + AppearanceModes::rawValue(mode));
        const Theme::Appearance appearance =
            mode == AppearanceMode::dark ? Theme::Appearance::dark : Theme::Appearance::light;
        // The bar's own background, sampled at the middle of its width just below the top edge.
        EXPECT_EQ(image.pixelColor(image.width() / 2, 2).rgb(), Theme::chrome.resolved(appearance).rgb());
        const QRect active = bar->items().constLast()->geometry();
        // Only the size of the geometry is used; the point is in the item's own coordinates,
        // centred and 2 above its bottom, and mapTo carries it into the bar. The active tab is
        // expected in the editor's background colour there.
        const QPoint inside = bar->items().constLast()->mapTo(bar.get(), QPoint(active.width() / 2, active.height() - 2));
        EXPECT_EQ(image.pixelColor(inside).rgb(), Theme::editorBackground.resolved(appearance).rgb());
    }
}

} // namespace
