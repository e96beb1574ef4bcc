#include "platform/DesktopColorScheme.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A session bus of the test's own, so that no desktop's settings are touched.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead())
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateSessionBus()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    QString address;

private:
    QProcess m_daemon;
};

TEST(DesktopColorScheme, AChangeOfTheDesktopsColourSchemeIsHeard)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());

    QDBusConnection portal = QDBusConnection::connectToBus(bus.address, QStringLiteral("portal"));
    ASSERT_TRUE(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    DesktopColorScheme scheme;
    QSignalSpy changed(&scheme, &DesktopColorScheme::changed);
    const auto settingChanged = [&](const QString &nameSpace, const QString &key) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(QVariant::fromValue(1u)));
        portal.send(signal);
    };

    settingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("font-name"));
    settingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return changed.count() > 0; }));
    TestEnvironment::spin(100);
    EXPECT_EQ(changed.count(), 1) << "other settings are no colour scheme change";
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

} // namespace
