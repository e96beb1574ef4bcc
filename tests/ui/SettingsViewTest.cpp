/*
 * Builds a SettingsView over a fresh AppState, works its widgets as a person would, and checks
 * that the change reaches the settings, the settings file or the state's notice. Several tests
 * also go the other way: they change the settings, the installed fonts or the notes folder and
 * look for it in the view. Widgets are found by their text or their position, so rewording a label
 * or adding a combo box affects the helpers at the top.
 */
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "app/AppState.h"
#include "app/HotKeyManager.h"
#include "look/Fonts.h"
#include "platform/UserDefaults.h"
#include "ui/settings/SettingsView.h"
#include "ui/shared/ElidedLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compares the whole text and returns the first match, or null when there is none. For labels,
// finding one at all is the check that the text is shown.
template<typename T>
T *childWithText(const QWidget &view, const QString &text)
{
    for (T *child : view.findChildren<T *>()) {
        if (child->text() == text)
            return child;
    }
    return nullptr;
}

// Counts combo boxes in the order findChildren gives them: 0 is the font picker, 1 the hot keys.
// An index past the end gives null, which the tests assert on before use.
QComboBox *picker(const QWidget &view, int index)
{
    const auto pickers = view.findChildren<QComboBox *>();
    return pickers.size() > index ? pickers.at(index) : nullptr;
}

QStringList items(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

// What the settings file holds for `key`, read back from disk.
QString stored(const QString &key)
{
    // A key that was never written reads as an empty string, so it can't pass for a stored choice.
    return QSettings(UserDefaults::filePath(), QSettings::IniFormat).value(key).toString();
}

TEST(SettingsView, TheFontPickerOffersTheSystemFontAndTheInstalledCandidates)
{
    AppState state;
    SettingsView view(state);
    QComboBox *fonts = picker(view, 0);
    ASSERT_TRUE(fonts);
    QStringList expected {QStringLiteral("Системный моноширинный")};
    // The order matters too: the system font comes first, then the candidates as Fonts lists them.
    expected += Fonts::availableMonoFonts();
    EXPECT_EQ(items(*fonts), expected);
    ASSERT_TRUE(expected.contains(QStringLiteral("JetBrains Mono"))) << "installed by the bootstrap";

    fonts->setCurrentIndex(expected.indexOf(QStringLiteral("JetBrains Mono")));
    // setCurrentIndex alone doesn't send activated, the signal Qt keeps for a choice made by the
    // user.
    Q_EMIT fonts->activated(fonts->currentIndex());
    EXPECT_EQ(state.settings().fontName(), QStringLiteral("JetBrains Mono"));
    EXPECT_EQ(stored(QStringLiteral("editor.fontName")), QStringLiteral("JetBrains Mono"));
}

TEST(SettingsView, AFontInstalledWhileTheProgramRunsIsOfferedTheNextTimeTheWindowShows)
{
    // A few letters of DejaVu Sans Mono under the name of one of the
    // candidates, which this machine does not have.
    const QString family = QStringLiteral("IBM Plex Mono");
    // The test starts from a list without the family, which can't be had where the font is already
    // installed.
    if (QFontDatabase::hasFamily(family))
        GTEST_SKIP() << "the font is installed on this machine";
    AppState state;
    SettingsView view(state);
    view.show();
    QComboBox *fonts = picker(view, 0);
    ASSERT_TRUE(fonts);
    EXPECT_FALSE(items(*fonts).contains(family));
    view.hide();

    // The folder for a user's own fonts on Linux, which fontconfig searches.
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/fonts");
    const QString installed = folder + QStringLiteral("/candidate-mono-font.ttf");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(TestEnvironment::dataPath(QStringLiteral("ui/data/candidate-mono-font.ttf")), installed));
    // Showing the same view again has to refill the same combo box, as the test keeps its pointer
    // from the first showing.
    view.show();
    EXPECT_TRUE(items(*fonts).contains(family)) << qPrintable(items(*fonts).join(u", "));
    EXPECT_EQ(fonts->currentIndex(), 0) << "the chosen font stays chosen";
    view.hide();

    ASSERT_TRUE(QFile::remove(installed));
    view.show();
    EXPECT_FALSE(items(*fonts).contains(family)) << "a font removed meanwhile goes";
}

