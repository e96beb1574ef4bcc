#pragma once

#include <QObject>

#include <optional>

class QDBusVariant;

// The desktop's light or dark preference, as the freedesktop settings portal
// reports it ("org.freedesktop.appearance" "color-scheme").
class DesktopColorScheme : public QObject
{
    Q_OBJECT

public:
    enum class Preference { noPreference, dark, light };

    // Listens for changes of the setting while the object lives.
    explicit DesktopColorScheme(QObject *parent = nullptr);

    // Nothing when no portal answers (no session bus, no portal service).
    static std::optional<Preference> read();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};
