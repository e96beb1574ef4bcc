#pragma once

#include "editor/PlainTextView.h"

#include <QString>

#include <memory>

// A text view as the editor builds it, shown offscreen, and the ways a person
// works with it.
namespace ViewTestSupport {

std::unique_ptr<PlainTextView> makeView(const QString &text = {}, QSize size = QSize(640, 420));

// Types `text` as key events carrying it (Cyrillic included).
void type(QWidget *widget, const QString &text);
void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The cell of the character at logical `position`, in viewport coordinates:
// from its left edge to the next character's.
QRect cellOf(const PlainTextView &view, qsizetype position);

// The caret as a logical position.
qsizetype caret(const PlainTextView &view);
void putCaret(PlainTextView &view, qsizetype logical);

} // namespace ViewTestSupport
