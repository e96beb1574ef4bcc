#pragma once

#include "TextRange.h"

#include <QList>
#include <QString>

#include <optional>

class QObject;

// What the models need of the editor's text view. The editor's view class
// implements it; the models hold it only weakly, through the find model, and
// run without any view in tests. Positions are UTF-16 units of the text the
// models see (a long line is one line here, however the view displays it).
class EditorTextView
{
public:
    struct ScrollGeometry
    {
        double documentHeight = 0; // the height of the whole laid-out text
        double visibleHeight = 0;  // the height of the visible part
    };

    virtual ~EditorTextView() = default;

    // The object whose destruction ends the weak reference.
    virtual QObject *viewObject() = 0;

    // The whole current text, line breaks as LF.
    virtual QString string() const = 0;
    // The length of `string()`, without building it.
    virtual qsizetype length() const = 0;
    // The part `range` of `string()`, without building the rest.
    virtual QString substring(TextRange range) const = 0;

    // Nothing while the view is not inside a scrolling area.
    virtual std::optional<ScrollGeometry> scrollGeometry() const = 0;
    // Puts the top of the visible area at `y` of the document height.
    virtual void scrollToOffset(double y) = 0;

    virtual TextRange selectedRange() const = 0;
    virtual void selectRange(qsizetype start, qsizetype length) = 0;
    virtual void scrollRangeToVisible(qsizetype start, qsizetype length) = 0;
    virtual void focusView() = 0;

    // Whether the user may change the text.
    virtual bool isEditable() const = 0;
    // Whether the view is shown inside a window, so that it can take focus.
    virtual bool hasWindow() const = 0;

    // Puts `text` in place of `range` as typing does: one undo step, reported
    // as an edit of the document. Nothing happens when the view is not
    // editable.
    virtual void insertText(const QString &text, TextRange range) = 0;
    // Replaces the whole text as one undo step, the caret at the start;
    // nothing happens when the view is not editable.
    virtual void replaceAllText(const QString &text) = 0;

    // Display-only marks for find matches, the current one set apart; never
    // an edit, never an undo step.
    virtual void applyHighlights(const QList<TextRange> &matches, std::optional<qsizetype> currentIndex) = 0;
};
