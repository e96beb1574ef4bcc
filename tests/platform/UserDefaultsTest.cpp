/*
 * Checks where the settings are stored and how stored texts read back as yes or no. Values go in
 * through set and come out through boolean.
 */
#include "platform/UserDefaults.h"

#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(UserDefaults, TheSettingsFileIsMossvaneConfInTheConfigFolder)
{
    // Stores a value first, so that the file is there to be found on disk.
    UserDefaults::set(QStringLiteral("showMinimap"), false);
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Mossvane/Mossvane.conf");
    EXPECT_EQ(UserDefaults::filePath(), expected);
    EXPECT_TRUE(QFile::exists(expected));
}

TEST(UserDefaults, YesNoTextsReadBackAsUserDefaultsReadThem)
{
    // Numbers other than zero count as true, so 2.5 and -1 do and 0.0 does not. The texts for
    // infinity and nan are false, although as floating-point values they are not zero.
    const struct
    {
        QString stored;
        bool expected;
    } cases[] = {
        {QStringLiteral("true"), true},   {QStringLiteral("YES"), true},  {QStringLiteral("1"), true},
        {QStringLiteral("2.5"), true},    {QStringLiteral("-1"), true},   {QStringLiteral("false"), false},
        {QStringLiteral("no"), false},    {QStringLiteral("0"), false},   {QStringLiteral("0.0"), false},
        {QStringLiteral("maybe"), false}, {QStringLiteral(""), false},    {QStringLiteral("nan"), false},
        {QStringLiteral("inf"), false},   {QStringLiteral("-inf"), false}, {QStringLiteral("Infinity"), false},
    };
    const QString key = QStringLiteral("cleanup.quotes");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        UserDefaults::set(key, c.stored);
        EXPECT_EQ(UserDefaults::boolean(key), c.expected);
    }
}
