#include "app/HotKeyManager.h"
#include "platform/X11Keymap.h"

#include <QGuiApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

xcb_connection_t *qtConnection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void loadLayouts(const char *layouts)
{
    QProcess setxkbmap;
    setxkbmap.start(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QString::fromLatin1(layouts)});
    ASSERT_TRUE(setxkbmap.waitForFinished(30'000));
    ASSERT_EQ(setxkbmap.exitCode(), 0) << setxkbmap.readAllStandardError().toStdString();
}

// The key whose unshifted symbol is `keysym` in the core keyboard mapping,
// which on a US keyboard is the letter's own key.
xcb_keycode_t coreKeycodeOf(xcb_connection_t *connection, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count),
                                       nullptr),
        &std::free);
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = 0; i < count; ++i) {
        if (keysyms[i * mapping->keysyms_per_keycode] == keysym)
            return xcb_keycode_t(setup->min_keycode + i);
    }
    return 0;
}

// Another X client, as a program that holds a global key would be.
class OtherClient
{
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    {
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    // The X error of grabbing the key with Super+Ctrl+Alt; 0 when granted.
    int grab(xcb_keycode_t key)
    {
        const std::uint16_t modifiers = XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, modifiers, key, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
        const int code = error ? error->error_code : 0;
        std::free(error);
        return code;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};

const char *const keymaps[] = {"us", "ru", "us,ru", "ru,us"};

} // namespace

// The key of a letter is the one that types it in whichever group carries
// it, else the one in its US position: the letter's key of the US layout on
// every layout that has the US letters or none, and Dvorak's own where Dvorak
// is loaded.
TEST(X11Keyboard, ACombinationsKeyTypesItsLetterInSomeGroupOrSitsInItsUsPosition)
{
    xcb_connection_t *connection = qtConnection();
    ASSERT_TRUE(connection) << "needs an X server";
    const struct
    {
        const char *keymap;
        char usKeyOfN;
        char usKeyOfV;
    } rows[] = {
        {"us", 'n', 'v'},
        {"ru", 'n', 'v'},
        {"us,ru", 'n', 'v'},
        {"ru,us", 'n', 'v'},
        {"us(dvorak)", 'l', '.'},
        {"ru,us(dvorak)", 'l', '.'},
    };
    loadLayouts("us");
    std::map<char, xcb_keycode_t> usKeys;
    for (const char letter : {'n', 'v', 'l', '.', ' '}) {
        usKeys[letter] = coreKeycodeOf(connection, xcb_keysym_t(letter));
        ASSERT_NE(usKeys[letter], 0) << letter;
    }
    for (const auto &row : rows) {
        SCOPED_TRACE(row.keymap);
        loadLayouts(row.keymap);
        const X11Keymap keymap(connection);
        EXPECT_EQ(keymap.keycodeOf('n'), usKeys[row.usKeyOfN]);
        EXPECT_EQ(keymap.keycodeOf('v'), usKeys[row.usKeyOfV]);
        EXPECT_EQ(keymap.keycodeOf(' '), usKeys[' ']);
    }
}

TEST(X11Keyboard, TheHotKeyIsOursOnEveryKeymapAndTakenOnlyWhenAnotherClientHoldsIt)
{
    xcb_connection_t *connection = qtConnection();
    ASSERT_TRUE(connection) << "needs an X server";
    loadLayouts("us");
    const xcb_keycode_t usN = coreKeycodeOf(connection, 'n');
    const HotKeyManager::Combo combo = HotKeyManager::combos().first();
    for (const char *keymap : keymaps) {
        SCOPED_TRACE(keymap);
        loadLayouts(keymap);
        OtherClient other;
        {
            HotKeyManager manager;
            EXPECT_TRUE(manager.registerCombo(combo, [] {}));
            EXPECT_EQ(manager.lastFailure(), HotKeyManager::Failure::none);
            // The program holds the N key, not some other one.
            EXPECT_EQ(other.grab(usN), XCB_ACCESS);
        }
        ASSERT_EQ(other.grab(usN), 0);
        HotKeyManager manager;
        EXPECT_FALSE(manager.registerCombo(combo, [] {}));
        EXPECT_EQ(manager.lastFailure(), HotKeyManager::Failure::taken);
    }
}
