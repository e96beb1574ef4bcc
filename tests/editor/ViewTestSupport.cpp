/*
 * Builds a shown text view for tests and drives it with synthetic key events. Callers give and get
 * logical positions, which logicalText() converts to and from the document positions that
 * QTextCursor needs.
 */
#include "ViewTestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace ViewTestSupport {

std::unique_ptr<PlainTextView> makeView(const QString &text, QSize size)
{
    auto view = std::make_unique<PlainTextView>();
    view->applyPlainConfiguration();
    view->resize(size);
    view->show();
    // A missed exposure fails the test but does not stop it: the view is still filled and
    // returned.
    if (!QTest::qWaitForWindowExposed(view.get()))
        ADD_FAILURE() << "the view was never shown";
    view->setDocumentText(text);
    return view;
}

void type(QWidget *widget, const QString &text)
{
    // One press and release go out per UTF-16 unit, with key code 0, so the text alone identifies
    // the character.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, key, modifiers);
}

QRect cellOf(const PlainTextView &view, qsizetype position)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(int(view.logicalText().toDocument(position)));
    const QRect left = view.cursorRect(cursor);
    cursor.setPosition(cursor.position() + 1);
    const QRect right = view.cursorRect(cursor);
    // QRect's right edge is inclusive, hence the -1: carets at x 10 and 18 give a cell from 10 to
    // 17.
    return QRect(QPoint(left.left(), left.top()), QPoint(right.left() - 1, left.bottom()));
}

qsizetype caret(const PlainTextView &view)
{
    return view.logicalText().toLogical(view.textCursor().position());
}

void putCaret(PlainTextView &view, qsizetype logical)
{
    view.selectRange(logical, 0);
}

} // namespace ViewTestSupport
