/*
 * Puts a ContentView on screen over an AppState with lowered size limits and checks what the
 * window makes of state changes: stacked bars and banners, minimap, loading overlay, palette,
 * go-to-line box and sidebar width. A window test calls start() first, which builds the state and
 * then the view on it. It then changes the state directly or through simulated input, and reads
 * back geometry, visibility, texts or pixels. Loads end on the event loop, so results are read
 * after a waitUntil. The last test needs no window and checks the overlay's clock arithmetic.
 */
#include "ui/find/FindPanelView.h"
#include "ui/find/GoToLineView.h"
#include "ui/palette/PaletteLayer.h"
#include "ui/shared/Divider.h"
#include "ui/shared/SymbolButton.h"
#include "ui/sidebar/SidebarView.h"
#include "ui/status/StatusBarView.h"
#include "ui/tabs/TabBarView.h"
#include "ui/window/ContentView.h"
#include "ui/window/LoadingOverlay.h"
#include "ui/window/MinimapView.h"
#include "ui/window/NoticeBanner.h"
#include "ui/window/ReadOnlyBanner.h"

#include "UiTestSupport.h"
#include "ViewReading.h"
#include "app/AppTestSupport.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace AppTestSupport;

namespace {

// Large notes load in the background and the largest are read-only, at
// sizes a test can write.
AppState::Thresholds contentThresholds()
{
    AppState::Thresholds t = smallThresholds();
    // The notes below fall on either side of these limits: 600 filler bytes plus the 15-byte
    // heading make 615, which loads in the background and stays editable, while 2000 plus 15 is
    // read-only as well.
    t.backgroundBytes = 256;
    t.readOnlyBytes = 1024;
    // Longer than the 5 s a waitUntil may take, so a notice that goes during a test went because
    // it was closed.
    t.noticeLifetime = std::chrono::seconds(30);
    return t;
}

class ContentViewTest : public testing::Test
{
protected:
    // Called from the test body. ASSERT_TRUE needs a function returning void, so this work cannot
    // move into the constructor.
    void start()
    {
        state = makeState(contentThresholds());
        view = std::make_unique<ContentView>(*state);
        view->resize(960, 640);
        view->show();
        // The focus checks in the tests need an active window: without one hasFocus() is false and
        // QApplication::focusWidget() is null.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        QCoreApplication::processEvents();
    }

    // The parts of the right-hand column a person sees, top to bottom.
    QStringList visibleParts() const
    {
        // Turns the column into a list of words that can be compared in one go. A part without a
        // known type and without the editor inside reads "?", so a newly added part fails the
        // comparison instead of passing unseen.
        QStringList names;
        for (const QWidget *part : view->detailParts()) {
            // isVisibleTo() asks whether the part shows whenever the view does, so the answer does
            // not depend on the window itself being on screen.
            if (!part->isVisibleTo(view.get()))
                continue;
            if (qobject_cast<const TabBarView *>(part))
                names.append(QStringLiteral("tabs"));
            else if (qobject_cast<const Divider *>(part))
                names.append(QStringLiteral("—"));
            else if (qobject_cast<const FindPanelView *>(part))
                names.append(QStringLiteral("find"));
            else if (qobject_cast<const ReadOnlyBanner *>(part))
                names.append(QStringLiteral("read-only"));
            else if (qobject_cast<const NoticeBanner *>(part))
                names.append(QStringLiteral("notice"));
            else if (qobject_cast<const StatusBarView *>(part))
                names.append(QStringLiteral("status"));
            else if (part->isAncestorOf(view->editor()))
                names.append(QStringLiteral("editor"));
            else
                names.append(QStringLiteral("?"));
        }
        return names;
    }

    // The first descendant of type T, searched at any depth. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    template<typename T>
    T *child() const
    {
        T *found = view->findChild<T *>();
        EXPECT_NE(found, nullptr);
        return found;
    }

    // A point over the sidebar's empty lower part.
    QPoint overSidebar() const { return view->sidebar()->mapTo(view.get(), QPoint(60, view->sidebar()->height() - 40)); }

