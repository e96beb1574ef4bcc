#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The one table of the program's keyboard shortcuts. The menus bind them, the
// palette shows them beside its commands and the shortcut reference lists
// them; every text shown to the user is the platform's native text.
namespace Shortcuts {

enum class Command {
    palette,
    newNote,
    newTab,
    openFile,
    saveAs,
    closeTab,
    nextTab,
    previousTab,
    quickNote,
    find,
    findAndReplace,
    findNext,
    findPrevious,
    moveLineUp,
    moveLineDown,
    duplicateLine,
    deleteLine,
    showInvisibles,
    save,
    goToLine,
    shortcutReference,
    settings,
    quit,
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
};

// The sections of the shortcut reference; `none` for a command it leaves out.
enum class Section { none, basics, find, lines, view };

struct Entry
{
    Command command;
    // All are bound; the first is the one shown. The later ones stand in for
    // combinations that some keyboard layouts cannot type (on the Russian
    // layout Ctrl+Shift+] and [ never arrive, and Ctrl+Shift+/ arrives as a
    // comma).
    QList<QKeySequence> sequences;
    Section section;
    // The reference's line for the command, untranslated; consecutive
    // entries sharing it make one line ("Ctrl+N / Ctrl+T"). Null when the
    // reference leaves the command out.
    const char *title;
};

// Every command, the reference's lines first and in its order. The quick
// note's line has no sequence: its keys are the global hot key the user
// chose in the settings.
const QList<Entry> &table();

const Entry &entry(Command command);

// The native text of the command's first sequence; empty when it has none.
QString text(Command command);

// The line's title through the translation lookup.
QString title(const Entry &entry);

// "Основное", "Поиск", "Строки", "Вид"; empty for `none`.
QString sectionTitle(Section section);

} // namespace Shortcuts
