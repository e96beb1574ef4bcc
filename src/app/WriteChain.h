#pragma once

#include "platform/FileIdentity.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <optional>

// Writes large texts off the main thread, one after another: each write
// starts only when every write enqueued before it has finished, so the
// writes reach the disk in the order they were asked for.
//
// Bound to the main thread. A write's outcome comes back to the main thread
// as a queued call; anything that must not run before a pending write has
// landed (a synchronous write of the same file, a rename, quitting) waits for
// it first, which also delivers its outcome at once.
class WriteChain : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        QString path;
        // The failure's description, readable by a user; none on success.
        std::optional<QString> failure;
        // When the write finished: the moment the file took its new content.
        QDateTime completedAt;
        // The version of the file written; meaningful only on success.
        FileIdentity written;
    };
    using Completion = std::function<void(const Outcome &)>;

    explicit WriteChain(QObject *parent = nullptr);
    // Waits for the writes still queued, so that none is cut off; their
    // completions do not run any more.
    ~WriteChain() override;

    // Appends a write of `text` (LF line breaks; CR LF when `crlf`) to
    // `path`. `completion` runs on the main thread after the write, exactly
    // once, in the order of the writes, unless the chain is gone by then.
    void enqueue(const QString &text, const QString &path, bool crlf, Completion completion);

    // Whether a write of `path` was enqueued and its completion has not run.
    bool isPending(const QString &path) const;

    // Blocks until every write of `path` enqueued so far has finished, then
    // runs the completions of every finished write. Returns at once when
    // nothing of `path` is pending.
    void waitFor(const QString &path);

    // Finished once every write enqueued so far has finished; a default,
    // finished future when nothing was ever enqueued.
    QFuture<void> last() const { return m_last; }

private:
    struct Job
    {
        QString path;
        QFuture<Outcome> future;
        Completion completion;
    };

    void deliverFinished();

    QThreadPool m_pool;
    std::deque<Job> m_jobs;
    QFuture<void> m_last;
};