    // Writes a note of `bytes` plus 15 bytes, lets the store pick it up and opens it by its title,
    // as its id comes from the store. With the sizes used here the load is still running on
    // return, so callers wait for isLoading() to end before they look at the text.
    void openLargeNote(qsizetype bytes)
    {
        writeNote(QStringLiteral("Большая.txt"), QByteArray("Большая\n") + QByteArray(bytes, 'x'), 0);
        state->store().syncFromDisk();
        for (const Note &note : state->store().notes()) {
            if (note.title == u"Большая")
                state->openNote(note.id);
        }
    }

    // The view is built on *state, so the state is declared first: members go in reverse order,
    // and the view is gone before the state it refers to.
    std::unique_ptr<AppState> state;
    std::unique_ptr<ContentView> view;
};

// The column with neither find bar nor banners. The minimap does not appear in it, shown or not.
const QStringList plainColumn {QStringLiteral("tabs"), QStringLiteral("—"), QStringLiteral("editor"),
                               QStringLiteral("—"), QStringLiteral("status")};

// Brings up the find bar and both banners together, then takes the notice and the find bar away
// again, comparing the whole column at each stage so that a divider left behind or missing shows
// up too.
TEST_F(ContentViewTest, FindBarReadOnlyAndNoticeBannersStackInOrderEachWithItsDivider)
{
    start();
    EXPECT_EQ(visibleParts(), plainColumn);

    openLargeNote(2000);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    ASSERT_TRUE(state->isReadOnly());
    // The markup in the path is deliberate input for the label check below: a label that guessed
    // its format could show a bold x instead of the tags.
    state->showNotice(QStringLiteral("Сохранено: /tmp/<b>x</b>"));
    state->findModel().show(false);
    // Six parts and five dividers, one between each pair of neighbours.
    EXPECT_EQ(visibleParts(),
              (QStringList {QStringLiteral("tabs"), QStringLiteral("—"), QStringLiteral("find"), QStringLiteral("—"),
                            QStringLiteral("read-only"), QStringLiteral("—"), QStringLiteral("notice"),
                            QStringLiteral("—"), QStringLiteral("editor"), QStringLiteral("—"),
                            QStringLiteral("status")}));
    // The banner speaks of 20 МБ although the limit here is 1024 bytes, so its wording does not
    // follow the thresholds.
    const QStringList bannerTexts = ViewReading::visibleTexts(*child<ReadOnlyBanner>())
        + ViewReading::visibleTexts(*child<NoticeBanner>());
    EXPECT_EQ(bannerTexts, (QStringList {QStringLiteral("Файл больше 20 МБ — открыт только для чтения"),
                                         QStringLiteral("Сохранено: /tmp/<b>x</b>")}));
    for (const QLabel *label : child<NoticeBanner>()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    Screenshots::save(*view, QStringLiteral("content-banners"));

    // The editor refuses typing in a read-only document.
    PlainTextView *text = view->editor()->textView();
    // Taken before the key press, so the comparison shows that typing changed nothing, whatever
    // the loaded text is.
    const QString before = text->string();
    UiTestSupport::typeText(text, QStringLiteral("ж"));
    EXPECT_EQ(text->string(), before);

    QTest::mouseClick(child<NoticeBanner>()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(state->notice(), std::nullopt);
    state->findModel().hide();
    // The read-only banner outlasts both, as it belongs to the document and not to a message or a
    // search.
    EXPECT_EQ(visibleParts(), (QStringList {QStringLiteral("tabs"), QStringLiteral("—"), QStringLiteral("read-only"),
                                            QStringLiteral("—"), QStringLiteral("editor"), QStringLiteral("—"),
                                            QStringLiteral("status")}));
}

// Takes one view through two reasons in turn, too large and then unreadable, so the banner has to
// change its text and not just appear.
TEST_F(ContentViewTest, TheReadOnlyBannerSaysWhyTheDocumentIsReadOnly)
{
    start();
    openLargeNote(2000);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(ViewReading::visibleTexts(*child<ReadOnlyBanner>()),
              QStringList {QStringLiteral("Файл больше 20 МБ — открыт только для чтения")});

    // A small file that turned into something that cannot be read.
    const QString path = TestEnvironment::scratch() + QStringLiteral("/small.txt");
    // Five bytes, far below both limits, so size cannot be what makes this file read-only.
    FileFixtures::writeFile(path, "small");
    state->openFile(path);
    // A folder in the file's place cannot be read as a file by any user. Taking away the read
    // permission would not stop root.
    ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path));
    state->loadCurrent();
    // Waits for the reason and not for isReadOnly(), which was already true for the large note and
    // could not tell the two apart.
    ASSERT_TRUE(TestEnvironment::waitUntil(
        [&] { return state->readOnlyReason() == AppState::ReadOnlyReason::unreadable; }));
    EXPECT_EQ(ViewReading::visibleTexts(*child<ReadOnlyBanner>()),
              QStringList {QStringLiteral("Файл не удалось прочитать — открыт только для чтения")});
    Screenshots::save(*view, QStringLiteral("content-unreadable-banner"));
}

// A notice is there when the state holds one, even with no text in it; having none is
// std::nullopt. A banner that judged by the text would stay hidden here.
TEST_F(ContentViewTest, AnEmptyNoticeStillShowsItsBanner)
{
    start();
    state->showNotice(QString());
    EXPECT_TRUE(child<NoticeBanner>()->isVisibleTo(view.get()));
}

TEST_F(ContentViewTest, TurningTheMinimapOffRemovesItAndItsDividerAndWidensTheEditor)
{
    start();
    auto *minimap = child<MinimapView>();
    ASSERT_TRUE(minimap->isVisible());
    // Measured while the minimap still shows, as the base for the gain in width checked at the
    // end.
    const int editorWidth = view->editor()->width();
    // Two levels above the editor sits an ancestor that also holds the divider. The check on the
    // geometry below makes sure that this is the one beside the minimap.
    const QWidget *divider = view->editor()->parentWidget()->parentWidget()->findChild<Divider *>();
    ASSERT_NE(divider, nullptr);
    EXPECT_TRUE(divider->isVisible());
    // QRect::right() is the last column inside the rectangle, left + width - 1. A divider one
    // pixel wide at x = 800 has right() 800, and the minimap then starts at 801.
    EXPECT_EQ(divider->geometry().right() + 1, minimap->geometry().left());

    state->setShowMinimap(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(minimap->isVisible());
    EXPECT_FALSE(divider->isVisible());
    // The editor takes over the strip and the one pixel of the divider. Layouts may settle over
    // several turns of the loop, hence the wait.
    EXPECT_TRUE(TestEnvironment::waitUntil(
        [&] { return view->editor()->width() == editorWidth + MinimapView::stripWidth + 1; }));
    EXPECT_EQ(visibleParts(), plainColumn);
}

TEST_F(ContentViewTest, TheLoadingOverlayCoversTheEditorExactlyWhileALoadRuns)
{
    start();
    auto *overlay = child<LoadingOverlay>();
    PlainTextView *text = view->editor()->textView();
    EXPECT_FALSE(overlay->isVisible());

    openLargeNote(600);
    // The checks of the loading stage stand before the next wait, because running the event loop
    // is what lets the load finish.
    ASSERT_TRUE(state->isLoading());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), view->editor()->geometry());
    // With this attribute Qt passes mouse events by the overlay to what lies beneath it.
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(text->isEditable());
    Screenshots::save(*view, QStringLiteral("content-loading"));

    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(text->isEditable());
    EXPECT_TRUE(text->string().startsWith(u"Большая\n"));
}

