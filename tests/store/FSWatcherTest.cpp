/*
 * Exercises FSWatcher on real files in a scratch folder: which changes reach a handler, which must
 * not, and whether watchers give back their descriptors. A typical test passes a Calls counter's
 * handler to FSWatcher::create, changes something on disk and waits for the count to grow. Where a
 * test has to show that no call came, a second watcher or a short spin first gives events time to
 * arrive. Each Calls object is declared before the watcher that uses it, so it is destroyed after
 * it.
 */
#include "store/FSWatcher.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

using TestEnvironment::spin;
using TestEnvironment::waitUntil;

namespace {

// Callers compare two counts taken the same way, so whatever the listing itself opens cancels out
// and only the difference matters.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// ASSERT_TRUE returns from this helper only, so after a failed open the calling test records the
// failure but carries on. Truncate rewrites an existing file in place and keeps its inode, unlike
// the rename over the target used further down.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Counts handler calls; each check waits for the next call.
struct Calls
{
    int count = 0;
    // The returned function captures this, so the Calls object must stay alive and unmoved for as
    // long as a watcher may call it.
    std::function<void()> handler()
    {
        return [this] { ++count; };
    }
    // The count is read before the change runs, so calls already counted cannot satisfy the wait.
    // It asks for at least one more call, not exactly one: from a count of 4, both 5 and 7 pass.
    bool arriveAfter(const std::function<void()> &change)
    {
        const int before = count;
        change();
        return waitUntil([&] { return count > before; }, 3000);
    }
};

TEST(FSWatcher, MissingPathGivesNoWatcherAndOpensNoDescriptor)
{
    const int before = openDescriptors();
    EXPECT_EQ(FSWatcher::create(TestEnvironment::scratch() + QStringLiteral("/missing"), FSWatcher::Write, [] {}),
              nullptr);
    EXPECT_EQ(FSWatcher::create(QString(), FSWatcher::Write, [] {}), nullptr);
    EXPECT_EQ(openDescriptors(), before);
}

TEST(FSWatcher, WatchersComingAndGoingLeakNoDescriptor)
{
    const QString folder = TestEnvironment::scratch();
    writeFile(folder + QStringLiteral("/a.txt"), "a");
    // The first watcher opens the process's one inotify descriptor.
    auto first = FSWatcher::create(folder, FSWatcher::Write, [] {});
    ASSERT_NE(first, nullptr);
    // The first watcher stays alive through the loop, so what it opened is already in this
    // baseline.
    const int before = openDescriptors();
    // Both watchers are destroyed at the end of each pass; losing one descriptor per watcher would
    // leave 400 behind.
    for (int i = 0; i < 200; ++i) {
        auto folderWatcher = FSWatcher::create(folder, FSWatcher::Write, [] {});
        auto fileWatcher = FSWatcher::create(folder + QStringLiteral("/a.txt"),
                                             FSWatcher::Write | FSWatcher::Delete | FSWatcher::Rename, [] {});
        ASSERT_NE(folderWatcher, nullptr);
        ASSERT_NE(fileWatcher, nullptr);
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST(FSWatcher, FolderWatcherReportsCreateRemoveRenameAndRewrite)
{
    const QString folder = TestEnvironment::scratch();
    Calls calls;
    // Write is the only flag given, yet for a folder it has to cover entries that are added,
    // rewritten, renamed and removed.
    const auto watcher = FSWatcher::create(folder, FSWatcher::Write, calls.handler());
    ASSERT_NE(watcher, nullptr);
    const QString a = folder + QStringLiteral("/a.txt");
    const QString b = folder + QStringLiteral("/b.txt");
    EXPECT_TRUE(calls.arriveAfter([&] { writeFile(a, "one"); }));
    // Rewriting the file leaves the folder's list of names unchanged, so comparing names alone
    // would miss this step.
    EXPECT_TRUE(calls.arriveAfter([&] { writeFile(a, "rewritten in place"); }));
    EXPECT_TRUE(calls.arriveAfter([&] { QFile::rename(a, b); }));
    EXPECT_TRUE(calls.arriveAfter([&] { QFile::remove(b); }));
    EXPECT_TRUE(calls.arriveAfter([&] { QDir(folder).mkdir(QStringLiteral("sub")); }));
}

// One watcher must survive all the steps, and each step leaves the disk as the next one needs it.
// A watcher tied to the first inode would go quiet once another file is renamed over the path.
TEST(FSWatcher, FileWatcherKeepsReportingAfterReplaceDeleteAndRename)
{
    const QString folder = TestEnvironment::scratch();
    const QString path = folder + QStringLiteral("/doc.txt");
    writeFile(path, "first");
    Calls calls;
    const auto watcher =
        FSWatcher::create(path, FSWatcher::Write | FSWatcher::Delete | FSWatcher::Rename, calls.handler());
    ASSERT_NE(watcher, nullptr);

    EXPECT_TRUE(calls.arriveAfter([&] { writeFile(path, "overwritten"); }));
    // QFile::rename refuses to overwrite an existing target, so the replacement goes through
    // std::rename.
    EXPECT_TRUE(calls.arriveAfter([&] {
        writeFile(folder + QStringLiteral("/.doc.tmp"), "replaced");
        std::rename(QFile::encodeName(folder + QStringLiteral("/.doc.tmp")).constData(),
                    QFile::encodeName(path).constData());
    }));
    EXPECT_TRUE(calls.arriveAfter([&] { writeFile(path, "written after the replace"); }));
    EXPECT_TRUE(calls.arriveAfter([&] { QFile::rename(path, folder + QStringLiteral("/moved.txt")); }));
    // No file has this name at this point, so the watcher must pick up one that is created there
    // later.
    EXPECT_TRUE(calls.arriveAfter([&] { writeFile(path, "a new file of that name"); }));
    EXPECT_TRUE(calls.arriveAfter([&] { QFile::remove(path); }));
}

TEST(FSWatcher, AFileOpenedThroughALinkIsWatchedWhereItsTextLives)
{
    const QString real = TestEnvironment::scratch() + QStringLiteral("/doc.txt");
    const QString link = TestEnvironment::scratch() + QStringLiteral("/link.txt");
    writeFile(real, "first");
    ASSERT_TRUE(QFile::link(real, link));
    Calls calls;
    const auto watcher =
        FSWatcher::create(link, FSWatcher::Write | FSWatcher::Delete | FSWatcher::Rename, calls.handler());
    ASSERT_NE(watcher, nullptr);

    // Both changes are made to the real file and neither alters the link, so watching the link's
    // own entry would miss them.
    EXPECT_TRUE(calls.arriveAfter([&] { writeFile(real, "overwritten by another program"); }));
    EXPECT_TRUE(calls.arriveAfter([&] { QFile::remove(real); }));
}

TEST(FSWatcher, FileWatcherIgnoresOtherFilesOfItsFolder)
{
    const QString folder = TestEnvironment::scratch();
    const QString path = folder + QStringLiteral("/doc.txt");
    writeFile(path, "text");
    Calls calls;
    const auto watcher =
        FSWatcher::create(path, FSWatcher::Write | FSWatcher::Delete | FSWatcher::Rename, calls.handler());
    // The sentinel proves that the write to other.txt was delivered; without it, a count of zero
    // could just mean that the event had not arrived yet.
    Calls sentinel;
    const auto folderWatcher = FSWatcher::create(folder, FSWatcher::Write, sentinel.handler());
    EXPECT_TRUE(sentinel.arriveAfter([&] { writeFile(folder + QStringLiteral("/other.txt"), "x"); }));
    spin(50);
    EXPECT_EQ(calls.count, 0);
}

TEST(FSWatcher, ReleasingOneOfTwoWatchersOfAFolderLeavesTheOtherHearing)
{
    const QString folder = TestEnvironment::scratch();
    Calls older;
    Calls newer;
    auto oldWatcher = FSWatcher::create(folder, FSWatcher::Write, older.handler());
    const auto newWatcher = FSWatcher::create(folder, FSWatcher::Write, newer.handler());
    ASSERT_NE(oldWatcher, nullptr);
    ASSERT_NE(newWatcher, nullptr);
    EXPECT_TRUE(newer.arriveAfter([&] { writeFile(folder + QStringLiteral("/a.txt"), "a"); }));
    EXPECT_TRUE(waitUntil([&] { return older.count > 0; }));

    // The older watcher is the one released, so the folder's watch must not end with whoever asked
    // for it first.
    oldWatcher.reset();
    EXPECT_TRUE(newer.arriveAfter([&] { writeFile(folder + QStringLiteral("/b.txt"), "b"); }));
}

TEST(FSWatcher, AReleasedWatcherIsNeverCalled)
{
    const QString folder = TestEnvironment::scratch();
    Calls released;
    Calls sentinel;
    auto watcher = FSWatcher::create(folder, FSWatcher::Write, released.handler());
    const auto other = FSWatcher::create(folder, FSWatcher::Write, sentinel.handler());
    // Events already queued when the watcher goes must not reach it either.
    writeFile(folder + QStringLiteral("/a.txt"), "a");
    // Nothing between the write and this reset waits or spins, so the write's events may still be
    // undelivered.
    watcher.reset();
    EXPECT_TRUE(waitUntil([&] { return sentinel.count > 0; }));
    EXPECT_TRUE(sentinel.arriveAfter([&] { QFile::remove(folder + QStringLiteral("/a.txt")); }));
    EXPECT_EQ(released.count, 0);
}

TEST(FSWatcher, AHandlerMayReleaseItsOwnWatcher)
{
    const QString folder = TestEnvironment::scratch();
    std::unique_ptr<FSWatcher> watcher;
    int calls = 0;
    // The lambda takes watcher by reference because it is assigned only after create returns. The
    // reset then destroys the watcher from inside its own callback.
    watcher = FSWatcher::create(folder, FSWatcher::Write, [&] {
        ++calls;
        watcher.reset();
    });
    writeFile(folder + QStringLiteral("/a.txt"), "a");
    EXPECT_TRUE(waitUntil([&] { return watcher == nullptr; }));
    writeFile(folder + QStringLiteral("/b.txt"), "b");
    // Gives a stray second call time to show up before the count is checked.
    spin(50);
    EXPECT_EQ(calls, 1);
}

} // namespace
