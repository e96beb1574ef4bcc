#pragma once

#include "PlainTextView.h"

#include <QAbstractUndoItem>
#include <QPointer>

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
