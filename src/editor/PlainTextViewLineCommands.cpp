/*
 * Each slot here passes one function of LineCommands to applyLineCommand(), which gives it the
 * logical text and selection and carries the edit it returns into the document. The function works
 * on logical positions only; they are converted just before the cursor is set, so a line held in
 * several display blocks is still one line to it. Nothing is changed until the function has
 * answered, so a command that yields no edit leaves text, selection and undo history alone.
 */
#include "PlainTextView.h"
#include "PlainTextViewSelectionStep.h"

#include <QTextCursor>
#include <QThread>

// The line commands: each one change of the text as one undo step, the
// selection put back by undo and redo.

void PlainTextView::moveLineUp()
{
    applyLineCommand(&LineCommands::moveLineUp);
}

void PlainTextView::moveLineDown()
{
    applyLineCommand(&LineCommands::moveLineDown);
}

void PlainTextView::duplicateLine()
{
    applyLineCommand(&LineCommands::duplicateLine);
}

void PlainTextView::deleteLine()
{
    applyLineCommand(&LineCommands::deleteLine);
}

void PlainTextView::sortLines()
{
    applyLineCommand(&LineCommands::sortLines);
}

void PlainTextView::removeDuplicateLines()
{
    applyLineCommand(&LineCommands::removeDuplicateLines);
}

void PlainTextView::trimTrailingWhitespace()
{
    applyLineCommand(&LineCommands::trimTrailingWhitespace);
}

void PlainTextView::collapseBlankLines()
{
    applyLineCommand(&LineCommands::collapseBlankLines);
}

void PlainTextView::uppercaseSelection()
{
    applyLineCommand(&LineCommands::uppercaseSelection);
}

void PlainTextView::lowercaseSelection()
{
    applyLineCommand(&LineCommands::lowercaseSelection);
}

void PlainTextView::applyLineCommand(std::optional<LineCommands::Edit> (*command)(const QString &, TextRange))
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (isReadOnly())
        return;
    const TextRange before = selectedRange();
    const std::optional<LineCommands::Edit> edit = command(string(), before);
    if (!edit)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(int(toDocumentPosition(edit->replaced.location)));
    cursor.setPosition(int(toDocumentPosition(edit->replaced.end())), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    // Inside the edit block, so that the item and the text change are undone and redone together.
    document()->appendUndoItem(new SelectionStep(this, before, edit->selection));
    insertLogical(cursor, edit->replacement);
    cursor.endEditBlock();
    selectRange(edit->selection.location, edit->selection.length);
    ensureCursorVisible();
}
