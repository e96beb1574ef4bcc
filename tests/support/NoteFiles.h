#pragma once

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The notes folder a first start finds ("Notes" in the Documents folder of
// the test's own home) and notes written into it as another program would.
namespace NoteFiles {

// Not created here: the store makes it on its first start.
inline QString notesFolder()
{
    return TestEnvironment::home() + QStringLiteral("/Documents/Notes");
}

// When a written note was last modified.
struct Modified
{
    // When the disk says it was written.
    Modified() = default;
    // `secondsAgo` before now, so that the store's newest-first order is known.
    Modified(int secondsAgo)
        : at(QDateTime::currentDateTime().addSecs(-secondsAgo))
    {
    }
    Modified(const QDateTime &date)
        : at(date)
    {
    }

    std::optional<QDateTime> at;
};

// Writes `bytes` to the note at `relativePath` in the notes folder, making
// its folders first, and dates it; fails the test when the disk refuses.
// Returns the note's path.
inline QString writeNote(const QString &relativePath, const QByteArray &bytes, const Modified &modified = {})
{
    return FileFixtures::writeDatedFile(notesFolder() + u'/' + relativePath, bytes, modified.at);
}

} // namespace NoteFiles
