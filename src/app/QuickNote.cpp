/*
 * Holds one replaceable callback for the panel and binds the configured hot key to it.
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

} // namespace

void QuickNote::setToggle(std::function<void()> toggle)
{
    installedToggle() = std::move(toggle);
}

void QuickNote::toggle()
{
    // Calling an empty std::function would throw, so an uninstalled toggle is skipped.
    if (installedToggle())
        installedToggle()();
}

void registerQuickNoteHotKey(bool notifyOnFailure)
{
    AppState *state = AppState::shared();
    const HotKeyManager::Combo combo =
        HotKeyManager::combo(state ? std::optional(state->settings().quickNoteHotKeyID()) : std::nullopt);
    // Passes the forwarding function, not the installed callback, so a toggle set or replaced
    // later still takes effect.
    const bool ok = HotKeyManager::shared().registerCombo(combo, &QuickNote::toggle);
    if (!ok && notifyOnFailure && state)
        state->showNotice(QCoreApplication::translate("QuickNote", "Не удалось зарегистрировать хоткей %1 — комбинация занята системой")
                              .arg(combo.display));
}
