/*
 * Repeats the running test in a second process of the same program under another user id, and
 * turns that process's exit into an expectation here.
 */
#include "OtherUser.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace OtherUser {

bool ranTestInChild()
{
    // Also ends the recursion: in the child the effective user is 65534, so the test body runs
    // there.
    if (::geteuid() != 0)
        return false;
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child makes its own temporary home, in the system's temporary
    // folder, which every user may write.
    child.setWorkingDirectory(QStringLiteral("/"));
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QCoreApplication::applicationFilePath(), u"--gtest_filter=" + name});
    const bool finished = child.waitForFinished(120'000);
    const QByteArray output = child.readAll();
    // A timeout or a failed start leaves finished false, so both fail the test with the child's
    // output.
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "as user 65534:\n"
        << output.toStdString();
    return true;
}

} // namespace OtherUser
