/*
 * Offers a fixed table of key combinations and registers one through an X11KeyGrab that is created
 * on first use and then reused. A press reaches the caller's action through m_onFire, and the
 * grab's status becomes both the return value and m_lastFailure.
 */
#include "HotKeyManager.h"

#include "platform/SystemLog.h"
#include "platform/X11KeyGrab.h"

#include <QKeySequence>

namespace {

HotKeyManager::Combo makeCombo(const char *id, Qt::Key key)
{
    const Qt::KeyboardModifiers modifiers = Qt::MetaModifier | Qt::AltModifier | Qt::ControlModifier;
    const QKeySequence sequence(QKeyCombination(modifiers, key));
    return {QString::fromLatin1(id), sequence.toString(QKeySequence::NativeText), quint32(key),
            quint32(modifiers.toInt())};
}

} // namespace

const QList<HotKeyManager::Combo> &HotKeyManager::combos()
{
    static const QList<Combo> table {
        makeCombo("ctrl-opt-cmd-n", Qt::Key_N),
        makeCombo("ctrl-opt-cmd-space", Qt::Key_Space),
        makeCombo("ctrl-opt-cmd-v", Qt::Key_V),
    };
    return table;
}

HotKeyManager::Combo HotKeyManager::combo(const std::optional<QString> &id)
{
    for (const Combo &candidate : combos()) {
        if (id && candidate.id == *id)
            return candidate;
    }
    // A missing id and an unknown one both end here, so the table must not be empty and its first
    // entry is the default.
    return combos().first();
}

HotKeyManager &HotKeyManager::shared()
{
    static HotKeyManager manager;
    return manager;
}

HotKeyManager::HotKeyManager() = default;

// Defined where X11KeyGrab is complete, since unique_ptr needs the full type to delete it.
HotKeyManager::~HotKeyManager() = default;

bool HotKeyManager::registerCombo(const Combo &combo, std::function<void()> action)
{
    m_onFire = std::move(action);
    // The callback reads m_onFire at each press, so a later registration swaps the action without
    // setting it again; an empty action makes a press do nothing.
    if (!m_grab) {
        m_grab = std::make_unique<X11KeyGrab>();
        m_grab->onPressed = [this] {
            if (m_onFire)
                m_onFire();
        };
    }
    const int status = m_grab->grab(int(combo.keyCode), int(combo.modifiers));
    m_lastFailure = status == 0                       ? Failure::none
                    : status == X11KeyGrab::taken       ? Failure::taken
                    : status == X11KeyGrab::unavailable ? Failure::noX11
                                                        : Failure::other;
    if (status == 0)
        return true;
    SystemLog::write(QStringLiteral("Kaldry: Quick Note hotkey ") + combo.display +
                     QStringLiteral(" registration failed, OSStatus ") + QString::number(status));
    return false;
}