// A load has two stages: the state reads the file and publishes the text, then the text view takes
// it in slice by slice. This test samples both flags throughout and checks that the overlay and
// the typing lock span the two without a gap.
TEST_F(ContentViewTest, TheOverlayStaysUntilTheWholeTextOfALongLoadIsInTheEditor)
{
    start();
    auto *overlay = child<LoadingOverlay>();
    PlainTextView *text = view->editor()->textView();
    // Small slices stretch the second stage: the note has 151 lines of text, so it cannot go in at
    // one stroke.
    text->setLoadSliceLines(10);
    // What was true at one moment. The four values are read together, so they can be compared with
    // each other.
    struct Turn
    {
        bool stateLoading;
        bool textLoading;
        bool overlayShown;
        bool editable;
    };
    QList<Turn> turns;
    QTimer sampler;
    // A timer with interval 0 fires on each turn of the event loop, once waiting events are
    // handled, so it gets its look in between slices.
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        turns.append({state->isLoading(), text->isLoadingText(), overlay->isVisible(), text->isEditable()});
    });
    sampler.start();

    // 463 bytes: above 256, so it loads in the background, and below 1024, so it is editable in
    // the end.
    writeNote(QStringLiteral("Строки.txt"), QByteArray("Строки\n") + QByteArray("ab\n").repeated(150), 0);
    state->store().syncFromDisk();
    state->openNote(state->store().notes().constFirst().id);
    ASSERT_TRUE(state->isLoading());
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading() && !text->isLoadingText(); }));
    sampler.stop();

    // Guards the loop below. Without a sample from the second stage, that loop would pass while
    // saying nothing about it.
    EXPECT_TRUE(std::any_of(turns.cbegin(), turns.cend(), [](const Turn &t) { return !t.stateLoading && t.textLoading; }))
        << "the text was still going in after the state published it";
    for (const Turn &t : std::as_const(turns)) {
        if (t.stateLoading || t.textLoading) {
            EXPECT_TRUE(t.overlayShown);
            EXPECT_FALSE(t.editable);
        }
    }
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(text->isEditable());
    EXPECT_EQ(text->string(), QStringLiteral("Строки\n") + QStringLiteral("ab\n").repeated(150));
    Screenshots::save(*view, QStringLiteral("content-long-load-done"));
}

