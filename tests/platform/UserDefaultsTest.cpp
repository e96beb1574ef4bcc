/*
 * Checks where the settings file lies, how stored text reads as yes or no, and how a foreign value
 * is dropped. The first two tests write through UserDefaults; the last writes the file directly,
 * then reads through UserDefaults and looks at the file again.
 */
#include "platform/UserDefaults.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(UserDefaults, TheSettingsFileIsMossvaneConfInTheConfigFolder)
{
    // Something is written first so that the file exists when it is looked for.
    UserDefaults::set(QStringLiteral("showMinimap"), false);
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Mossvane/Mossvane.conf");
    EXPECT_EQ(UserDefaults::filePath(), expected);
    EXPECT_TRUE(QFile::exists(expected));
}

TEST(UserDefaults, YesNoTextsReadBackAsUserDefaultsReadThem)
{
    // Finite numbers other than zero read as true, so 2.5 and -1 do. Infinities and nan read as
    // false, as does text that is neither a number nor a known word.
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

TEST(UserDefaults, AValueTheProgramNeverWritesIsDroppedBeforeTheReaderDecodesIt)
{
    // Decoded, this line of 60 bytes makes the reader reserve 256 MB.
    const QByteArray damaged = "session.v1=@Variant(\\0\\0\\0\\t\\0\\x7f\\xff\\xff\\xff)\n";
    const QString path = UserDefaults::filePath();
    // Ordinary entries stand before and after the damaged one, to show that both survive its
    // removal.
    FileFixtures::writeFile(path, "[General]\nshowMinimap=false\n" + damaged +
                                      "notesFolderBookmark=@ByteArray(/tmp/notes)\n");

    // Capturing starts before the first read because that read logs the dropped value.
    testing::internal::CaptureStderr();
    EXPECT_EQ(UserDefaults::object(QStringLiteral("session.v1")), std::nullopt);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(log.contains(u"settings value dropped, it is not one the program writes: session.v1"))
        << log.toStdString();
    EXPECT_FALSE(UserDefaults::boolean(QStringLiteral("showMinimap")));
    // Checks that the entry is still present, which the value false alone does not prove.
    EXPECT_TRUE(UserDefaults::object(QStringLiteral("showMinimap")));
    EXPECT_EQ(UserDefaults::data(QStringLiteral("notesFolderBookmark")), QByteArray("/tmp/notes"));
    // The value is gone from the file on disk as well, not just from what was read.
    EXPECT_FALSE(FileFixtures::readFile(path).contains("@Variant"));
}
