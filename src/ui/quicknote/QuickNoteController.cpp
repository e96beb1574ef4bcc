/*
 * Shows one floating note panel at a time and saves its text when it closes. Esc, toggle and
 * quitting all go through the panel's close(), which asks shouldClose; that runs windowWillClose
 * to write the text and, if the panel may go, schedules its deletion and clears the pointers.
 * After a failed write the id of the note made for the text is kept, so the next try writes to
 * that note instead of making another.
 */
#include "QuickNoteController.h"

#include "app/AppState.h"
#include "store/UnicodeText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

QuickNoteController &QuickNoteController::shared()
{
    static QuickNoteController controller;
    return controller;
}

void QuickNoteController::setState(AppState *state)
{
    m_state = state;
}

void QuickNoteController::toggle()
{
    if (m_panel)
        m_panel->close();
    else
        show();
}

void QuickNoteController::closeForQuit()
{
    // The event loop may not run again to take the closed panel away.
    const QPointer<QuickNotePanel> panel = m_panel;
    if (!panel)
        return;
    m_quitting = true;
    panel->close();
    m_quitting = false;
    // A successful close has already cleared m_panel, hence the local pointer. Deleting the panel
    // directly also cancels its pending deleteLater.
    delete panel;
}

void QuickNoteController::show()
{
    auto *panel = new QuickNotePanel;
    auto *view = new PlainTextView(panel);
    view->applyPlainConfiguration();
    // Blanks and line breaks are marked as in the main editor: when the user
    // asked for them. A paste is cleaned up as there too.
    if (AppState *state = m_state) {
        view->setPasteSettings(&state->settings());
        view->setShowInvisibles(state->showInvisibles());
        // With the view as context object the connection ends when the view is destroyed, so the
        // captured pointer is not used after that.
        connect(state, &AppState::showInvisiblesChanged, view,
                [state, view] { view->setShowInvisibles(state->showInvisibles()); });
    }
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QPointer<QuickNotePanel> weakPanel(panel);
    view->onEscape = [weakPanel] {
        if (weakPanel)
            weakPanel->close();
    };
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    panel->shouldClose = [this] {
        if (!windowWillClose())
            return false;
        // This runs inside the panel's own closeEvent, from a function the panel stores, so
        // deleting it at once would destroy both while in use.
        m_panel->deleteLater();
        m_panel = nullptr;
        m_textView = nullptr;
        return true;
    };
    m_panel = panel;
    m_textView = view;

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), panel->size());
        frame.moveCenter(screen->availableGeometry().center());
        panel->move(frame.topLeft());
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
    view->setFocus();
}

bool QuickNoteController::windowWillClose()
{
    const QString text = m_textView ? m_textView->string() : QString();
    AppState *state = m_state;
    if (UnicodeText::trimmedWhitespaceAndNewlines(text).isEmpty() || !state)
        return true;
    NoteStore &store = state->store();
    // The note left from a failed try is reused if the store still has it; otherwise a new one is
    // created.
    std::optional<Note> note = m_unsavedNoteID ? store.note(*m_unsavedNoteID) : std::nullopt;
    if (!note)
        note = store.createNote(std::nullopt);
    if (const std::optional<QString> failure = store.save(text, note->id)) {
        m_unsavedNoteID = note->id;
        state->showNotice(tr("Не удалось сохранить: ") + *failure);
        return m_quitting;
    }
    m_unsavedNoteID.reset();
    store.renameIfNeeded(note->id);
    return true;
}
