/*
 * Reads the keyboard map of the X server's core keyboard once, at construction, and answers keysym
 * lookups from that copy. A lookup first searches what the layouts type, then falls back to the
 * key's place on a US keyboard. If loading fails the map stays null and lookups return 0.
 */
#include "X11Keymap.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

// The US keyboard's rows of letters, and the XKB names of their keys: the
// names of the physical positions, whatever a layout puts there.
constexpr std::array<std::pair<const char *, const char *>, 3> usLetterRows {{
    {"qwertyuiop", "AD"},
    {"asdfghjkl", "AC"},
    {"zxcvbnm", "AB"},
}};

// Builds the row's prefix plus a two-digit position counted from 1: "k" is at column 7 of its row,
// so it gives "AC08", and "p" at column 9 gives "AD10". Keysyms outside the rows, digits included,
// have no name here.
std::optional<std::string> usKeyName(std::uint32_t keysym)
{
    if (keysym == XKB_KEY_space)
        return std::string("SPCE");
    for (const auto &[letters, row] : usLetterRows) {
        for (int column = 0; letters[column] != '\0'; ++column) {
            if (std::uint32_t(letters[column]) == keysym) {
                const int position = column + 1;
                return row + std::string(1, char('0' + position / 10)) + char('0' + position % 10);
            }
        }
    }
    return std::nullopt;
}

} // namespace

X11Keymap::X11Keymap(xcb_connection_t *connection)
{
    // The XKB extension must be set up on the connection before the device and keymap calls below
    // can use it.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return;
    // The map is read from the server; nothing is compiled from files.
    m_context = xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (m_context)
        m_keymap = xkb_x11_keymap_new_from_device(m_context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

X11Keymap::~X11Keymap()
{
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

std::uint8_t X11Keymap::keycodeOf(std::uint32_t keysym) const
{
    if (!m_keymap)
        return 0;
    const xkb_keycode_t first = xkb_keymap_min_keycode(m_keymap);
    // The core protocol, which grabs keys, knows keycodes up to 255 only.
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(m_keymap), 255);
    const xkb_layout_index_t groups = xkb_keymap_num_layouts(m_keymap);
    // Group is the outer loop and level the next, so a shifted symbol in the first group wins over
    // an unshifted one in the second. Within one level the lowest keycode wins.
    for (xkb_layout_index_t group = 0; group < groups; ++group) {
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            for (xkb_keycode_t key = first; key <= last; ++key) {
                // Keys can have fewer groups than the map as a whole.
                if (group >= xkb_keymap_num_layouts_for_key(m_keymap, key))
                    continue;
                const xkb_keysym_t *symbols = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(m_keymap, key, group, level, &symbols);
                for (int i = 0; i < count; ++i) {
                    if (symbols[i] == keysym)
                        return std::uint8_t(key);
                }
            }
        }
    }
    // On a Russian-only layout no key types "k", so the search above finds nothing and the key
    // named "AC08" is used.
    if (const std::optional<std::string> name = usKeyName(keysym)) {
        const xkb_keycode_t key = xkb_keymap_key_by_name(m_keymap, name->c_str());
        if (key != XKB_KEYCODE_INVALID && key <= last)
            return std::uint8_t(key);
    }
    return 0;
}
