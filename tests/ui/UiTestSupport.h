#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace UiTestSupport {

// Types `text` into `target` one character at a time, as a keyboard with the
// right layout would (QTest::keyClicks cannot send Cyrillic).
inline void typeText(QWidget *target, const QString &text)
{
    // By code point, so that a character outside the basic plane arrives as
    // one key press, as a keyboard sends it.
    for (const uint codePoint : text.toUcs4()) {
        const bool lineBreak = codePoint == u'\n';
        const int key = lineBreak ? Qt::Key_Return : 0;
        const QString typed =
            lineBreak ? QStringLiteral("\r") : QString::fromUcs4(reinterpret_cast<const char32_t *>(&codePoint), 1);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(target, &release);
    }
}

inline void pressKey(QWidget *target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace UiTestSupport
