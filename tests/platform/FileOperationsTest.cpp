/*
 * Checks moving and copying of files and folders on the real file system, inside a scratch folder.
 * The calls report through an optional: nullopt means done, a value is the failure text. After a
 * call the tests read the disk again, because a refused operation has to leave both source and
 * target as they were.
 */
#include "platform/FileOperations.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using FileFixtures::readFile;
using FileFixtures::writeFile;

TEST(FileOperations, MovesAFileAndAFolderToAFreeName)
{
    const QString dir = TestEnvironment::scratch();
    writeFile(dir + u"/a.txt", "a");
    QDir().mkpath(dir + u"/Work");
    writeFile(dir + u"/Work/n.txt", "n");

    EXPECT_EQ(FileOperations::move(dir + u"/a.txt", dir + u"/b.txt"), std::nullopt);
    EXPECT_EQ(FileOperations::move(dir + u"/Work", dir + u"/Archive"), std::nullopt);

    EXPECT_FALSE(QFile::exists(dir + u"/a.txt"));
    EXPECT_EQ(readFile(dir + u"/b.txt"), "a");
    EXPECT_FALSE(QFile::exists(dir + u"/Work"));
    EXPECT_EQ(readFile(dir + u"/Archive/n.txt"), "n");
}

TEST(FileOperations, NeverReplacesWhatIsAtTheTarget)
{
    const QString dir = TestEnvironment::scratch();
    writeFile(dir + u"/a.txt", "a");
    writeFile(dir + u"/b.txt", "b");
    QDir().mkpath(dir + u"/Empty");
    QDir().mkpath(dir + u"/Work");

    // Covers the four pairings of file and folder with a taken name. The pair Work to Empty
    // matters because a plain rename(2) puts a folder over an empty folder without an error.
    const struct
    {
        const char *from;
        const char *to;
    } cases[] = {{"a.txt", "b.txt"}, {"a.txt", "Empty"}, {"Work", "Empty"}, {"Work", "b.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from + std::string(" -> ") + c.to);
        const auto failure = FileOperations::move(dir + u'/' + QString::fromLatin1(c.from),
                                                  dir + u'/' + QString::fromLatin1(c.to));
        ASSERT_TRUE(failure.has_value());
        // The failure text has to contain the source's name, here a.txt or Work.
        EXPECT_TRUE(failure->contains(QString::fromLatin1(c.from)));
    }
    EXPECT_EQ(readFile(dir + u"/a.txt"), "a");
    EXPECT_EQ(readFile(dir + u"/b.txt"), "b");
    EXPECT_TRUE(QDir(dir + u"/Work").exists());
    EXPECT_TRUE(QDir(dir + u"/Empty").exists());
}

TEST(FileOperations, AMoveIntoAMissingFolderFails)
{
    const QString dir = TestEnvironment::scratch();
    writeFile(dir + u"/a.txt", "a");
    EXPECT_TRUE(FileOperations::move(dir + u"/a.txt", dir + u"/Gone/a.txt").has_value());
    EXPECT_EQ(readFile(dir + u"/a.txt"), "a");
}

TEST(FileOperations, CopiesIntoANewFileOnly)
{
    const QString dir = TestEnvironment::scratch();
    writeFile(dir + u"/Plan.txt", "plan\n");
    writeFile(dir + u"/Taken.txt", "mine");

    EXPECT_EQ(FileOperations::copy(dir + u"/Plan.txt", dir + u"/Plan copy.txt"), std::nullopt);
    EXPECT_EQ(readFile(dir + u"/Plan copy.txt"), "plan\n");

    // A taken target is refused and keeps its own text. A missing source fails too, and must not
    // leave an empty New.txt behind.
    EXPECT_TRUE(FileOperations::copy(dir + u"/Plan.txt", dir + u"/Taken.txt").has_value());
    EXPECT_EQ(readFile(dir + u"/Taken.txt"), "mine");
    EXPECT_TRUE(FileOperations::copy(dir + u"/Gone.txt", dir + u"/New.txt").has_value());
    EXPECT_FALSE(QFile::exists(dir + u"/New.txt"));
}
