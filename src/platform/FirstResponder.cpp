/*
 * Walks from the focus object up through its parents and invokes the first match, so the nearest
 * one wins.
 */
#include "FirstResponder.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>

namespace FirstResponder {

bool send(const char *slot)
{
    // The lookup needs the full signature, "sortLines()", while invokeMethod takes the bare name.
    const QByteArray signature = QByteArray(slot) + "()";
    for (QObject *responder = QGuiApplication::focusObject(); responder; responder = responder->parent()) {
        if (responder->metaObject()->indexOfMethod(signature.constData()) >= 0)
            return QMetaObject::invokeMethod(responder, slot);
    }
    return false;
}

} // namespace FirstResponder
