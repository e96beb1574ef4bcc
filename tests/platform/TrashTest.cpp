#include "platform/Trash.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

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
    ASSERT_TRUE(QDir(TestEnvironment::home() + u"/.local").removeRecursively());
    const QString note = writeFile(TestEnvironment::scratch() + u"/Plan.txt", "plan");

    EXPECT_EQ(Trash::moveToTrash(note), std::nullopt);

    EXPECT_FALSE(QFile::exists(note));
    QFile trashed(dataHome() + u"/Trash/files/Plan.txt");
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), "plan");
    EXPECT_TRUE(QFile::exists(dataHome() + u"/Trash/info/Plan.txt.trashinfo"));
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
    // A file where the data folder, or the folder above it, should be: no
    // Trash can be set up, and no other file system's Trash may stand in.
    const QString blocked[] = {dataHome(), QFileInfo(dataHome()).absolutePath()};
    for (const QString &folder : blocked) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir(folder).removeRecursively());
        writeFile(folder, "not a folder");
        const QString note = writeFile(TestEnvironment::scratch() + u"/Plan.txt", "plan");

        const auto failure = Trash::moveToTrash(note);

        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(QStringLiteral("Plan.txt")));
        QFile kept(note);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "plan");
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("files"))));
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("info"))));
        ASSERT_TRUE(QFile::remove(folder));
    }
}

TEST(Trash, AMissingItemIsAFailure)
{
    EXPECT_TRUE(Trash::moveToTrash(TestEnvironment::scratch() + u"/gone.txt").has_value());
}

TEST(Trash, AnyNameTheFileSystemTakesGoesToTheTrashAndRemembersWhereItCameFrom)
{
    // The Trash keeps a record named after the item plus ".trashinfo", which
    // cannot be as long as the item's own name may be.
    const QString longName = QStringLiteral("\u0416").repeated(125) + QStringLiteral("x.txt");
    const QString folder = TestEnvironment::scratch();
    const QStringList names = {longName, longName, QStringLiteral("Plan.txt"), QStringLiteral("Plan.txt")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        const QString item = writeFile(folder + u'/' + names[i], QByteArray::number(i));
        EXPECT_EQ(Trash::moveToTrash(item), std::nullopt);
        EXPECT_FALSE(QFile::exists(item));
    }

    const QDir files(dataHome() + u"/Trash/files");
    const QDir info(dataHome() + u"/Trash/info");
    QList<QByteArray> contents;
    for (const QString &name : files.entryList(QDir::Files))
        contents.append(readFile(files.filePath(name)));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (QList<QByteArray> {"0", "1", "2", "3"}));
    QStringList paths;
    for (const QString &name : info.entryList(QDir::Files)) {
        const QList<QByteArray> lines = readFile(info.filePath(name)).split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("Path="))
                paths.append(QUrl::fromPercentEncoding(line.mid(5)));
        }
    }
    paths.sort();
    QStringList expected;
    for (const QString &name : names)
        expected.append(folder + u'/' + name);
    expected.sort();
    EXPECT_EQ(paths, expected);
}
