/*
 * Checks how EditorSettings reads UserDefaults and writes back to it. Values are put in the store
 * directly and read through a new EditorSettings, or assigned through the setters and looked up by
 * key. Reading applies defaults and limits without changing what is stored, while assigning writes
 * the key even when the value stays the same.
 */
#include "app/EditorSettings.h"

#include "platform/UserDefaults.h"

#include <QFontDatabase>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QStringList allKeys = {
    QStringLiteral("editor.fontName"),     QStringLiteral("editor.fontSize"),
    QStringLiteral("quickNote.hotKey"),    QStringLiteral("cleanup.quotes"),
    QStringLiteral("cleanup.dashes"),      QStringLiteral("cleanup.trimTrailing"),
    QStringLiteral("cleanup.collapseBlank"),
};

TEST(EditorSettings, FirstRunReadsTheDefaultsAndWritesNothing)
{
    const EditorSettings settings;
    EXPECT_EQ(settings.fontName(), QString());
    EXPECT_EQ(settings.fontSize(), 13);
    EXPECT_EQ(settings.quickNoteHotKeyID(), QStringLiteral("ctrl-opt-cmd-n"));
    EXPECT_FALSE(settings.cleanupQuotes());
    EXPECT_FALSE(settings.cleanupDashes());
    EXPECT_FALSE(settings.cleanupTrimTrailing());
    EXPECT_FALSE(settings.cleanupCollapseBlank());
    // By now the object has been built and its getters called, so a default written back by either
    // step would show up here.
    for (const QString &key : allKeys)
        EXPECT_FALSE(UserDefaults::object(key)) << key.toStdString();
}

TEST(EditorSettings, StoredFontSizeOutsideNineToTwentyFourReadsAsThirteen)
{
    // Both limits belong to the range: 9 and 24 are kept. A value outside is not moved to the
    // nearest limit, so 8.99 gives 13 and not 9. Text counts if it reads as a number: "15" gives
    // 15, "large" gives 13.
    const std::pair<QVariant, double> cases[] = {
        {8.0, 13}, {30.0, 13}, {24.0, 24}, {9.0, 9}, {8.99, 13}, {QStringLiteral("large"), 13}, {QStringLiteral("15"), 15},
    };
    for (const auto &[stored, expected] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        UserDefaults::set(QStringLiteral("editor.fontSize"), stored);
        EXPECT_EQ(EditorSettings().fontSize(), expected);
        EXPECT_EQ(UserDefaults::object(QStringLiteral("editor.fontSize")), stored) << "left as stored";
    }
}

TEST(EditorSettings, StoredValuesReadBackByTheirRules)
{
    // Values of another type are converted where possible, so the number 12 becomes the name "12".
    // For the switches "yes" and 1 mean on and "no" means off, while "maybe" is neither and falls
    // back to the default, off.
    UserDefaults::set(QStringLiteral("editor.fontName"), 12);
    UserDefaults::set(QStringLiteral("quickNote.hotKey"), QStringLiteral("ctrl-opt-cmd-space"));
    UserDefaults::set(QStringLiteral("cleanup.quotes"), QStringLiteral("yes"));
    UserDefaults::set(QStringLiteral("cleanup.dashes"), QStringLiteral("no"));
    UserDefaults::set(QStringLiteral("cleanup.trimTrailing"), 1);
    UserDefaults::set(QStringLiteral("cleanup.collapseBlank"), QStringLiteral("maybe"));
    const EditorSettings settings;
    EXPECT_EQ(settings.fontName(), QStringLiteral("12"));
    EXPECT_EQ(settings.quickNoteHotKeyID(), QStringLiteral("ctrl-opt-cmd-space"));
    EXPECT_TRUE(settings.cleanupQuotes());
    EXPECT_FALSE(settings.cleanupDashes());
    EXPECT_TRUE(settings.cleanupTrimTrailing());
    EXPECT_FALSE(settings.cleanupCollapseBlank());
}

TEST(EditorSettings, EveryAssignmentWritesItsKeyButOnlyAChangeNotifies)
{
    EditorSettings settings;
    QSignalSpy sizeSpy(&settings, &EditorSettings::fontSizeChanged);
    QSignalSpy hotKeySpy(&settings, &EditorSettings::quickNoteHotKeyIDChanged);

    settings.setFontSize(14);
    EXPECT_EQ(sizeSpy.count(), 1);
    // The key is removed behind the object's back. Assigning 14 again changes nothing in the
    // object, so no signal follows, but the key must be there again.
    UserDefaults::remove(QStringLiteral("editor.fontSize"));
    settings.setFontSize(14);
    EXPECT_EQ(sizeSpy.count(), 1);
    EXPECT_EQ(UserDefaults::number(QStringLiteral("editor.fontSize")), 14);

    settings.setQuickNoteHotKeyID(QStringLiteral("ctrl-opt-cmd-space"));
    EXPECT_EQ(hotKeySpy.count(), 1);
    EXPECT_EQ(UserDefaults::string(QStringLiteral("quickNote.hotKey")), QStringLiteral("ctrl-opt-cmd-space"));

    settings.setCleanupQuotes(false);
    EXPECT_EQ(UserDefaults::boolean(QStringLiteral("cleanup.quotes")), false);
    // Off is also the default, so the presence of the key is checked separately.
    EXPECT_TRUE(UserDefaults::object(QStringLiteral("cleanup.quotes")));
    EXPECT_EQ(EditorSettings().fontSize(), 14);
}

TEST(EditorSettings, FontFallsBackToTheSystemMonospacedFont)
{
    EditorSettings settings;
    settings.setFontName(QStringLiteral("No Such Font Family"));
    settings.setFontSize(20);
    const QFont fallback = settings.makeFont();
    EXPECT_EQ(fallback.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    // Without this family installed, the rest would only test the fallback a second time.
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("JetBrains Mono")));
    settings.setFontName(QStringLiteral("JetBrains Mono"));
    const QFont chosen = settings.makeFont();
    EXPECT_EQ(chosen.family(), QStringLiteral("JetBrains Mono"));
    // The size is compared with the fallback's and not with exactly 20, which leaves room for a
    // font made slightly smaller than the setting but not for a larger one.
    EXPECT_GT(chosen.pointSizeF(), fallback.pointSizeF() * 0.99);
    EXPECT_LT(chosen.pointSizeF(), 20.01);
}

} // namespace
