/*
 * Climbs the parent chain and invokes the first match found by meta-object lookup; without a focus
 * object the loop never runs.
 */
#include "FirstResponder.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>

namespace FirstResponder {

bool send(const char *slot)
{
    return send(slot, QGuiApplication::focusObject());
}

bool send(const char *slot, QObject *first)
{
    // indexOfMethod needs the normalized signature, "sortLines()", while invokeMethod takes the
    // bare name.
    const QByteArray signature = QByteArray(slot) + "()";
    for (QObject *responder = first; responder; responder = responder->parent()) {
        if (responder->metaObject()->indexOfMethod(signature.constData()) >= 0)
            return QMetaObject::invokeMethod(responder, slot);
    }
    return false;
}

} // namespace FirstResponder
