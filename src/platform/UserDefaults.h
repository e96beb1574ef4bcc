#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The program's settings: one INI file,
// $XDG_CONFIG_HOME/Mossvane/Mossvane.conf. Every write is synced at once, so
// that a crash never loses a setting the user changed.
namespace UserDefaults {

std::optional<QVariant> object(const QString &key);
void set(const QString &key, const QVariant &value);
void remove(const QString &key);

// A missing key gives no value.
std::optional<QString> string(const QString &key);
std::optional<QByteArray> data(const QString &key);

// Numbers and "true"/"yes"/"false"/"no" convert; anything else is false.
// QVariant's own conversion takes "no" for true, hence this helper.
bool boolean(const QString &key);

// A number, or 0 when the key is missing or holds no number.
double number(const QString &key);

// The path of the settings file (for messages and tests).
QString filePath();

} // namespace UserDefaults
