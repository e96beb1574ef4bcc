#pragma once

#include "app/AppState.h"
#include "app/EditorTextView.h"
#include "support/NoteFiles.h"

#include <QObject>
#include <QString>

#include <memory>

namespace AppTestSupport {

// The default notes folder inside the test's own home, made if missing.
QString notesFolder();

using NoteFiles::writeNote;

// A state whose thresholds are small enough for tests to reach.
AppState::Thresholds smallThresholds();

std::unique_ptr<AppState> makeState(const AppState::Thresholds &thresholds = smallThresholds());

// The title of every tab, in order.
QStringList tabTitles(const AppState &state);

} // namespace AppTestSupport

// A text view standing in for the editor's: a text, a scroll position and a
// selection, with no widget behind them.
class TestTextView : public QObject, public EditorTextView
{
public:
    explicit TestTextView(QString text = {})
        : text(std::move(text))
    {
    }

    QObject *viewObject() override { return this; }
    QString string() const override
    {
        ++wholeReads;
        return text;
    }
    qsizetype length() const override { return text.size(); }
    QString substring(TextRange range) const override { return text.mid(range.location, range.length); }
    std::optional<ScrollGeometry> scrollGeometry() const override { return geometry; }
    void scrollToOffset(double y) override { scrolledTo = y; }
    TextRange selectedRange() const override
    {
        return selection.first < 0 ? TextRange {} : TextRange {selection.first, selection.second};
    }
    void selectRange(qsizetype start, qsizetype length) override { selection = {start, length}; }
    void scrollRangeToVisible(qsizetype start, qsizetype length) override { revealed = {start, length}; }
    void focusView() override { focused = true; }
    bool isEditable() const override { return editable; }
    bool hasWindow() const override { return inWindow; }
    void insertText(const QString &inserted, TextRange range) override
    {
        if (!editable)
            return;
        text.replace(range.location, range.length, inserted);
        ++edits;
    }
    void replaceAllText(const QString &replacement) override
    {
        if (!editable)
            return;
        text = replacement;
        ++edits;
    }
    void applyHighlights(const QList<TextRange> &matches, std::optional<qsizetype> currentIndex) override
    {
        highlights = matches;
        currentHighlight = currentIndex;
    }

    QString text;
    std::optional<ScrollGeometry> geometry;
    std::optional<double> scrolledTo;
    std::pair<qsizetype, qsizetype> selection {-1, -1};
    std::pair<qsizetype, qsizetype> revealed {-1, -1};
    bool focused = false;
    bool editable = true;
    bool inWindow = true;
    int edits = 0;
    mutable int wholeReads = 0;
    QList<TextRange> highlights;
    std::optional<qsizetype> currentHighlight;
};

// Stands in for the editor: shows every text the state loads, as the real one
// does when the load generation changes, and reports typing.
class TestEditor
{
public:
    explicit TestEditor(AppState &state)
        : m_state(state)
    {
        state.findModel().setTextView(&m_view);
        QObject::connect(&state.document(), &OpenDocument::loadGenerationChanged, &m_view,
                         [this] { m_view.text = m_state.currentText(); });
        m_view.text = state.currentText();
    }

    void type(const QString &text)
    {
        m_view.text = text;
        m_state.editorTextDidChange();
    }

    QString text() const { return m_view.text; }

private:
    AppState &m_state;
    TestTextView m_view;
};
