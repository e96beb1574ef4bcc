#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <optional>

class QSocketNotifier;

// The process's one inotify descriptor, shared by every watch and read on the
// main thread. Several subscriptions may sit on one folder: the kernel gives
// one watch per inode, so the hub counts its users and filters each event
// for each subscription by its own event mask and entry name.
class InotifyHub
{
public:
    using Subscription = quint64;
    // Whether an event about the entry of this name counts; events about the
    // watched folder itself always count. Empty: every entry counts.
    using EntryFilter = std::function<bool(QByteArrayView name)>;

    static InotifyHub &instance();

    // Watches the folder at `path` for the inotify events in `mask` (IN_*
    // bits; add-watch flags such as IN_ONLYDIR are passed on). Only events
    // about entries that `entries` lets through, and those about the folder
    // itself, reach `handler`. Nothing when the folder cannot be watched.
    std::optional<Subscription> subscribe(const QByteArray &path, std::uint32_t mask, EntryFilter entries,
                                          std::function<void()> handler);

    // After this returns the handler is never called again.
    void unsubscribe(Subscription subscription);

    InotifyHub(const InotifyHub &) = delete;
    InotifyHub &operator=(const InotifyHub &) = delete;

private:
    InotifyHub() = default;
    bool open();
    void readEvents();

    struct Entry;
    struct Watch;
    struct State;
    State *m_state = nullptr;
};
