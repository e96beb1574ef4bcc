/*
 * Plays the desktop portal on a private session bus and checks that DesktopColorScheme reports a
 * change of the colour scheme and not one of the font name. The bus address goes into the
 * environment before the scheme is built, so that it listens on that bus and not on the user's
 * own.
 */
#include "platform/DesktopColorScheme.h"

#include "support/PrivateSessionBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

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
        // Wrapped in QDBusVariant, the value travels as a D-Bus variant and not as a bare number.
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(QVariant::fromValue(1u)));
        portal.send(signal);
    };

    // Sent first, so a wrongly counted font change would arrive before the real one and make the
    // count 2.
    settingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("font-name"));
    settingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return changed.count() > 0; }));
    TestEnvironment::spin(100);
    EXPECT_EQ(changed.count(), 1) << "other settings are no colour scheme change";
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

} // namespace
