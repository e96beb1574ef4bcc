/*
 * Keeps the panel's toggle in one process-wide slot and gives the hot key a function that reads
 * the slot at each press, so registering may come before the toggle is handed in, and replacing
 * the toggle needs no new registration.
 */
#include "QuickNote.h"

#include "AppState.h"
#include "HotKeyManager.h"

#include <QCoreApplication>

namespace {

std::function<void()> &installedToggle()
{
    static std::function<void()> toggle;
    return toggle;
}

// The combination is said to be taken only when another client holds it.
QString failureNotice(HotKeyManager::Failure failure)
{
    // Each text keeps its %1 through the translation lookup; the caller fills in the combination
    // afterwards.
    switch (failure) {
    case HotKeyManager::Failure::taken:
        return QCoreApplication::translate("QuickNote", "Не удалось зарегистрировать хоткей %1 — комбинация занята системой");
    case HotKeyManager::Failure::noX11:
        return QCoreApplication::translate(
            "QuickNote", "Не удалось зарегистрировать хоткей %1 — глобальные сочетания клавиш доступны только в сеансе X11");
    case HotKeyManager::Failure::none:
    case HotKeyManager::Failure::other:
        break;
    }
    return QCoreApplication::translate("QuickNote", "Не удалось зарегистрировать хоткей %1");
}

} // namespace

void QuickNote::setToggle(std::function<void()> toggle)
{
    installedToggle() = std::move(toggle);
}

void QuickNote::toggle()
{
    if (installedToggle())
        installedToggle()();
}

void registerQuickNoteHotKey(AppState *state, bool notifyOnFailure)
{
    const HotKeyManager::Combo combo =
        HotKeyManager::combo(state ? std::optional(state->settings().quickNoteHotKeyID()) : std::nullopt);
    HotKeyManager &manager = HotKeyManager::shared();
    // A notice needs a failed registration, the caller's wish and a state to show it: without a
    // state the failure stays silent even when `notifyOnFailure` is set.
    if (manager.registerCombo(combo, &QuickNote::toggle) || !notifyOnFailure || !state)
        return;
    state->showNotice(failureNotice(manager.lastFailure()).arg(combo.display));
}
