/*
 * Checks what a new AppState makes of the notes folder and the stored settings, and how later
 * setting changes reach the signals and the store. The folder and the UserDefaults keys are
 * prepared first, because makeState reads both while it builds the state. The tests then compare
 * the state with the stored values, since reading a setting and writing it back follow separate
 * rules.
 */
#include "AppTestSupport.h"

#include "support/TestEnvironment.h"

#include "platform/UserDefaults.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// The keys a first run must leave absent. The settings test also removes them between its cases.
const QStringList stateKeys = {QStringLiteral("appearanceMode"), QStringLiteral("showLineNumbers"),
                               QStringLiteral("showMinimap"), QStringLiteral("session.v1")};

TEST(AppStateStartUp, FirstRunOpensTheNewestNoteAndWritesNoKey)
{
    writeNote(QStringLiteral("Old.txt"), "old text", 100);
    writeNote(QStringLiteral("New.txt"), "Newest note\nbody", 10);
    const auto state = makeState();

    EXPECT_EQ(AppState::shared(), state.get());
    // The title is the note's first line and not its file name, which would give "New".
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Newest note")});
    EXPECT_EQ(state->activeTab(), state->tabs().first());
    EXPECT_EQ(state->currentText(), QStringLiteral("Newest note\nbody"));
    EXPECT_EQ(state->appearanceMode(), AppearanceMode::system);
    EXPECT_TRUE(state->showLineNumbers());
    EXPECT_TRUE(state->showMinimap());
    for (const QString &key : stateKeys)
        EXPECT_FALSE(UserDefaults::object(key)) << key.toStdString();
}

TEST(AppStateStartUp, AnEmptyFolderGetsANewUntitledNote)
{
    const auto state = makeState();
    ASSERT_EQ(state->tabs().size(), 1);
    EXPECT_EQ(state->tabs().first()->title(), QStringLiteral("Untitled"));
    EXPECT_TRUE(QFile::exists(notesFolder() + QStringLiteral("/Untitled.txt")));
    EXPECT_EQ(state->selectedNoteID(), state->store().notes().first().id);
    // Creating the note and opening it count as a single load.
    EXPECT_EQ(state->loadGeneration(), 1);
    EXPECT_FALSE(UserDefaults::object(QStringLiteral("session.v1")));
}

TEST(AppStateStartUp, StoredViewSettingsReadBackByTheirRules)
{
    struct Case
    {
        const char *name;
        QString key;
        QVariant stored;
        // For appearanceMode a valid value also means that the stored text is accepted.
        QVariant writtenBack; // invalid: left exactly as stored
    };
    // The mode must match in exact lower case: "Dark" gives the system mode and stays stored as it
    // is. The switches take more forms: "no" and unknown text such as "maybe" read as false, the
    // number 1 as true, and the result replaces what was stored.
    const Case cases[] = {
        {"upperCaseDarkIsIgnored", QStringLiteral("appearanceMode"), QStringLiteral("Dark"), {}},
        {"darkIsTaken", QStringLiteral("appearanceMode"), QStringLiteral("dark"), QStringLiteral("dark")},
        {"minimapFalse", QStringLiteral("showMinimap"), QStringLiteral("false"), false},
        {"lineNumbersNo", QStringLiteral("showLineNumbers"), QStringLiteral("no"), false},
        {"lineNumbersOtherText", QStringLiteral("showLineNumbers"), QStringLiteral("maybe"), false},
        {"minimapNumber", QStringLiteral("showMinimap"), 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so a value left by the case before would mix into this one.
        for (const QString &key : stateKeys)
            UserDefaults::remove(key);
        UserDefaults::set(c.key, c.stored);
        const auto state = makeState();
        if (c.key == u"appearanceMode") {
            EXPECT_EQ(state->appearanceMode(), c.writtenBack.isValid() ? AppearanceMode::dark : AppearanceMode::system);
            EXPECT_EQ(UserDefaults::string(c.key), c.stored.toString());
        } else {
            const bool shown = c.key == u"showMinimap" ? state->showMinimap() : state->showLineNumbers();
            EXPECT_EQ(shown, c.writtenBack.toBool());
            // A Boolean turns into "true" or "false", so a "no" or a 1 left as stored would not
            // match.
            EXPECT_EQ(UserDefaults::object(c.key)->toString(), c.writtenBack.toString()) << "written back as a Boolean";
        }
    }
}

TEST(AppStateStartUp, DarkAppearanceTakesEffectAndSystemFollowsThePlatform)
{
    const auto state = makeState();
    state->setAppearanceMode(AppearanceMode::dark);
    // Lightness runs from 0 to 255, so 128 parts a dark window colour from a light one.
    EXPECT_LT(QGuiApplication::palette().color(QPalette::Window).lightness(), 128);
    state->setAppearanceMode(AppearanceMode::light);
    EXPECT_GT(QGuiApplication::palette().color(QPalette::Window).lightness(), 128);
    EXPECT_EQ(UserDefaults::string(QStringLiteral("appearanceMode")), QStringLiteral("light"));
    // Without a session bus no desktop portal answers: "system" goes by the
    // platform's own palette, which is light under the offscreen platform.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The variable belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    state->setAppearanceMode(AppearanceMode::system);
    EXPECT_GT(QGuiApplication::palette().color(QPalette::Window).lightness(), 128);
    if (!bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

TEST(AppStateStartUp, OnlyChangesNotifyButPersistedTogglesAlwaysWrite)
{
    const auto state = makeState();
    QSignalSpy minimapSpy(state.get(), &AppState::showMinimapChanged);
    QSignalSpy samplesSpy(state.get(), &AppState::minimapSamplesChanged);

    // The minimap is on by default, so this changes nothing and sends no signal. The key was
    // absent until now, and the call still has to store the choice.
    state->setShowMinimap(true);
    EXPECT_EQ(minimapSpy.count(), 0);
    EXPECT_EQ(UserDefaults::object(QStringLiteral("showMinimap"))->toBool(), true);

    // The samples are compared by content: the second list is a separate object with equal values
    // and must not notify again.
    state->setMinimapSamples({0.5f, 1.0f});
    state->setMinimapSamples(QList<float> {0.5f, 1.0f});
    EXPECT_EQ(samplesSpy.count(), 1);
}

TEST(AppStateStartUp, LiveTextComesFromTheAttachedViewWhileItLives)
{
    writeNote(QStringLiteral("Note.txt"), "on disk");
    const auto state = makeState();
    EXPECT_EQ(state->liveText(), QStringLiteral("on disk"));
    {
        // The view is destroyed at the end of this block without being detached. The find model
        // has to drop its pointer by itself, or liveText would read a dead object; it falls back
        // to the loaded text instead.
        TestTextView view(QStringLiteral("typed"));
        state->findModel().setTextView(&view);
        EXPECT_EQ(state->liveText(), QStringLiteral("typed"));
    }
    EXPECT_EQ(state->findModel().textView(), nullptr);
    EXPECT_EQ(state->liveText(), QStringLiteral("on disk"));
}

} // namespace
