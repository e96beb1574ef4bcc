/*
 * Gives each test its own temporary home, settings folders and working directory, and removes them
 * afterwards. A listener sets this up through environment variables before the test body runs, and
 * the helpers below read that state through HOME and the file's globals. install() therefore has
 * to be called before the tests are run. The waiting helpers drive the Qt event loop by hand,
 * since a test body runs outside it.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Null outside a running test, so scratch() may be called only while one runs.
std::unique_ptr<QTemporaryDir> g_root;
QString g_previousDirectory;
int g_scratchCounter = 0;

QString makeFolder(const QString &path, QFile::Permissions permissions = {})
{
    QDir().mkpath(path);
    if (permissions)
        QFile::setPermissions(path, permissions);
    return path;
}

// Removing an entry needs write and search rights on the folder that holds it, so only folders are
// changed. Symbolic links are skipped to keep targets outside the root untouched.
void makeOwnerWritable(const QString &root)
{
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = it.next();
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOwner | QFile::WriteOwner
                                          | QFile::ExeOwner);
    }
}

// A gtest listener rather than a fixture base class, so that every test in
// every program gets the isolation without opting in.
class IsolatedHomeListener : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override
    {
        g_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mossvane-test-XXXXXX"));
        const QString root = g_root->path();
        const QString home = makeFolder(root + QStringLiteral("/home"));
        const QString config = makeFolder(home + QStringLiteral("/.config"));
        const QString data = makeFolder(home + QStringLiteral("/.local/share"));
        const QString cache = makeFolder(home + QStringLiteral("/.cache"));
        const QString runtime = makeFolder(root + QStringLiteral("/runtime"),
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString work = makeFolder(root + QStringLiteral("/work"));
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        // QSettings remembers the user folder from its first use in the process;
        // tell it again for every test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        // Files a test writes by relative path land in the temporary root.
        g_previousDirectory = QDir::currentPath();
        QDir::setCurrent(work);
        g_scratchCounter = 0;
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        // Objects given to deleteLater() are destroyed now, while the folders they may use still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(g_previousDirectory);
        // Tests may leave read-only folders behind; make them removable.
        if (g_root)
            makeOwnerWritable(g_root->path());
        g_root.reset();
    }
};

} // namespace

namespace TestEnvironment {

void install()
{
    // The listener list takes ownership of the pointer.
    testing::UnitTest::GetInstance()->listeners().Append(new IsolatedHomeListener);
}

QString home()
{
    return qEnvironmentVariable("HOME");
}

QString scratch()
{
    // Numbering restarts with each test, so the first call gives scratch-1.
    return makeFolder(g_root->path() + QStringLiteral("/scratch-%1").arg(++g_scratchCounter));
}

// The condition is tested before the deadline, so it is tried at least once even with a timeout of
// 0.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() does not deliver deferred deletes posted at this loop level, so a
        // condition waiting for an object to go would otherwise time out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

// Uses the full time whatever happens, which suits checks that something does not occur. Unlike
// waitUntil() it does not send deferred deletes itself.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

QString dataPath(const QString &relative)
{
    // The macro must expand to a string literal, since it is joined to "/" at compile time.
    return QStringLiteral(MOSSVANE_TEST_DATA "/") + relative;
}

} // namespace TestEnvironment