TEST_F(ContentViewTest, ThePaletteDimsTheWholeWindowAndClosesOnAClickOnTheDimmingOnly)
{
    start();
    const QPoint probe = overSidebar();
    // Just inside the tab bar's corner. Together with the sidebar point it covers both columns of
    // the window.
    const QPoint overTabs = child<TabBarView>()->mapTo(view.get(), QPoint(2, 2));
    const QImage undimmed = view->grab().toImage();
    const QColor before = undimmed.pixelColor(probe);

    child<TabBarView>()->paletteRequested();
    ASSERT_TRUE(state->palette().isVisible());
    // Null while no palette is up, and again some time after it closes: the state reports it
    // hidden at once, the layer is waited for below.
    PaletteLayer *layer = view->paletteLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), view->rect());
    EXPECT_EQ(layer->card()->y(), 74);
    // Typing goes to the palette's field while it is open.
    EXPECT_TRUE(QApplication::focusWidget() && layer->card()->isAncestorOf(QApplication::focusWidget()));
    // Centred in the window: 960 / 2 puts the middle of the card at 480.
    EXPECT_EQ(layer->card()->x() + layer->card()->width() / 2, view->width() / 2);
    const QImage dimmed = Screenshots::save(*view, QStringLiteral("content-palette"));
    // Black at 12 % over the sidebar and the tab bar alike.
    for (const QPoint point : {probe, overTabs}) {
        // The expected colour comes from the same pixel before the dimming, so no theme colour is
        // written down here. Black at 12 % leaves 88 % of each channel: 255 becomes about 224.
        const QColor under = undimmed.pixelColor(point);
        const QColor expected = QColor::fromRgbF(under.redF() * 0.88f, under.greenF() * 0.88f, under.blueF() * 0.88f);
        EXPECT_TRUE(ViewReading::near(dimmed.pixelColor(point), expected))
            << dimmed.pixelColor(point).name().toStdString() << " for " << expected.name().toStdString();
    }

    // Four pixels above the card's lower edge, still on the card, so this click must not close the
    // palette.
    QTest::mouseClick(layer->card(), Qt::LeftButton, {}, QPoint(layer->card()->width() / 2, layer->card()->height() - 4));
    EXPECT_TRUE(state->palette().isVisible());

    // The probe was computed for the view. It fits the layer unchanged because the layer's
    // geometry equals the view's rectangle.
    QTest::mouseClick(layer, Qt::LeftButton, {}, probe);
    EXPECT_FALSE(state->palette().isVisible());
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return view->paletteLayer() == nullptr; }));
    EXPECT_TRUE(ViewReading::near(view->grab().toImage().pixelColor(probe), before));
    EXPECT_TRUE(view->editor()->textView()->hasFocus());
}

