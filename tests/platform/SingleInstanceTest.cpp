/*
 * Exercises the hand-over of files from a later launch to the running instance over a local
 * socket, the rules for the folder holding that socket, and the delivery of termination signals.
 * The hand-over needs two sides at once: a worker thread plays the later launch while the main
 * thread keeps its event loop turning to serve it. Where the folder is refused, handing over and
 * listening must both fail and the reason must reach the log.
 */
#include "support/TestEnvironment.h"

#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A socket's path in a folder of this user's alone.
QString privateSocket()
{
    // The result of mkdir is not checked because the folder may already exist from an earlier
    // call.
    const QString folder = TestEnvironment::scratch() + QStringLiteral("/private");
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return folder + QStringLiteral("/instance.socket");
}

} // namespace

TEST(SingleInstance, ALaterLaunchHandsItsFilesToTheRunningOneInOrder)
{
    const QString socket = privateSocket();
    SingleInstance running(socket);
    ASSERT_TRUE(running.listen());
    QList<CommandLine::Files> received;
    running.onFilesHandedOver = [&received](const CommandLine::Files &files) { received.append(files); };

    const CommandLine::Files files {{QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/заметка a.txt")},
                                    {QStringLiteral("caf\uFFFD.txt")}};
    // The later launch is another process; here it runs beside the event
    // loop that serves the running one.
    std::future<bool> handedOver =
        std::async(std::launch::async, [socket, files] { return SingleInstance(socket).handOver(files); });
    // Polling with a zero timeout keeps the event loop running. Calling get() straight away would
    // block the thread that has to serve the other side.
    ASSERT_TRUE(TestEnvironment::waitUntil(
        [&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));

    EXPECT_TRUE(handedOver.get());
    // Both lists arrive in a single call, not one call per file.
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.front().paths, files.paths);
    EXPECT_EQ(received.front().refused, files.refused);
}

TEST(SingleInstance, WithNobodyRunningTheLaunchRunsAndReplacesAStaleSocket)
{
    const QString socket = privateSocket();
    {
        // The inner scope ends the first instance before its path is used again.
        SingleInstance gone(socket);
        ASSERT_TRUE(gone.listen());
    }
    // Opening for writing puts an ordinary file at the socket's path, as a leftover that listen()
    // has to replace.
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance launch(socket);
    // False tells the caller that nobody took the files and that it should run itself.
    EXPECT_FALSE(launch.handOver({{QStringLiteral("/tmp/a.txt")}, {}}));
    EXPECT_TRUE(launch.listen());
}

TEST(SingleInstance, TheSocketLivesOnlyInAFolderOfThisUsersAlone)
{
    const QString scratch = TestEnvironment::scratch();
    const auto folderWith = [&](const char *name, mode_t mode, uid_t owner) {
        const QString folder = scratch + u'/' + QLatin1String(name);
        const QByteArray path = QFile::encodeName(folder);
        // The umask can clear bits from the mode given to mkdir, so chmod sets it exactly. chown
        // runs only for a foreign owner, and uses the same number for user and group.
        if (::mkdir(path.constData(), mode) != 0 || ::chmod(path.constData(), mode) != 0
            || (owner != ::geteuid() && ::chown(path.constData(), owner, owner) != 0))
            ADD_FAILURE() << "could not make " << name;
        return folder;
    };
    const QString ours = folderWith("ours", 0700, ::geteuid());
    const QString link = scratch + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(ours, link));
    struct Case
    {
        QString folder;
        std::optional<QString> refusal;
    };
    // The first folder does not exist yet: it has to be created, parents included. The link points
    // to an acceptable folder and is refused all the same.
    QList<Case> cases {
        {scratch + QStringLiteral("/made/here"), std::nullopt},
        {ours, std::nullopt},
        {folderWith("shared", 0755, ::geteuid()), QStringLiteral("is open to other users (mode 0755)")},
        {folderWith("group", 0770, ::geteuid()), QStringLiteral("is open to other users (mode 0770)")},
        {link, QStringLiteral("is not a folder")},
    };
    // Only the superuser can give a folder away; the tests run as such in CI.
    if (::geteuid() == 0)
        cases.append({folderWith("nobodys", 0700, 65534), QStringLiteral("belongs to user 65534")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const std::optional<QString> refusal = SingleInstance::folderRefusal(c.folder);
        if (!c.refusal) {
            EXPECT_EQ(refusal, std::nullopt);
            // lstat does not follow links, so this looks at the folder itself. The mask 07777 also
            // covers the setuid, setgid and sticky bits, none of which may be set.
            struct stat status {};
            ASSERT_EQ(::lstat(QFile::encodeName(c.folder).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0700u);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(*refusal, u"«" + c.folder + u"» " + *c.refusal);

        // The program then runs without the hand-over and says so.
        SingleInstance instance(c.folder + QStringLiteral("/mossvane.socket"));
        EXPECT_FALSE(instance.handOver({{QStringLiteral("/tmp/a.txt")}, {}}));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(instance.listen());
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_TRUE(log.contains(u"not handed over to this one: " + *refusal)) << log.toStdString();
        // A refused folder must be left without a socket file.
        EXPECT_FALSE(QFile::exists(c.folder + QStringLiteral("/mossvane.socket")));
    }
}

TEST(TerminationSignals, EachSignalArrivesOnTheMainThread)
{
    // This has to exist before the signals are raised, since their default action would end the
    // test process.
    TerminationSignals termination;
    QSignalSpy spy(&termination, &TerminationSignals::received);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::raise(signal);
    // The signals are announced through the event loop, so the test waits for all three before
    // checking their order.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return spy.size() == 3; }));
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(spy.at(1).at(0).toInt(), SIGINT);
    EXPECT_EQ(spy.at(2).at(0).toInt(), SIGHUP);
}
