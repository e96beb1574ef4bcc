/*
 * Checks which hidden files count as a broken-off write of the program and when a scan deletes
 * them. The first test tries names alone; the second ages files on disk and looks at what the
 * store's first scan and a rescan leave behind. A file goes only when both its name and its age
 * fit.
 */
#include "NotesFolderFixture.h"

#include "store/StaleTemporaries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace NotesFolderFixture;

namespace {

constexpr char uuid[] = "0F8B3C4E-1A2B-4C5D-9E8F-00AA11BB22CC";

// A file as a write broken off `ageSeconds` ago left it.
QString leave(const QString &path, int ageSeconds)
{
    // The age is set through the file's modification date, so no test has to wait for a file to
    // grow old.
    return FileFixtures::writeDatedFile(path, "half a write", QDateTime::currentDateTime().addSecs(-ageSeconds));
}

// Lists visible files as well, sorted by name, so a check also shows that the notes themselves
// were left alone.
QStringList hiddenEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TEST(StaleTemporaries, OnlyTheWritersOwnNamesAreTemporaries)
{
    // The accepted forms carry a UUID in capitals or a file name followed by eight hex digits.
    // Each rejected one misses by a single point, such as small letters, no leading dot, seven
    // digits or no file name before the digits.
    const struct
    {
        QByteArray name;
        bool temporary;
    } cases[] = {
        {QByteArray(".mv-") + uuid + ".tmp", true},
        {QByteArray(".") + uuid + ".new", true},
        {".Plan.txt.1A2B3C4D.new", true},
        {QByteArray(".mv-") + QByteArray(uuid).toLower() + ".tmp", false},
        {".mv-backup.tmp", false},
        {QByteArray("mv-") + uuid + ".tmp", false},
        {".Plan.txt.1A2B3C4.new", false},
        {"..1A2B3C4D.new", false},
        {".config.new", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(StaleTemporaries::isTemporaryName(c.name), c.temporary);
    }
}

TEST(StaleTemporaries, TheScanRemovesStaleOnesAtStartAndAtEachRescanAndKeepsFreshOnes)
{
    const QString root = notesFolder();
    const QString work = root + QStringLiteral("/Work");
    writeNote(QStringLiteral("Plan.txt"), "Plan");
    writeNote(QStringLiteral("Work/Idea.txt"), "Idea");
    leave(root + u"/.mv-" + QLatin1String(uuid) + u".tmp", 600);
    leave(work + QStringLiteral("/.Idea.txt.1A2B3C4D.new"), 120);
    // Ten seconds old: such a write may still be going on, so its file must survive the first
    // scan.
    const QString fresh = leave(work + QStringLiteral("/.mv-1F8B3C4E-1A2B-4C5D-9E8F-00AA11BB22CC.tmp"), 10);
    // As old as the stale one in the root, but its name carries no UUID, so age alone must not
    // condemn it.
    const QString theirs = leave(root + QStringLiteral("/.mv-backup.tmp"), 600);

    NoteStore store;
    EXPECT_EQ(hiddenEntries(root), (QStringList {QStringLiteral(".mv-backup.tmp"), QStringLiteral("Plan.txt")}));
    EXPECT_EQ(hiddenEntries(work), (QStringList {QFileInfo(fresh).fileName(), QStringLiteral("Idea.txt")}));
    ASSERT_EQ(store.notes().size(), 2) << "no temporary is listed";

    // Left alone for a minute, the fresh one goes at the next rescan.
    leave(fresh, 61);
    store.syncFromDisk();
    EXPECT_EQ(hiddenEntries(work), QStringList {QStringLiteral("Idea.txt")});
    EXPECT_TRUE(QFile::exists(theirs));
}
