#include "FSWatcher.h"

#include "platform/InotifyHub.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/stat.h>

namespace {

// Another program's atomic save shows up as entries created, moved and
// removed; an in-place rewrite only as a write that is closed.
constexpr std::uint32_t entriesChanged = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;

std::uint32_t folderMask(FSWatcher::Events events)
{
    std::uint32_t mask = 0;
    if (events & FSWatcher::Write)
        mask |= entriesChanged;
    if (events & FSWatcher::Delete)
        mask |= IN_DELETE_SELF;
    if (events & FSWatcher::Rename)
        mask |= IN_MOVE_SELF;
    return mask;
}

// The events on the file's folder that concern the file by name, and those
// of the folder itself, which take the file with them.
std::uint32_t fileMask(FSWatcher::Events events)
{
    std::uint32_t mask = 0;
    if (events & FSWatcher::Write)
        mask |= IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO;
    if (events & FSWatcher::Delete)
        mask |= IN_DELETE | IN_MOVED_TO | IN_DELETE_SELF;
    if (events & FSWatcher::Rename)
        mask |= IN_MOVED_FROM | IN_MOVE_SELF;
    return mask;
}

} // namespace

std::unique_ptr<FSWatcher> FSWatcher::create(const QString &path, Events events, std::function<void()> handler,
                                             Entries entries)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat status {};
    if (nativePath.isEmpty() || ::stat(nativePath.constData(), &status) != 0)
        return nullptr;
    std::optional<InotifyHub::Subscription> subscription;
    if (S_ISDIR(status.st_mode)) {
        InotifyHub::EntryFilter filter;
        if (entries == Entries::visible)
            filter = [](QByteArrayView name) { return !name.startsWith('.'); };
        subscription = InotifyHub::instance().subscribe(nativePath, folderMask(events) | IN_ONLYDIR,
                                                        std::move(filter), std::move(handler));
    } else {
        // A file reached through a symbolic link changes where the link's
        // target lies, so that is the folder to watch.
        const QFileInfo info(QFileInfo(path).canonicalFilePath());
        if (info.filePath().isEmpty())
            return nullptr;
        subscription = InotifyHub::instance().subscribe(
            QFile::encodeName(info.absolutePath()), fileMask(events) | IN_ONLYDIR,
            [name = QFile::encodeName(info.fileName())](QByteArrayView entry) { return entry == name; },
            std::move(handler));
    }
    if (!subscription)
        return nullptr;
    return std::unique_ptr<FSWatcher>(new FSWatcher(*subscription));
}

FSWatcher::FSWatcher(quint64 subscription)
    : m_subscription(subscription)
{
}

FSWatcher::~FSWatcher()
{
    InotifyHub::instance().unsubscribe(m_subscription);
}
