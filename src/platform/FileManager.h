#pragma once

#include <QString>

// Showing a file to the user in the desktop's file manager.
namespace FileManager {

// Asks the file manager (org.freedesktop.FileManager1) to show the folder
// holding `path` with the item selected. When no file manager answers on the
// session bus, the containing folder is opened with the desktop's handler for
// folders instead. Returns at once; the answer is awaited in the event loop.
void reveal(const QString &path);

} // namespace FileManager
