/*
 * Grabs one key combination on the X root window and reports its presses through a callback.
 * Grabbing turns the Qt key and modifiers into an X keycode and mask and asks the server for four
 * lock-key variants. A native event filter then compares key events with those stored values,
 * swallows the matches and queues the callback. Releasing uses the same stored values, so they
 * must not change while a grab is held.
 */
#include "X11KeyGrab.h"

#include "X11Keymap.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint32_t numLockKeysym = 0xff7f;
// The modifiers a combination is made of; CapsLock, NumLock and the keyboard
// group do not tell combinations apart.
constexpr std::uint16_t comboMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

template<typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *x11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Under `offscreen` the interface exists but has no connection.
    return x11 ? x11->connection() : nullptr;
}

std::uint16_t xcbModifiers(int qtModifiers)
{
    std::uint16_t mask = 0;
    if (qtModifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (qtModifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (qtModifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (qtModifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Qt's codes of printable keys are their upper-case Latin-1 characters; the
// X keysyms of those keys are the lower-case ones.
std::uint32_t keysymOf(int key)
{
    return QChar(char16_t(key)).toLower().unicode();
}

// The modifier bit NumLock sets on this server; Mod2 on almost every one.
std::uint16_t numLockMaskOf(xcb_connection_t *connection, std::uint8_t numLock)
{
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    // Unused slots of the modifier mapping hold keycode 0, so searching for 0 could match one of
    // them and return an unrelated modifier.
    if (!mapping || numLock == 0)
        return XCB_MOD_MASK_2;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The keycodes lie in one flat array, perModifier of them for each of Shift, Lock, Control and
    // Mod1 to Mod5. A match in row 4 gives 1 << 4 = 0x10, which is Mod2.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (keycodes[modifier * perModifier + i] == numLock)
                return std::uint16_t(1u << modifier);
        }
    }
    return XCB_MOD_MASK_2;
}

} // namespace

X11KeyGrab::X11KeyGrab() = default;

X11KeyGrab::~X11KeyGrab()
{
    // After the application object is gone its connection is closed too.
    if (!QCoreApplication::instance())
        return;
    ungrab();
    if (m_filterInstalled)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

int X11KeyGrab::grab(int key, int modifiers)
{
    // The old grab is released while the fields still describe it; the steps below overwrite them.
    ungrab();
    m_connection = x11Connection();
    if (!m_connection)
        return unavailable;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const X11Keymap keymap(m_connection);
    m_keycode = keymap.keycodeOf(keysymOf(key));
    if (m_keycode == 0)
        return noKey;
    m_modifiers = xcbModifiers(modifiers);
    m_numLockMask = numLockMaskOf(m_connection, keymap.keycodeOf(numLockKeysym));
    // The server compares the modifier state exactly, so each lock state needs its own grab.
    // Control+Alt is 0x0c; with NumLock on Mod2 the four masks are 0x0c, 0x0e, 0x1c and 0x1e.
    const std::array<std::uint16_t, 4> variants {0, XCB_MOD_MASK_LOCK, m_numLockMask,
                                                 std::uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask)};
    std::array<xcb_void_cookie_t, 4> cookies {};
    for (std::size_t i = 0; i < variants.size(); ++i)
        cookies[i] = xcb_grab_key_checked(m_connection, 1, m_root, m_modifiers | variants[i], m_keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    int status = 0;
    // All four requests are sent before the first check waits for the server. The loop goes on
    // after an error because each error has to be freed; the first code is the one returned.
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            if (status == 0)
                status = error->error_code;
            std::free(error);
        }
    }
    // ungrab() would return early here, as m_grabbed is still false. Releasing a variant this
    // client did not get has no effect.
    if (status != 0) {
        // The variants that did succeed must not stay grabbed.
        ungrabVariants();
        return status;
    }
    m_grabbed = true;
    // The filter stays installed across ungrab() and later grabs; m_grabbed decides whether it
    // acts.
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return 0;
}

void X11KeyGrab::ungrab()
{
    if (!m_grabbed)
        return;
    ungrabVariants();
    m_grabbed = false;
}

void X11KeyGrab::ungrabVariants()
{
    for (const std::uint16_t variant : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), m_numLockMask,
                                        std::uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask)})
        xcb_ungrab_key(m_connection, m_keycode, m_root, m_modifiers | variant);
    // Ungrab requests have no reply to wait for, so without the flush they could stay in xcb's
    // output buffer.
    xcb_flush(m_connection);
}

bool X11KeyGrab::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_grabbed || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    // With NumLock on Mod2, Control+Alt arrives as state 0x1c; comboMask reduces it to 0x0c, the
    // stored value.
    if (key->detail != m_keycode || key->event != m_root || (key->state & comboMask) != m_modifiers)
        return false;
    if (type == XCB_KEY_RELEASE) {
        m_lastReleaseTime = key->time;
        return true;
    }
    if (key->time == m_lastReleaseTime)
        return true;
    // The press is handled after the event has been, never inside Qt's
    // event dispatch.
    if (onPressed)
        QMetaObject::invokeMethod(QCoreApplication::instance(), onPressed, Qt::QueuedConnection);
    // A matching press is swallowed even when no callback is set, so Qt does not handle it as
    // well.
    return true;
}
