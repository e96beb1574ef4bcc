/*
 * Tests the search of a whole NoteStore, from updateSearch() to filteredNotes(). Titles and
 * previews are matched at once, while matches in file contents arrive later through the event loop
 * and are kept as ids. The tests must therefore run the loop to see content matches, and also to
 * show that none arrive late for a blank or replaced query.
 */
#include "NotesFolderFixture.h"

#include <gtest/gtest.h>

using namespace NotesFolderFixture;
using TestEnvironment::waitUntil;

namespace {

QStringList titles(const QList<Note> &notes)
{
    QStringList result;
    for (const Note &note : notes)
        result.append(note.title);
    return result;
}

} // namespace

TEST(NotesSearch, TitlesAndPreviewsMatchAtOnceAndContentAfterTheDelay)
{
    writeNote(QStringLiteral("Shopping.txt"), "Shopping list\nmilk and bread");
    // The word follows 3000 dots, too far in for the preview, so only the content search can find
    // it.
    writeNote(QStringLiteral("Report.txt"), "Plans\n" + QByteArray(3000, '.') + "\nквартальный отчёт\n");
    writeNote(QStringLiteral("Milk.txt"), "Milk\nfrom the farm");
    writeNote(QStringLiteral("Other.txt"), "Other");
    const NoteStore::Delays delays = shortDelays();
    NoteStore store(delays);
    const QStringList everything = titles(store.notes());

    store.updateSearch(QStringLiteral("  MILK "));
    EXPECT_EQ(store.searchQuery(), u"  MILK ");
    QStringList milk = everything;
    // Filtering the full title list keeps the store's own order, so the test need not know how the
    // notes are sorted.
    milk.removeIf([](const QString &t) { return t != u"Shopping list" && t != u"Milk"; });
    EXPECT_EQ(titles(store.filteredNotes()), milk);

    store.updateSearch(QStringLiteral("ОТЧЁТ"));
    EXPECT_TRUE(store.filteredNotes().isEmpty());
    EXPECT_TRUE(store.contentMatchIDs().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !store.filteredNotes().isEmpty(); }));
    EXPECT_EQ(titles(store.filteredNotes()), QStringList({QStringLiteral("Plans")}));

    store.updateSearch(QStringLiteral("   "));
    EXPECT_EQ(store.searchQuery(), u"   ");
    EXPECT_EQ(titles(store.filteredNotes()), everything);
    // Three times the search delay gives a search wrongly started for the blank query time to show
    // matches.
    TestEnvironment::spin(delays.search.count() * 3);
    EXPECT_TRUE(store.contentMatchIDs().isEmpty());
}

TEST(NotesSearch, ANewQueryDropsTheMatchesOfTheOldOne)
{
    // Enough text that a search is still running when the query changes.
    const QByteArray filler(100'000, 'x');
    for (int i = 0; i < 300; ++i)
        writeNote(QStringLiteral("Filler %1.txt").arg(i), "Filler\n" + filler + " alpha");
    writeNote(QStringLiteral("Beta.txt"), "B\nbody\nbeta");
    NoteStore store(shortDelays());
    const QUuid beta = noteNamed(store, QStringLiteral("Beta.txt"))->id;

    store.updateSearch(QStringLiteral("al"));
    store.updateSearch(QStringLiteral("alpha"));
    // "al" is replaced before its delay ends. Waiting 20 ms beyond the delay lets the search for
    // "alpha" begin.
    TestEnvironment::spin(shortDelays().search.count() + 20);
    QList<QSet<QUuid>> seen;
    // Connected only now, so the recorded sets belong to the change to "beta" and whatever follows
    // it.
    QObject::connect(&store, &NoteStore::contentMatchIDsChanged, [&] { seen.append(store.contentMatchIDs()); });
    store.updateSearch(QStringLiteral("beta"));

    EXPECT_TRUE(store.contentMatchIDs().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return store.contentMatchIDs() == QSet<QUuid>({beta}); }));
    // Leaves time for results of the abandoned search to turn up. Any that were accepted would be
    // recorded in the list checked below.
    TestEnvironment::spin(300);
    for (const QSet<QUuid> &ids : std::as_const(seen))
        EXPECT_TRUE(ids.isEmpty() || ids == QSet<QUuid>({beta}));
}
