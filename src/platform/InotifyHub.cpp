#include "InotifyHub.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

struct InotifyHub::Entry
{
    int watch = -1; // -1 once the kernel dropped the watch
    std::uint32_t mask = 0;
    EntryFilter entries;
    std::function<void()> handler;
};

struct InotifyHub::Watch
{
    QList<Subscription> subscriptions;
};

struct InotifyHub::State
{
    int descriptor = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    Subscription nextSubscription = 1;
    // Insertion order is delivery order, which keeps handler calls predictable.
    QList<Subscription> order;
    QHash<Subscription, Entry> entries;
    QHash<int, Watch> watches;
};

namespace {

bool matches(const inotify_event &event, std::uint32_t mask, const InotifyHub::EntryFilter &entries)
{
    if (!(event.mask & mask & IN_ALL_EVENTS))
        return false;
    if (!entries || event.len == 0)
        return true;
    return entries(QByteArrayView(static_cast<const char *>(event.name)));
}

} // namespace

InotifyHub &InotifyHub::instance()
{
    // Never destroyed: its socket notifier must not outlive the event
    // dispatcher, and the descriptor is the process's one for good.
    static InotifyHub *hub = new InotifyHub;
    return *hub;
}

bool InotifyHub::open()
{
    if (!m_state)
        m_state = new State;
    if (m_state->descriptor >= 0)
        return true;
    const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0)
        return false;
    m_state->descriptor = descriptor;
    m_state->notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(m_state->notifier.get(), &QSocketNotifier::activated, m_state->notifier.get(),
                     [this] { readEvents(); });
    return true;
}

std::optional<InotifyHub::Subscription> InotifyHub::subscribe(const QByteArray &path, std::uint32_t mask,
                                                              EntryFilter entries, std::function<void()> handler)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!open())
        return std::nullopt;
    // IN_MASK_ADD widens a watch another subscription already holds on the
    // same folder instead of replacing its events.
    const int watch = ::inotify_add_watch(m_state->descriptor, path.constData(), mask | IN_MASK_ADD);
    if (watch < 0)
        return std::nullopt;
    const Subscription subscription = m_state->nextSubscription++;
    m_state->entries.insert(subscription, Entry {watch, mask, std::move(entries), std::move(handler)});
    m_state->order.append(subscription);
    m_state->watches[watch].subscriptions.append(subscription);
    return subscription;
}

void InotifyHub::unsubscribe(Subscription subscription)
{
    if (!m_state)
        return;
    const auto found = m_state->entries.constFind(subscription);
    if (found == m_state->entries.cend())
        return;
    const int watch = found->watch;
    m_state->entries.erase(found);
    m_state->order.removeOne(subscription);
    if (watch < 0)
        return;
    auto owner = m_state->watches.find(watch);
    if (owner == m_state->watches.end())
        return;
    owner->subscriptions.removeOne(subscription);
    if (owner->subscriptions.isEmpty()) {
        m_state->watches.erase(owner);
        ::inotify_rm_watch(m_state->descriptor, watch);
    }
}

void InotifyHub::readEvents()
{
    // Everything already queued is read before any handler runs, so that one
    // call stands for a whole burst.
    QSet<Subscription> due;
    bool overflowed = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_state->descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                overflowed = true;
                continue;
            }
            const auto watch = m_state->watches.find(event->wd);
            if (watch == m_state->watches.end())
                continue;
            for (const Subscription subscription : std::as_const(watch->subscriptions)) {
                const Entry &entry = m_state->entries[subscription];
                if (matches(*event, entry.mask, entry.entries))
                    due.insert(subscription);
            }
            if (event->mask & IN_IGNORED) {
                // The kernel dropped the watch (its folder is gone); its
                // subscriptions stay until released but hear nothing more.
                for (const Subscription subscription : std::as_const(watch->subscriptions))
                    m_state->entries[subscription].watch = -1;
                m_state->watches.erase(watch);
            }
        }
    }
    // Lost events could have been about anyone: tell everyone.
    const QList<Subscription> order = m_state->order;
    for (const Subscription subscription : order) {
        if (!overflowed && !due.contains(subscription))
            continue;
        // A handler may release its own or any other watcher.
        const auto entry = m_state->entries.constFind(subscription);
        if (entry == m_state->entries.cend())
            continue;
        const std::function<void()> handler = entry->handler;
        handler();
    }
}
