#include "UserDefaults.h"

#include "SettingsFileGuard.h"
#include "SystemLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>

#include <cmath>

namespace {

QSettings openSettings()
{
    // The native format is an INI file on Linux, named ".conf" as Qt
    // programs here name theirs; QSettings::IniFormat would name it ".ini".
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Mossvane"),
                     QStringLiteral("Mossvane"));
}

// Takes the values the program never writes out of the file before the
// settings reader decodes any of it; once for each version of the file.
void guardFile(const QString &path)
{
    static QMutex mutex;
    static QString checkedPath;
    static qint64 checkedSize = -1;
    static QDateTime checkedAt;
    const QMutexLocker lock(&mutex);
    QFileInfo info(path);
    if (!info.exists() || (path == checkedPath && info.size() == checkedSize && info.lastModified() == checkedAt))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const SettingsFileGuard::Result guarded = SettingsFileGuard::withoutForeignValues(file.readAll());
    file.close();
    if (!guarded.refusedKeys.isEmpty()) {
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(guarded.text) == guarded.text.size() && out.commit()) {
            for (const QByteArray &key : guarded.refusedKeys)
                SystemLog::write(u"Mossvane: settings value dropped, it is not one the program writes: " +
                                 QString::fromUtf8(key));
        }
        info.refresh();
    }
    checkedPath = path;
    checkedSize = info.size();
    checkedAt = info.lastModified();
}

// A fresh QSettings per call is cheap (Qt caches the parsed file) and picks up
// a changed settings path, which tests rely on.
QSettings settings()
{
    // Made only to learn the path: the reader decodes values on first use.
    guardFile(openSettings().fileName());
    return openSettings();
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
    return openSettings().fileName();
}

} // namespace UserDefaults