TEST(SettingsView, AStoredSizeTheSliderCannotShowStaysUntilTheSliderMoves)
{
    {
        // The first state is gone before the second is made, so the 24 can reach the second only
        // through the stored settings.
        AppState first;
        first.settings().setFontSize(24);
    }
    AppState state;
    SettingsView view(state);
    auto *slider = view.findChild<QSlider *>();
    ASSERT_TRUE(slider);
    EXPECT_TRUE(childWithText<QLabel>(view, QStringLiteral("Размер: 24 pt")));
    // A slider keeps its value within its range, so 24 shows as 20. That 20 must not be written
    // back as the size; the label shows the true 24.
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(state.settings().fontSize(), 24);

    slider->setValue(15);
    EXPECT_EQ(state.settings().fontSize(), 15);
    EXPECT_TRUE(childWithText<QLabel>(view, QStringLiteral("Размер: 15 pt")));
}

TEST(SettingsView, TheCleanupTogglesWriteTheirSettings)
{
    AppState state;
    SettingsView view(state);
    // Pairs a box's text with the getter of its setting, so two boxes wired to each other's
    // settings would fail.
    const std::pair<const char *, bool (EditorSettings::*)() const> toggles[] = {
        {"Типографские кавычки → прямые (« » “ ” → \")", &EditorSettings::cleanupQuotes},
        {"Тире — и – → дефис", &EditorSettings::cleanupDashes},
        {"Убирать пробелы в конце строк", &EditorSettings::cleanupTrimTrailing},
        {"Схлопывать 3+ пустых строки в одну", &EditorSettings::cleanupCollapseBlank},
    };
    for (const auto &[text, read] : toggles) {
        SCOPED_TRACE(text);
        QCheckBox *box = childWithText<QCheckBox>(view, QString::fromUtf8(text));
        ASSERT_TRUE(box);
        EXPECT_FALSE((state.settings().*read)());
        box->click();
        EXPECT_TRUE((state.settings().*read)());
        // Clears the four settings whichever box was clicked. The next box then starts from false,
        // and the box just clicked has to uncheck itself without being touched.
        state.settings().setCleanupQuotes(false);
        state.settings().setCleanupDashes(false);
        state.settings().setCleanupTrimTrailing(false);
        state.settings().setCleanupCollapseBlank(false);
        EXPECT_FALSE(box->isChecked()) << "the toggle follows the setting";
    }
}

// Offscreen there is no X server to grab the key from: the registration
// fails, as it does when another program holds the combination.
TEST(SettingsView, ChoosingAHotKeyStoresItAndRegistersItAtOnce)
{
    AppState state;
    SettingsView view(state);
    QComboBox *hotKeys = picker(view, 1);
    ASSERT_TRUE(hotKeys);
    QStringList displays;
    for (const HotKeyManager::Combo &combo : HotKeyManager::combos())
        displays.append(combo.display);
    // The entries follow the order of combos(), so an index in the picker is also an index there.
    EXPECT_EQ(items(*hotKeys), displays);
    EXPECT_EQ(hotKeys->currentIndex(), 0);

    hotKeys->setCurrentIndex(1);
    Q_EMIT hotKeys->activated(1);
    // What is stored is the combination's id and not its display text, and it is stored although
    // registering fails. The notice below shows that registering was tried.
    EXPECT_EQ(stored(QStringLiteral("quickNote.hotKey")), QStringLiteral("ctrl-opt-cmd-space"));
    EXPECT_EQ(state.notice(), QStringLiteral("Не удалось зарегистрировать хоткей ") + displays.at(1)
                                  + QStringLiteral(" — глобальные сочетания клавиш доступны только в сеансе X11"));
}

TEST(SettingsView, TheFolderRowShowsTheFolderAndResetGoesBackToTheDefault)
{
    AppState state;
    const QString chosen = TestEnvironment::scratch();
    state.store().setFolder(chosen);
    SettingsView view(state);
    view.resize(520, 600);
    view.show();
    auto *path = view.findChild<ElidedLabel *>();
    ASSERT_TRUE(path);
    // fullText is the whole path, even when the label is too narrow to draw all of it.
    EXPECT_EQ(path->fullText(), chosen);
    Screenshots::save(view, QStringLiteral("settings"));

    childWithText<QPushButton>(view, QStringLiteral("Сбросить"))->click();
    // Read straight after the click, with no wait: the row has to follow the reset at once.
    EXPECT_EQ(path->fullText(), TestEnvironment::home() + QStringLiteral("/Documents/Notes"));
    EXPECT_EQ(state.notice(), QStringLiteral("Папка заметок сброшена на стандартную"));
}

} // namespace
