/*
 * Checks that FileManager::reveal asks the desktop's file manager over D-Bus to show a file, and
 * opens the containing folder through QDesktopServices when nobody answers. Each case sets the
 * session bus address, or removes it, before the call; FakeFileManager records the request on the
 * bus and OpenedUrls the folder that would be opened.
 */
#include "platform/FileManager.h"

#include "support/PrivateSessionBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's file manager on the test's own bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shownUris;

public Q_SLOTS:
    // Exported as a D-Bus method, so name and parameters must match what callers send; the second
    // string goes unused.
    void ShowItems(const QStringList &uris, const QString &)
    {
        shownUris += uris;
    }
};

// Catches what would be handed to the desktop's handler for file URLs, so the
// test starts no program.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    OpenedUrls()
    {
        // The handler is registered for the whole process and calls the slot by its name, so the
        // destructor has to take it away before the object is gone.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    ~OpenedUrls() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url)
    {
        urls += url;
    }
};

// The name has Cyrillic letters, spaces and a #, which a URL must escape: a bare # would cut the
// path off as a fragment.
QString noteInScratch()
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/Идеи и планы #1.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

TEST(FileManager, RevealAsksTheFileManagerToShowTheItemSelected)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.address, QStringLiteral("desktop"));
    FakeFileManager fileManager;
    // The object is in place before the name is claimed, so no call can find the name without it.
    ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    OpenedUrls opened;
    const QString path = noteInScratch();

    FileManager::reveal(path);

    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !fileManager.shownUris.isEmpty(); }));
    EXPECT_EQ(fileManager.shownUris, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    TestEnvironment::spin(100);
    EXPECT_TRUE(opened.urls.isEmpty()) << "an answered request needs no fallback";
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
}

TEST(FileManager, WithoutAFileManagerTheContainingFolderIsOpened)
{
    const QString path = noteInScratch();
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    {
        SCOPED_TRACE("no session bus at all");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        OpenedUrls opened;
        FileManager::reveal(path);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !opened.urls.isEmpty(); }));
        EXPECT_EQ(opened.urls, QList<QUrl>{folder});
    }
    {
        SCOPED_TRACE("a bus on which no file manager answers");
        // Nobody owns the file manager's name on this fresh bus, so the request fails and the
        // folder is opened.
        PrivateSessionBus bus;
        ASSERT_FALSE(bus.address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
        OpenedUrls opened;
        FileManager::reveal(path);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !opened.urls.isEmpty(); }));
        EXPECT_EQ(opened.urls, QList<QUrl>{folder});
    }
}

} // namespace

#include "FileManagerTest.moc"
