#include "WriteChain.h"

#include "store/AtomicWriter.h"

#include <QPointer>
#include <QPromise>
#include <QThread>

#include <algorithm>
#include <memory>

WriteChain::WriteChain(QObject *parent)
    : QObject(parent)
    , m_last(QtFuture::makeReadyFuture())
{
    // One thread makes the chain: a write starts only after the one before.
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

WriteChain::~WriteChain()
{
    m_pool.waitForDone();
}

void WriteChain::enqueue(const QString &text, const QString &path, bool crlf, Completion completion)
{
    // The future comes from a promise, not from the pool's own task: waiting
    // on a pool task that has not started runs it on the waiting thread, ahead
    // of the writes queued before it.
    auto promise = std::make_shared<QPromise<Outcome>>();
    const QFuture<Outcome> future = promise->future();
    promise->start();
    const QPointer<WriteChain> chain(this);
    m_pool.start([promise, text, path, crlf, chain] {
        AtomicWriter::Versions versions;
        Outcome outcome;
        outcome.path = path;
        outcome.failure = AtomicWriter::write(text, path, crlf, &versions);
        outcome.written = versions.written;
        outcome.completedAt = QDateTime::currentDateTimeUtc();
        promise->addResult(std::move(outcome));
        promise->finish();
        // The chain waits for this task before it goes, so it is still there.
        if (QObject *target = chain.data())
            QMetaObject::invokeMethod(target, [chain] {
                if (chain)
                    chain->deliverFinished();
            }, Qt::QueuedConnection);
    });
    m_jobs.push_back(Job {path, future, std::move(completion)});
    m_last = QFuture<void>(future);
}

bool WriteChain::isPending(const QString &path) const
{
    return std::any_of(m_jobs.cbegin(), m_jobs.cend(), [&](const Job &job) { return job.path == path; });
}

void WriteChain::waitFor(const QString &path)
{
    const auto pending = std::find_if(m_jobs.rbegin(), m_jobs.rend(), [&](const Job &job) { return job.path == path; });
    if (pending == m_jobs.rend())
        return;
    // Writes finish in order: the last one of `path` finishing means every
    // write before it has finished too.
    QFuture<Outcome> last = pending->future;
    last.waitForFinished();
    deliverFinished();
}

void WriteChain::deliverFinished()
{
    // A completion may enqueue or wait in turn; each job leaves the queue
    // before its completion runs, so it runs once.
    while (!m_jobs.empty() && m_jobs.front().future.isFinished()) {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (job.completion)
            job.completion(job.future.result());
    }
}
