#pragma once

#include <QFlags>
#include <QString>

#include <functional>
#include <memory>

// Tells the main thread that a watched folder's entries changed, or that a
// watched file was written, deleted or renamed. One call may stand for
// several events that arrived close together; every user debounces anyway.
//
// A file is watched through its folder, filtered by its name, so the watch
// keeps reporting after another program replaces the file atomically,
// deletes it or renames it away, and reports a new file of that name. For a
// symbolic link that is the folder and name of the file it leads to.
class FSWatcher
{
public:
    enum Event {
        Write = 1 << 0,  // a folder: an entry created, removed, moved in or out, or written and closed
        Delete = 1 << 1, // a file: removed, or replaced by another under its name
        Rename = 1 << 2, // a file: moved away from its name
    };
    Q_DECLARE_FLAGS(Events, Event)

    // Which entries of a watched folder count: all, or only those whose
    // names do not begin with a dot (a program that keeps writing its hidden
    // log would otherwise keep the folder busy).
    enum class Entries { all, visible };

    // Running at once; nothing when nothing exists at `path` or it cannot be
    // watched. `handler` runs on the main thread, only while the watcher lives.
    static std::unique_ptr<FSWatcher> create(const QString &path, Events events, std::function<void()> handler,
                                             Entries entries = Entries::all);

    ~FSWatcher();
    FSWatcher(const FSWatcher &) = delete;
    FSWatcher &operator=(const FSWatcher &) = delete;

private:
    explicit FSWatcher(quint64 subscription);

    quint64 m_subscription;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FSWatcher::Events)
