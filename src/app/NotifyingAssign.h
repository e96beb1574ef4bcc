#pragma once

// Stores `value` in `field` and emits `object`'s signal `changed`, only when
// the two differ: the observable models notify real changes alone.
template<typename Object, typename T>
void notifyingAssign(Object &object, T &field, const T &value, void (Object::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(object.*changed)();
}
