/*
 * Pins down what counts as the same value for notes, tab sources and the properties of an editor
 * tab. Equality and qHash are tested together, because a hashed container needs equal values to
 * hash alike. The tab tests build on this: a setter given a value equal to the current one must
 * emit no change signal, which signal spies count.
 */
#include "store/EditorTab.h"
#include "store/Note.h"
#include "store/TabSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each call draws a new random id, so two calls never give equal notes. Tests make one note and
// copy it.
Note sampleNote()
{
    return Note {QUuid::createUuid(), QStringLiteral("/notes/Plan.txt"), QStringLiteral("Plan"),
                 QStringLiteral("buy milk"), QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC), 42,
                 std::nullopt};
}

TEST(NoteRecord, AnyFieldThatDiffersMakesNotesUnequal)
{
    const Note base = sampleNote();
    const std::vector<std::pair<const char *, std::function<void(Note &)>>> changes = {
        {"modifiedAt", [](Note &n) { n.modifiedAt = n.modifiedAt.addMSecs(1); }},
        {"byteSize", [](Note &n) { n.byteSize += 1; }},
        {"preview", [](Note &n) { n.preview += u'!'; }},
        {"url", [](Note &n) { n.url = QStringLiteral("/notes/Other.txt"); }},
        {"emptyFolderNameIsNotTheRoot", [](Note &n) { n.folder = QString(); }},
    };
    // Every change starts from a fresh copy of the base, so a failure points at the one field
    // named in the trace.
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        Note other = base;
        change(other);
        EXPECT_FALSE(other == base);
        EXPECT_NE(qHash(other), qHash(base));
    }
    EXPECT_TRUE(Note(base) == base);
}

// U+00E9 is one code unit while "e" plus U+0301 is two, so a plain unit-by-unit comparison or hash
// would tell these titles apart. Both have to treat canonically equivalent text as one.
TEST(NoteRecord, ComposedAndDecomposedTitlesAreEqualAndHashAlike)
{
    Note composed = sampleNote();
    composed.title = QStringLiteral("Caf\u00E9");
    Note decomposed = composed;
    decomposed.title = QStringLiteral("Cafe\u0301");
    EXPECT_TRUE(composed == decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
}

TEST(TabSourceRecord, NoteAndFileSourcesAreNeverEqual)
{
    const QUuid id = QUuid::createUuid();
    EXPECT_FALSE(TabSource::note(id) == TabSource::file(id.toString()));
    // With both payloads empty only the kind is left to tell them apart, so equality must include
    // it.
    EXPECT_FALSE(TabSource::note(QUuid()) == TabSource::file(QString()));
    EXPECT_TRUE(TabSource::note(id) == TabSource::note(id));
    EXPECT_TRUE(TabSource::file(QStringLiteral("/a.txt")) == TabSource::file(QStringLiteral("/a.txt")));
    EXPECT_EQ(qHash(TabSource::note(id)), qHash(TabSource::note(id)));
    EXPECT_EQ(TabSource::file(QStringLiteral("/a.txt")).fileURL(), QStringLiteral("/a.txt"));
    EXPECT_EQ(TabSource::file(QStringLiteral("/a.txt")).noteID(), std::nullopt);
}

TEST(EditorTabRecord, StartsCleanWithoutOverrideOrNotice)
{
    const EditorTab noteTab(TabSource::note(QUuid::createUuid()), QStringLiteral("Plan"));
    const EditorTab fileTab(TabSource::file(QStringLiteral("/tmp/a.txt")), QStringLiteral("a.txt"));
    for (const EditorTab *tab : {&noteTab, &fileTab}) {
        EXPECT_FALSE(tab->isDirty());
        EXPECT_EQ(tab->languageOverride(), std::nullopt);
        EXPECT_FALSE(tab->encodingNoticeShown());
    }
    EXPECT_NE(noteTab.id(), fileTab.id());
}

TEST(EditorTabRecord, AssigningAnEqualValueNotifiesNoObserver)
{
    EditorTab tab(TabSource::note(QUuid::createUuid()), QStringLiteral("Caf\u00E9"));
    QSignalSpy title(&tab, &EditorTab::titleChanged);
    QSignalSpy language(&tab, &EditorTab::languageOverrideChanged);
    QSignalSpy source(&tab, &EditorTab::sourceChanged);
    QSignalSpy dirty(&tab, &EditorTab::isDirtyChanged);

    // The first title has the same code units as the current one, the second only an equivalent
    // spelling. Neither may notify.
    tab.setTitle(QString::fromUtf8("Caf\xC3\xA9"));
    tab.setTitle(QStringLiteral("Cafe\u0301"));
    tab.setLanguageOverride(std::nullopt);
    tab.setSource(tab.source());
    tab.setIsDirty(false);
    EXPECT_EQ(title.count(), 0);
    EXPECT_EQ(language.count(), 0);
    EXPECT_EQ(source.count(), 0);
    EXPECT_EQ(dirty.count(), 0);

    // The spies keep counting from zero: setting python gives 1, repeating it adds nothing, and
    // clearing it gives 2.
    tab.setLanguageOverride(Language::python);
    tab.setLanguageOverride(Language::python);
    tab.setLanguageOverride(std::nullopt);
    EXPECT_EQ(language.count(), 2);
    tab.setSource(TabSource::file(QStringLiteral("/tmp/saved.txt")));
    tab.setTitle(QStringLiteral("saved.txt"));
    EXPECT_EQ(source.count(), 1);
    EXPECT_EQ(title.count(), 1);
}

} // namespace
