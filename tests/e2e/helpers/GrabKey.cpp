// Holds Super+Ctrl+Alt+N grabbed on the root window, as another program
// that owns the combination would, until it is killed. Prints "grabbed" once
// the server has confirmed the grab.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (!mapping)
        return 1;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t keycode = 0;
    for (int i = 0; i < count && keycode == 0; ++i) {
        if (keysyms[i * mapping->keysyms_per_keycode] == 'n')
            keycode = xcb_keycode_t(setup->min_keycode + i);
    }
    std::free(mapping);
    const uint16_t modifiers = XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                         XCB_GRAB_MODE_ASYNC));
    if (error)
        return 2;
    std::puts("grabbed");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
