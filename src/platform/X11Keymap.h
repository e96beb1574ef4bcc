#pragma once

#include <cstdint>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

// The X server's keyboard map as it stands when read: which physical key
// types a keysym. Combinations are named by their Latin letters, and on a
// keyboard whose layouts carry no Latin letters (Russian alone) those letters
// still have their keys: the keys that type them on the US layout.
class X11Keymap
{
public:
    explicit X11Keymap(xcb_connection_t *connection);
    ~X11Keymap();

    X11Keymap(const X11Keymap &) = delete;
    X11Keymap &operator=(const X11Keymap &) = delete;

    // The keycode of the key that types `keysym` in some group of the map,
    // the first group first and each group's unshifted level first; else,
    // for a Latin letter or the space bar, the key in its US position; else
    // 0 (also when the server has no keyboard map to read).
    std::uint8_t keycodeOf(std::uint32_t keysym) const;

private:
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
};
