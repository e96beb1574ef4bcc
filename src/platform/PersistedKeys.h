#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Every key the program keeps in the user defaults.
enum class PersistedKey {
    editorFontName,
    editorFontSize,
    quickNoteHotKey,
    cleanupQuotes,
    cleanupDashes,
    cleanupTrimTrailing,
    cleanupCollapseBlank,
    appearanceMode,
    showLineNumbers,
    showMinimap,
    session,
    notesFolderBookmark,
    unsavedTextKeptAt,
};

// The persisted keys, from one table (in the .cpp): each key's name, the
// value it has while nothing usable is stored under it, and the rule its
// stored value is read back by. Whoever owns a setting reads and writes it
// through here.
namespace PersistedKeys {

const QString &name(PersistedKey key);
// Invalid where the key has no default: its owner goes without.
QVariant fallback(PersistedKey key);

// The stored value as the key's rule reads it; nothing when the key is
// absent or the rule takes nothing of what it holds.
std::optional<QVariant> stored(PersistedKey key);
// The stored value, else the key's default.
QVariant value(PersistedKey key);

void write(PersistedKey key, const QVariant &value);
void remove(PersistedKey key);

} // namespace PersistedKeys
