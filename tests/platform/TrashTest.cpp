/*
 * Checks moving files and folders to the trash in the data folder of the test home. A trashed item
 * lands in Trash/files, a file's .trashinfo record in Trash/info, and success is nullopt. When no
 * trash can be set up, the item has to stay in place and the returned text names it.
 */
#include "platform/Trash.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using FileFixtures::readFile;
using FileFixtures::writeFile;

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

TEST(Trash, AFileOnAFreshHomeGoesToTheTrashNotIntoTheWorkingFolder)
{
    // Clears .local in the test home, the usual place of the data folder, so that the trash has to
    // be made from nothing.
    ASSERT_TRUE(QDir(TestEnvironment::home() + u"/.local").removeRecursively());
    const QString note = writeFile(TestEnvironment::scratch() + u"/Plan.txt", "plan");

    EXPECT_EQ(Trash::moveToTrash(note), std::nullopt);

    EXPECT_FALSE(QFile::exists(note));
    QFile trashed(dataHome() + u"/Trash/files/Plan.txt");
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), "plan");
    EXPECT_TRUE(QFile::exists(dataHome() + u"/Trash/info/Plan.txt.trashinfo"));
    // A trash path that came out relative would put its folder here, under the current one.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("files"))));
}

TEST(Trash, AFolderGoesToTheTrashWithItsContents)
{
    const QString folder = TestEnvironment::scratch() + u"/Work";
    QDir().mkpath(folder);
    writeFile(folder + u"/Idea.txt", "idea");

    EXPECT_EQ(Trash::moveToTrash(folder), std::nullopt);

    EXPECT_FALSE(QFile::exists(folder));
    EXPECT_TRUE(QFile::exists(dataHome() + u"/Trash/files/Work/Idea.txt"));
}

TEST(Trash, WithoutAUsableTrashTheFileStaysWhereItWas)
{
    // A file where the data folder should be: no Trash can be set up.
    ASSERT_TRUE(QDir(dataHome()).removeRecursively());
    // The folder had to go first, since a file can't be created where a folder exists.
    writeFile(dataHome(), "not a folder");
    const QString note = writeFile(TestEnvironment::scratch() + u"/Plan.txt", "plan");

    const auto failure = Trash::moveToTrash(note);

    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("Plan.txt")));
    QFile kept(note);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "plan");
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("files"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("info"))));
}

TEST(Trash, AMissingItemIsAFailure)
{
    EXPECT_TRUE(Trash::moveToTrash(TestEnvironment::scratch() + u"/gone.txt").has_value());
}
