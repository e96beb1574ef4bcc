#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The notes folder a first start finds in the benchmark's throw-away home,
// and notes written into it before the measuring starts.
namespace NoteFiles {

inline QString notesFolder()
{
    return QDir::homePath() + QStringLiteral("/Documents/Notes");
}

// Writes `bytes` to the note at `relativePath` in the notes folder, making
// its folders first.
inline void writeNote(const QString &relativePath, const QByteArray &bytes)
{
    const QString path = notesFolder() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace NoteFiles
