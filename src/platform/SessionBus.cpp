/*
 * Looks only at the environment and the file system, so asking neither contacts nor launches a
 * bus.
 */
#include "SessionBus.h"

#include <QFileInfo>
#include <QString>

namespace SessionBus {

bool expected()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace SessionBus
