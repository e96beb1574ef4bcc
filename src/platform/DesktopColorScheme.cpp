/*
 * Reads the desktop's colour preference from the settings portal over the session bus and reports
 * when it may have changed. The constructor subscribes to the portal's signal, and
 * settingChanged() narrows that to the one key and emits changed() without a value. A receiver
 * gets the new preference by calling read(), which asks the portal afresh and needs no object.
 */
#include "DesktopColorScheme.h"

#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A missing portal must not hold up start-up.
constexpr int replyTimeoutMs = 300;

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrapped(QVariant value)
{
    // Peels one layer per pass and stops at the first value that is not a QDBusVariant, so a bare
    // value comes back as it is.
    while (value.canConvert<QDBusVariant>() && value.typeId() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<DesktopColorScheme::Preference> preferenceFrom(const QVariant &wrapped)
{
    const QVariant value = unwrapped(wrapped);
    bool ok = false;
    const uint code = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    // Codes other than 1 and 2, such as 0 or 3, count as no preference; only a value that is no
    // number gives nothing.
    switch (code) {
    case 1:
        return DesktopColorScheme::Preference::dark;
    case 2:
        return DesktopColorScheme::Preference::light;
    default:
        return DesktopColorScheme::Preference::noPreference;
    }
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent)
    : QObject(parent)
{
    if (!SessionBus::expected())
        return;
    // The bus matches a signal to a slot only through registered argument
    // types; unregistered, the connection is refused without a word.
    qRegisterMetaType<QDBusVariant>();
    // SLOT() is looked up by its text at run time, so a change to the slot's name or argument
    // types must be made here too.
    QDBusConnection::sessionBus().connect(portalService, portalPath, settingsInterface,
                                          QStringLiteral("SettingChanged"), this,
                                          SLOT(settingChanged(QString, QString, QDBusVariant)));
}

std::optional<DesktopColorScheme::Preference> DesktopColorScheme::read()
{
    if (!SessionBus::expected())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage request = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                          QStringLiteral("Read"));
    request << appearanceNamespace << colorSchemeKey;
    // Blocks the calling thread for at most 300 ms; a timeout comes back as an error message,
    // which the type check below turns into nothing.
    const QDBusMessage reply = bus.call(request, QDBus::Block, replyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return preferenceFrom(reply.arguments().constFirst());
}

void DesktopColorScheme::settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &)
{
    // The portal sends this signal for its other settings as well.
    if (nameSpace == appearanceNamespace && key == colorSchemeKey)
        Q_EMIT changed();
}
