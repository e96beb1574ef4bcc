/*
 * Checks a queue that writes texts to files in the background, one after another, and hands each
 * outcome to its completion. Outcomes arrive either through the event loop or inside waitFor,
 * which blocks until the writes for a path are done. Destroying the chain finishes the queued
 * writes but drops their completions. Since completions here capture locals by reference, those
 * locals must outlive the delivery.
 */
#include "app/WriteChain.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file is not
// mistaken for an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Large enough that a write is still running when the next one is enqueued.
QString bigText(QChar fill)
{
    return QString(8 << 20, fill);
}

TEST(WriteChain, WritesLandAndReportInTheOrderTheyWereEnqueued)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/big.txt");
    const QString other = TestEnvironment::scratch() + QStringLiteral("/other.txt");
    WriteChain chain;
    QStringList reported;
    // Builds a completion that notes its label. The label is captured by value because the outer
    // lambda's parameter is gone by the time the outcome arrives.
    const auto record = [&](const char *label) {
        return [&reported, label](const WriteChain::Outcome &outcome) {
            EXPECT_FALSE(outcome.failure);
            reported.append(QString::fromLatin1(label));
        };
    };
    chain.enqueue(bigText(u'a'), path, false, record("a"));
    chain.enqueue(QStringLiteral("x"), other, false, record("x"));
    chain.enqueue(bigText(u'b'), path, false, record("b"));
    // The last, small write must not overtake the big ones before it.
    chain.enqueue(QStringLiteral("c"), path, false, record("c"));
    // The last write to this path is also the last in the chain, so when the wait returns the
    // write to the other file has been reported too, in its enqueued place.
    chain.waitFor(path);

    EXPECT_EQ(readAll(path), "c");
    EXPECT_EQ(readAll(other), "x");
    EXPECT_EQ(reported.join(u' '), QStringLiteral("a x b c"));
}

TEST(WriteChain, AnOutcomeComesBackThroughTheEventLoopWithTheMomentTheWriteFinished)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/note.txt");
    WriteChain chain;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    std::optional<WriteChain::Outcome> outcome;
    // The true flag makes the write turn line feeds into CRLF, as the file's bytes show below.
    chain.enqueue(QStringLiteral("one\ntwo\n"), path, true, [&](const WriteChain::Outcome &o) { outcome = o; });
    // The completion must not run inside enqueue, however quickly the write finishes; it needs the
    // event loop, which has not run yet.
    EXPECT_FALSE(outcome);

    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->failure);
    EXPECT_EQ(outcome->path, path);
    EXPECT_GE(outcome->completedAt, before);
    // The file's time stamp comes from the file system and may lie slightly ahead of the chain's
    // clock reading, so 10 ms are allowed.
    EXPECT_GE(outcome->completedAt, QFileInfo(path).lastModified().toUTC().addMSecs(-10));
    EXPECT_EQ(readAll(path), "one\r\ntwo\r\n");
}

TEST(WriteChain, AFailedWriteReportsWhyAndLeavesTheChainWorking)
{
    const QString scratch = TestEnvironment::scratch();
    // A regular file named "folder" stands where the first write needs a directory, so that write
    // fails while the second can succeed.
    QFile blocker(scratch + QStringLiteral("/folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString good = scratch + QStringLiteral("/good.txt");
    WriteChain chain;
    QList<WriteChain::Outcome> outcomes;
    const auto record = [&](const WriteChain::Outcome &o) { outcomes.append(o); };
    chain.enqueue(QStringLiteral("lost?"), scratch + QStringLiteral("/folder/note.txt"), false, record);
    chain.enqueue(QStringLiteral("kept"), good, false, record);
    chain.waitFor(good);

    ASSERT_EQ(outcomes.size(), 2);
    ASSERT_TRUE(outcomes[0].failure);
    EXPECT_TRUE(outcomes[0].failure->contains(u"note.txt")) << outcomes[0].failure->toStdString();
    EXPECT_FALSE(outcomes[1].failure);
    EXPECT_EQ(readAll(good), "kept");
}

TEST(WriteChain, WaitingDeliversOutcomesAtOnceAndOnlyOnce)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/a.txt");
    const QString unrelated = TestEnvironment::scratch() + QStringLiteral("/b.txt");
    WriteChain chain;
    int calls = 0;
    // Waiting for a path with no queued write must return instead of blocking.
    chain.waitFor(unrelated);
    chain.enqueue(QStringLiteral("a"), path, false, [&](const WriteChain::Outcome &) { ++calls; });
    chain.waitFor(path);
    EXPECT_EQ(calls, 1);

    // Running the event loop gives a second, already queued delivery the chance to show itself;
    // waitFor must have used up the outcome.
    TestEnvironment::spin(50);
    chain.waitFor(path);
    EXPECT_EQ(calls, 1);
}

TEST(WriteChain, ACompletionMayEnqueueTheNextWrite)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/again.txt");
    WriteChain chain;
    bool retried = false;
    // The inner enqueue runs while the chain is still delivering the first outcome, so delivery
    // has to tolerate the queue growing underneath it.
    chain.enqueue(QStringLiteral("first"), path, false, [&](const WriteChain::Outcome &) {
        chain.enqueue(QStringLiteral("second"), path, false, [&](const WriteChain::Outcome &) { retried = true; });
    });
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return retried; }));
    EXPECT_EQ(readAll(path), "second");
}

TEST(WriteChain, GoingAwayFinishesEveryQueuedWriteWithoutReporting)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/exit.txt");
    // Declared outside the chain's scope, so that a late completion would set a live variable and
    // be noticed after the spin.
    bool reported = false;
    {
        WriteChain chain;
        chain.enqueue(bigText(u'a'), path, false, [&](const WriteChain::Outcome &) { reported = true; });
        chain.enqueue(QStringLiteral("last words"), path, false, [&](const WriteChain::Outcome &) { reported = true; });
    }
    TestEnvironment::spin(20);
    EXPECT_EQ(readAll(path), "last words");
    EXPECT_FALSE(reported);
}

TEST(WriteChain, ReadingAfterTheLastLinkSeesEveryWriteEnqueuedBefore)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/read.txt");
    WriteChain chain;
    // An unused chain gives a finished future, so a continuation can be attached without asking
    // whether something was enqueued.
    EXPECT_TRUE(chain.last().isFinished());
    chain.enqueue(bigText(u'a'), path, false, {});
    chain.enqueue(QStringLiteral("final"), path, false, {});
    // The read is attached to the newest link, so it starts after both writes. It runs on the
    // pool, and result() can therefore block this thread without an event loop.
    QFuture<QByteArray> read = chain.last().then(QThreadPool::globalInstance(), [path] { return readAll(path); });
    EXPECT_EQ(read.result(), "final");
}

} // namespace
