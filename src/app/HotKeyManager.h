#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class X11KeyGrab;

// The global hot key that opens the quick-note panel from any application:
// one of three offered combinations, at most one registered at a time.
// Bound to the main thread.
class HotKeyManager
{
public:
    // One offered combination. `keyCode` is the Qt key and `modifiers` the
    // Qt keyboard modifiers (Meta is the Super key, as in every shortcut of
    // the program); `display` is the combination in the toolkit's native text.
    struct Combo
    {
        QString id;
        QString display;
        quint32 keyCode = 0;
        quint32 modifiers = 0;

        bool operator==(const Combo &) const = default;
    };

    // In the order the settings offer them.
    static const QList<Combo> &combos();
    // The combination with the identifier, else the first one.
    static Combo combo(const std::optional<QString> &id);

    static HotKeyManager &shared();

    HotKeyManager();
    ~HotKeyManager();

    // Replaces the registered combination with `combo`, whose presses then
    // run `action` on the main thread. False, with a log line, when the
    // combination cannot be had; nothing is registered then.
    bool registerCombo(const Combo &combo, std::function<void()> action);

    // Why the last registration failed: another client holds the
    // combination, no X server takes global keys (Wayland without X11, no
    // display), or something else; `none` after a success.
    enum class Failure { none, taken, noX11, other };
    Failure lastFailure() const { return m_lastFailure; }

private:
    std::function<void()> m_onFire;
    Failure m_lastFailure = Failure::none;
    std::unique_ptr<X11KeyGrab> m_grab;
};
