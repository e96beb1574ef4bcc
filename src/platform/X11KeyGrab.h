#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <cstdint>
#include <functional>

// A key combination grabbed on the X server's root window, so that its
// presses reach this program whichever window has the focus. The grab covers
// the combination with CapsLock and NumLock on or off, since either one
// changes the modifier state the server compares.
//
// Bound to the main thread; presses are reported there, from the event loop.
class X11KeyGrab : public QAbstractNativeEventFilter
{
public:
    // The status of a grab that cannot be made because the program does not
    // talk to an X server (a Wayland session, or `offscreen`).
    static constexpr int unavailable = -1;
    // The status of a grab that cannot be made because no key of the
    // keyboard gives the key asked for, in any group or in its US position.
    static constexpr int noKey = -2;
    // The X error of a combination another client holds.
    static constexpr int taken = 10; // BadAccess

    X11KeyGrab();
    ~X11KeyGrab() override;

    X11KeyGrab(const X11KeyGrab &) = delete;
    X11KeyGrab &operator=(const X11KeyGrab &) = delete;

    // Grabs `key` (a Qt key code of a printable key) with `modifiers` (Qt
    // keyboard modifiers; Meta is the Super key here). Returns 0 when the
    // combination is ours, else the X error code (`taken` when another
    // client holds it), `unavailable` or `noKey`; after a failure nothing is
    // grabbed.
    int grab(int key, int modifiers);
    // Releases the grab, if any.
    void ungrab();

    // Runs on the main thread, queued after the press was seen.
    std::function<void()> onPressed;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void ungrabVariants();

    struct xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_keycode = 0;
    std::uint16_t m_modifiers = 0;
    std::uint16_t m_numLockMask = 0;
    bool m_grabbed = false;
    bool m_filterInstalled = false;
    // A held key repeats as release and press with one timestamp; those
    // presses are not new presses.
    std::uint32_t m_lastReleaseTime = 0;
};
