/*
 * Tests the search through note files: folding of letter case and Unicode spelling, finding a
 * needle in text, and matching file contents. The content search takes a query that is already
 * folded and returns the ids of the matching candidates. Files that are too large, absent or
 * without an end must be left out without failing or blocking the rest. A callback lets the caller
 * cancel between files.
 */
#include "store/NoteSearch.h"
#include "store/UnicodeText.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using FileFixtures::readFile;
using FileFixtures::writeFile;

namespace {

// The same letter as one code point and as "e" with a combining acute. They differ as strings, and
// NFC normalization turns the second into the first.
const QString composedE = QStringLiteral("\u00E9");
const QString decomposedE = QStringLiteral("e\u0301");

// Trims and then folds the query, as contentMatches() does not get raw input here. The callback
// returns false, so a search through this helper is never canceled.
QSet<QUuid> search(const QString &query, const QList<NoteSearch::Candidate> &candidates)
{
    return NoteSearch::contentMatches(NoteSearch::folded(UnicodeText::trimmedWhitespace(query)), candidates,
                                      NoteSearch::contentSizeLimit, [] { return false; });
}

} // namespace

TEST(NoteSearchText, TheQuickPathLowersEveryCharacterAsTheGeneralCaseMappingDoes)
{
    // Covers the code points that fit in one UTF-16 unit, so the cast to char16_t below loses
    // nothing.
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Decoded text never holds a lone surrogate.
        if (QChar::isSurrogate(c))
            continue;
        // Next to letters it could join: a Latin e, a Hangul leading consonant
        // and a Hangul syllable.
        const QString unit {QChar(static_cast<char16_t>(c))};
        // Each position gives the character a neighbour to compose with. For example U+0301 joins
        // the "e", the vowel U+1161 joins U+1100 to form U+AC00, and the final consonant U+11A8
        // turns U+AC00 into U+AC01.
        const QString text = u"Ae" + unit + u"\u1100" + unit + u"\uAC00" + unit + u"Z\u0416";
        SCOPED_TRACE(static_cast<int>(c));
        // Lowering comes first and composing second in the reference result. ASSERT ends the loop
        // at the first difference instead of printing thousands.
        ASSERT_EQ(NoteSearch::folded(text), text.toLower().normalized(QString::NormalizationForm_C));
    }
}

