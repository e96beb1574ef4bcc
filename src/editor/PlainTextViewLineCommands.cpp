#include "PlainTextView.h"

#include <QAbstractUndoItem>
#include <QPointer>
#include <QTextCursor>
#include <QThread>

#include <algorithm>

// The application's edits (the line commands, a whole-text replacement):
// each one change of the text as one undo step, the selection put back by
// undo and redo.

// Puts the selection back where it was before an application's edit (a
// whole-text replacement, a line command) when that is undone, and where the
// edit left it when it is redone: the document itself would put the caret at
// the end of the changed text.
class PlainTextView::SelectionStep : public QAbstractUndoItem
{
public:
    SelectionStep(PlainTextView *view, TextRange before, TextRange after)
        : m_view(view)
        , m_before(before)
        , m_after(after)
    {
    }

    void undo() override
    {
        if (m_view)
            m_view->m_pendingSelection = m_before;
    }

    void redo() override
    {
        if (m_view)
            m_view->m_pendingSelection = m_after;
    }

private:
    QPointer<PlainTextView> m_view;
    TextRange m_before;
    TextRange m_after;
};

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
    cursor.setPosition(int(m_text->toDocument(edit->replaced.location)));
    cursor.setPosition(int(m_text->toDocument(edit->replaced.end())), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    document()->appendUndoItem(new SelectionStep(this, before, edit->selection));
    m_text->insert(cursor, edit->replacement);
    cursor.endEditBlock();
    selectRange(edit->selection.location, edit->selection.length);
    ensureCursorVisible();
}

void PlainTextView::replaceAllText(const QString &text)
{
    if (isReadOnly())
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    // First in the step, so undone last: the caret goes back once the old
    // text is there.
    document()->appendUndoItem(new SelectionStep(this, TextRange {selectedRange().location, 0}, TextRange {}));
    cursor.select(QTextCursor::Document);
    m_text->insert(cursor, text);
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void PlainTextView::undo()
{
    QPlainTextEdit::undo();
    applyPendingSelection();
}

void PlainTextView::redo()
{
    QPlainTextEdit::redo();
    applyPendingSelection();
}

void PlainTextView::applyPendingSelection()
{
    if (!m_pendingSelection)
        return;
    const qsizetype n = length();
    const qsizetype start = std::min(m_pendingSelection->location, n);
    const qsizetype end = std::min(m_pendingSelection->end(), n);
    m_pendingSelection.reset();
    selectRange(start, end - start);
}