TEST_F(ContentViewTest, TheGoToLineBoxFloatsBelowTheTopWithoutDimmingAndGivesTheFocusBack)
{
    start();
    const QPoint probe = overSidebar();
    const QColor before = view->grab().toImage().pixelColor(probe);
    PlainTextView *text = view->editor()->textView();
    ASSERT_TRUE(text->hasFocus());

    state->setGoToLineVisible(true);
    GoToLineView *box = view->goToLineBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->y(), 74);
    EXPECT_EQ(box->width(), GoToLineView::boxWidth);
    EXPECT_EQ(box->x() + box->width() / 2, view->width() / 2);
    EXPECT_FALSE(text->hasFocus());
    const QImage shown = Screenshots::save(*view, QStringLiteral("content-go-to-line"));
    // The same sidebar pixel as before the box came up: this box leaves the rest of the window
    // undimmed, unlike the palette.
    EXPECT_TRUE(ViewReading::near(shown.pixelColor(probe), before));

    // Sent to whatever has the focus, as a real key would be, so the box must have taken the focus
    // for Esc to close it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(state->goToLineVisible());
    EXPECT_TRUE(text->hasFocus());
}

TEST_F(ContentViewTest, TheSidebarOpensAt240AndDragsOnlyBetween180And400)
{
    start();
    QSplitter *split = view->splitView();
    EXPECT_EQ(view->sidebar()->width(), 240);
    // QSplitter numbers a handle after the widget to its right, so handle 1 lies between the
    // sidebar and the editor's column.
    QSplitterHandle *handle = split->handle(1);
    // The drags build on one another: from 240 towards 100 stops at 180, from there towards 520
    // stops at 400, and from 400 back to 300 lands inside the range.
    const struct
    {
        int dragTo;
        int width;
    } cases[] = {{100, 180}, {520, 400}, {300, 300}};
    EXPECT_EQ(handle->contentsRect().width(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dragTo);
        // Pressed anywhere on the handle, dragged by the distance to the goal.
        const QPoint start = handle->rect().center();
        // A drag is relative: for a goal of 100 from a width of 240 the mouse moves by -140.
        const QPoint end = start + QPoint(c.dragTo - view->sidebar()->width(), 0);
        QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &press);
        // A move has no button of its own and lists the left one as held. The release below is the
        // other way round.
        QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &release);
        // Qt widens a one-point handle by 2 points on each side for grabbing
        // and places it by its widened edge: a drag lands within those 2.
        EXPECT_NEAR(view->sidebar()->width(), c.width, 2);
    }
    // A wider window widens the editor, not the sidebar.
    const int dragged = view->sidebar()->width();
    // The window grows by 240 points, and the editor's side has to take them.
    view->resize(1200, 640);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->sidebar()->width(), dragged);
}

// Steps last 350 ms and count from the start of 2001 in UTC. The dots repeat every 4 steps and the
// caret dims when the step leaves 2 on division by 3, so the pair repeats after 12 steps, or 4200
// ms. Step 11 gives 11 % 4 = 3 dots and 11 % 3 = 2, dimmed.
TEST(LoadingOverlay, TheDotsCycleAndTheCaretDimsOnEveryThirdStepOfTheClock)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const struct
    {
        qint64 milliseconds;
        qint64 step;
        const char *dots;
        bool dimmed;
    } cases[] = {
        {0, 0, "", false},        {349, 0, "", false},     {350, 1, ".", false},  {700, 2, "..", true},
        {1050, 3, "...", false},  {1400, 4, "", false},    {1750, 5, ".", true},  {4199, 11, "...", true},
        {4200, 12, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.milliseconds);
        const QDateTime moment = reference.addMSecs(c.milliseconds);
        const qint64 step = LoadingOverlay::step(moment);
        EXPECT_EQ(step, c.step);
        // The step is the clock's, whatever the time zone of the moment.
        EXPECT_EQ(LoadingOverlay::step(moment.toLocalTime()), c.step);
        EXPECT_EQ(LoadingOverlay::dots(step), QString::fromLatin1(c.dots));
        EXPECT_EQ(LoadingOverlay::caretDimmed(step), c.dimmed);
    }
    // A day in 2026: 25 years of 0.35 s steps.
    const QDateTime later(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // 9131 days are 788,918,400,000 ms, which is step 2,254,052,571. That is more than a signed
    // 32-bit number holds, so the step has to stay a qint64.
    EXPECT_EQ(LoadingOverlay::step(later), reference.msecsTo(later) / 350);
}

} // namespace
