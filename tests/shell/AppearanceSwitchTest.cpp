/*
 * Switches the running program to dark and back to light and checks in screenshots that texts in
 * the main, settings and shortcuts windows are redrawn to suit. The windows and the find bar are
 * opened once, before the switches, so a widget that keeps its old colours shows up. The judgement
 * is made on pixels: inkContrast() gives a signed lightness difference, positive for light text on
 * dark, and withText() finds the widget to measure.
 */
#include "ShellTestSupport.h"

#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "app/AppState.h"
#include "app/Appearance.h"
#include "shell/MainWindow.h"
#include "shell/MossvaneApp.h"
#include "ui/find/FindPanelView.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/ShortcutsView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using ShellTestSupport::shownWindow;

// How much lighter (above 0) or darker (below 0) than its background the
// text of `widget` is drawn in `image` of `window`: the pixel that differs
// most from the colour covering most of the widget.
int inkContrast(const QImage &image, const QWidget &window, const QWidget &widget)
{
    // The image is in device pixels and the widget in logical ones: at ratio 2, a 30x10 widget at
    // (10, 20) covers 60x20 pixels from (20, 40).
    const QRect area(widget.mapTo(&window, QPoint(0, 0)) * image.devicePixelRatio(),
                     widget.size() * image.devicePixelRatio());
    std::map<QRgb, int> counts;
    // QRect's bottom and right are inclusive, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // The commonest colour is taken as the background. The area must not be empty, as the iterator
    // is dereferenced next.
    const auto background = std::max_element(counts.cbegin(), counts.cend(),
                                             [](const auto &a, const auto &b) { return a.second < b.second; });
    const int backgroundLightness = QColor(background->first).lightness();
    int contrast = 0;
    for (const auto &[rgb, count] : counts) {
        const int difference = QColor(rgb).lightness() - backgroundLightness;
        // Magnitudes are compared but the sign is kept: on a background of 30, pixels of 120 and
        // 220 give 90 and then 190. The softened edges of letters thus lose to their full-strength
        // core.
        if (std::abs(difference) > std::abs(contrast))
            contrast = difference;
    }
    return contrast;
}

template<typename T>
T *withText(const QWidget &view, const QString &start)
{
    // Returns the first match in child order. isVisibleTo() asks whether the child would show when
    // `view` does, so hidden pages are passed over.
    for (T *child : view.findChildren<T *>()) {
        if (child->isVisibleTo(&view) && child->text().startsWith(start))
            return child;
    }
    ADD_FAILURE() << "nothing shows " << start.toStdString();
    // The failure is already recorded; the caller still has to stop on null.
    return nullptr;
}

TEST(AppearanceSwitch, EveryWindowTakesTheNewColoursAtOnce)
{
    // The note is written before the program is built, so it is there when the program starts.
    FileFixtures::writeFile(TestEnvironment::home() + QStringLiteral("/Documents/Notes/Покупки.txt"),
                            "Покупки\nмолоко\nхлеб\nмолоко\n");
    MossvaneApp app;
    app.show();
    AppState &state = app.state();
    // A known light start makes the first pass of the loop, to dark, a real change.
    state.setAppearanceMode(AppearanceMode::light);
    app.openWindow(QStringLiteral("settings"));
    app.openWindow(QStringLiteral("shortcuts"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.mainWindow()));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state.findModel().textView() != nullptr; }));
    state.findModel().show(false);
    state.findModel().setQuery(QStringLiteral("молоко"));
    // The bar searches once the typing pauses; the step comes after that.
    TestEnvironment::spin(300);
    state.findModel().step(+1);
    // The counter must have reached the first match, because its label is looked up below by the
    // text "1 ".
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state.findModel().counterText().startsWith(u'1'); }))
        << state.findModel().counterText().toStdString();

    QWidget *settings = shownWindow(QStringLiteral("Настройки"));
    QWidget *shortcuts = shownWindow(QStringLiteral("Сочетания клавиш"));
    ASSERT_TRUE(settings && shortcuts);
    auto *findBar = app.mainWindow().findChild<FindPanelView *>();
    ASSERT_TRUE(findBar);
    const QString folder = state.store().folderURL();
    // Found again after each switch: the shortcut reference builds its rows anew.
    const struct
    {
        const char *name;
        QWidget *window;
        std::function<QWidget *()> text;
    } texts[] = {
        {"the find bar's counter", &app.mainWindow(), [&] { return withText<QLabel>(*findBar, QStringLiteral("1 ")); }},
        {"a find switch", &app.mainWindow(), [&] { return withText<QAbstractButton>(*findBar, QStringLiteral("Aa")); }},
        {"the folder path", settings, [&] { return withText<QLabel>(*settings, folder.left(8)); }},
        {"the folder's help text", settings, [&] { return withText<QLabel>(*settings, QStringLiteral("Выберите папку")); }},
        {"the paste footnote", settings, [&] { return withText<QLabel>(*settings, QStringLiteral("NBSP")); }},
        {"a clean-up switch", settings, [&] { return withText<QAbstractButton>(*settings, QStringLiteral("Тире")); }},
        {"a shortcut's title", shortcuts, [&] { return withText<QLabel>(*shortcuts, QStringLiteral("Новая заметка")); }},
    };

    // Dark comes first, then light, so both directions of the switch are covered.
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        const QString name = AppearanceModes::rawValue(mode);
        SCOPED_TRACE(name.toStdString());
        state.setAppearanceMode(mode);
        // Gives the event loop time to carry out the pending repaints before the pictures are
        // taken.
        TestEnvironment::spin(50);
        const QImage main = Screenshots::save(app.mainWindow(), u"switched-main-window-" + name);
        const QImage settingsImage = Screenshots::save(*settings, u"switched-settings-" + name);
        const QImage shortcutsImage = Screenshots::save(*shortcuts, u"switched-shortcuts-" + name);
        for (const auto &t : texts) {
            SCOPED_TRACE(t.name);
            // The picture must come from the window that holds the text, since inkContrast() maps
            // the widget into that window's coordinates.
            const QImage &image = t.window == settings ? settingsImage : t.window == shortcuts ? shortcutsImage : main;
            QWidget *text = t.text();
            ASSERT_TRUE(text);
            // The limit of 50, on a lightness scale of 0 to 255, rejects text that kept the
            // previous colours and merely differs a little from its new background.
            const int contrast = inkContrast(image, *t.window, *text);
            if (mode == AppearanceMode::dark)
                EXPECT_GT(contrast, 50) << "light text on the dark background";
            else
                EXPECT_LT(contrast, -50) << "dark text on the light background";
        }
    }
}

} // namespace
