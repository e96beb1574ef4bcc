/*
 * Shows a file in the desktop's file manager through an asynchronous D-Bus call. Without a usable
 * bus, or when the call ends in an error, it opens the containing folder instead.
 */
#include "FileManager.h"

#include "SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// A file manager started on demand by the bus may take a few seconds to
// answer; the call never blocks, so the wait costs nothing.
constexpr int replyTimeoutMs = 10000;

void openContainingFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

namespace FileManager {

void reveal(const QString &path)
{
    if (!SessionBus::expected() || !QDBusConnection::sessionBus().isConnected()) {
        openContainingFolder(path);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage request = QDBusMessage::createMethodCall(fileManagerService, fileManagerPath, fileManagerService,
                                                          QStringLiteral("ShowItems"));
    request << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // The application is only a fallback owner; normally the watcher deletes itself once the reply
    // or error is in.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(request, replyTimeoutMs), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, path] {
        // A timeout counts as an error too, so the folder may open ten seconds late.
        if (watcher->isError())
            openContainingFolder(path);
        watcher->deleteLater();
    });
}

} // namespace FileManager
