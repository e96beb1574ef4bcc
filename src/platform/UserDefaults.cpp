#include "UserDefaults.h"

#include <QSettings>

#include <cmath>

namespace {

// A fresh QSettings per call is cheap (Qt caches the parsed file) and picks up
// a changed settings path, which tests rely on.
QSettings settings()
{
    // The native format is an INI file on Linux, named ".conf" as Qt
    // programs here name theirs; QSettings::IniFormat would name it ".ini".
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Mossvane"),
                     QStringLiteral("Mossvane"));
}

std::optional<bool> boolFromText(const QString &text)
{
    const QString lowered = text.trimmed().toLower();
    if (lowered == u"true" || lowered == u"yes")
        return true;
    if (lowered == u"false" || lowered == u"no")
        return false;
    // toDouble also takes "nan" and "inf", which are no numbers a yes or no
    // is written as.
    bool isNumber = false;
    const double value = lowered.toDouble(&isNumber);
    if (isNumber && std::isfinite(value))
        return value != 0;
    return std::nullopt;
}

} // namespace

namespace UserDefaults {

std::optional<QVariant> object(const QString &key)
{
    const QSettings s = settings();
    if (!s.contains(key))
        return std::nullopt;
    return s.value(key);
}

void set(const QString &key, const QVariant &value)
{
    QSettings s = settings();
    s.setValue(key, value);
    s.sync();
}

void remove(const QString &key)
{
    QSettings s = settings();
    s.remove(key);
    s.sync();
}

std::optional<QString> string(const QString &key)
{
    const auto value = object(key);
    if (!value)
        return std::nullopt;
    if (value->typeId() == QMetaType::QStringList)
        return std::nullopt;
    return value->toString();
}

std::optional<QByteArray> data(const QString &key)
{
    const auto value = object(key);
    if (!value)
        return std::nullopt;
    if (value->typeId() == QMetaType::QByteArray)
        return value->toByteArray();
    return value->toString().toUtf8();
}

bool boolean(const QString &key)
{
    const auto value = object(key);
    if (!value)
        return false;
    if (value->typeId() == QMetaType::Bool)
        return value->toBool();
    return boolFromText(value->toString()).value_or(false);
}

double number(const QString &key)
{
    const auto value = object(key);
    if (!value)
        return 0;
    bool ok = false;
    const double number = value->toString().trimmed().toDouble(&ok);
    if (ok)
        return number;
    if (const auto flag = boolFromText(value->toString()))
        return *flag ? 1 : 0;
    return 0;
}

QString filePath()
{
    return settings().fileName();
}

} // namespace UserDefaults