TEST(NoteSearchText, CanonicallyEquivalentSpellingsAndLetterCasesFoldAlike)
{
    // The third pair needs both steps: U+0415 U+0308 is lowered to U+0435 U+0308, which then
    // composes to U+0451.
    const struct
    {
        QString a;
        QString b;
    } cases[] = {
        {u"Caf" + decomposedE, u"CAF" + composedE},
        {QStringLiteral("\u0401\u041B\u041A\u0410"), QStringLiteral("\u0451\u043B\u043A\u0430")},
        {QStringLiteral("\u0415\u0308"), QStringLiteral("\u0451")},
        {QStringLiteral("\u03A3\u039F\u03A6\u0399\u0391"), QStringLiteral("\u03C3\u03BF\u03C6\u03B9\u03B1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a.toStdString());
        EXPECT_EQ(NoteSearch::folded(c.a), NoteSearch::folded(c.b));
    }
}

TEST(NoteSearchText, ContainsFindsTheNeedleAnywhereAndOnlyWhole)
{
    // The first two letters match at index 0 and fail at "c", so the search has to go on to the
    // real match at index 3.
    EXPECT_TRUE(NoteSearch::contains(u"abcabd", u"abd"));
    EXPECT_TRUE(NoteSearch::contains(u"abd", u"abd"));
    EXPECT_TRUE(NoteSearch::contains(u"x", u"x"));
    EXPECT_FALSE(NoteSearch::contains(u"abcab", u"abd"));
    EXPECT_FALSE(NoteSearch::contains(u"ab", u"abd"));
    EXPECT_FALSE(NoteSearch::contains(u"", u"a"));
}

TEST(NoteSearchContent, FindsWordsInUtf8AndWindows1251InAnyLetterCase)
{
    const QString dir = TestEnvironment::scratch();
    // In the first file the word follows 5000 other bytes, so reading only a short beginning would
    // miss it.
    const QList<NoteSearch::Candidate> notes = {
        {QUuid::createUuid(), writeFile(dir + u"/deep.txt", QByteArray(5000, 'x') + "\nthe Secret word\n")},
        // "Молоко и хлеб" in Windows-1251.
        {QUuid::createUuid(), writeFile(dir + u"/cp1251.txt", "\xCC\xEE\xEB\xEE\xEA\xEE \xE8 \xF5\xEB\xE5\xE1")},
        {QUuid::createUuid(), writeFile(dir + u"/accent.txt", (u"un caf" + decomposedE + u" noir").toUtf8())},
        {QUuid::createUuid(), writeFile(dir + u"/other.txt", "nothing here")},
    };

    EXPECT_EQ(search(QStringLiteral("SECRET"), notes), QSet<QUuid>({notes[0].id}));
    // The spaces are trimmed and the capitals lowered before the query meets the text decoded from
    // Windows-1251.
    EXPECT_EQ(search(QStringLiteral(" \u041C\u041E\u041B\u041E\u041A\u041E "), notes), QSet<QUuid>({notes[1].id}));
    EXPECT_EQ(search(u"Caf" + composedE, notes), QSet<QUuid>({notes[2].id}));
    EXPECT_EQ(search(QStringLiteral("absent"), notes), QSet<QUuid>());
}

TEST(NoteSearchContent, SkipsFilesOverTheSizeLimitAndUnreadableOnes)
{
    const QString dir = TestEnvironment::scratch();
    // "needle" has six bytes, so this content is exactly as long as the limit allows, and one more
    // "y" exceeds it. The word stands at the very end, so the file must be read completely.
    const QByteArray atLimit = QByteArray(NoteSearch::contentSizeLimit - 6, 'x') + "needle";
    const QList<NoteSearch::Candidate> notes = {
        {QUuid::createUuid(), writeFile(dir + u"/at-limit.txt", atLimit)},
        {QUuid::createUuid(), writeFile(dir + u"/over-limit.txt", atLimit + "y")},
        {QUuid::createUuid(), dir + u"/vanished.txt"},
    };
    ASSERT_EQ(QFile(notes[0].path).size(), NoteSearch::contentSizeLimit);

    EXPECT_EQ(search(QStringLiteral("needle"), notes), QSet<QUuid>({notes[0].id}));
}

TEST(NoteSearchContent, AFileWithoutAnEndNeverStallsTheSearch)
{
    const QString dir = TestEnvironment::scratch();
    const QString pipe = dir + u"/pipe.txt";
    // Opening a FIFO for reading blocks while nobody writes to it, so the search has to recognize
    // it beforehand.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString endless = dir + u"/endless.txt";
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(endless).constData()), 0);
    const QList<NoteSearch::Candidate> notes = {
        {QUuid::createUuid(), pipe},
        {QUuid::createUuid(), endless},
        {QUuid::createUuid(), writeFile(dir + u"/plain.txt", "needle")},
    };

    EXPECT_EQ(search(QStringLiteral("needle"), notes), QSet<QUuid>({notes[2].id}));
}

TEST(NoteSearchContent, StopsAtTheNextFileOnceCanceled)
{
    const QString dir = TestEnvironment::scratch();
    const QList<NoteSearch::Candidate> notes = {
        {QUuid::createUuid(), writeFile(dir + u"/a.txt", "needle")},
        {QUuid::createUuid(), writeFile(dir + u"/b.txt", "needle")},
    };
    int asked = 0;
    // The callback returns false on its first call and true on its second. The first file is
    // therefore searched and the second is not, although both contain the word.
    const QSet<QUuid> found = NoteSearch::contentMatches(QStringLiteral("needle"), notes, NoteSearch::contentSizeLimit,
                                                         [&asked] { return ++asked > 1; });
    EXPECT_EQ(found, QSet<QUuid>({notes[0].id}));
}
