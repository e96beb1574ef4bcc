#pragma once

#include "store/Note.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What the sidebar lists, as one flat run of rows: section headers followed
// by their rows. Pure: built from values the models hold, so it is tested
// without widgets.
namespace SidebarRows {

struct FileTab
{
    QUuid id;
    QString title;
};

struct Row
{
    enum class Kind {
        openFilesHeader, // "Открытые файлы"
        rootHeader,      // "Заметки" above the notes of the root; takes drops
        folderHeader,    // a subfolder's name; takes drops
        searchHeader,    // "Заметки" above the search results; takes no drops
        fileTab,
        note,
    };

    Kind kind = Kind::note;
    // The header's text, the file tab's title.
    QString text;
    // The file tab's id.
    QUuid tabID;
    bool isActive = false;
    // The folder header's folder.
    QString folder;
    // The note of a note row.
    Note note;

    bool takesDrops() const { return kind == Kind::rootHeader || kind == Kind::folderHeader; }
    // The same kind of row for the same tab, note or folder: the list keeps
    // its place when only texts changed.
    bool sameItem(const Row &other) const;
};

// A query of white space alone (spaces and tabs) is no search.
bool isSearching(const QString &query);

// The open files (when there are any), then either the search results under
// one header, or the root's notes and each subfolder's notes under their
// headers, in the order of `folders`; every section keeps the order of
// `notes`. A subfolder without notes still has its header.
QList<Row> build(const QList<FileTab> &fileTabs, const std::optional<QUuid> &activeTabID, const QList<Note> &notes,
                 const QStringList &folders, bool searching, const QList<Note> &filteredNotes);

// The second line of a note row.
QString previewText(const Note &note);

// The folders a note can be moved to, in menu order: the root (none) first
// when the note lies in a subfolder, then every subfolder but its own.
QList<std::optional<QString>> moveTargets(const Note &note, const QStringList &folders);

// The note ids named by the strings of a drop, in order; strings that are
// no 36-character UUID text are skipped.
QList<QUuid> droppedIDs(const QStringList &strings);

} // namespace SidebarRows
