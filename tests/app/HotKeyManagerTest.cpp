/*
 * Pins down the list of hot key combinations, the lookup by identifier and what the user is told
 * when registration fails. The first two tests read fixed tables and need no application state.
 * The last one builds a state, stores an identifier in its settings and registers twice, the
 * second time asking for a notice.
 */
#include "AppTestSupport.h"

#include "app/HotKeyManager.h"
#include "app/QuickNote.h"

#include <gtest/gtest.h>

using namespace AppTestSupport;

TEST(HotKeyManager, OffersThreeCombinationsShownAsThisPlatformWritesThem)
{
    const QList<HotKeyManager::Combo> &combos = HotKeyManager::combos();
    ASSERT_EQ(combos.size(), 3);
    const struct {
        const char *id;
        const char *display;
        quint32 key;
    } rows[] = {
        {"ctrl-opt-cmd-n", "Meta+Ctrl+Alt+N", Qt::Key_N},
        {"ctrl-opt-cmd-space", "Meta+Ctrl+Alt+Space", Qt::Key_Space},
        {"ctrl-opt-cmd-v", "Meta+Ctrl+Alt+V", Qt::Key_V},
    };
    for (qsizetype i = 0; i < combos.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(combos.at(i).id, QString::fromLatin1(rows[i].id));
        EXPECT_EQ(combos.at(i).display, QString::fromLatin1(rows[i].display));
        EXPECT_EQ(combos.at(i).keyCode, rows[i].key);
        EXPECT_EQ(combos.at(i).modifiers, quint32((Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier).toInt()));
    }
}

TEST(HotKeyManager, AnIdentifierThatNamesNoCombinationGivesTheFirst)
{
    EXPECT_EQ(HotKeyManager::combo(QStringLiteral("ctrl-opt-cmd-space")).keyCode, quint32(Qt::Key_Space));
    // A missing identifier, an empty one and one in other letter case all fall back to the first
    // entry. The lookup is thus case-sensitive: "Ctrl-Opt-Cmd-V" does not find the V combination.
    for (const std::optional<QString> &id :
         {std::optional<QString>(), std::optional(QString()), std::optional(QStringLiteral("Ctrl-Opt-Cmd-V"))}) {
        SCOPED_TRACE(id.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(HotKeyManager::combo(id), HotKeyManager::combos().first());
    }
}

// Without an X server (offscreen) no combination can be had, and none is
// taken by anyone.
TEST(QuickNoteHotKey, AFailedRegistrationTellsTheUserOnlyWhenAsked)
{
    auto state = makeState();
    state->settings().setQuickNoteHotKeyID(QStringLiteral("ctrl-opt-cmd-v"));
    // The quiet call has to come first, since a notice left behind by the other call would fail
    // the check below.
    registerQuickNoteHotKey(state.get(), false);
    EXPECT_FALSE(state->notice());
    registerQuickNoteHotKey(state.get(), true);
    EXPECT_EQ(state->notice(),
              QStringLiteral("Не удалось зарегистрировать хоткей Meta+Ctrl+Alt+V — глобальные сочетания клавиш "
                             "доступны только в сеансе X11"));
}
