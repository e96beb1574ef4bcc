/*
 * Checks the reading rules of persisted settings by putting a raw value, or none, under a key's
 * name and reading it back through PersistedKeys. The raw store is then compared with what was put
 * in, to show that reading leaves it alone.
 */
#include "platform/PersistedKeys.h"
#include "platform/UserDefaults.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Each rule on what it takes and what it leaves to the default; the keys'
// own tests read them through their owners.
TEST(PersistedKeys, StoredValuesReadBackByTheirKeysRules)
{
    const struct
    {
        const char *name;
        PersistedKey key;
        // nullopt stands for a key that is absent from the store, not for a stored empty value.
        std::optional<QVariant> stored;
        QVariant expected;
    } cases[] = {
        {"absentToggleIsShown", PersistedKey::showMinimap, std::nullopt, true},
        {"unknownYesNoIsFalse", PersistedKey::showLineNumbers, QStringLiteral("maybe"), false},
        {"absentModeFollowsTheDesktop", PersistedKey::appearanceMode, std::nullopt, QStringLiteral("system")},
        {"listIsNoText", PersistedKey::quickNoteHotKey, QStringList {QStringLiteral("a"), QStringLiteral("b")},
         QStringLiteral("ctrl-opt-cmd-n")},
        {"sizeAsText", PersistedKey::editorFontSize, QStringLiteral("15"), 15.0},
        {"sizeAboveTheRange", PersistedKey::editorFontSize, 25, 13.0},
        {"sessionAsText", PersistedKey::session, QStringLiteral("{\"tabs\":[]}"), QVariant()},
        {"sessionAsBytes", PersistedKey::session, QByteArray("{\"tabs\":[]}"), QByteArray("{\"tabs\":[]}")},
        {"absentBookmark", PersistedKey::notesFolderBookmark, std::nullopt, QVariant()},
        {"bookmarkAsText", PersistedKey::notesFolderBookmark, QStringLiteral("/home/Заметки"),
         QStringLiteral("/home/Заметки").toUtf8()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = PersistedKeys::name(c.key);
        // Some keys occur in several cases, so an absent value has to be removed explicitly or an
        // earlier one could remain.
        if (c.stored)
            UserDefaults::set(name, *c.stored);
        else
            UserDefaults::remove(name);
        EXPECT_EQ(PersistedKeys::value(c.key), c.expected);
        // A value counts as stored only if it was accepted and differs from the fallback: "15"
        // reads as 15.0 and counts, while 25 reads as the default 13.0 and does not.
        EXPECT_EQ(PersistedKeys::stored(c.key).has_value(), c.stored && c.expected != PersistedKeys::fallback(c.key));
        EXPECT_EQ(UserDefaults::object(name), c.stored) << "reading writes nothing";
    }
}

} // namespace
