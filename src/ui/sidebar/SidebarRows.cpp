/*
 * Builds the sidebar's row list and answers small questions about notes and drops, using only the
 * values passed in. build sets the order of sections, while sameItem lets a caller compare two
 * built lists by identity instead of by text. droppedIDs and moveTargets serve the two ways of
 * moving a note, by drag and by menu.
 */
#include "SidebarRows.h"

#include "store/UnicodeText.h"

#include <QHash>

namespace {

constexpr qsizetype uuidTextLength = 36;

QString tr(const char *text)
{
    return QCoreApplication::translate("SidebarView", text);
}

SidebarRows::Row header(SidebarRows::Row::Kind kind, const QString &text, const QString &folder = {})
{
    SidebarRows::Row row;
    row.kind = kind;
    row.text = text;
    row.folder = folder;
    return row;
}

SidebarRows::Row noteRow(const Note &note)
{
    SidebarRows::Row row;
    row.kind = SidebarRows::Row::Kind::note;
    row.note = note;
    return row;
}

} // namespace

namespace SidebarRows {

bool Row::sameItem(const Row &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::fileTab:
        return tabID == other.tabID;
    case Kind::note:
        return note.id == other.note.id;
    case Kind::folderHeader:
        return folder == other.folder;
    // The remaining headers carry no identity beyond their kind, since build adds each of them at
    // most once.
    default:
        return true;
    }
}

bool isSearching(const QString &query)
{
    return !UnicodeText::trimmedWhitespace(query).isEmpty();
}

QList<Row> build(const QList<FileTab> &fileTabs, const std::optional<QUuid> &activeTabID, const QList<Note> &notes,
                 const QStringList &folders, bool searching, const QList<Note> &filteredNotes)
{
    QList<Row> rows;
    rows.reserve(fileTabs.size() + notes.size() + folders.size() + 3);
    if (!fileTabs.isEmpty()) {
        rows.append(header(Row::Kind::openFilesHeader, tr("Открытые файлы")));
        for (const FileTab &tab : fileTabs) {
            Row row;
            row.kind = Row::Kind::fileTab;
            row.text = tab.title;
            row.tabID = tab.id;
            // With no active tab the optional is empty and equals no id, so no row is marked.
            row.isActive = activeTabID == tab.id;
            rows.append(row);
        }
    }
    if (searching) {
        rows.append(header(Row::Kind::searchHeader, tr("Заметки")));
        for (const Note &note : filteredNotes)
            rows.append(noteRow(note));
        return rows;
    }
    // One pass over the notes, however many folders there are.
    QHash<QString, QList<const Note *>> inFolder;
    rows.append(header(Row::Kind::rootHeader, tr("Заметки")));
    // Notes of the root become rows at once, under the header just added; the others wait as
    // pointers into `notes`, which stays alive for the whole call, so a Note is copied only into
    // its row.
    for (const Note &note : notes) {
        if (note.folder)
            inFolder[*note.folder].append(&note);
        else
            rows.append(noteRow(note));
    }
    for (const QString &folder : folders) {
        rows.append(header(Row::Kind::folderHeader, folder, folder));
        // value() gives an empty list for a folder without notes. A note whose folder is not in
        // `folders` gets no row.
        for (const Note *note : inFolder.value(folder))
            rows.append(noteRow(*note));
    }
    return rows;
}

QString previewText(const Note &note)
{
    if (!note.preview.isEmpty())
        return note.preview;
    // An empty preview alone doesn't mean an empty note: with 12 bytes it gets the first text,
    // with 0 bytes the second.
    return note.byteSize != 0 ? tr("Нет дополнительного текста") : tr("Пусто");
}

QList<std::optional<QString>> moveTargets(const Note &note, const QStringList &folders)
{
    QList<std::optional<QString>> targets;
    if (note.folder)
        targets.append(std::nullopt);
    for (const QString &folder : folders) {
        // An empty optional differs from any string, so a root note is offered each folder. With
        // folders A and B, a note in B gets the root and A, a note in the root gets A and B.
        if (folder != note.folder)
            targets.append(folder);
    }
    return targets;
}

QList<QUuid> droppedIDs(const QStringList &strings)
{
    QList<QUuid> ids;
    for (const QString &text : strings) {
        // QUuid also parses the braced form of 38 characters, so the length is checked first. Text
        // of the right length that is no UUID parses to a null id and is dropped below; repeated
        // ids are kept.
        if (text.size() != uuidTextLength)
            continue;
        const QUuid id = QUuid::fromString(text);
        if (!id.isNull())
            ids.append(id);
    }
    return ids;
}

} // namespace SidebarRows
