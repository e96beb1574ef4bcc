#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace UiTestSupport {

// Types `text` into `target` one character at a time, as a keyboard with the
// right layout would (QTest::keyClicks cannot send Cyrillic).
inline void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        const int key = c == u'\n' ? Qt::Key_Return : 0;
        const QString typed = c == u'\n' ? QStringLiteral("\r") : QString(c);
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

// Saves what `widget` shows as <build>/screenshots/<name>.png.
inline void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    widget->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace UiTestSupport
