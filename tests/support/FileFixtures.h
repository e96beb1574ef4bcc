#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

// Small files for tests that work on real folders.
namespace FileFixtures {

// Writes `bytes` to `path`, making its folder first; returns the path.
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// Writes `bytes` to `path` as writeFile() does and, when `modified` is
// given, dates its last change then; fails the test when the disk refuses.
// Returns the path.
inline QString writeDatedFile(const QString &path, const QByteArray &bytes, const std::optional<QDateTime> &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush() && (!modified || file.setFileTime(*modified, QFileDevice::FileModificationTime));
    EXPECT_TRUE(written) << "cannot write " << path.toStdString();
    return path;
}

// The bytes of `path`, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace FileFixtures
