/*
 * Checks the handover of file paths between two launches over a local socket, and the delivery of
 * termination signals. A launch first calls handOver: true means a running instance took the
 * files, false means that this launch goes on and listens itself.
 */
#include "support/TestEnvironment.h"

#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <signal.h>

TEST(SingleInstance, ALaterLaunchHandsItsFilesToTheRunningOneInOrder)
{
    const QString socket = TestEnvironment::scratch() + QStringLiteral("/instance.socket");
    SingleInstance running(socket);
    ASSERT_TRUE(running.listen());
    QList<QStringList> received;
    running.onFilesHandedOver = [&received](const QStringList &paths) { received.append(paths); };

    const QStringList files {QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/заметка a.txt")};
    // The later launch is another process; here it runs beside the event
    // loop that serves the running one.
    std::future<bool> handedOver =
        std::async(std::launch::async, [socket, files] { return SingleInstance(socket).handOver(files); });
    // The zero-length wait_for only polls, so the event loop can run in between and serve the
    // socket. Blocking in get() at once would stall the side that has to answer.
    ASSERT_TRUE(TestEnvironment::waitUntil(
        [&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));

    EXPECT_TRUE(handedOver.get());
    EXPECT_EQ(received, QList<QStringList> {files});
}

TEST(SingleInstance, WithNobodyRunningTheLaunchRunsAndReplacesAStaleSocket)
{
    const QString socket = TestEnvironment::scratch() + QStringLiteral("/instance.socket");
    {
        SingleInstance gone(socket);
        ASSERT_TRUE(gone.listen());
    }
    // An ordinary file at the socket path plays the leftover: nobody answers there, so handOver
    // gives false, and listen has to replace it.
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance launch(socket);
    EXPECT_FALSE(launch.handOver({QStringLiteral("/tmp/a.txt")}));
    EXPECT_TRUE(launch.listen());
}

TEST(TerminationSignals, EachSignalArrivesOnTheMainThread)
{
    TerminationSignals termination;
    QSignalSpy spy(&termination, &TerminationSignals::received);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::raise(signal);
    // The wait comes first because the checks below need three entries, in the order in which the
    // signals were raised.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return spy.size() == 3; }));
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(spy.at(1).at(0).toInt(), SIGINT);
    EXPECT_EQ(spy.at(2).at(0).toInt(), SIGHUP);
}
