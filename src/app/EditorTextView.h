#pragma once

#include <QString>

#include <optional>

class QObject;

// What the models need of the editor's text view. The editor's view class
// implements it; the models hold it only weakly, through the find model, and
// run without any view in tests. Positions are UTF-16 units of the text.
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

    // Nothing while the view is not inside a scrolling area.
    virtual std::optional<ScrollGeometry> scrollGeometry() const = 0;
    // Puts the top of the visible area at `y` of the document height.
    virtual void scrollToOffset(double y) = 0;

    virtual void selectRange(qsizetype start, qsizetype length) = 0;
    virtual void scrollRangeToVisible(qsizetype start, qsizetype length) = 0;
    virtual void focusView() = 0;
};
