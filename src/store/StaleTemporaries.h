#pragma once

#include <QByteArrayView>
#include <QString>

#include <chrono>

// The temporary files of the atomic writer that a killed write leaves behind:
// ".mv-<UUID>.tmp" beside a replaced file, and ".<name>.<8 hex digits>.new"
// or ".<UUID>.new" beside a new one. They are removed from the folders the
// program writes once nothing has written to them for a minute, which no
// write still under way allows.
namespace StaleTemporaries {

inline constexpr std::chrono::seconds quietAge {60};

bool isTemporaryName(QByteArrayView name);

// Removes the entry `name` of the open folder `directory` when it is a
// regular file with a temporary's name that has not changed for a minute;
// `path` names it in the log. True when it was removed.
bool removeIfStale(int directory, const char *name, const QString &path);

// Every stale temporary directly inside `folder`.
void removeIn(const QString &folder);

} // namespace StaleTemporaries
