#pragma once

#include "QuickNotePanel.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <optional>

#include "editor/PlainTextView.h"

class AppState;

// The quick note: a floating panel with a text view of its own; when it
// closes, its text (unless blank) becomes a new note in the notes root,
// named after its title at once. A text that cannot be written stays in the
// open panel, with a notice saying why.
class QuickNoteController : public QObject
{
    Q_OBJECT

public:
    static QuickNoteController &shared();

    // The state whose notes store takes the texts and whose invisibles
    // switch the panel follows, handed in by the program's entry; without
    // one a closed panel's text is dropped.
    void setState(AppState *state);

    // Closes the panel when it is open, else shows a new, empty one.
    void toggle();
    // Closes the panel, its text saved as on any close; while quitting a
    // text that cannot be written does not keep it open.
    void closeForQuit();

    QuickNotePanel *panel() const { return m_panel; }
    PlainTextView *textView() const { return m_textView; }

private:
    void show();
    // Saves the text; false when the panel must stay open.
    bool windowWillClose();

    QPointer<AppState> m_state;
    QPointer<QuickNotePanel> m_panel;
    QPointer<PlainTextView> m_textView;
    bool m_quitting = false;
    // The note made for a text whose write failed, written on the next try.
    std::optional<QUuid> m_unsavedNoteID;
};
